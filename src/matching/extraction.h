// The automatic extraction of the matching pass: a new or incompletely described table
// file gets the information, screenshot and rules stored inside it. Whoever runs a pass
// hands it the extractor (editing/extraction_impl.h has the working one); a pass given
// none extracts nothing.
#pragma once

#include <string>
#include <vector>

#include "core/tabledb.h"

namespace tc {

struct DirectoryListing;
struct MatchCaches;
struct MatchSettings;

// What the pass already knows of the table file it hands to the extraction.
struct TableFileFacts {
    std::string crcText;                                 // empty when the pass did not read the file
    const DirectoryListing* directoryListing = nullptr;  // the file's directory as the pass listed it
};

struct ExtractionResult {
    bool listsChanged = false;       // as extract() returns it
    bool nothingToTakeOver = false;  // the file holds no table information to take over
};

class TableInfoExtractor {
public:
    virtual ~TableInfoExtractor() = default;
    // caches: the collection's match caches; settings: the pass's. entry: the found-list
    // entry of the file (entry->info.filepath names it); code: how the file was identified
    // (1 CRC, 2 search name, 3 not identified). Returns true when
    // it changed the database lists (a new or changed user entry), so the pass refreshes
    // its indexes. Anything thrown is ignored by the pass, which goes on with the next file.
    virtual bool extract(MatchCaches& caches, const MatchSettings& settings, TableNode* entry, int code) {
        (void)caches;
        (void)settings;
        (void)entry;
        (void)code;
        return false;
    }

    // The matching pass's form of extract(), with what the pass knows of the file. The
    // default calls extract() and knows nothing of what the file held.
    virtual ExtractionResult extractInPass(MatchCaches& caches, const MatchSettings& settings,
                                           TableNode* entry, int code, const TableFileFacts& facts) {
        (void)facts;
        return ExtractionResult{extract(caches, settings, entry, code), false};
    }

    // The version the table information inside the file gives, read without rules and
    // screenshot; empty when the file gives none or cannot be read. The pass asks it to
    // tell the versions of a game apart. The default reads nothing.
    virtual std::string tableVersionInside(const std::string& path, Family family) {
        (void)path;
        (void)family;
        return {};
    }

    // The start and the end of a pass. An extractor that keeps what it writes until the
    // end writes it in finishPass and returns the files it could not write.
    virtual void startPass(const MatchSettings& settings) { (void)settings; }
    virtual std::vector<std::string> finishPass(const MatchSettings& settings) {
        (void)settings;
        return {};
    }

    // What the last finishPass wrote: how many files, and the message of a wait for the
    // program directory's lock that ran out (its file is among the ones not written).
    struct PassWrites {
        std::size_t writtenFiles = 0;
        std::string lockBusy;
    };
    virtual PassWrites lastPassWrites() const { return {}; }
};

// The extractor that extracts nothing: the one of a pass given none.
TableInfoExtractor& noTableInfoExtractor();

}  // namespace tc
