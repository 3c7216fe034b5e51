// What loading the collection reads of the program's settings: where its files are, the
// administrator's modes and who is told of the table types read.
#pragma once

#include <string>

namespace tc {

class TypeListSink;

struct CollectionSettings {
    std::string programDir;  // ends with "/"
    // The administrator mode: ratings apply to the database lists too, and the pass keeps
    // its log.
    bool adminMode = false;
    // An administrator edit mode is on: the databases are loaded without the user's lines
    // and the found lists are kept when the lists are freed.
    bool editModeOn = false;
    // The shown table types, told of each type read; may be null.
    TypeListSink* typeLists = nullptr;

    bool databaseOnly() const { return adminMode && editModeOn; }
    std::string path(const std::string& fileName) const { return programDir + fileName; }
};

}  // namespace tc
