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
      extractor_(extractor ? *extractor : tableInfoExtractor()) {}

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
        index = std::make_unique<std::unordered_multimap<std::string, TableNode*>>();
        for (TableNode* node = lists_.found(family).first(); node; node = node->next)
            index->emplace(node->info.filepath, node);
    }
    std::vector<TableNode*> entries;
    auto [from, to] = index->equal_range(path);
    for (auto it = from; it != to; ++it) entries.push_back(it->second);
    return entries;
}

ChecksumRefiner::Refined ChecksumRefiner::apply(const ChecksumOutcome& outcome) {
    Refined refined;
    const PendingChecksum& file = outcome.file;
    if (outcome.crcText.empty() || outcome.dateTime != file.dateTime) return refined;
    TMatches& cache = caches_.opened(file.family, settings_.collection.programDir);
    const CachedMatch* cached = cache.lookupMatch(file.directory, file.fileName, file.dateTime);
    const std::vector<TableNode*> entries = entriesOf(file.path(), file.family);

    TableNode* identified = searchNames(file.family).find(outcome.crcText);
    if (!identified) {
        // The pass's identification stands; a file no name identified is remembered by its
        // CRC, as the pass remembers it when it computes the CRC itself.
        if (!cached) return refined;
        const bool named = searchNames(file.family).find(cached->searchname) != nullptr;
        const CachedMatch kept = *cached;
        cache.replaceMatches(file.directory, file.fileName, named ? kept.searchname : outcome.crcText,
                             file.dateTime, kept.version, kept.name);
        return refined;
    }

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

    // What the pass does after a CRC identification: a Visual Pinball table with its
    // screenshot and rules known needs nothing from its file.
    if (entries.empty()) return refined;
    TableNode* entry = entries.front();
    const TableRecord& info = entry->info;
    const bool hasScreenshot =
        !info.pictures[0].empty() && info.pictures[0][0] != '?' && info.pictures[0][0] != '-';
    if (file.family == Family::VisualPinball && hasScreenshot && !isMarker(info.rulesname)) return refined;
    try {
        extractor_.startPass(settings_);
        ExtractionResult extraction = extractor_.extractInPass(caches_, settings_, entry, identifiedByCrc,
                                                               TableFileFacts{outcome.crcText, nullptr});
        extractor_.finishPass(settings_);
        if (extraction.listsChanged) {
            refined.listsChanged = true;
            bySearchname_[0].reset();
            bySearchname_[1].reset();
        }
    } catch (...) {
        // A table file the reader cannot make sense of keeps what it has.
        try {
            extractor_.finishPass(settings_);
        } catch (...) {
        }
    }
    return refined;
}

}  // namespace tc
