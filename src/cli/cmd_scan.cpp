// tablecrate-cli scan: the tables of the configured directories, one line each.
#include <unordered_map>

#include "cli/collectionloading.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/escape.h"
#include "core/programdirlock.h"
#include "editing/extraction_impl.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

const char* codeWord(int code) {
    switch (code) {
        case identifiedByCache:
            return "cache";
        case identifiedByCrc:
            return "crc";
        case identifiedByName:
            return "name";
        default:
            return "new";
    }
}

// The pictures joined by "/", empty ones at the end left out.
std::string picturesText(const TableRecord& t) {
    std::size_t count = t.pictures.size();
    while (count > 0 && t.pictures[count - 1].empty()) --count;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += '/';
        text += t.pictures[i];
    }
    return text;
}

void appendRow(std::string& out, const char* family, const char* how, const TableRecord& t) {
    const std::string fields[] = {family,
                                  how,
                                  t.name,
                                  t.version,
                                  t.searchname,
                                  t.authors,
                                  t.year,
                                  t.company,
                                  t.tabletype,
                                  picturesText(t),
                                  t.rulesname,
                                  t.latest ? "1" : "0",
                                  t.filepath,
                                  t.filedate,
                                  t.rulesfile,
                                  t.favourite ? "1" : "0",
                                  t.rating == 255 ? std::string() : std::to_string(t.rating)};
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) out += '\t';
        // a name with a tab or a line break must not split its row or forge another
        out += escapeField(field, CrLf::ByteForByte);
        first = false;
    }
    out += '\n';
}

class ScanCommand : public CommandWithoutArguments {
public:
    const char* name() const override { return "scan"; }
    const char* summary() const override {
        return "Prints the tables found in the configured directories, one line each.";
    }
    const char* description() const override {
        return "Reads configuration N from the program directory, loads the table databases and\n"
               "matches the configured table directories exactly as the program does (table\n"
               "files: .vpt, .vpx and .fpt in any letter case; match caches read and written;\n"
               "the log \"Tablecrate.log\" with --admin). Prints one line per table found, Visual\n"
               "Pinball tables first, 17 fields separated by a tab: family (VP or FP), how it was\n"
               "identified (cache, crc, name, new), name, version, searchname, authors, year,\n"
               "company, tabletype, pictures (joined by \"/\"), rulesname, latest (0 or 1),\n"
               "filepath, filedate, rulesfile, favourite (0 or 1), rating (empty when not\n"
               "rated). In a field a backslash is written as \\\\, a tab as \\t, a line feed as \\n\n"
               "and a carriage return as \\r. Table files that cannot be read are named on\n"
               "standard error and give exit status 1. A match cache, favourites or ratings file\n"
               "that cannot be read is named on standard error and left out; the scan goes on\n"
               "without it.";
    }

protected:
    int runWithoutArguments(const CommandContext& context) const override {
        AppState state;
        prepareState(context.program, state);
        removeLeftoversOfCrashedWriters(state.programDir);
        return withFileErrorsReported(context, [&] {
            if (!openCollection(context, state, true)) return 1;
            NoProgress progress;
            // Table information as the program extracts it; without the windowing library
            // screenshots are taken over only when they are JPEG data already.
            installTableFileExtractor();
            MatchResult result =
                matchTables(state.collection, state.collection, state.matchSettings(), progress);
            printTables(context, state, result);
            state.vpMatches->write();
            state.fpMatches->write();
            for (const std::string& file : result.unreadableFiles)
                context.error("cannot read table file \"" + file + "\"; it is not in the list");
            for (const std::string& file : result.unwrittenFiles)
                context.error("cannot write \"" + file +
                              "\"; the table information taken over is not kept in it");
            return result.unreadableFiles.empty() && result.unwrittenFiles.empty() ? 0 : 1;
        });
    }

private:
    static void printTables(const CommandContext& context, const AppState& state, const MatchResult& result) {
        std::unordered_map<const TableNode*, int> how;
        how.reserve(result.identified.size());
        for (const auto& [entry, code] : result.identified) how.emplace(entry, code);
        std::string out;
        auto print = [&](const TableList& list, const char* family) {
            for (const TableNode* node = list.first(); node; node = node->next) {
                auto found = how.find(node);
                appendRow(out, family, codeWord(found == how.end() ? notIdentified : found->second),
                          node->info);
                if (out.size() > (1u << 16)) {
                    context.print(out);
                    out.clear();
                }
            }
        };
        print(state.vpTables, "VP");
        print(state.fpTables, "FP");
        context.print(out);
        context.out.flush();
    }
};

}  // namespace

std::unique_ptr<Command> makeScanCommand() { return std::make_unique<ScanCommand>(); }

}  // namespace tc::cli
