// Where the data lives: the program directory chosen from the command line, a portable
// folder or the user's data directory; and the program's own start options.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/programdir.h"
#include "core/startoptions.h"
#include "support/tempdir.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using Reason = ProgramDirChoice::Reason;

// Checks three decisions made at start, each through a function given all its inputs as arguments.
// chooseProgramDir gets the command line's directory, the program's own folder, the XDG value and
// the home, in that order, and the first three tests lay out temporary trees to see which one
// wins. sharedDataDir is asked before and after a share directory appears. parseStartOptions runs
// over a table of argument lists, with the working directory passed in, so relative names resolve
// the same way wherever the tests run.
TEST(ProgramDir, CommandLineThenPortableFolderThenUserData) {
    test::TempDir dir;
    const std::string exe = dir / "opt/tablecrate/";
    fs::create_directories(exe);
    const std::string home = dir / "home";

    // An installed program: nothing of ours beside it. The user's data directory is made.
    ProgramDirChoice installed = chooseProgramDir("", exe, "", home);
    // The result ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(installed.directory, home + "/.local/share/tablecrate/");
    EXPECT_EQ(installed.reason, Reason::UserData);
    EXPECT_TRUE(installed.error.empty()) << installed.error;
    EXPECT_TRUE(fs::is_directory(installed.directory));
    // The mask drops bits outside the ordinary permissions, such as a set-group-ID bit inherited
    // from the parent. What remains must be 0700: the owner has full access, group and others
    // none.
    EXPECT_EQ(fs::status(installed.directory).permissions() & fs::perms::all, fs::perms::owner_all);
    // XDG_DATA_HOME wins over HOME; a relative one is ignored.
    EXPECT_EQ(chooseProgramDir("", exe, dir / "xdg", home).directory, dir / "xdg/tablecrate/");
    EXPECT_EQ(chooseProgramDir("", exe, "relative/xdg", home).directory, home + "/.local/share/tablecrate/");

    // A portable folder: the marker, a configuration or a database beside the program.
    for (const char* file : {"portable", "Tablecrate1.ini", "TablecrateConfigs.ini", "Tablecrate.dat",
                             "Tablecrate.FPdat", "Tablecrate.userdat"}) {
        // A fresh folder for each name shows that one file is enough by itself. The files are
        // empty, so the name decides and not the content.
        test::TempDir folder;
        folder.write(file, "");
        const ProgramDirChoice portable = chooseProgramDir("", folder.path(), "", home);
        EXPECT_EQ(portable.directory, folder.path()) << file;
        EXPECT_EQ(portable.reason, Reason::Portable) << file;
    }
    // Other files do not make a folder portable.
    test::TempDir other;
    // The program's own name in front is not enough: a log file is not in the list above.
    other.write("Tablecrate.log", "");
    other.write("README", "");
    EXPECT_EQ(chooseProgramDir("", other.path(), "", home).reason, Reason::UserData);

    // --program-dir wins over everything and is taken as given (no directory is made).
    const ProgramDirChoice given = chooseProgramDir(dir / "mine", exe, "", home);
    // The directory was passed without a slash and comes back with one.
    EXPECT_EQ(given.directory, dir / "mine/");
    EXPECT_EQ(given.reason, Reason::CommandLine);
    // Unlike the user's data directory, which is made on the way, a mistyped directory here leaves
    // nothing behind on the disk.
    EXPECT_FALSE(fs::exists(dir / "mine"));
    EXPECT_NE(describeProgramDir(given).find(dir / "mine/"), std::string::npos);
}

TEST(ProgramDir, UserDataDirectoryThatCannotBeMadeIsAnError) {
    test::TempDir dir;
    // A regular file in the path makes creating directories below it fail for every user, root
    // included, which denied permissions would not do.
    dir.write("home", "a file where the home directory should be");
    const ProgramDirChoice choice = chooseProgramDir("", dir / "opt/", "", dir / "home");
    // The failure comes back in the result and not as an exception, so a caller has to look at
    // error before using the directory.
    EXPECT_FALSE(choice.error.empty());
    EXPECT_NE(describeProgramDir(choice).find(choice.error), std::string::npos);
}

