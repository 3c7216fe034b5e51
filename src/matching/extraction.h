// The automatic extraction of the matching pass: a new or incompletely described table
// file gets the information, screenshot and rules stored inside it. The table file
// readers install the working extractor; until then nothing is extracted.
#pragma once

#include "core/tabledb.h"

namespace tc {

struct AppState;

class TableInfoExtractor {
public:
    virtual ~TableInfoExtractor() = default;
    // entry: the found-list entry of the file (entry->info.filepath names it); code: how
    // the file was identified (1 CRC, 2 search name, 3 not identified). Returns true when
    // it changed the database lists (a new or changed user entry), so the pass refreshes
    // its indexes. Anything thrown is ignored by the pass, which goes on with the next file.
    virtual bool extract(AppState& state, listelem* entry, int code) {
        (void)state;
        (void)entry;
        (void)code;
        return false;
    }
};

// The extractor the pass uses when it is given none; the one that does nothing until
// another is installed. Not owned; null restores the default.
TableInfoExtractor& tableInfoExtractor();
void setTableInfoExtractor(TableInfoExtractor* extractor);

}  // namespace tc
