// tablecrate-cli scan: the tables of the configured directories, one line each.
#include <unordered_map>

#include "cli/collectionloading.h"
#include "cli/commandkinds.h"
#include "cli/commandregistry.h"
#include "cli/commandstate.h"
#include "cli/escape.h"
#include "core/programdirlock.h"
#include "editing/extraction_impl.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

// Turns the match code into the word of the second column. Codes without a case of their own,
// among them the notIdentified that printTables uses for a table the pass did not name, come out
// as "new". The four words are listed in description(), so the two must change together.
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

// Ends the field with its tab, so callers add no separator of their own. Because a tab inside the
// text is written as \t, each raw tab in a row is a column border.
void appendField(std::string& out, std::string_view field) {
    // a name with a tab or a line break must not split its row or forge another
    appendEscapedField(out, field, CrLf::ByteForByte);
    out += '\t';
}

// Writes one row of 17 fields with 16 tabs between them. The order is the one description()
// promises to scripts that read the output, so a field moved or added here has to be moved or
// added there too.
void appendRow(std::string& out, const char* family, const char* how, const TableRecord& t) {
    out += family;
    out += '\t';
    out += how;
    out += '\t';
    for (const std::string* field :
         {&t.name, &t.version, &t.searchname, &t.authors, &t.year, &t.company, &t.tabletype})
        appendField(out, *field);
    // the pictures joined by "/", empty ones at the end left out
    std::size_t pictures = t.pictures.size();
    while (pictures > 0 && t.pictures[pictures - 1].empty()) --pictures;
    // Only empty names at the end are dropped; one in the middle keeps its place, so positions can
    // still be read off. The names "a", "", "b", "" reduce the count from 4 to 3 and give "a//b".
    for (std::size_t i = 0; i < pictures; ++i) {
        if (i) out += '/';
        appendEscapedField(out, t.pictures[i], CrLf::ByteForByte);
    }
    out += '\t';
    appendField(out, t.rulesname);
    out += t.latest ? "1\t" : "0\t";
    for (const std::string* field : {&t.filepath, &t.filedate, &t.rulesfile}) appendField(out, *field);
    out += t.favourite ? "1\t" : "0\t";
    // 255 marks a table without a rating and leaves the last field empty. The row still ends right
    // after the tab of the favourite field, so the number of columns stays the same.
    if (t.rating != 255) out += std::to_string(t.rating);
    out += '\n';
}

// Runs the steps of loadCollection itself instead of calling it, because it needs more from them:
// the match result for the "how" column, a separate error for each cache, and a status that
// reflects every unreadable or unwritten file.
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
               "and a carriage return as \\r. Table directories and table files that cannot be\n"
               "read, files that cannot be written and a configuration that cannot be read\n"
               "cleanly (it is kept as \".bak\") are named on standard error and give exit\n"
               "status 1.\n"
               "A match cache, favourites or ratings file that cannot be read is named on\n"
               "standard error and left out; the scan goes on without it. Without a table\n"
               "database every table is listed by its file name, and one line on standard\n"
               "error says so.";
    }

