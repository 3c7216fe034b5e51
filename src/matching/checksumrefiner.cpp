#include "matching/checksumrefiner.h"

#include "core/favourites.h"
#include "matching/matchcaches.h"
#include "matching/matches.h"
#include "matching/matchpass.h"

namespace tc {

namespace {

int familyIndex(Family family) { return family == Family::FuturePinball ? 1 : 0; }

bool isMarker(const std::string& text) { return text == "?" || text == "-"; }

// The refiner outlives the display whose type lists the settings name (a display switch
// keeps the collection): it reaches none.
MatchSettings withoutTypeLists(MatchSettings settings) {
    settings.collection.typeLists = nullptr;
    return settings;
}

}  // namespace

ChecksumRefiner::ChecksumRefiner(TableLists& lists, MatchCaches& caches, const MatchSettings& settings,
                                 TableInfoExtractor* extractor)
    : lists_(lists),
      caches_(caches),
      settings_(withoutTypeLists(settings)),
      extractor_(extractor ? *extractor : noTableInfoExtractor()) {}

ChecksumRefiner::~ChecksumRefiner() = default;

SearchNameTable& ChecksumRefiner::searchNames(Family family) {
    std::unique_ptr<SearchNameTable>& table = bySearchname_[familyIndex(family)];
    if (!table) {
        table = std::make_unique<SearchNameTable>();
        table->build(lists_.database(family));
    }
    return *table;
}

std::vector<TableNode*> ChecksumRefiner::entriesOf(const std::string& path, Family family) {
    auto& index = byPath_[familyIndex(family)];
    if (!index) {
        index = std::make_unique<std::unordered_map<std::string, std::vector<TableNode*>>>();
        for (TableNode* node = lists_.found(family).first(); node; node = node->next)
            (*index)[node->info.filepath].push_back(node);
    }
    auto found = index->find(path);
    return found == index->end() ? std::vector<TableNode*>() : found->second;
}

ChecksumRefiner::Refined ChecksumRefiner::apply(const ChecksumOutcome& outcome) {
    Refined refined;
    const PendingChecksum& file = outcome.file;
    if (outcome.crcText.empty() || outcome.dateTime != file.dateTime) return refined;
    TMatches& cache = caches_.opened(file.family, settings_.collection.programDir);
    const CachedMatch* cached = cache.lookupMatch(file.directory, file.fileName, file.dateTime);
    if (!cached) return refined;  // forgotten meanwhile (an edit): the next pass meets it
    const CachedMatch kept = *cached;
    const std::vector<TableNode*> entries = entriesOf(file.path(), file.family);

    int code = identifiedByCrc;
    if (TableNode* identified = searchNames(file.family).find(outcome.crcText)) {
        const TableRecord found = identified->info;
        cache.replaceMatches(file.directory, file.fileName, outcome.crcText, file.dateTime, found.version,
                             found.name);
        for (TableNode* entry : entries) {
            const std::string filePath = entry->info.filepath;
            const std::string fileDate = entry->info.filedate;
            entry->info = found;
            entry->info.filepath = filePath;
            entry->info.filedate = fileDate;
            refined.changed.push_back(entry);
        }
        if (!refined.changed.empty()) applyFavouritesAndRatings(lists_, settings_.collection);
    } else {
        // The pass's identification stands; a file no name identified is remembered by its
        // CRC, as the pass remembers it when it computes the CRC itself.
        const bool named = searchNames(file.family).find(kept.searchname) != nullptr;
        code = named ? identifiedByName : notIdentified;
        cache.replaceMatches(file.directory, file.fileName, named ? kept.searchname : outcome.crcText,
                             file.dateTime, kept.version, kept.name);
    }
    if (entries.empty()) return refined;
    extract(file, entries.front(), code, outcome.crcText, kept.nothingToTakeOver, refined);
    return refined;
}

void ChecksumRefiner::extract(const PendingChecksum& file, TableNode* entry, int code,
                              const std::string& crcText, bool nothingToTakeOver, Refined& refined) {
    // What the pass does after an identification: a Visual Pinball table identified by its
    // CRC with its screenshot and rules known needs nothing from its file, nor does a file
    // found holding nothing at this date.
    const TableRecord& info = entry->info;
    const bool hasScreenshot =
        !info.pictures[0].empty() && info.pictures[0][0] != '?' && info.pictures[0][0] != '-';
    if (code == identifiedByCrc && file.family == Family::VisualPinball && hasScreenshot &&
        !isMarker(info.rulesname))
        return;
    if (code == notIdentified && nothingToTakeOver) return;
    try {
        extractor_.startPass(settings_);
        ExtractionResult extraction =
            extractor_.extractInPass(caches_, settings_, entry, code, TableFileFacts{crcText, nullptr});
        extractor_.finishPass(settings_);
        if (extraction.nothingToTakeOver && code == notIdentified)
            caches_.opened(file.family, settings_.collection.programDir)
                .markNothingToTakeOver(file.directory, file.fileName, file.dateTime);
        if (extraction.listsChanged) {
            refined.listsChanged = true;
            bySearchname_[0].reset();
            bySearchname_[1].reset();
        }
        // The entry may have taken over what its file holds.
        if (refined.changed.empty()) refined.changed.push_back(entry);
    } catch (...) {
        // A table file the reader cannot make sense of keeps what it has.
        try {
            extractor_.finishPass(settings_);
        } catch (...) {
        }
    }
}

}  // namespace tc
