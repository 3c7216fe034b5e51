// The reports and database tools on the command line: the same texts as the program's
// report windows, line ends as LF.
#include <cstdio>
#include <memory>
#include <optional>

#include "cli/cli.h"
#include "configuration/config_file.h"
#include "core/appstate.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/tabledb.h"
#include "maintenance/csvexport.h"
#include "maintenance/dbcheck.h"
#include "maintenance/reports.h"
#include "maintenance/tools.h"
#include "matching/crc.h"
#include "matching/extraction_impl.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/progress.h"

namespace tc::cli {

namespace {

// Runs the report and database commands. Each command judges its arguments first (status 2), then
// builds its own AppState inside guarded, which turns a FileError into status 1. Within that work
// prepareState must come before loadCollection, whose paths depend on the program directory.
// Results go through printText, which drops the CR of each CR LF and adds a last line end where
// none stands: "a", CR LF, "b" becomes two lines ended by LF, and an empty text becomes a single
// LF.
void printText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    if (out.empty() || out.back() != '\n')
        out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// "vp" or "fp" (default vp); none for anything else.
std::optional<bool> familyArgument(const std::string& word) {
    // False stands for Visual Pinball and true for Future Pinball, so callers must test the
    // optional itself before its value: one that holds false is still a valid answer. Mixed case
    // such as "Vp" is refused.
    if (word == "vp" || word == "VP")
        return false;
    if (word == "fp" || word == "FP")
        return true;
    return std::nullopt;
}

void prepareState(const Options& options, AppState& state) {
    state.programDir = options.programDir;
    state.configId = options.configId;
    state.adminMode = options.adminMode;
}

// The databases and, with findTables, the tables of the configured directories, as the
// program has them after its start. False (with the error printed) when the configuration
// is missing.
bool loadCollection(AppState& state, bool findTables) {
    // Both objects are made in either mode, but only the path with findTables writes them.
    state.vpMatches = std::make_unique<TMatches>(state.programDir, Family::VisualPinball);
    state.fpMatches = std::make_unique<TMatches>(state.programDir, Family::FuturePinball);
    state.vpDatFileSize = fileSizeOf(state.path(kVpDatabaseFile));
    state.fpDatFileSize = fileSizeOf(state.path(kFpDatabaseFile));
    // Tested before the databases are loaded, so that a missing configuration ends the command
    // early. Without findTables the configuration is not read and the function can only return
    // true or throw, which is why callers passing false may ignore the result.
    if (findTables && !loadConfig(state)) {
        printError("configuration file not found: " + state.configFile());
        return false;
    }
    loadDatabases(state);
    if (findTables) {
        NoProgress progress;
        // Comes before matchTables so that the extractor is in place when the table files are gone
        // through.
        installTableFileExtractor();
        // Has to follow loadConfig and loadDatabases, because it works on the state those two have
        // filled.
        MatchResult result = matchTables(state, progress);
        state.vpMatches->write();
        state.fpMatches->write();
        // An unreadable file is no failure of the command: it is named on standard error, the
        // function still returns true, and the exit status does not show it.
        for (const std::string& file : result.unreadableFiles)
            printError("cannot read table file \"" + file + "\"; it is not in the list");
    }
    return true;
}

// The callable returns the exit status, which is passed on unchanged. Only FileError is caught
// here; any other exception goes on to the caller.
template <typename Work>
int guarded(Work&& work) {
    try {
        return work();
    } catch (const FileError& e) {
        printError(e.what());
        return 1;
    }
}

// Shared body of the reports that need the tables of the configured directories; the commands
// differ only in the name for the message and in the function that makes the text. When
// loadCollection fails it has already printed the reason, so only the status is added.
int reportCommand(const Options& options, const std::vector<std::string>& arguments, const char* name,
                  ReportText (*report)(const AppState&)) {
    if (!arguments.empty()) {
        printError(std::string(name) + " takes no arguments (see --help)");
        return 2;
    }
    return guarded([&] {
        AppState state;
        prepareState(options, state);
        if (!loadCollection(state, true))
            return 1;
        printText(report(state).text);
        return 0;
    });
}

}  // namespace

int missingFilesCommand(const Options& options, const std::vector<std::string>& arguments) {
    return reportCommand(options, arguments, "missing-files", missingFilesReport);
}

int newerVersionsCommand(const Options& options, const std::vector<std::string>& arguments) {
    return reportCommand(options, arguments, "newer-versions", newerVersionsReport);
}

int missingScreenshotsCommand(const Options& options, const std::vector<std::string>& arguments) {
    // No argument means vp. The count needs its own test, because for "vp extra" the first word is
    // a valid family and would hide the second.
    auto family = familyArgument(arguments.empty() ? "vp" : arguments[0]);
    if (!family || arguments.size() > 1) {
        printError("missing-screenshots takes vp or fp (see --help)");
        return 2;
    }
    return guarded([&] {
        AppState state;
        prepareState(options, state);
        // Passing false keeps this to the databases: no configuration is needed and no directory
        // is searched.
        loadCollection(state, false);
        printText(missingScreenshotsReport(state, *family).text);
        return 0;
    });
}

int checkDatabaseCommand(const Options& options, const std::vector<std::string>& arguments) {
    // Defaults to vp; an unknown word or a second argument is refused before a state is built.
    auto family = familyArgument(arguments.empty() ? "vp" : arguments[0]);
    if (!family || arguments.size() > 1) {
        printError("check-db takes vp or fp (see --help)");
        return 2;
    }
    return guarded([&] {
        AppState state;
        prepareState(options, state);
        NoProgress progress;
        // The state holds only what prepareState has set; no database is loaded beforehand, so the
        // command works without a configuration file.
        CheckResult result = checkDatabaseFile(state, *family, progress);
        printText(result.text);
        return result.problems ? 1 : 0;
    });
}

int crcListCommand(const Options& options, const std::vector<std::string>& arguments) {
    std::string directory;
    std::optional<bool> missingIn;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--missing") {
            // The bound is tested first, so a --missing at the end never reads past the list. The
            // assignment stores the family while testing it; with the option given twice, the last
            // one counts.
            if (i + 1 >= arguments.size() || !(missingIn = familyArgument(arguments[i + 1]))) {
                printError("--missing takes vp or fp (see --help)");
                return 2;
            }
            // Steps over the value; otherwise the next round would take "vp" for the directory.
            ++i;
        } else if (directory.empty()) {
            // An empty string marks that no directory has been seen, so an empty argument is
            // passed over: "" followed by "tables" gives "tables".
            directory = arguments[i];
        } else {
            printError("crc-list takes one directory (see --help)");
            return 2;
        }
    }
    if (directory.empty()) {
        printError("crc-list needs a directory (see --help)");
        return 2;
    }
    if (!directoryExists(directory)) {
        printError("no such directory: " + directory);
        return 1;
    }
    return guarded([&] {
        AppState state;
        prepareState(options, state);
        // Null unless --missing was given; otherwise the address of a list inside state, which
        // must outlive the call of writeCrcList.
        const TableList* known = nullptr;
        if (missingIn) {
            loadCollection(state, false);
            // True in missingIn is Future Pinball, as familyArgument returns it.
            known = *missingIn ? &state.fpDatabase : &state.vpDatabase;
        }
        NoProgress progress;
        int written = writeCrcList(directory, known, progress);
        printText(std::to_string(written) + " lines written to " + withTrailingSlash(directory) + kCrcListFile);
        return 0;
    });
}

