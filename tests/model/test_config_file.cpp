/*
 * Runs saveConfig and loadConfig against a real temporary directory and compares both the bytes of
 * the configuration file and the state read back. A test fills or writes a file, loads it into an
 * AppState that points at the same directory, and then often looks at the file again, because a
 * load can itself rewrite it. The key that protects the stored password lives below
 * XDG_CONFIG_HOME, so that variable has to point into a temporary directory before anything is
 * saved. The database sizes held in the state matter too: a load compares them with the sizes in
 * the file and drops a match cache when they differ.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/errors.h"
#include "core/text.h"
#include "matching/matches.h"
#include "platform/secretstore.h"
#include "support/scopedenv.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using namespace tc;
using test::ScopedEnv;

namespace {

// The last line gets its CR LF as well, which is why the result can be compared with a whole saved
// file.
std::string crlf(const std::vector<std::string>& lines) { return joinLinesCrlf(lines); }

// A configuration with every value away from its initial one.
void fillEveryField(AppState& state) {
    // Tests compare whole Configuration objects, so a field added there needs a value here, or a
    // save that forgets it goes unnoticed.
    Configuration& c = state.config;
    c.vpPath = "/opt/vp/VPinball.exe";
    c.fpPath = "/opt/fp/Future Pinball.exe";
    // The byte E9 on its own is no valid UTF-8. Directory names have to pass through as bytes,
    // without conversion.
    c.tableDirs = {"/tables/vp/", "/tables/fp/", "/tables/\xe9t\xe9/"};
    c.flyersDir = "/media/flyers";
    c.rulesDir = "/media/rules";
    c.killAfterPlay = false;
    c.noRecursion = true;
    c.showFilePath = true;
    c.suppressExtraction = true;
    c.emailSupport = true;
    c.emailAddress = "me@example.org";
    c.smtpServer = "smtp.example.org";
    // The port is text, not a number; the trailing letter shows that it is stored without being
    // parsed.
    c.smtpPort = "587x";
    c.accountType = 1;
    c.account = "me";
    // Colon, space and backslash are characters a line of key and value could trip over.
    c.password = "pa:ss word\\1";
    c.allowPlainLogin = true;
    c.ratingAddress = "ratings@example.org";
    c.vpsDatabaseUrl = "http://127.0.0.1:8000/db/vpsdb.json";
    c.pinmameLibrary = "/opt/vpx/libpinmame.so.3.6";
    c.pinmamePath = "/games/pinmame/";
    // Display type, font and database sizes sit in AppState, outside Configuration, so comparing
    // config alone does not cover them.
    state.displayType = 6;
    state.mainFont = FontSpec{"Liberation Serif", 13, -16777201, true, true, true, true};
    state.vpDatFileSize = 123456;
    state.fpDatFileSize = -1;
}

// Member order matters. The directory in keys must exist before xdg takes its path, and because
// members are destroyed in reverse, the variable is restored before that directory goes away. Each
// test thus gets its own key and its own program directory.
class ConfigFile : public ::testing::Test {
protected:
    test::TempDir keys;
    ScopedEnv xdg{"XDG_CONFIG_HOME", keys.path() + "xdg"};
    test::TempDir dir;
    AppState state;

    void SetUp() override { state.programDir = dir.path(); }

    // A fresh state of the same program directory, as the next start sees it.
    std::unique_ptr<AppState> freshState() const {
        // The database sizes are carried over because a load treats a size differing from the one
        // in the file as a changed database. Everything else starts at its initial value, so a
        // setting found after loading came from the file.
        auto fresh = std::make_unique<AppState>();
        fresh->programDir = dir.path();
        fresh->vpDatFileSize = state.vpDatFileSize;
        fresh->fpDatFileSize = state.fpDatFileSize;
        return fresh;
    }
    // The name ends in the configuration number, 1 for a state whose configId was left alone.
    std::string file() const { return dir.read("Tablecrate1.ini"); }
    void writeFile(const std::string& content) const { dir.write("Tablecrate1.ini", content); }
};

}  // namespace

TEST_F(ConfigFile, SavedInTheCurrentFormatLineForLine) {
    fillEveryField(state);
    // A protected password has no text that could be spelled out below. An empty one is written as
    // the bare key, which keeps the whole file predictable.
    state.config.password.clear();
    saveConfig(state);
    // Comparing the full text pins order, spelling and line ends together. Note that noRecursion
    // is stored as it stands after SearchDirsRecursively, so true gives 1, and that account type 1
    // is written as the words "Simple Login".
    EXPECT_EQ(file(), crlf({"302",
                            "VPPath: /opt/vp/VPinball.exe",
                            "FPPath: /opt/fp/Future Pinball.exe",
                            "TableDirs:",
                            "/tables/vp/",
                            "/tables/fp/",
                            "/tables/\xe9t\xe9/",
                            "###",
                            "DisplayType: 6",
                            "KillPPAfterPlay: 0",
                            "SearchDirsRecursively: 1",
                            "AdditionalFlyersDir: /media/flyers",
                            "AdditionalRulesDir: /media/rules",
                            "ShowFilePath: 1",
                            "SuppressAutoExtraction: 1",
                            "VPDatFileSize: 123456",
                            "FPDatFileSize: -1",
                            "FontSize: 13",
                            "FontColor: -16777201",
                            "FontName: Liberation Serif",
                            "FontIsBold: 1",
                            "FontIsItalic: 1",
                            "FontIsUnderline: 1",
                            "FontIsStrikeOut: 1",
                            "EmailSupport: 1",
                            "EmailAddress: me@example.org",
                            "SMTPServer: smtp.example.org",
                            "SMTPPort: 587x",
                            "EmailAccountType: Simple Login",
                            "EmailAccount: me",
                            "EmailPassword: ",
                            "EmailAllowPlainLogin: 1",
                            "RatingAddress: ratings@example.org",
                            "VPSDatabaseURL: http://127.0.0.1:8000/db/vpsdb.json",
                            "PinMAMELibrary: /opt/vpx/libpinmame.so.3.6",
                            "PinMAMEPath: /games/pinmame/"}));

    // the initial values
    AppState defaults;
    // The second save goes over the first file, so nothing of the filled values may be left in it.
    defaults.programDir = dir.path();
    saveConfig(defaults);
    std::string text = file();
    // The searched pieces begin and end with CR LF, so a match is a whole line and not the tail of
    // a longer one. The first piece also shows that an empty directory list still gets its heading
    // and its "###".
    for (const char* line :
         {"\r\nTableDirs:\r\n###\r\nDisplayType: 2\r\n", "\r\nKillPPAfterPlay: 1\r\n",
          "\r\nSearchDirsRecursively: 0\r\n", "\r\nEmailSupport: 0\r\n", "\r\nSMTPPort: 25\r\n",
          "\r\nEmailAccountType: None\r\n", "\r\nVPDatFileSize: 0\r\n", "\r\nEmailAllowPlainLogin: 0\r\n",
          "\r\nRatingAddress: \r\n",
          "\r\nVPSDatabaseURL: https://virtualpinballspreadsheet.github.io/vps-db/db/vpsdb.json\r\n",
          "\r\nPinMAMELibrary: \r\nPinMAMEPath: ~/.pinmame/\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // No file with the suffix ".new" may stay behind once a save is done.
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate1.ini.new"));
}

TEST_F(ConfigFile, EveryFieldSurvivesARoundTrip) {
    fillEveryField(state);
    saveConfig(state);
    auto read = freshState();
    // The return value tells that a file was there and was read; a missing file gives false.
    EXPECT_TRUE(loadConfig(*read));
    EXPECT_EQ(read->config, state.config);
    EXPECT_EQ(read->mainFont, state.mainFont);
    EXPECT_EQ(read->displayType, 6);

    // the file name follows the configuration number
    state.configId = "3";
    // A value other than the 6 in the first file, so reading the wrong file would be noticed.
    state.displayType = 4;
    saveConfig(state);
    read = freshState();
    // The number has to be set before loading, since it selects the file.
    read->configId = "3";
    EXPECT_TRUE(loadConfig(*read));
    EXPECT_EQ(read->displayType, 4);
}

TEST_F(ConfigFile, MissingFileChangesNothing) {
    fillEveryField(state);
    Configuration before = state.config;
    // False means that there is no file. The state is left as it was and no file is created, so a
    // caller can go on with what it has.
    EXPECT_FALSE(loadConfig(state));
    EXPECT_EQ(state.config, before);
    EXPECT_EQ(state.displayType, 6);
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate1.ini"));
}

TEST_F(ConfigFile, KeyLinesAreReadByTheirRules) {
    struct Case {
        std::string line;
        // Looks at the loaded state and tells whether the line had the expected effect.
        std::function<bool(const AppState&)> holds;
    };
    // A value starts two characters after the key, whatever the second one is: in
    // "VPPath:C:\vp.exe" the C is skipped and ":\vp.exe" remains. Most flags are on for exactly
    // "1", so "1 " and "true" are off, while EmailSupport is off for exactly "0" and on for
    // anything else, even nothing. Numbers give their leading digits, 7 for "7abc" and 0 for
    // "abc". For a number too long for an int only a result above 8 is expected. Keys match by
    // exact case and spelling, so "displaytype: 5" leaves the initial 2.
    const Case cases[] = {
        {"VPPath:C:\\vp.exe", [](const AppState& s) { return s.config.vpPath == ":\\vp.exe"; }},
        {"VPPath: C:\\vp.exe", [](const AppState& s) { return s.config.vpPath == "C:\\vp.exe"; }},
        {"VPPath:", [](const AppState& s) { return s.config.vpPath.empty(); }},
        {"FPPath: /a: b", [](const AppState& s) { return s.config.fpPath == "/a: b"; }},
        {"SearchDirsRecursively: 1", [](const AppState& s) { return s.config.noRecursion; }},
        {"SearchDirsRecursively: 0", [](const AppState& s) { return !s.config.noRecursion; }},
        {"KillPPAfterPlay: yes", [](const AppState& s) { return !s.config.killAfterPlay; }},
        {"KillPPAfterPlay: 1", [](const AppState& s) { return s.config.killAfterPlay; }},
        {"ShowFilePath: 1 ", [](const AppState& s) { return !s.config.showFilePath; }},
        {"EmailSupport: 0", [](const AppState& s) { return !s.config.emailSupport; }},
        {"EmailSupport: x", [](const AppState& s) { return s.config.emailSupport; }},
        {"EmailSupport:", [](const AppState& s) { return s.config.emailSupport; }},
        {"EmailAccountType: None", [](const AppState& s) { return s.config.accountType == 0; }},
        {"EmailAccountType: none", [](const AppState& s) { return s.config.accountType == 1; }},
        {"EmailAccountType: Simple Login", [](const AppState& s) { return s.config.accountType == 1; }},
        {"SMTPPort: 25 (ssl)", [](const AppState& s) { return s.config.smtpPort == "25 (ssl)"; }},
        {"DisplayType: 7abc", [](const AppState& s) { return s.displayType == 7; }},
        {"DisplayType: abc", [](const AppState& s) { return s.displayType == 0; }},
        {"DisplayType: 12", [](const AppState& s) { return s.displayType == 12; }},
        {"DisplayType: 99999999999999999999999", [](const AppState& s) { return s.displayType > 8; }},
        {"FontSize: 12.5", [](const AppState& s) { return s.mainFont.size == 12; }},
        {"FontColor: -16777208", [](const AppState& s) { return s.mainFont.color == -16777208; }},
        {"FontColor: 16711680", [](const AppState& s) { return s.mainFont.color == 16711680; }},
        {"FontName: ", [](const AppState& s) { return s.mainFont.name.empty(); }},
        {"FontIsBold: 1", [](const AppState& s) { return s.mainFont.bold; }},
        {"FontIsStrikeOut: true", [](const AppState& s) { return !s.mainFont.strikeOut; }},
        {"displaytype: 5", [](const AppState& s) { return s.displayType == 2; }},
        {"DisplayType : 5", [](const AppState& s) { return s.displayType == 2; }},
        {"Unknown: 5", [](const AppState& s) { return s.displayType == 2 && s.config == Configuration{}; }},
        {"a line without colon", [](const AppState& s) { return s.config == Configuration{}; }},
    };
    for (const Case& c : cases) {
        // The file is rewritten for each case, because the load before may have replaced it with a
        // complete one.
        writeFile(crlf({"302", c.line}));
        AppState read;
        read.programDir = dir.path();
        // Both flags start opposite to what their cases expect; otherwise a line that was ignored
        // would pass as well.
        read.mainFont.bold = false;
        read.mainFont.strikeOut = true;
        // The line goes into the message, as it is the one thing that tells the cases apart.
        ASSERT_TRUE(loadConfig(read)) << c.line;
        EXPECT_TRUE(c.holds(read)) << c.line;
    }
}

TEST_F(ConfigFile, KeysMissingFromTheFileKeepTheirValues) {
    fillEveryField(state);
    // Taken before the load, then changed in the one field the file names, so the comparison
    // covers all the fields that must not move.
    Configuration before = state.config;
    // Only two settings are present. A missing key means "leave alone", not "back to the initial
    // value".
    writeFile(crlf({"302", "FontName: Other", "FPPath: /fp"}));
    ASSERT_TRUE(loadConfig(state));
    before.fpPath = "/fp";
    EXPECT_EQ(state.config, before);
    EXPECT_EQ(state.mainFont.name, "Other");
    EXPECT_EQ(state.mainFont.size, 13);
    EXPECT_EQ(state.displayType, 6);
    // and the file is rewritten complete
    EXPECT_NE(file().find("\r\nTableDirs:\r\n/tables/vp/\r\n"), std::string::npos);
}

TEST_F(ConfigFile, PathsInsideTheProgramDirectoryMoveWithIt) {
    // Written as "./" + the rest; read back inside the directory the file lies in, so a
    // copied program directory works on its own files. Other paths stay as they are.
    state.config.vpPath = dir.path() + "bin/VPinballX_GL";
    state.config.fpPath = "/opt/fp/Future Pinball.exe";
    // One directory below the program directory, one outside it, and the program directory itself,
    // which is written as "./" with nothing after it.
    state.config.tableDirs = {dir.path() + "DemoTables/", "/tables/vp/", dir.path()};
    state.config.flyersDir = dir.path() + "more/flyers";
    // A path that is relative already gets no "./" in front and so is not tied to the program
    // directory when read.
    state.config.rulesDir = "rules/relative";
    saveConfig(state);
    const std::string text = file();
    EXPECT_NE(text.find("\r\nVPPath: ./bin/VPinballX_GL\r\n"), std::string::npos) << text;
    // Searched as one piece, so the order of the list and its closing "###" are checked along with
    // the paths.
    EXPECT_NE(text.find("\r\nTableDirs:\r\n./DemoTables/\r\n/tables/vp/\r\n./\r\n###\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nAdditionalFlyersDir: ./more/flyers\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nAdditionalRulesDir: rules/relative\r\n"), std::string::npos) << text;

    tc::test::TempDir copy;
    // Only the configuration file is copied. The paths are resolved as text, so the files and
    // directories they name need not exist.
    std::filesystem::copy_file(dir.path() + "Tablecrate1.ini", copy.path() + "Tablecrate1.ini");
    AppState read;
    // The same "./" lines now resolve against this directory: "./bin/VPinballX_GL" becomes the
    // path of the copy plus "bin/VPinballX_GL".
    read.programDir = copy.path();
    ASSERT_TRUE(loadConfig(read));
    EXPECT_EQ(read.config.vpPath, copy.path() + "bin/VPinballX_GL");
    EXPECT_EQ(read.config.fpPath, "/opt/fp/Future Pinball.exe");
    // The lone "./" turns back into the program directory with its closing slash.
    EXPECT_EQ(read.config.tableDirs,
              (std::vector<std::string>{copy.path() + "DemoTables/", "/tables/vp/", copy.path()}));
    EXPECT_EQ(read.config.flyersDir, copy.path() + "more/flyers");
    EXPECT_EQ(read.config.rulesDir, "rules/relative");
}

TEST_F(ConfigFile, TableDirectoriesAreKeptAsStored) {
    struct Case {
        std::string content;
        // What the list must hold after loading, in the order of the file.
        std::vector<std::string> dirs;
        // Stands after the list in most cases and so shows whether reading found its way out of
        // the list.
        int displayType;
    };
    // Directories are taken character for character: "/b" gets no slash at its end and backslashes
    // are not turned round.
    const Case cases[] = {
        {crlf({"302", "TableDirs:", "/a/", "/b", "D:\\Tables\\", "###", "DisplayType: 3"}),
         {"/a/", "/b", "D:\\Tables\\"},
         3},
        // LF line ends read too; blank lines in the list are no directories
        {"302\nTableDirs:\n/a/\n\n/b/\n###\nDisplayType: 3\n", {"/a/", "/b/"}, 3},
        {crlf({"302", "TableDirs:", "###", "DisplayType: 3"}), {}, 3},
        // the list ends at the end of the file; its last directory is not lost
        {crlf({"302", "DisplayType: 3", "TableDirs:", "/a/", "/b/"}), {"/a/", "/b/"}, 3},
        // a lost "###" does not swallow the settings after the list
        {crlf({"302", "TableDirs:", "/a/", "/b/", "DisplayType: 3", "FontName: X"}), {"/a/", "/b/"}, 3},
        // a second list replaces the first
        {crlf({"302", "TableDirs:", "/a/", "###", "TableDirs:", "/c/", "###", "DisplayType: 3"}), {"/c/"}, 3},
    };
    for (const Case& c : cases) {
        writeFile(c.content);
        AppState read;
        read.programDir = dir.path();
        // An entry from before the load shows that a list in the file replaces the old one rather
        // than adding to it, even when the list in the file is empty.
        read.config.tableDirs = {"/old/"};
        ASSERT_TRUE(loadConfig(read));
        EXPECT_EQ(read.config.tableDirs, c.dirs) << c.content;
        EXPECT_EQ(read.displayType, c.displayType) << c.content;
    }

    // no "TableDirs" line: the list stays
    writeFile(crlf({"302", "DisplayType: 1"}));
    state.config.tableDirs = {"/kept/"};
    ASSERT_TRUE(loadConfig(state));
    EXPECT_EQ(state.config.tableDirs, std::vector<std::string>{"/kept/"});
}

TEST_F(ConfigFile, OlderFormatsAreRead) {
    // the first line is the path: directories follow and nothing more is read
    writeFile(crlf({"C:\\VP\\VPinball.exe", "D:\\T1\\", "D:\\T2\\", "###", "5", "0"}));
    state.displayType = 4;
    ASSERT_TRUE(loadConfig(state));
    EXPECT_EQ(state.config.vpPath, "C:\\VP\\VPinball.exe");
    EXPECT_EQ(state.config.tableDirs, (std::vector<std::string>{"D:\\T1\\", "D:\\T2\\"}));
    EXPECT_EQ(state.displayType, 4);
    EXPECT_TRUE(state.config.killAfterPlay);
    // rewritten in the current format
    EXPECT_EQ(file().substr(0, 5), "302\r\n");

    // without "###" the last line is a directory too
    writeFile(crlf({"/vp/vp.exe", "/t1/", "/t2/"}));
    ASSERT_TRUE(loadConfig(state));
    EXPECT_EQ(state.config.tableDirs, (std::vector<std::string>{"/t1/", "/t2/"}));

    // a numbered file with every group
    writeFile(crlf({"260",
                    "/vp/vp.exe",
                    "/t1/",
                    "###",
                    "4",
                    "0",
                    "1",
                    "/flyers",
                    "/rules",
                    "1",
                    "777",
                    "1",
                    "me@example.org",
                    "smtp.example.org",
                    "2525",
                    "Simple Login",
                    "me",
                    "old secret",
                    "unused",
                    "1",
                    "888",
                    "11"}));
    AppState read;
    read.programDir = dir.path();
    // Equal to the sizes in the file, so the load sees unchanged databases.
    read.vpDatFileSize = 777;
    read.fpDatFileSize = 888;
    ASSERT_TRUE(loadConfig(read));
    // Starts from the initial values, since settings this format has no line for, such as
    // allowPlainLogin or the PinMAME paths, must keep them.
    Configuration expected;
    expected.vpPath = "/vp/vp.exe";
    expected.tableDirs = {"/t1/"};
    expected.killAfterPlay = false;
    expected.noRecursion = true;
    expected.flyersDir = "/flyers";
    expected.rulesDir = "/rules";
    expected.showFilePath = true;
    expected.emailSupport = true;
    expected.emailAddress = "me@example.org";
    expected.smtpServer = "smtp.example.org";
    expected.smtpPort = "2525";
    expected.accountType = 1;
    expected.account = "me";
    expected.password = "old secret";
    expected.suppressExtraction = true;
    EXPECT_EQ(read.config, expected);
    EXPECT_EQ(read.displayType, 4);
    EXPECT_EQ(read.mainFont.size, 11);
    std::string text = file();
    // The old format held the password in the clear. The rewrite that follows the load must leave
    // only the protected block, which begins with "SBX1:".
    EXPECT_EQ(text.find("old secret"), std::string::npos);
    EXPECT_NE(text.find("\r\nEmailPassword: SBX1:"), std::string::npos);
    // The second load goes through the current format and must give the same settings, including
    // the password.
    auto again = freshState();
    ASSERT_TRUE(loadConfig(*again));
    EXPECT_EQ(again->config, expected);
}

// A numbered file may stop at any point. What was read so far counts, and the rest gets fixed or
// initial values.
TEST_F(ConfigFile, OlderNumberedFilesEndingEarly) {
    struct Case {
        std::vector<std::string> lines;
        int displayType;
        int fontSize;
        bool emailSupport;
    };
    // Version 150 with type 2 gives 3, type 0 stays 0, and version 200 with type 2 stays 2. With
    // no type line the initial 2 remains. In the last two rows the twelfth line is the email flag,
    // where "0" is off and any other text, such as "x", is on.
    const Case cases[] = {
        // below version 200 the simple grid did not exist yet: types above 0 move up by one
        {{"150", "/vp.exe", "/t/", "###", "2"}, 3, 8, false},
        {{"150", "/vp.exe", "/t/", "###", "0"}, 0, 8, false},
        {{"200", "/vp.exe", "/t/", "###", "2"}, 2, 8, false},
        // the file ends before the font size: 8
        {{"260", "/vp.exe", "/t/", "###"}, 2, 8, false},
        {{"260", "/vp.exe"}, 2, 8, false},
        {{"260", "/vp.exe", "/t/", "###", "1", "1", "0", "", "", "0", "5", "0"}, 1, 8, false},
        {{"260", "/vp.exe", "/t/", "###", "1", "1", "0", "", "", "0", "5", "x"}, 1, 8, true},
    };
    for (const Case& c : cases) {
        writeFile(crlf(c.lines));
        AppState read;
        read.programDir = dir.path();
        // Neither the initial size nor the expected one. A missing font size is set to 8 in these
        // formats, while in the current format a missing key keeps the value.
        read.mainFont.size = 20;
        ASSERT_TRUE(loadConfig(read)) << c.lines.size();
        // The path is the second line of each case, so it doubles as the expected value.
        EXPECT_EQ(read.config.vpPath, c.lines[1]);
        EXPECT_EQ(read.displayType, c.displayType) << c.lines.size();
        EXPECT_EQ(read.mainFont.size, c.fontSize) << c.lines.size();
        EXPECT_EQ(read.config.emailSupport, c.emailSupport) << c.lines.size();
    }
}

TEST_F(ConfigFile, ThePasswordIsNeverStoredInTheClear) {
    state.config.password = "hunter2-secret";
    saveConfig(state);
    std::string text = file();
    // Only part of the password is searched for, so a partly readable one would be found too.
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    std::size_t at = text.find("EmailPassword: ");
    ASSERT_NE(at, std::string::npos);
    // "EmailPassword: " is 15 characters long, so the block starts 15 after the match and runs up
    // to the line end.
    std::string block = text.substr(at + 15, text.find("\r\n", at) - at - 15);
    EXPECT_TRUE(isProtectedBlock(block)) << block;
    // The mask drops everything but permission bits. The key file may be read and written by its
    // owner and by nobody else.
    EXPECT_EQ(std::filesystem::status(secretKeyPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    auto read = freshState();
    ASSERT_TRUE(loadConfig(*read));
    // Both states use the same key directory, so the key made by the save opens the block.
    EXPECT_EQ(read->config.password, "hunter2-secret");
    EXPECT_EQ(file().find("hunter2"), std::string::npos);  // the rewrite protects it again

    // a password an earlier version wrote in the clear is read and stored protected
    writeFile(crlf({"302", "EmailPassword: plain old"}));
    read = freshState();
    ASSERT_TRUE(loadConfig(*read));
    EXPECT_EQ(read->config.password, "plain old");
    EXPECT_EQ(file().find("plain old"), std::string::npos);
    // This load no longer meets clear text; it has to open the block the previous load wrote.
    read = freshState();
    ASSERT_TRUE(loadConfig(*read));
    EXPECT_EQ(read->config.password, "plain old");
}

TEST_F(ConfigFile, ADamagedPasswordBlockIsKeptWithANotice) {
    state.config.password = "hunter2-secret";
    saveConfig(state);
    std::string text = file();
    // "EmailPassword: " has 15 characters and "SBX1:" has 5, so 20 leads to the first character of
    // the block's content.
    std::size_t at = text.find("EmailPassword: SBX1:") + 20;
    std::string hex = text.substr(at, text.find("\r\n", at) - at);
    std::string damaged = text;
    // One character becomes another letter valid in hex, so length and form of the block stay
    // right and only its content is wrong.
    damaged[at + 4] = damaged[at + 4] == 'a' ? 'b' : 'a';
    writeFile(damaged);

    ScriptedPrompts prompts;
    // Routes notices to the recording prompts for the rest of the test.
    PromptsScope scope(prompts);
    auto read = freshState();
    // A password already in memory must be neither kept in place of the unreadable one nor
    // repeated in the notice.
    read->config.password = "typed before";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loadConfig(*read));
    // With prompts in place the notice goes there and not to the error stream as well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read->config.password, "");
    ASSERT_EQ(prompts.messages().size(), 1u);
    const std::string notice = prompts.messages()[0];
    EXPECT_NE(notice.find("password"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("hunter2"), std::string::npos) << notice;
    // A stretch of the block away from the changed character, to show that the notice does not
    // quote stored data.
    EXPECT_EQ(notice.find(hex.substr(8, 16)), std::string::npos) << notice;
    EXPECT_EQ(notice.find("typed before"), std::string::npos) << notice;
    // every other setting was read, and the block stays as it was stored
    EXPECT_EQ(read->config.smtpPort, "25");
    // The comparison covers the whole file: an empty password in memory must not overwrite a block
    // that may be readable again later.
    EXPECT_EQ(file(), damaged);

    // a readable block gives no notice
    state.config.password = "x";
    saveConfig(state);
    // The notice of the damaged block is still recorded and would hide whether a new one came.
    prompts.shown.clear();
    ASSERT_TRUE(loadConfig(*freshState()));
    EXPECT_TRUE(prompts.shown.empty());
}

namespace {

// One file of each family in a table directory, recorded in both caches.
struct CachedCollection {
    std::string vpTable;
    std::string fpTable;
    std::string tables;
};

CachedCollection recordBothCaches(const test::TempDir& dir, AppState& state) {
    // The files are written first because their dates are read below.
    CachedCollection c{dir.write("tables/a.vpt", "vp"), dir.write("tables/b.fpt", "fp"),
                       dir.path() + "tables/"};
    state.vpMatches = std::make_unique<TMatches>(dir.path(), Family::VisualPinball);
    state.fpMatches = std::make_unique<TMatches>(dir.path(), Family::FuturePinball);
    // Each cache gets the directory before a match is recorded in it. The same directory serves
    // both, with one table for each family.
    state.vpMatches->ensureDirectory(c.tables);
    state.fpMatches->ensureDirectory(c.tables);
    // The date is the one of the file on disk, so the recorded match fits the table as it is.
    state.vpMatches->recordMatch(c.tables, "a.vpt", "$00000001", fileDateTimeText(c.vpTable), "1.0", "A");
    state.fpMatches->recordMatch(c.tables, "b.fpt", "$00000002", fileDateTimeText(c.fpTable), "1.0", "B");
    return c;
}

}  // namespace

// Each database has its own remembered size and its own cache, and a change in one must leave the
// other's cache alone, on disk and in memory.
TEST_F(ConfigFile, OnlyTheCacheOfAChangedDatabaseIsDropped) {
    struct Case {
        long long rememberedVp, rememberedFp;  // written in the configuration file
        long long currentVp, currentFp;        // measured at this start
        bool vpDropped, fpDropped;
    };
    // With 100 and 200 remembered, a VP size of 150 drops only the VP cache and an FP size of 250
    // only the other. A measured -1 is compared like any size and differs from 100, so it drops
    // the cache too.
    const Case cases[] = {
        {100, 200, 100, 200, false, false}, {100, 200, 150, 200, true, false},
        {100, 200, 100, 250, false, true},  {100, 200, -1, 200, true, false},
        {100, 200, 150, 250, true, true},
    };
    for (const Case& c : cases) {
        // Written again for each case, since an earlier case may have removed them. Their content
        // plays no part here, only whether they exist.
        dir.write("Tablecrate.matches", "");
        dir.write("Tablecrate.FPmatches", "");
        writeFile(crlf({"302", "VPDatFileSize: " + std::to_string(c.rememberedVp),
                        "FPDatFileSize: " + std::to_string(c.rememberedFp)}));
        AppState read;
        read.programDir = dir.path();
        CachedCollection tables = recordBothCaches(dir, read);
        // The measured sizes must be in the state before the load, which does the comparison.
        read.vpDatFileSize = c.currentVp;
        read.fpDatFileSize = c.currentFp;
        ASSERT_TRUE(loadConfig(read));

        EXPECT_EQ(std::filesystem::exists(dir / "Tablecrate.matches"), !c.vpDropped) << c.currentVp;
        EXPECT_EQ(std::filesystem::exists(dir / "Tablecrate.FPmatches"), !c.fpDropped) << c.currentFp;
        // Deleting the file alone would not do: a match still in memory would go on being used.
        EXPECT_EQ(read.vpMatches->lookupMatch(tables.tables, "a.vpt") == nullptr, c.vpDropped);
        EXPECT_EQ(read.fpMatches->lookupMatch(tables.tables, "b.fpt") == nullptr, c.fpDropped);
        // the rewrite remembers the sizes of this start
        std::string text = file();
        // Without this the next start would find the same difference and drop the cache once more.
        EXPECT_NE(text.find("\r\nVPDatFileSize: " + std::to_string(c.currentVp) + "\r\n"), std::string::npos);
        EXPECT_NE(text.find("\r\nFPDatFileSize: " + std::to_string(c.currentFp) + "\r\n"), std::string::npos);
        read.vpMatches->clearMatches();  // nothing of this case is written at the end
        read.fpMatches->clearMatches();
    }
}

TEST_F(ConfigFile, InvalidationWithoutCachesInMemory) {
    // the start-up of the command line reads configurations without caches created yet
    dir.write("Tablecrate.matches", "");
    writeFile(crlf({"302", "VPDatFileSize: 0"}));
    // The file remembers 0, so a size of 10 counts as a change even though no cache object exists
    // to be cleared.
    state.vpDatFileSize = 10;
    ASSERT_TRUE(loadConfig(state));
    EXPECT_FALSE(std::filesystem::exists(dir / "Tablecrate.matches"));

    // a file that remembers no size says nothing about the database: the cache stays
    dir.write("Tablecrate.matches", "");
    // The state still holds 10, but there is nothing to compare it with.
    writeFile(crlf({"302"}));
    ASSERT_TRUE(loadConfig(state));
    EXPECT_TRUE(std::filesystem::exists(dir / "Tablecrate.matches"));
    std::filesystem::remove(dir / "Tablecrate.matches");

    // no cache file: nothing to drop, a cache in memory stays
    writeFile(crlf({"302", "VPDatFileSize: 5"}));
    // The new state has both caches in memory, filled below, while no cache file is on disk.
    AppState read;
    read.programDir = dir.path();
    CachedCollection tables = recordBothCaches(dir, read);
    // 10 against the remembered 5 is a difference, yet with no file on disk the match in memory is
    // still found.
    read.vpDatFileSize = 10;
    ASSERT_TRUE(loadConfig(read));
    EXPECT_NE(read.vpMatches->lookupMatch(tables.tables, "a.vpt"), nullptr);
    read.vpMatches->clearMatches();
    read.fpMatches->clearMatches();
}

TEST_F(ConfigFile, BadInputNeitherCrashesNorLosesTheConfiguration) {
    fillEveryField(state);
    saveConfig(state);
    // The lines of a sound file, which the cases below damage in one place each.
    const std::vector<std::string> good = splitLines(file());
    const std::string megabyte(1 << 20, 'x');
    // The length is given because the text begins with a zero byte, at which a plain literal would
    // end. It also contains a colon and a lone CR, both of which mean something to the reader.
    const std::string binary("\x00\xff\xfe\x01:\x80\x9f\r\x1b", 9);

    // Inserts before the line with index at. The saved file has "###" at 7 and DisplayType at 8,
    // so the positions used below, 9 and up, lie after the directory list, where junk cannot pass
    // for a directory.
    auto withLines = [&](std::size_t at, std::vector<std::string> extra) {
        std::vector<std::string> lines = good;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
        return crlf(lines);
    };
    // Removes every line equal to the given one.
    auto without = [&](const std::string& line) {
        std::vector<std::string> lines = good;
        std::erase(lines, line);
        return crlf(lines);
    };
    auto replaced = [&](std::size_t at, const std::string& line) {
        std::vector<std::string> lines = good;
        lines[at] = line;
        return crlf(lines);
    };
    struct Case {
        const char* what;
        std::string content;
    };
    // In the first case "  DisplayType: 1" is no setting because of its leading spaces, so the 6
    // read before it stands. The damaged number is split into two literals because the escape \xff
    // would otherwise take the 2 as one more hex digit.
    const Case cases[] = {
        {"junk lines", withLines(9, {"junk", "", "::", ":", "Junk: 1", "  DisplayType: 1"})},
        {"binary junk", withLines(12, {binary, binary + binary})},
        {"a megabyte line", withLines(10, {megabyte, "Unknown: " + megabyte})},
        {"no ###", without("###")},
        {"damaged first line", replaced(0,
                                        "3\xff"
                                        "2")},
        {"no first line", crlf(std::vector<std::string>(good.begin() + 1, good.end()))},
        {"LF line ends",
         [&] {
             // The lambda is called on the spot to build the text in place.
             std::string text;
             for (const std::string& line : good) text += line + "\n";
             return text;
         }()},
    };
    for (const Case& c : cases) {
        writeFile(c.content);
        auto read = freshState();
        ASSERT_TRUE(loadConfig(*read)) << c.what;
        // The damage adds or breaks lines without touching a setting, so the result must equal the
        // filled state, password included.
        EXPECT_EQ(read->config, state.config) << c.what;
        EXPECT_EQ(read->mainFont, state.mainFont) << c.what;
        EXPECT_EQ(read->displayType, state.displayType) << c.what;
        // and the rewritten file reads back the same
        auto again = freshState();
        // Reads what the first load left behind, which shows that the damage was not carried over
        // or made worse.
        ASSERT_TRUE(loadConfig(*again)) << c.what;
        EXPECT_EQ(again->config, state.config) << c.what;
    }

    // values that are no numbers give their leading digits
    writeFile(crlf({"302", "DisplayType: \xff", "FontSize: -", "FontColor: 1e9", "VPDatFileSize: junk"}));
    auto read = freshState();
    ASSERT_TRUE(loadConfig(*read));
    EXPECT_EQ(read->displayType, 0);
    EXPECT_EQ(read->mainFont.size, 0);
    EXPECT_EQ(read->mainFont.color, 1);

    // files that hold no configuration at all still give a sound file
    const std::string junkFiles[] = {"", binary, megabyte, std::string(4096, '\0'), "302", "\r\n\r\n"};
    for (const std::string& junk : junkFiles) {
        writeFile(junk);
        auto junkRead = freshState();
        // True even for an empty file: the file exists, so this is not the case of a missing
        // configuration.
        ASSERT_TRUE(loadConfig(*junkRead));
        auto again = freshState();
        ASSERT_TRUE(loadConfig(*again));
        // What counts is that the second start sees the same settings as the first, whatever those
        // were.
        EXPECT_EQ(again->config, junkRead->config);
        EXPECT_EQ(file().substr(0, 5), "302\r\n");
    }
}

TEST_F(ConfigFile, FileErrorsEndTheOperationAndKeepTheFile) {
    // a configuration "file" that cannot be read
    std::filesystem::create_directory(dir / "Tablecrate1.ini");
    EXPECT_THROW(loadConfig(state), FileError);
    std::filesystem::remove(dir / "Tablecrate1.ini");

    // a key that cannot be made: the file is not rewritten, and the password is not
    // written; saving a password then fails and names the key file
    test::TempDir other;
    other.write("blocked", "file");
    writeFile(crlf({"302", "EmailPassword: plain old", "DisplayType: 3"}));
    // The variable now leads to a plain file, so no directory for the key can be made below it. It
    // covers the fixture's value until the end of the test.
    ScopedEnv blocked("XDG_CONFIG_HOME", other.path() + "blocked");
    // The load still succeeds, since the settings themselves were readable.
    EXPECT_TRUE(loadConfig(state));
    // The whole text is the same. A rewrite would either lose the password or put it in the clear
    // once more.
    EXPECT_EQ(file(), crlf({"302", "EmailPassword: plain old", "DisplayType: 3"}));
    EXPECT_EQ(state.displayType, 3);
    state.config.password = "typed";
    // Unlike the load, a save has to report the failure, because the new password would otherwise
    // be lost without a word.
    EXPECT_THROW(saveConfig(state), FileError);
    // The failure comes before the existing file is touched.
    EXPECT_EQ(file(), crlf({"302", "EmailPassword: plain old", "DisplayType: 3"}));
}
