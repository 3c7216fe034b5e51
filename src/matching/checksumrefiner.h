// A CRC computed after the pass, applied to the found lists and the match cache: the
// identification rule gives the same answer as if the pass had computed it (a CRC that
// names a database entry wins over the name; one that names nothing leaves the table as
// the pass identified it).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/tablelists.h"
#include "matching/checksumworker.h"
#include "matching/extraction.h"
#include "matching/matchsettings.h"
#include "matching/searchindex.h"

namespace tc {

struct MatchCaches;

class ChecksumRefiner {
public:
    // The lists and caches the pass filled; they must not change while the refiner is used
    // (a reload drops it). extractor null: nothing is extracted.
    ChecksumRefiner(TableLists& lists, MatchCaches& caches, const MatchSettings& settings,
                    TableInfoExtractor* extractor = nullptr);
    ~ChecksumRefiner();
    ChecksumRefiner(const ChecksumRefiner&) = delete;
    ChecksumRefiner& operator=(const ChecksumRefiner&) = delete;

    struct Refined {
        // The found-list entries whose record was replaced (the nodes stay the same).
        std::vector<TableNode*> changed;
        // The extraction changed the database lists (a user entry added or changed).
        bool listsChanged = false;
    };
    // Records the outcome in the match cache and refines the file's entries. An outcome
    // without a CRC (the file could not be read) or of a file changed since the pass
    // changes nothing.
    Refined apply(const ChecksumOutcome& outcome);

private:
    // The extraction the pass runs after an identification, with the code it ends with.
    void extract(const PendingChecksum& file, TableNode* entry, int code, const std::string& crcText,
                 bool nothingToTakeOver, Refined& refined);
    SearchNameTable& searchNames(Family family);
    std::vector<TableNode*> entriesOf(const std::string& path, Family family);

    TableLists& lists_;
    MatchCaches& caches_;
    const MatchSettings settings_;
    TableInfoExtractor& extractor_;
    std::unique_ptr<SearchNameTable> bySearchname_[2];
    // The found entries by file path in list order, built at the first outcome of each family.
    std::unique_ptr<std::unordered_map<std::string, std::vector<TableNode*>>> byPath_[2];
};

}  // namespace tc
