// The consistency check of a database file: field counts, picture suffixes, long marks,
// neighbouring duplicates and search strings that hide one another.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tablefile.h"

namespace tc {

class ProgressSink;
struct TableLists;

struct CheckResult {
    std::string text;       // the report; "No problems found." when nothing was found
    bool problems = false;  // something was reported (or the file is missing)
};

// The problems of the given database lines, in line order; empty when there are none.
// Future Pinball: lines of 10 fields (9 separators) instead of 11 with a trailing one.
// One pass over the lines with an index of them; step is called once per line.
std::string checkDatabaseLines(const std::vector<std::string>& lines, Family family,
                               const std::function<void()>& step = {});

// Checks programDir + "Tablecrate.dat" (or "Tablecrate.FPdat"). Progress runs over as many
// steps as the family's database list has entries. Throws FileError when the file cannot
// be read.
CheckResult checkDatabaseFile(const TableLists& lists, const std::string& programDir, Family family,
                              ProgressSink& progress);

// The title of the check's report.
inline constexpr const char* kCheckResultsTitle = "Check Results";

}  // namespace tc
