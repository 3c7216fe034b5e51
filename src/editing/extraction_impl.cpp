#include "editing/extraction_impl.h"

#include "application/appstate.h"
#include "editing/savebatch.h"
#include "editing/takeover.h"
#include "tablefiles/tableinfo.h"

namespace tc {

TableFileExtractor::TableFileExtractor(const ImageConverter* converter) : converter_(converter) {}

TableFileExtractor::~TableFileExtractor() = default;

ExtractionResult TableFileExtractor::extractWith(AppState& state, TableNode* entry, int code,
                                                 SaveBatch* batch) {
    if (!entry || code < 1 || code > 3) return {};
    TableInformation info;
    if (readTableInformation(entry->info, true, state.config.suppressExtraction, info) !=
            TableInfoStatus::Read ||
        info.tableName.empty())
        return ExtractionResult{false, true};
    int mode = code == 1 ? takeOverRulesAndScreenshot : takeOverEverything;
    takeOver(state, entry, info, mode, converter_ ? *converter_ : imageConverter(), batch);
    return {};
}

bool TableFileExtractor::extract(AppState& state, TableNode* entry, int code) {
    return extractWith(state, entry, code, nullptr).listsChanged;
}

ExtractionResult TableFileExtractor::extractInPass(AppState& state, TableNode* entry, int code,
                                                   const TableFileFacts& facts) {
    if (batch_ && entry) batch_->atTableFile(entry->info.filepath, facts.crcText, facts.directoryListing);
    return extractWith(state, entry, code, batch_.get());
}

void TableFileExtractor::startPass(AppState& state) {
    batch_ = std::make_unique<SaveBatch>(state.programDir);
}

std::vector<std::string> TableFileExtractor::finishPass(AppState&) {
    if (!batch_) return {};
    std::unique_ptr<SaveBatch> batch = std::move(batch_);
    return batch->write();
}

void installTableFileExtractor() {
    static TableFileExtractor extractor;
    setTableInfoExtractor(&extractor);
}

}  // namespace tc
