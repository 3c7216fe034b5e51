// A table file whose CRC a matching pass left for later, and what the pass hands on with
// it (see crcrefinement.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/tabledb.h"

namespace tc {

// A rules file met by the pass, with the number of entries the family's found list had
// at that moment: the ones it can reach.
struct RulesFileMet {
    std::string path;
    std::size_t reach;
};

// A table file whose CRC the pass left for later, shown meanwhile as the name steps
// identified it.
struct DeferredCrc {
    std::string directory;  // ends with "/"
    std::string fileName;
    Family family = Family::VisualPinball;
    std::string dateTime;       // the file's time in the match cache's form
    TableNode* entry = nullptr;  // its entry in the family's found list
    std::size_t position = 0;   // the entry's place in that list
    int code = 0;               // how the name steps identified it (identifiedByName, notIdentified)

    std::string path() const { return directory + fileName; }
};

// What a pass with CRCs left for later hands on: the files, and the rules files it met (a
// table identified anew gets its rules file as the pass would have given it).
struct DeferredCrcs {
    std::vector<DeferredCrc> files;
    std::vector<RulesFileMet> rulesFilesMet[2];  // per family, in the order met

    bool empty() const { return files.empty(); }
};

}  // namespace tc
