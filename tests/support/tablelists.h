// Tables as a matching pass finds them, put into a list by hand.
#pragma once

#include <string>
#include <utility>

#include "core/tabledb.h"

namespace tc::test {

// Appends a copy of the record to the list (which owns it); returns the new node.
inline TableNode* appendTable(TableList& list, TableRecord record) {
    auto* node = new TableNode;
    node->info = std::move(record);
    list.pushBack(node);
    return node;
}

// Appends a table known by its name and type alone.
inline TableNode* appendTable(TableList& list, const std::string& name, const std::string& type) {
    TableRecord record;
    record.name = name;
    record.tabletype = type;
    return appendTable(list, std::move(record));
}

}  // namespace tc::test
