// tablecrate-cli import-vps FILE [--output-dir DIR] and update-vps [--url URL]
// [--output-dir DIR]: the community's table database, from a file or downloaded, turned
// into "Tablecrate.dat" and "Tablecrate.FPdat".
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace tc::cli {

// Prints what was imported; 1 when the file cannot be read or is damaged (nothing is
// written then), 2 for a wrong command line.
int importVpsCommand(const Options& options, const std::vector<std::string>& arguments);

// Downloads the database (unless "lastUpdated.json" says it is unchanged since the last
// download) and imports it; 1 when the download or the import fails (nothing is written
// then), 2 for a wrong command line.
int updateVpsCommand(const Options& options, const std::vector<std::string>& arguments);

}  // namespace tc::cli
