// The texts of the table database commands (keys of the language files' section "Misc").
#pragma once

#include "core/message.h"

namespace tc::msg {

inline constexpr Message RSimportTableDatabase{"RSimportTableDatabase", "Import Table Database"};
// Pairs of label and pattern separated by bars; a translation may change the labels but must keep
// the bars and patterns.
inline constexpr Message RStableDatabaseFilter{"RStableDatabaseFilter",
                                               "Table database (*.json)|*.json|All files (*)|*"};
inline constexpr Message RSimportingTableDatabase{"RSimportingTableDatabase",
                                                  "Importing table database, please wait"};
inline constexpr Message RSdownloadingTableDatabase{"RSdownloadingTableDatabase",
                                                    "Downloading table database, please wait"};
// Takes two texts, the amount received so far and then the total, both in KB; a translation needs
// both placeholders in this order.
inline constexpr Message RSdownloadedBytes{"RSdownloadedBytes", "Downloading table database: %s of %s KB"};
inline constexpr Message RStableDatabaseUpToDate{
    "RStableDatabaseUpToDate",
    "The table database is up to date: nothing has changed since the "
    "last download."};

// The sentence has no verb of its own: the inserted text has to bring it along with the file
// names, as in "Tablecrate.dat was", so that one or several databases read correctly.
inline constexpr Message RSreplaceOwnDatabase{
    "RSreplaceOwnDatabase",
    "%s not written by an import: your own, the administrator's or one delivered with the "
    "program.\r\nReplace it with the imported database? A dated copy is kept beside it."};

}  // namespace tc::msg
