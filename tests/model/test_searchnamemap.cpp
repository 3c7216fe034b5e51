#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>

#include "core/searchnamemap.h"
#include "core/tabledb.h"

using namespace tc;

// Names drawn from a small pool, so that many repeat, across several growths of the map:
// every name answers with the first node added for it, as a map that keeps the first
// entry per key does; names never added answer nothing.
TEST(SearchNameMap, KeepsTheFirstNodePerNameThroughGrowth) {
    std::mt19937 random(11);
    TableList nodes;
    SearchNameMap map;
    std::unordered_map<std::string, TableNode*> expected;
    for (int i = 0; i < 20000; ++i) {
        auto* node = new TableNode;
        node->info.searchname = (i % 7 == 0 ? "$" : "name ") + std::to_string(random() % 6000);
        nodes.pushBack(node);
        TableNode* kept = map.add(node);
        auto [first, added] = expected.try_emplace(node->info.searchname, node);
        ASSERT_EQ(kept, first->second) << node->info.searchname;
        ASSERT_EQ(added, kept == node);
    }
    EXPECT_EQ(map.size(), expected.size());
    for (const auto& [name, node] : expected) ASSERT_EQ(map.find(name), node) << name;
    for (const char* absent : {"name 6000", "name", "$", "Name 1", "name 1 ", "x"})
        EXPECT_EQ(map.find(absent), nullptr) << absent;
}

TEST(SearchNameMap, EmptyNameIsANameLikeAnyOther) {
    SearchNameMap map;
    EXPECT_EQ(map.find(""), nullptr);
    TableNode first, second, other;
    other.info.searchname = "other";
    EXPECT_EQ(map.add(&first), &first);
    EXPECT_EQ(map.add(&other), &other);
    EXPECT_EQ(map.add(&second), &first);
    EXPECT_EQ(map.find(""), &first);
    map.clear();
    EXPECT_EQ(map.find(""), nullptr);
    EXPECT_EQ(map.find("other"), nullptr);
    map.reserve(1000);
    EXPECT_EQ(map.add(&second), &second);
    EXPECT_EQ(map.find(""), &second);
}