protected:
    int runWithoutArguments(const CommandContext& context) const override {
        // Declared outside the lambda, which uses the state by reference. The program directory
        // must be set before the next two steps, as both work on that directory.
        CommandState commandState;
        AppState& state = *commandState;
        prepareState(context.program, state);
        removeLeftoversOfCrashedWriters(state.programDir);
        return withFileErrorsReported(context, [&] {
            // A configuration not read cleanly (kept as ".bak") or not written back is said;
            // the tables of what could be read are listed, and the scan ends with status 1.
            bool configurationDamaged = false;
            if (!openCollection(context, state, true, &configurationDamaged)) return 1;
            NoProgress progress;
            // Table information as the program extracts it; without the windowing library
            // screenshots are taken over only when they are JPEG data already.
            TableFileExtractor extractor;
            MatchResult result =
                matchTables(state.collection, state.collection, state.matchSettings(), progress, &extractor);
            // The rows go out before the caches are written, so a cache that cannot be written
            // costs the user a message and the status, but not the list.
            printTables(context, state, result);
            // Every file that cannot be written is named: a cache that fails does not hide
            // the user file after it.
            std::vector<std::string> caches;
            bool failed = false;
            for (TMatches* cache : {state.vpMatches.get(), state.fpMatches.get()}) {
                if (!cache) continue;
                // Each cache has its own try block. Without it the first FileError would leave the
                // lambda, skipping the other cache and the messages about unreadable directories
                // and files below. Only names of caches really written are collected, since
                // writtenAllTheSame reports them as written.
                try {
                    cache->write();
                    caches.push_back(cache->fileName());
                } catch (const FileError& e) {
                    context.error(e.what());
                    failed = true;
                }
            }
            for (const auto& directory : result.unreadableDirectories)
                context.error("cannot read table directory \"" + directory.path + "\" (" + directory.reason +
                              "); its tables are not in the list");
            for (const std::string& file : result.unreadableFiles)
                context.error("cannot read table file \"" + file + "\"; it is not in the list");
            for (const std::string& file : result.unwrittenFiles)
                context.error("cannot write \"" + file +
                              "\"; the table information taken over is not kept in it");
            if (!result.lockBusy.empty())
                context.error(result.lockBusy + " " + writtenAllTheSame(result, caches));
            // Status 0 needs every one of these conditions. A single unreadable table file gives 1
            // even though all the other tables were listed, so a script can tell a complete list
            // from a partial one.
            return !failed && !configurationDamaged && result.unreadableDirectories.empty() &&
                           result.unreadableFiles.empty() && result.unwrittenFiles.empty()
                       ? 0
                       : 1;
        });
    }

private:
    // What a scan whose lock wait ran out did write: the files taken over and the caches.
    static std::string writtenAllTheSame(const MatchResult& result, const std::vector<std::string>& caches) {
        // Builds the list in parts so that commas stand only between them. With 2 files taken over
        // and one cache "x" the text is: Written all the same: 2 file(s) taken over from the table
        // files (rules, screenshots), "x".
        std::vector<std::string> parts;
        if (result.writtenFiles > 0)
            parts.push_back(std::to_string(result.writtenFiles) +
                            " file(s) taken over from the table files (rules, screenshots)");
        for (const std::string& cache : caches) parts.push_back("\"" + cache + "\"");
        if (parts.empty()) return "Nothing else was written.";
        std::string text = "Written all the same: ";
        for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
        return text + ".";
    }

    static void printTables(const CommandContext& context, const AppState& state, const MatchResult& result) {
        // The pass names the entries mostly in list order; the map is built only for an
        // entry met out of that order.
        std::size_t inTurn = 0;
        std::unordered_map<const TableNode*, int> how;
        // Yields the code for a node and moves on in result.identified only on a hit. With A and B
        // identified and the list A, N, B, A matches position 0; N does not match position 1, so
        // the map is built, N is not in it and counts as not identified; B then still matches
        // position 1. Calls must therefore follow the order of the lists.
        auto codeOf = [&](const TableNode* node) {
            if (inTurn < result.identified.size() && result.identified[inTurn].first == node)
                return result.identified[inTurn++].second;
            if (how.empty())
                for (const auto& [entry, code] : result.identified) how.emplace(entry, code);
            auto found = how.find(node);
            return found == how.end() ? static_cast<int>(notIdentified) : found->second;
        };
        std::string out;
        out.reserve(1u << 17);
        auto print = [&](const TableList& list, const char* family) {
            for (const TableNode* node = list.first(); node; node = node->next) {
                appendRow(out, family, codeWord(codeOf(node)), node->info);
                // Output is handed over in blocks, so a large collection is not held in memory as
                // one text. The reserve is twice this limit, which leaves 64 KiB for the row that
                // crosses it before the string has to grow.
                if (out.size() > (1u << 16)) {
                    context.print(out);
                    out.clear();
                }
            }
        };
        print(state.vpTables, "VP");
        print(state.fpTables, "FP");
        // Writes the rest that stayed below the limit; without it the last rows, or the whole of a
        // short list, would be lost.
        context.print(out);
        context.out.flush();
    }
};

}  // namespace

std::unique_ptr<Command> makeScanCommand() { return std::make_unique<ScanCommand>(); }

}  // namespace tc::cli
