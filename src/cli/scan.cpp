/*
 * Lists the tables found as tab-separated rows and prints checksums of single files. A scan fills
 * one AppState step by step, lets the match pass identify the tables, prints a row for each, and
 * writes the match caches last. Rows go to standard output in large pieces, while problems are
 * reported apart from them and turn the exit status to 1. Wrong arguments give 2 before any file
 * is touched.
 */
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "cli/cli.h"
#include "cli/escape.h"
#include "configuration/config_file.h"
#include "core/appstate.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/programdirlock.h"
#include "core/tabledb.h"
#include "matching/crc.h"
#include "matching/extraction_impl.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

// Any code other than the three named, notIdentified among them, reads "new".
const char* codeWord(int code) {
    switch (code) {
    case identifiedByCache: return "cache";
    case identifiedByCrc: return "crc";
    case identifiedByName: return "name";
    default: return "new";
    }
}

// The pictures joined by "/", empty ones at the end left out.
std::string picturesText(const TableRecord& t) {
    // Empty names in the middle keep their place, so a picture's position can still be told: "a",
    // "", "b", "" gives "a//b".
    std::size_t count = t.pictures.size();
    while (count > 0 && t.pictures[count - 1].empty())
        --count;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            text += '/';
        text += t.pictures[i];
    }
    return text;
}

void appendRow(std::string& out, const char* family, const char* how, const TableRecord& t) {
    // The order of these 17 fields is the output format, and whoever reads it goes by position; a
    // new field belongs at the end. A rating of 255 is printed as an empty field, so the row keeps
    // its number of columns.
    const std::string fields[] = {family, how, t.name, t.version, t.searchname, t.authors, t.year, t.company,
                                  t.tabletype, picturesText(t), t.rulesname, t.latest ? "1" : "0", t.filepath,
                                  t.filedate, t.rulesfile, t.favourite ? "1" : "0",
                                  t.rating == 255 ? std::string() : std::to_string(t.rating)};
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            out += '\t';
        // a name with a tab or a line break must not split its row or forge another
        out += escapeField(field, CrLf::ByteForByte);
        first = false;
    }
    out += '\n';
}

}  // namespace

int scanCommand(const Options& options, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        printError("scan takes no arguments (see --help)");
        return 2;
    }
    AppState state;
    state.programDir = options.programDir;
    state.configId = options.configId;
    state.adminMode = options.adminMode;
    // Done before the caches are opened, while this run has no files of its own in the directory.
    removeLeftoversOfCrashedWriters(state.programDir);
    try {
        // As at the program's start: the caches first, then the configuration (which may
        // clear a cache whose database changed), then the databases and the pass.
        state.vpMatches = std::make_unique<TMatches>(state.programDir, Family::VisualPinball);
        state.fpMatches = std::make_unique<TMatches>(state.programDir, Family::FuturePinball);
        // The databases' sizes now: a configuration that remembers others clears the caches.
        state.vpDatFileSize = fileSizeOf(state.path(kVpDatabaseFile));
        state.fpDatFileSize = fileSizeOf(state.path(kFpDatabaseFile));
        // Without a configuration the scan stops here, before the databases are loaded and with no
        // row printed.
        if (!loadConfig(state)) {
            printError("configuration file not found: " + state.configFile());
            return 1;
        }
        loadDatabases(state);
        NoProgress progress;
        // Table information as the program extracts it; without the windowing library
        // screenshots are taken over only when they are JPEG data already.
        installTableFileExtractor();
        MatchResult result = matchTables(state, progress);

        // Keyed by the node's address, so the lists must keep their nodes from the match pass
        // until the rows are printed.
        std::unordered_map<const TableNode*, int> how;
        how.reserve(result.identified.size());
        for (const auto& [entry, code] : result.identified)
            how.emplace(entry, code);
        std::string out;
        auto print = [&](const TableList& list, const char* family) {
            for (TableNode* node = list.first(); node; node = node->next) {
                // A table the pass gave no code for is not an error; it gets the word "new".
                auto found = how.find(node);
                appendRow(out, family, codeWord(found == how.end() ? notIdentified : found->second), node->info);
                // Written out once more than 65536 bytes are gathered, so memory holds one piece
                // and not the whole listing. What remains after both lists is written below.
                if (out.size() > (1u << 16)) {
                    std::fwrite(out.data(), 1, out.size(), stdout);
                    out.clear();
                }
            }
        };
        print(state.vpTables, "VP");
        print(state.fpTables, "FP");
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);

        // The rows are already flushed by now: if a cache cannot be written, the listing is
        // complete and just the status tells of the failure.
        state.vpMatches->write();
        state.fpMatches->write();

        for (const std::string& file : result.unreadableFiles)
            printError("cannot read table file \"" + file + "\"; it is not in the list");
        for (const std::string& file : result.unwrittenFiles)
            printError("cannot write \"" + file + "\"; the table information taken over is not kept in it");
        // Single files that failed do not stop the scan, but they do make its status 1.
        return result.unreadableFiles.empty() && result.unwrittenFiles.empty() ? 0 : 1;
    } catch (const FileError& e) {
        printError(e.what());
        return 1;
    }
}

int crcCommand(const Options&, const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        printError("crc needs at least one file (see --help)");
        return 2;
    }
    int status = 0;
    // A file that cannot be read does not end the loop: the others still get their line, and the
    // status stays 1 even if later files succeed.
    for (const std::string& file : arguments) {
        try {
            // The checksum is taken before anything is printed, so a failing file leaves no
            // partial line.
            std::string line = fileCrcText(file) + "\t" + file + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
        } catch (const FileError& e) {
            // Pushes out the buffered lines first, so on a terminal the message appears after the
            // files that came before it.
            std::fflush(stdout);
            printError(e.what());
            status = 1;
        }
    }
    return status;
}

}  // namespace tc::cli