TEST(ProgramDir, SharedDataBesideAnInstalledProgram) {
    test::TempDir dir;
    fs::create_directories(dir / "usr/bin");
    // Without a share/tablecrate next to bin, the program's own folder is the answer.
    EXPECT_EQ(sharedDataDir(dir / "usr/bin/"), dir / "usr/bin/");
    fs::create_directories(dir / "usr/share/tablecrate");
    EXPECT_EQ(sharedDataDir(dir / "usr/bin/"), dir / "usr/share/tablecrate/");
    // The usr/share/tablecrate made above does not count here: the lookup starts from the given
    // folder, and build/ has no share directory of its own.
    EXPECT_EQ(sharedDataDir(dir / "build/Tablecrate/"), dir / "build/Tablecrate/");
}

TEST(StartOptions, OptionsTableFilesAndTheClassicRules) {
    // The members are filled by position. The last three have defaults, so a row that expects an
    // error can stop after its message.
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string programDir, demoDir, tableFile, error;
        bool demo = false, play = false;
        std::vector<std::string> classic;
    };
    // A relative name is joined to "/cwd", so "data" becomes "/cwd/data", while "/tmp/demo" stays
    // as it is. A bare --demo sets the flag and leaves demoDir empty, which stands for the default
    // place.
    const Case cases[] = {
        {"nothing", {}, "", "", "", "", false, false, {}},
        {"classic options stay",
         {"-admin", "-lGerman"},
         "",
         "",
         "",
         "",
         false,
         false,
         {"-admin", "-lGerman"}},
        {"program directory, relative", {"--program-dir", "data"}, "/cwd/data", "", "", "", false, false, {}},
        {"program directory missing", {"--program-dir"}, "", "", "", "--program-dir needs a directory"},
        {"a table file to select", {"t/Big Game.VPX"}, "", "", "/cwd/t/Big Game.VPX", "", false, false, {}},
        {"a table whose name holds -l is no language",
         {"/t/my-lucky.vpx", "-admin"},
         "",
         "",
         "/t/my-lucky.vpx",
         "",
         false,
         false,
         {"-admin"}},
        {"played", {"--play", "/t/x.fpt"}, "", "", "/t/x.fpt", "", false, true, {}},
        {"play needs a table", {"--play"}, "", "", "", "--play needs a table file", false, true, {}},
        {"two tables", {"/t/a.vpx", "/t/b.vpx"}, "", "", "/t/a.vpx", "only one table file can be given"},
        {"demo in the default place", {"--demo"}, "", "", "", "", true, false, {}},
        {"demo in a directory", {"--demo", "/tmp/demo"}, "", "/tmp/demo", "", "", true, false, {}},
        {"after -- a name is never an option",
         {"--", "-dash.vpx"},
         "",
         "",
         "/cwd/-dash.vpx",
         "",
         false,
         false,
         {}},
        {"after -- only table files", {"--", "-admin"}, "", "", "", "not a table file: -admin"},
    };
    for (const Case& c : cases) {
        const StartOptions o = parseStartOptions(c.arguments, "/cwd");
        EXPECT_EQ(o.error, c.error) << c.what;
        // A row that expects an error is judged by its message alone; its other values are not
        // compared.
        if (!c.error.empty()) continue;
        EXPECT_EQ(o.programDir, c.programDir) << c.what;
        EXPECT_EQ(o.demoDir, c.demoDir) << c.what;
        EXPECT_EQ(o.tableFile, c.tableFile) << c.what;
        EXPECT_EQ(o.demo, c.demo) << c.what;
        EXPECT_EQ(o.play, c.play) << c.what;
        // Classic options are handed on unchanged and in order, with the table file taken out of
        // them.
        EXPECT_EQ(o.classic, c.classic) << c.what;
    }
}

}  // namespace
}  // namespace tc
