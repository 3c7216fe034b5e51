// tablecrate-cli [--program-dir DIR] [--config N] [--admin] [--lock-wait SECONDS] COMMAND [ARGUMENTS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cmd_importvps.h"
#include "cli/cmd_info.h"
#include "cli/consoleprompts.h"
#include "core/fileops.h"
#include "core/programdir.h"
#include "core/programdirlock.h"
#include "core/version.h"

namespace tc::cli {

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"scan", scanCommand, "",
         "Reads configuration N from the program directory, loads the table databases and\n"
         "      matches the configured table directories exactly as the program does (table\n"
         "      files: .vpt, .vpx and .fpt in any letter case; match\n"
         "      caches read and written; the log \"Tablecrate.log\" with --admin). Prints one\n"
         "      line per table found, Visual Pinball tables first, 17 fields separated by a tab:\n"
         "      family (VP or FP), how it was identified (cache, crc, name, new), name, version,\n"
         "      searchname, authors, year, company, tabletype, pictures (joined by \"/\"),\n"
         "      rulesname, latest (0 or 1), filepath, filedate, rulesfile, favourite (0 or 1),\n"
         "      rating (empty when not rated). In a field a backslash is written as \\\\, a tab\n"
         "      as \\t, a line feed as \\n and a carriage return as \\r. Table files that cannot\n"
         "      be read are named on standard error and give exit status 1. A match cache,\n"
         "      favourites or ratings file that cannot be read is named on standard error and\n"
         "      left out; the scan goes on without it."},
        {"crc", crcCommand, "FILE...",
         "Prints the CRC-32 text (\"$\" and 8 hexadecimal digits) of each file, a tab and the\n"
         "      file's name. A file that cannot be read is named on standard error; the exit\n"
         "      status is then 1."},
        {"info", [](const Options&, const std::vector<std::string>& a) { return runInfoCommand(a); }, "FILE",
         "Prints the table information stored in a table file (.vpt, .vpx: Visual Pinball;\n"
         "      .fpt: Future Pinball; the extension in any letter case), one line\n"
         "      per field: name, tab, value (\\n line break, \\t tab, \\\\ backslash). Exit status 1\n"
         "      when the file holds no table information."},
        {"import-vps", importVpsCommand, "FILE [--output-dir DIR]",
         "Imports the community's table database (\"vpsdb.json\"): each VPX and VP9 table file\n"
         "      becomes a line of \"Tablecrate.dat\", each FP table file one of \"Tablecrate.FPdat\"\n"
         "      in DIR (default: the program directory); the previous files are kept as \".bak\",\n"
         "      the user's own files are not touched. A damaged file is named with the place of\n"
         "      the damage, writes nothing and gives exit status 1."},
        {"update-vps", updateVpsCommand, "[--url URL] [--output-dir DIR]",
         "Downloads the community's table database from URL (default:\n"
         "      https://virtualpinballspreadsheet.github.io/vps-db/db/vpsdb.json) and imports it\n"
         "      as import-vps does, unless the \"lastUpdated.json\" beside it equals the one of the\n"
         "      last download. A failed download writes nothing and gives exit status 1."},
        {"missing-files", missingFilesCommand, "",
         "Finds the tables as scan does and prints the report \"Missing Files\": screenshots,\n"
         "      flyers and rules files the found tables name that exist nowhere the program looks."},
        {"newer-versions", newerVersionsCommand, "",
         "Finds the tables as scan does and prints the report \"Newer Versions\": tables\n"
         "      identified by checksum for which the database knows a latest version you lack."},
        {"missing-screenshots", missingScreenshotsCommand, "[vp|fp]",
         "Prints the database entries (default vp) whose screenshot is missing from the\n"
         "      program's screenshot directory, or that name no screenshot."},
        {"check-db", checkDatabaseCommand, "[vp|fp]",
         "Checks \"Tablecrate.dat\" (vp, default) or \"Tablecrate.FPdat\" (fp): field counts,\n"
         "      picture suffixes, duplicate neighbours and search strings that hide one another.\n"
         "      Prints the report; exit status 1 when it names a problem or the file is missing."},
        {"crc-list", crcListCommand, "DIR [--missing vp|fp]",
         "Writes DIR/CRC32s.txt: one line \"$XXXXXXXX name\" per table file of DIR (.vpt,\n"
         "      .vpx, .fpt in any letter case); with --missing only files whose checksum the\n"
         "      Visual Pinball (vp) or Future Pinball (fp) database does not know."},
        {"stats", statsCommand, "",
         "Prints per database the number of unique tables and of checksum entries."},
        {"replace-unneeded", replaceUnneededCommand, "vp|fp",
         "Fills the \"?\" fields of the database lines whose tables were found (scan) from\n"
         "      those tables, keeping the database as .bak, and prints what was replaced."},
        {"export", exportCommand, "--fields F1,F2,... [--scope shown|vp|fp] --output FILE",
         "Writes FILE (\";\"-separated, CR LF): a header line of the fields, then one line per\n"
         "      table. Fields: Table Name, Version, CRC32/File Name, Author, Year, Company, Type,\n"
         "      Screenshot File Name, Flyer File Name(s), Rules File Name. Scope shown (default):\n"
         "      the tables found as scan does, Visual Pinball first; vp or fp: the whole database.\n"
         "      A value holding \";\", a double quote or a line break is put in double quotes."},
    };
    return table;
}

