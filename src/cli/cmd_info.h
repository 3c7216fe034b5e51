// tablecrate-cli info FILE: the table information stored in one table file.
#pragma once

#include <string>
#include <vector>

namespace tc::cli {

// Prints one line per field: its name, a tab and its value (UTF-8; line breaks written as
// \n, tabs as \t, backslashes as \\). A file with the extension ".fpt" (any case) is read as a Future
// Pinball table, any other as a Visual Pinball table. Returns 1 when the file holds no table
// information, 2 for a wrong command line.
int runInfoCommand(const std::vector<std::string>& args);

// A value as one output field: CR LF, LF and CR become \n, a tab \t, a backslash \\.
std::string escapeInfoValue(const std::string& text);

}  // namespace tc::cli
