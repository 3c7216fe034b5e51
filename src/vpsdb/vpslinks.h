// The web addresses of imported table files: "Tablecrate.vpslinks" beside the databases,
// one line per table file: search name \ version \ authors \ IPDB address \ download
// addresses..., CR LF line ends.
#pragma once

#include <string>
#include <vector>

#include "core/tabledb.h"

namespace tc {

struct VpsLink {
    enum Kind { Download, Ipdb } kind;
    std::string url;
};

// The links of the table file the entry stands for: the line with the entry's search
// name, version and authors, else the first line with its search name (the game's newest
// file). Only http and https addresses; none when the file or the line is missing.
std::vector<VpsLink> vpsLinksFor(const std::string& programDir, const TableRecord& entry);

// Whether a text is an http or https address (letter case of the scheme aside).
bool isWebAddress(const std::string& text);

}  // namespace tc
