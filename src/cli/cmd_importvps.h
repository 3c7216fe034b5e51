// tablecrate-cli import-vps FILE [--output-dir DIR]: the community's table database file
// turned into "Tablecrate.dat" and "Tablecrate.FPdat".
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace tc::cli {

// Prints what was imported; 1 when the file cannot be read or is damaged (nothing is
// written then), 2 for a wrong command line.
int importVpsCommand(const Options& options, const std::vector<std::string>& arguments);

}  // namespace tc::cli