int statsCommand(const Options& options, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        printError("stats takes no arguments (see --help)");
        return 2;
    }
    return guarded([&] {
        AppState state;
        prepareState(options, state);
        // The statistics are made from the state without a search of the table directories, so a
        // missing configuration does not stop them.
        loadCollection(state, false);
        printText(statisticsText(state));
        return 0;
    });
}

int replaceUnneededCommand(const Options& options, const std::vector<std::string>& arguments) {
    // There is no default here: without an argument the empty word gives no family, so the user
    // has to name the database to be worked on.
    auto family = familyArgument(arguments.empty() ? "" : arguments[0]);
    if (!family || arguments.size() != 1) {
        printError("replace-unneeded takes vp or fp (see --help)");
        return 2;
    }
    return guarded([&] {
        AppState state;
        prepareState(options, state);
        // Needs the tables as well as the databases, so unlike stats this command stops with 1
        // when the configuration is missing.
        if (!loadCollection(state, true)) return 1;
        NoProgress progress;
        printText(replaceUnneededQuestionMarks(state, *family, progress));
        return 0;
    });
}

int exportCommand(const Options& options, const std::vector<std::string>& arguments) {
    std::string fieldList, scope = "shown", output;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // An option that is the last word has no value and falls through to the error. The word
        // after an option is taken as its value whatever it looks like: "--fields --scope" makes
        // "--scope" the field list.
        if ((option == "--fields" || option == "--scope" || option == "--output") && i + 1 < arguments.size()) {
            (option == "--fields" ? fieldList : option == "--scope" ? scope : output) = arguments[++i];
        } else {
            printError("export: unknown or incomplete argument " + option + " (see --help)");
            return 2;
        }
    }
    std::vector<int> fields;
    std::size_t start = 0;
    // For "Year,Type" (9 characters) the first comma at 4 gives "Year" and start 5; no further
    // comma is found, so comma becomes 9, the name is "Type" and start 10 ends the loop. An empty
    // list skips the loop and is caught below.
    while (!fieldList.empty() && start <= fieldList.size()) {
        std::size_t comma = fieldList.find(',', start);
        if (comma == std::string::npos)
            comma = fieldList.size();
        // Looked up exactly as written, including any blanks around it.
        const std::string name = fieldList.substr(start, comma - start);
        std::optional<int> index = exportFieldIndex(name);
        if (!index) {
            printError("export: unknown field \"" + name + "\" (see --help)");
            return 2;
        }
        fields.push_back(*index);
        start = comma + 1;
    }
    // Tested after the field names, so an unknown field is reported ahead of a missing output or a
    // wrong scope.
    if (fields.empty() || output.empty() || (scope != "shown" && scope != "vp" && scope != "fp")) {
        printError("export needs --fields, --output and a scope of shown, vp or fp (see --help)");
        return 2;
    }
    return guarded([&] {
        AppState state;
        prepareState(options, state);
        // Only the scope "shown" can fail here for want of a configuration; for vp and fp the call
        // does not read it.
        if (!loadCollection(state, scope == "shown"))
            return 1;
        // Holds addresses of records inside state; nothing may change the lists between gathering
        // them and the end of writeExportFile.
        std::vector<const TableRecord*> tables;
        auto take = [&](const TableList& list) {
            for (const TableRecord& table : list)
                tables.push_back(&table);
        };
        if (scope == "vp") {
            take(state.vpDatabase);
        } else if (scope == "fp") {
            take(state.fpDatabase);
        } else {
            take(state.vpTables);
            take(state.fpTables);
        }
        writeExportFile(output, fields, tables);
        return 0;
    });
}

}  // namespace tc::cli
