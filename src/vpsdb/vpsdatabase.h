// The community's table database file ("vpsdb.json"): a JSON list of games, each with the
// table files released for it. The file comes from outside: every field may be missing
// or of another type, and is then taken as missing.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

// One released table file of a game.
struct VpsTableFile {
    std::string id;
    std::string format;   // "VPX", "VP9", "FP", "FX", ...; empty when absent
    std::string version;  // empty when absent
    std::vector<std::string> authors;
    std::int64_t updatedAt = 0;     // ms since 1970; createdAt when absent, else 0
    std::vector<std::string> urls;  // download addresses not marked broken
};

struct VpsGame {
    std::string id;
    std::string name;
    std::string manufacturer;  // empty when absent
    std::string year;          // digits; empty when absent
    std::string type;          // "SS", "EM", "PM", ...; empty when absent
    bool hasRomFiles = false;
    std::string ipdbUrl;
    std::vector<VpsTableFile> tableFiles;
};

struct VpsDatabase {
    std::vector<VpsGame> games;
    // What was left out while reading: list items that are no objects, games without a
    // name, repeated game ids and repeated table file ids.
    int skippedItems = 0;
};

// The file cannot be read as a list of games; the text names the place.
class VpsFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the file's bytes. sourceName names the file in error texts. Throws VpsFormatError
// for a file that is no JSON text ("vpsdb.json, line 3, column 17: ...") or whose top
// level is no list. Texts are taken as UTF-8 with backslashes and control characters
// replaced (they cannot stand in a database line) and cut to a sane length.
VpsDatabase parseVpsDatabase(std::string_view bytes, const std::string& sourceName);

// The line and column (both from 1) of a byte offset in a text.
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset);

}  // namespace tc
