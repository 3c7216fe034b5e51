// tablecrate-cli's command line: the help of the program and of each command, the messages
// for command lines it cannot take, and arguments passed on byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "cli/argumentbytes.h"
#include "cli/commandregistry.h"
#include "core/programdirlock.h"
#include "core/version.h"
#include "matching/extraction.h"
#include "model/cli_in_process.h"
#include "platform/prompts.h"
#include "support/tempdir.h"

namespace tc {
namespace {

using test::runCommand;

// With 0 as the last position rfind tries the very beginning only, so this is a prefix test that
// does not search the rest. A text shorter than start gives false, an empty start gives true.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(CliCommandLine, TheHelpListsEveryCommandAndEachCommandHasItsOwn) {
    // The first element spells out its type because the list's element type is deduced from it; a
    // bare {"-h"} gives the compiler nothing to deduce from.
    for (const std::vector<std::string>& asked : {std::vector<std::string>{"--help"}, {"-h"}}) {
        const test::CliRun help = runCommand(asked);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(startsWith(help.out, "Usage: tablecrate-cli [--program-dir DIR] [--config N] [--admin]"))
            << help.out;
        for (const char* option :
             {"--program-dir <DIR>", "--config <N>", "--admin", "--lock-wait <SECONDS>", "--version"})
            EXPECT_NE(help.out.find(option), std::string::npos) << option;
        // The expected entries come from the registry itself, so a newly registered command is
        // checked here without a change to the test.
        for (const auto& command : cli::registeredCommands()) {
            std::string usage = command->name();
            // A command without arguments has an empty usage text, and then no blank may follow
            // its name. The text is dereferenced, so usage() must not return null.
            if (*command->usage()) usage += std::string(" ") + command->usage();
            // The line breaks and indents are part of the search, so the entry has to fill whole
            // lines: a name that also begins another one, as crc begins crc-list, cannot be found
            // inside the longer entry.
            EXPECT_NE(help.out.find("\n  " + usage + "\n      " + command->summary() + "\n"),
                      std::string::npos)
                << usage;
        }
    }
    for (const auto& command : cli::registeredCommands()) {
        SCOPED_TRACE(command->name());
        const test::CliRun help = runCommand({command->name(), "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(
            startsWith(help.out, std::string("Usage: tablecrate-cli [PROGRAM OPTIONS] ") + command->name()))
            << help.out;
        // The description is searched for as one piece, so help that wrapped or indented its lines
        // differently from description() would fail here.
        EXPECT_NE(help.out.find(command->description()), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("-h, --help"), std::string::npos) << help.out;
    }
    // What the options of the commands are named in their help.
    EXPECT_NE(runCommand({"scan", "--help"}).out.find("cache, crc, name, new"), std::string::npos);
    // Asked with -h where the commands around it use --help, so the short form is covered for a
    // command as well as for the program.
    for (const char* option : {"--fields <F1,F2,...>", "--scope <shown|vp|fp>", "--output <FILE>"})
        EXPECT_NE(runCommand({"export", "-h"}).out.find(option), std::string::npos) << option;
    EXPECT_NE(runCommand({"crc-list", "--help"}).out.find("--missing <vp|fp>"), std::string::npos);
    EXPECT_NE(runCommand({"import-vps", "--help"}).out.find("--output-dir <DIR>"), std::string::npos);
    EXPECT_NE(runCommand({"update-vps", "--help"}).out.find("--url <URL>"), std::string::npos);
}

TEST(CliCommandLine, TheVersionNamesTheProgramDirectoryInUse) {
    test::TempDir dir;
    const test::CliRun version = runCommand({"--program-dir", dir.path(), "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    // The line break after the number makes the match exact: a version that merely starts with
    // kVersionNumber does not pass.
    EXPECT_TRUE(startsWith(version.out, std::string("tablecrate-cli ") + kVersionNumber + "\n"))
        << version.out;
    EXPECT_NE(version.out.find(dir.path()), std::string::npos) << version.out;
}

// Each message is compared in full, so rewording one in the program means changing its row here.
// Rows that complain about a number's form have no "(see --help)" at the end.
TEST(CliCommandLine, WrongCommandLinesAreNamedWithExitStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The place of an argument decides who judges it: "--frobnicate scan" is an unknown option of
    // the program, while in "scan --fast" the command itself refuses the argument. "--config=2x"
    // shows that the joined form is split at the equals sign, since the message quotes 2x alone,
    // yet "--admin=1" is refused whole because that option takes no value. The files named in the
    // rows are not created, so the complaint must not depend on their being there.
    const std::vector<Case> cases = {
        {{}, "no command given (see --help)"},
        {{"frobnicate"}, "unknown command \"frobnicate\" (see --help)"},
        {{"--frobnicate", "scan"}, "unknown option --frobnicate (see --help)"},
        {{"-admin", "scan"}, "unknown option -admin (see --help)"},
        {{"--admin=1", "scan"}, "unknown option --admin=1 (see --help)"},
        {{"--config"}, "--config needs a value (see --help)"},
        {{"--admin", "--program-dir"}, "--program-dir needs a value (see --help)"},
        {{"--lock-wait"}, "--lock-wait needs a value (see --help)"},
        // the number becomes part of a file name: nothing else is taken
        {{"--config", "../1", "scan"}, "--config needs a configuration number (1, 2, ...), not \"../1\""},
        {{"--config", "0", "scan"}, "--config needs a configuration number (1, 2, ...), not \"0\""},
        {{"--config", "02", "scan"}, "--config needs a configuration number (1, 2, ...), not \"02\""},
        {{"--config=2x", "scan"}, "--config needs a configuration number (1, 2, ...), not \"2x\""},
        {{"--lock-wait", "soon", "scan"}, "--lock-wait needs a number of seconds, not \"soon\""},
        {{"scan", "extra"}, "scan takes no arguments (see --help)"},
        {{"scan", "--fast"}, "scan takes no arguments (see --help)"},
        {{"crc"}, "crc needs at least one file (see --help)"},
        {{"crc", "--quick", "file"}, "unknown option --quick (see --help)"},
        {{"info"}, "info needs exactly one table file (see --help)"},
        {{"info", "a.vpt", "b.vpt"}, "info needs exactly one table file (see --help)"},
        {{"import-vps"}, "import-vps needs the database FILE (see --help)"},
        {{"import-vps", "a.json", "b.json"},
         "import-vps takes one FILE, --output-dir DIR and --replace, not \"b.json\" (see --help)"},
        {{"import-vps", "-x", "a.json"},
         "import-vps takes one FILE, --output-dir DIR and --replace, not \"-x\" (see --help)"},
        {{"import-vps", "a.json", "--output-dir"}, "--output-dir needs a directory (see --help)"},
        {{"update-vps", "--port"},
         "update-vps takes --url URL, --output-dir DIR and --replace, not \"--port\" (see --help)"},
        {{"update-vps", "--url"},
         "update-vps takes --url URL, --output-dir DIR and --replace, not \"--url\" (see --help)"},
        {{"update-vps", "there"},
         "update-vps takes --url URL, --output-dir DIR and --replace, not \"there\" (see --help)"},
        {{"missing-files", "x"}, "missing-files takes no arguments (see --help)"},
        {{"newer-versions", "--all"}, "newer-versions takes no arguments (see --help)"},
        {{"missing-screenshots", "xp"}, "missing-screenshots takes vp or fp (see --help)"},
        {{"check-db", "vp", "fp"}, "check-db takes vp or fp (see --help)"},
        {{"crc-list"}, "crc-list needs a directory (see --help)"},
        {{"crc-list", "a", "b"}, "crc-list takes one directory (see --help)"},
        {{"crc-list", "a", "--missing"}, "--missing takes vp or fp (see --help)"},
        {{"crc-list", "--missing", "xp", "a"}, "--missing takes vp or fp (see --help)"},
        {{"stats", "x"}, "stats takes no arguments (see --help)"},
        {{"replace-unneeded"}, "replace-unneeded takes vp or fp (see --help)"},
        {{"replace-unneeded", "xp"}, "replace-unneeded takes vp or fp (see --help)"},
        {{"export", "--fields"}, "export: unknown or incomplete argument --fields (see --help)"},
        {{"export", "--format", "csv"}, "export: unknown or incomplete argument --format (see --help)"},
        {{"export", "extra"}, "export: unknown or incomplete argument extra (see --help)"},
        {{"export", "--fields", "Name", "--output", "x.csv"}, "export: unknown field \"Name\" (see --help)"},
        {{"export", "--fields", "Year", "--scope", "all", "--output", "x.csv"},
         "export needs --fields, --output and a scope of shown, vp or fp (see --help)"},
        {{"export", "--fields", "Year"},
         "export needs --fields, --output and a scope of shown, vp or fp (see --help)"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += " " + argument;
        SCOPED_TRACE("tablecrate-cli" + line);
        const test::CliRun run = runCommand(c.arguments);
        // Status 2 is for command lines that cannot be taken; the crc test below gets 1 when the
        // line is fine but a file is not found.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Equality, not a search: a second message or a usage text printed after the first would
        // fail.
        EXPECT_EQ(run.err, "tablecrate-cli: " + c.message + "\n");
    }
}

// File names are bytes: one in Windows-1252, one in UTF-8 and one that is both ASCII and an
// option's look-alike after "--" all reach the command unchanged.
TEST(CliCommandLine, FileNamesReachTheCommandByteForByte) {
    test::TempDir dir;
    // A hex escape swallows all hex digits that follow it, so each one here is followed by another
    // escape, a blank, a dot or a letter beyond f. The third name is valid in no encoding of
    // Unicode: a three-byte character cut after two bytes, then an encoded surrogate.
    const std::vector<std::string> files = {dir.write("Caf\xe9 Pinball.vpx", "123456789"),
                                            dir.write("\xc3\x89t\xc3\xa9 \xf0\x9f\x8e\xb1.vpt", "123456789"),
                                            dir.write("broken \xe2\x82 \xed\xa0\x80.fpt", "123456789")};
    std::vector<std::string> arguments = {"crc"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const test::CliRun run = runCommand(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    // CBF43926 is the well-known CRC-32 check value of the text "123456789". As all three files
    // hold that text, the lines differ only in their names, which must come out raw and in the
    // order given.
    EXPECT_EQ(run.out,
              "$CBF43926\t" + files[0] + "\n$CBF43926\t" + files[1] + "\n$CBF43926\t" + files[2] + "\n");

    const std::string dashed = dir.write("-dashed.vpx", "123456789");
    // Without the "--" the name would be read as an option, like --quick above. The relative name
    // is looked up in the working directory, not in the temporary one, so it is missing there,
    // while the full path begins with its directory and not with a dash.
    const test::CliRun afterDashes = runCommand({"crc", "--", "-dashed.vpx", dashed});
    EXPECT_EQ(afterDashes.status, 1);  // the relative name is not found, the full one is
    // The missing file comes first, so this line also shows that one failure does not stop the
    // files after it.
    EXPECT_EQ(afterDashes.out, "$CBF43926\t" + dashed + "\n");
    EXPECT_NE(afterDashes.err.find("-dashed.vpx"), std::string::npos) << afterDashes.err;
}

TEST(CliCommandLine, ArgumentTextGivesBackTheBytesItWasMadeFrom) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"ASCII", "plain --name=1", true},
        {"two-byte UTF-8", "\xc3\xa9t\xc3\xa9", true},
        {"four-byte UTF-8", "\xf0\x9f\x8e\xb1", true},
        {"Windows-1252", "Caf\xe9", false},
        {"overlong slash", "\xc0\xaf", false},
        {"encoded surrogate", "\xed\xa0\x80", false},
        {"cut off at the end", "ok\xe2\x82", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lone continuation bytes", "\x80\xbf", false},
        {"every high byte",
         [] {
             // The counter is an int because it has to reach 0x100 to end the loop, which a char
             // cannot hold. The result is 128 bytes, 0x80 to 0xFF.
             std::string all;
             for (int b = 0x80; b <= 0xFF; ++b) all += static_cast<char>(b);
             return all;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = cli::argumentText(c.bytes);
        // A QString holds UTF-16, which has no ordinary form for bytes that are not UTF-8; the
        // text must still carry them so that the way back loses nothing.
        EXPECT_EQ(cli::argumentBytes(text), c.bytes);
        // The way back alone would also succeed if each byte were disguised, so valid UTF-8 must
        // in addition give the ordinary text.
        if (c.utf8) {
            EXPECT_EQ(text, QString::fromUtf8(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
        }
    }
}

// A run installs its prompts and its lock wait for the process only while it runs: the next run, and the rest
// of the process, find what was there before.
TEST(CliCommandLine, ARunLeavesTheProcessAsItFoundIt) {
    test::TempDir dir;
    dir.write("Tablecrate.dat", "");
    dir.write("Tablecrate.FPdat", "");
    const auto waitBefore = ProgramDirLock::waitLimit();
    // The address is kept, not a copy: the check below wants the very same object in place again,
    // not just one that behaves alike.
    UserPrompts* promptsBefore = &prompts();
    AppState state;
    state.programDir = dir.path();
    state.config.tableDirs = {dir / "tables/"};
    // The runs below get only the directory, so the table directory has to be saved there before
    // they start.
    saveConfig(state);
    dir.write("tables/Big Game.vpt", "b");
    for (const char* command : {"stats", "scan"}) {
        // The wait of 3 seconds proves something only as long as it differs from the limit in
        // force before the run.
        const test::CliRun run = runCommand({"--lock-wait", "3", "--program-dir", dir.path(), command});
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
        EXPECT_EQ(ProgramDirLock::waitLimit(), waitBefore) << command;
        EXPECT_EQ(&prompts(), promptsBefore) << command;
    }
}

}  // namespace
}  // namespace tc