void printError(const std::string& text) {
    std::string line = "tablecrate-cli: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

namespace {

void printHelp() {
    std::string text =
        "Usage: tablecrate-cli [--program-dir DIR] [--config N] [--admin] [--lock-wait SECONDS]\n"
        "                      COMMAND [ARGUMENTS]\n"
        "       tablecrate-cli --help | --version\n"
        "\n"
        "Options:\n"
        "  --program-dir DIR  the program directory with the database, configuration and\n"
        "                     cache files (default: the directory of this program when it\n"
        "                     holds such files or a file \"portable\", else\n"
        "                     $XDG_DATA_HOME/tablecrate/, i.e. ~/.local/share/tablecrate/)\n"
        "  --config N         configuration number N, file \"TablecrateN.ini\" (default 1)\n"
        "  --admin            administrator mode (as the program's -admin)\n"
        "  --lock-wait SECONDS  how long to wait while another Tablecrate program writes the\n"
        "                     program directory's shared files (default 10); then the command\n"
        "                     fails with exit status 1 and changes nothing more\n"
        "\n"
        "Commands:\n";
    for (const Command& command : commands()) {
        text += std::string("  ") + command.name;
        if (*command.usage)
            text += std::string(" ") + command.usage;
        text += "\n      " + std::string(command.description) + "\n";
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
}

bool isNumber(const std::string& text) {
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

}  // namespace tc::cli

int main(int argc, char** argv) {
    using namespace tc::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            printHelp();
            return 0;
        }
        if (a == "--version") {
            // The program directory as it stands at this point of the command line.
            const tc::ProgramDirChoice choice = tc::chooseProgramDir(options.programDir, tc::executableDirectory());
            std::printf("tablecrate-cli %s\n%s\n", tc::kVersionNumber, tc::describeProgramDir(choice).c_str());
            return 0;
        }
        if (a == "--admin") {
            options.adminMode = true;
        } else if (a == "--program-dir" || a == "--config" || a == "--lock-wait") {
            if (i + 1 >= args.size()) {
                printError(a + " needs a value (see --help)");
                return 2;
            }
            const std::string& value = args[++i];
            if (a == "--program-dir") {
                options.programDir = tc::withTrailingSlash(value);
            } else if (a == "--lock-wait") {
                if (!isNumber(value)) {
                    printError("--lock-wait needs a number of seconds, not \"" + value + "\"");
                    return 2;
                }
                tc::ProgramDirLock::setWaitLimit(std::chrono::seconds(std::stol(value)));
            } else {
                // The number becomes part of a file name: only a plain number is accepted.
                if (!isNumber(value) || value == "0" || value[0] == '0') {
                    printError("--config needs a configuration number (1, 2, ...), not \"" + value + "\"");
                    return 2;
                }
                options.configId = value;
            }
        } else if (!a.empty() && a[0] == '-') {
            printError("unknown option " + a + " (see --help)");
            return 2;
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        printError("no command given (see --help)");
        return 2;
    }
    if (options.programDir.empty()) {
        const tc::ProgramDirChoice choice = tc::chooseProgramDir("", tc::executableDirectory());
        if (!choice.error.empty()) {
            printError(choice.error);
            return 1;
        }
        options.programDir = choice.directory;
    }
    tc::ProgramDirLock::setWaitNotice([](const std::string& programDir) {
        const long long seconds =
            std::chrono::duration_cast<std::chrono::seconds>(tc::ProgramDirLock::waitLimit()).count();
        printError("another Tablecrate program is writing in \"" + programDir + "\"; waiting up to " +
                   std::to_string(seconds) + " s");
    });
    const std::string& name = args[i];
    ConsolePrompts consolePrompts;
    tc::setPrompts(&consolePrompts);
    for (const Command& command : commands())
        if (name == command.name) {
            int status = command.run(options, std::vector<std::string>(args.begin() + static_cast<long>(i) + 1,
                                                                       args.end()));
            std::fflush(stdout);
            tc::setPrompts(nullptr);
            return status;
        }
    printError("unknown command \"" + name + "\" (see --help)");
    return 2;
}
