/*
 * Reads the information stored inside a table file and takes it over into the file's entry, and
 * registers one shared extractor for this work.
 */
#include "matching/extraction_impl.h"

#include "core/appstate.h"
#include "tablefiles/tableinfo.h"
#include "tablefiles/takeover.h"

namespace tc {

bool TableFileExtractor::extract(AppState& state, listelem* entry, int code) {
    if (!entry || code < 1 || code > 3) return false;
    TableInformation info;
    if (readTableInformation(entry->info, true, state.config.suppressExtraction, info) != TableInfoStatus::Read)
        return false;
    if (info.tableName.empty()) return false;
    // A table identified by CRC (code 1) takes only rules and screenshot; codes 2 and 3 take
    // everything.
    int mode = code == 1 ? takeOverRulesAndScreenshot : takeOverEverything;
    takeOver(state, entry, info, mode, converter_ ? *converter_ : imageConverter());
    return false;
}

void installTableFileExtractor() {
    static TableFileExtractor extractor;
    setTableInfoExtractor(&extractor);
}

}  // namespace tc
