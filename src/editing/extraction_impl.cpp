#include "editing/extraction_impl.h"

#include "editing/savebatch.h"
#include "editing/takeover.h"
#include "matching/matchpass.h"
#include "matching/matchsettings.h"
#include "tablefiles/tableinfo.h"

namespace tc {

TableFileExtractor::TableFileExtractor(const ImageConverter* converter) : converter_(converter) {}

TableFileExtractor::~TableFileExtractor() = default;

ExtractionResult TableFileExtractor::extractWith(MatchCaches& caches, const MatchSettings& settings,
                                                 TableNode* entry, int code, SaveBatch* batch) {
    if (!entry || code < 1 || code > 3) return {};
    TableInformation info;
    if (readTableInformation(entry->info, true, settings.suppressExtraction, info) != TableInfoStatus::Read ||
        withoutPlaceholders(info).tableName.empty())
        return ExtractionResult{false, true};
    // A table the database knows keeps the database's name, year, maker and type: its file
    // fills only what the database leaves unknown, so that a file taken for the wrong game
    // never mixes its own name with that game's maker.
    int mode = code == identifiedByCrc    ? takeOverRulesAndScreenshot
               : code == identifiedByName ? takeOverUnknownFields
                                          : takeOverEverything;
    takeOver(caches, settings.collection, entry, info, mode, converter_ ? *converter_ : imageConverter(),
             batch);
    return {};
}

bool TableFileExtractor::extract(MatchCaches& caches, const MatchSettings& settings, TableNode* entry,
                                 int code) {
    return extractWith(caches, settings, entry, code, nullptr).listsChanged;
}

ExtractionResult TableFileExtractor::extractInPass(MatchCaches& caches, const MatchSettings& settings,
                                                   TableNode* entry, int code, const TableFileFacts& facts) {
    if (batch_ && entry) batch_->atTableFile(entry->info.filepath, facts.crcText, facts.directoryListing);
    return extractWith(caches, settings, entry, code, batch_.get());
}

std::string TableFileExtractor::tableVersionInside(const std::string& path, Family family) {
    TableInformation info;
    try {
        if (readTableInformation(path, family, true, info) != TableInfoStatus::Read) return {};
    } catch (...) {
        return {};  // a file the reader cannot make sense of tells no version
    }
    return info.tableVersion;
}

void TableFileExtractor::startPass(const MatchSettings& settings) {
    batch_ = std::make_unique<SaveBatch>(settings.collection.programDir);
}

std::vector<std::string> TableFileExtractor::finishPass(const MatchSettings&) {
    lastWrites_ = {};
    if (!batch_) return {};
    std::unique_ptr<SaveBatch> batch = std::move(batch_);
    std::vector<std::string> unwritten = batch->write();
    lastWrites_ = PassWrites{batch->writtenFiles(), batch->lockBusy()};
    return unwritten;
}

}  // namespace tc
