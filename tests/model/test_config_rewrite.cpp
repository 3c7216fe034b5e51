// When the configuration file is written again at load, and what survives a damaged file,
// a lost or wrong key and a key others can read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "application/config_file.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/text.h"
#include "matching/matches.h"
#include "platform/secretstore.h"
#include "support/scopedenv.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using namespace tc;
using test::ScopedEnv;
namespace fs = std::filesystem;

namespace {

// A file that is replaced by renaming a new one over it has another inode, even when the content
// is equal. The same number together with the same content therefore speaks for a file that was
// not written. Returns 0 when the file cannot be examined.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The mask keeps the permission bits with set-user, set-group and sticky, and drops the file type.
// A missing file gives 0, which matches none of the expected modes.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Searching with the CR LF in front finds the key only at the start of a line. The 2 added to the
// position skips that line end, so the result is the line alone, without line ends, and empty when
// there is none. Two files hold the same protected block exactly when these lines are equal.
std::string passwordLine(const std::string& text) {
    std::size_t at = text.find("\r\nEmailPassword: ");
    if (at == std::string::npos) return {};
    std::size_t end = text.find("\r\n", at + 2);
    return text.substr(at + 2, end - at - 2);
}

// Every test starts from a state with a password and fixed database sizes, and with recording
// prompts in place. As in any class, members are destroyed in reverse: the prompts are unhooked
// before they go, and the variable is restored before the key directory goes.
class ConfigRewrite : public ::testing::Test {
protected:
    test::TempDir keys;
    ScopedEnv xdg{"XDG_CONFIG_HOME", keys.path() + "xdg"};
    test::TempDir dir;
    AppState state;
    ScriptedPrompts prompts;
    PromptsScope scope{prompts};

    void SetUp() override {
        state.programDir = dir.path();
        state.config.vpPath = "/opt/vp/vp.exe";
        state.config.tableDirs = {"/tables/vp/", "/tables/fp/"};
        state.config.emailSupport = true;
        state.config.accountType = 1;
        state.config.account = "me";
        // A password has to be set, because much of what is tested here concerns the block it is
        // stored as.
        state.config.password = "hunter2-secret";
        state.displayType = 5;
        // Sizes other than 0, so that a size line read as 0 or lost would differ from them.
        state.vpDatFileSize = 100;
        state.fpDatFileSize = 200;
    }
    std::unique_ptr<AppState> freshState() const {
        auto fresh = std::make_unique<AppState>();
        fresh->programDir = dir.path();
        // With the sizes of the saved file a load finds no changed database, and any rewrite then
        // has another cause. The password stays empty until a load fills it.
        fresh->vpDatFileSize = state.vpDatFileSize;
        fresh->fpDatFileSize = state.fpDatFileSize;
        return fresh;
    }
    std::string configPath() const { return dir / "Tablecrate1.ini"; }
    std::string file() const { return dir.read("Tablecrate1.ini"); }
};

}  // namespace

TEST_F(ConfigRewrite, AnUnchangedFileIsNotWrittenAgain) {
    saveConfig(state);
    const std::string before = file();
    const ino_t inode = inodeOf(configPath());
    // More than one start, since a file that settles only after a first rewrite would still change
    // here.
    for (int start = 0; start < 3; ++start) {
        auto read = freshState();
        ASSERT_TRUE(loadConfig(*read));
        EXPECT_EQ(read->config, state.config);
    }
    EXPECT_EQ(file(), before);  // the protected block too: no new one at every start
    EXPECT_EQ(inodeOf(configPath()), inode);
    EXPECT_TRUE(prompts.shown.empty());

    // a changed database size is a change: written, and the password block kept as it stands
    auto read = freshState();
    // The file remembers 100, so this start has something new to store.
    read->vpDatFileSize = 150;
    ASSERT_TRUE(loadConfig(*read));
    EXPECT_NE(file().find("\r\nVPDatFileSize: 150\r\n"), std::string::npos);
    // Same line as before: the password did not change, so its block is reused rather than made
    // again.
    EXPECT_EQ(passwordLine(file()), passwordLine(before));
    // A rewrite for a new size is no damage, so no copy is kept and nothing is lost by it.
    EXPECT_FALSE(fs::exists(dir / "Tablecrate1.ini.bak"));

    // a password typed anew is protected anew
    read->config.password = "another";
    saveConfig(*read);
    EXPECT_NE(passwordLine(file()), passwordLine(before));
    // Confirms that a fresh state has no password of its own, so the one found below was read from
    // the file.
    EXPECT_EQ(freshState()->config.password, "");
    auto again = freshState();
    ASSERT_TRUE(loadConfig(*again));
    EXPECT_EQ(again->config.password, "another");
}

TEST_F(ConfigRewrite, ADamagedFileIsKeptAsBakAndTheCachesStay) {
    saveConfig(state);
    const std::vector<std::string> good = splitLines(file());
    // Works on a copy of the sound lines, so cases do not build on each other's damage.
    auto edited = [&](const std::function<void(std::vector<std::string>&)>& edit) {
        std::vector<std::string> lines = good;
        edit(lines);
        return joinLinesCrlf(lines);
    };
    // Replaces whole lines equal to from, not parts of them. If the saved text of a line changes,
    // the case silently stops damaging anything and its expectation fails.
    auto replaced = [&](const std::string& from, const std::string& to) {
        return edited(
            [&](std::vector<std::string>& lines) { std::replace(lines.begin(), lines.end(), from, to); });
    };
    struct Case {
        const char* what;
        std::string content;
        // True when the load must keep a copy of the file and tell the user, false when it may
        // rewrite the file without either.
        bool damaged;
    };
    const std::string whole = joinLinesCrlf(good);
    // The line between the two is whether something in the file would be lost by writing it again.
    // A missing size line loses nothing, but "junk" or "2x" as a size, an unknown key or a flag of
    // "yes" does. The cut 14 characters after the start of "FontName: " leaves four of the value,
    // which is still a setting; the cut after 5 leaves "FontN", which is none. The junk line goes
    // in at index 8, behind the directory list, where it cannot be taken for a directory.
    const Case cases[] = {
        {"TableDirs line damaged",
         replaced("TableDirs:",
                  "Tab\xff"
                  "eDirs:"),
         true},
        {"TableDirs without its colon", replaced("TableDirs:", "TableDirs"), true},
        {"no ###", replaced("###", ""), true},
        {"damaged first line",
         replaced("302",
                  "3\x01"
                  "2"),
         true},
        {"junk line", edited([](auto& lines) { lines.insert(lines.begin() + 8, "junk"); }), true},
        {"key of a later version", edited([](auto& lines) { lines.push_back("LaterKey: 1"); }), true},
        {"VP size no number", replaced("VPDatFileSize: 100", "VPDatFileSize: junk"), true},
        {"FP size cut", replaced("FPDatFileSize: 200", "FPDatFileSize: 2x"), true},
        {"flag neither 0 nor 1", replaced("EmailSupport: 1", "EmailSupport: yes"), true},
        // everything a file cut short after a value still holds is in the one written again;
        // one cut inside a key has a line that is no setting
        {"cut after a value", whole.substr(0, whole.find("FontName: ") + 14), false},
        {"cut inside a key", whole.substr(0, whole.find("FontName: ") + 5), true},
        {"VP size line gone", edited([](auto& lines) { std::erase(lines, "VPDatFileSize: 100"); }), false},
        {"both size lines gone", edited([](auto& lines) {
             std::erase(lines, "VPDatFileSize: 100");
             std::erase(lines, "FPDatFileSize: 200");
         }),
         false},
        {"LF line ends",
         [&] {
             std::string text;
             for (const std::string& line : good) text += line + "\n";
             return text;
         }(),
         false},
    };
    // One directory with a single match, which is the 1 that matchCount has to give below.
    const std::string cache =
        "302\r\n/tables/vp/\r\na.vpt\\A\\1\\2000-01-01 00:00:00\\$00000001\r\n\\\\\\\r\n";
    for (const Case& c : cases) {
        dir.write("Tablecrate1.ini", c.content);
        dir.write("Tablecrate.matches", cache);
        dir.write("Tablecrate.FPmatches", cache);
        // A copy left by the case before would pass for one made by this load.
        fs::remove(dir / "Tablecrate1.ini.bak");
        prompts.shown.clear();

        auto read = freshState();
        // Created after the cache files were written, as they take their match from there.
        read->vpMatches = std::make_unique<TMatches>(dir.path(), Family::VisualPinball);
        read->fpMatches = std::make_unique<TMatches>(dir.path(), Family::FuturePinball);
        ASSERT_TRUE(loadConfig(*read)) << c.what;
        // A size that is no number must not be taken as a changed database. "junk" gives no
        // digits, and reading it as 0 against the measured 100 would drop a good cache.
        EXPECT_EQ(dir.read("Tablecrate.matches"), cache) << c.what;
        EXPECT_EQ(dir.read("Tablecrate.FPmatches"), cache) << c.what;
        EXPECT_EQ(read->vpMatches->matchCount(), 1u) << c.what;
        EXPECT_EQ(read->fpMatches->matchCount(), 1u) << c.what;
        // In the two files cut inside the font name the password line is gone, so there is no
        // password to expect.
        if (c.content.find("EmailPassword: ") != std::string::npos) {
            EXPECT_EQ(read->config.password, "hunter2-secret") << c.what;
        }
        read->vpMatches.reset();
        read->fpMatches.reset();

        EXPECT_EQ(fs::exists(dir / "Tablecrate1.ini.bak"), c.damaged) << c.what;
        if (c.damaged) {
            // The copy holds the file as it was before the load, byte for byte.
            EXPECT_EQ(dir.read("Tablecrate1.ini.bak"), c.content) << c.what;
            // The copy can hold a password line, so nobody but the owner may read it.
            EXPECT_EQ(modeOf(dir / "Tablecrate1.ini.bak"), 0600u) << c.what;
            EXPECT_EQ(modeOf(configPath()), 0644u) << c.what;  // the configuration keeps its mode
            ASSERT_EQ(prompts.messages().size(), 1u) << c.what;
            // The user has to learn the name of the copy to find the lost lines again.
            EXPECT_NE(prompts.messages()[0].find("Tablecrate1.ini.bak"), std::string::npos) << c.what;
        } else {
            EXPECT_TRUE(prompts.shown.empty()) << c.what;
        }
        // what is written reads back as it was read, and is left alone from then on
        const std::string written = file();
        // A second start on the rewritten file must find nothing left to repair, or every start
        // would write it and keep another copy.
        auto again = freshState();
        ASSERT_TRUE(loadConfig(*again)) << c.what;
        EXPECT_EQ(again->config, read->config) << c.what;
        EXPECT_EQ(file(), written) << c.what;
    }
}

namespace {

// What happens to the key between saving the password and the next start.
struct KeyMishap {
    const char* what;
    // Gets the path of the key file, a slot for a changed environment and a directory for moved
    // files. The slot is a reference to a pointer because the changed variable has to outlast the
    // call; whoever runs the mishap deletes it.
    std::function<void(const std::string& keyFile, ScopedEnv*& otherHome, const std::string& elsewhere)>
        apply;
};

}  // namespace

TEST_F(ConfigRewrite, APasswordThatCannotBeOpenedIsKeptAsStored) {
    const KeyMishap mishaps[] = {
        {"key moved away", [](const std::string& key, ScopedEnv*&,
                              const std::string& elsewhere) { fs::rename(key, elsewhere + "moved.key"); }},
        {"another HOME",
         [](const std::string&, ScopedEnv*& other, const std::string& elsewhere) {
             // Made with new so that it stays in force through the loads and saves that follow,
             // until the test deletes it.
             other = new ScopedEnv("XDG_CONFIG_HOME", elsewhere + "other-home");
         }},
        {"key of the wrong size",
         [](const std::string& key, ScopedEnv*&, const std::string&) {
             std::string bytes = test::TempDir::readFile(key);
             // Keeps the first 31 bytes: the file is there and readable, but too short for a key.
             std::ofstream(key, std::ios::binary | std::ios::trunc) << bytes.substr(0, 31);
         }},
        {"one bit flipped",
         [](const std::string& key, ScopedEnv*&, const std::string&) {
             std::string bytes = test::TempDir::readFile(key);
             // Changes one bit of the sixth byte. The size is right, so the wrong key shows only
             // when the block is opened with it.
             bytes[5] = static_cast<char>(bytes[5] ^ 0x10);
             std::ofstream(key, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"key a symbolic link",
         [](const std::string& key, ScopedEnv*&, const std::string& elsewhere) {
             // The link leads to the very same bytes, and the password still has to count as
             // unreadable: a key is not read through a link.
             fs::rename(key, elsewhere + "real.key");
             fs::create_symlink(elsewhere + "real.key", key);
         }},
    };
    for (const KeyMishap& mishap : mishaps) {
        // Each mishap gets its own key directory, so a key spoiled in one case does not reach the
        // next.
        test::TempDir keyHome;
        ScopedEnv home("XDG_CONFIG_HOME", keyHome.path());
        test::TempDir elsewhere;
        saveConfig(state);
        const std::string stored = passwordLine(file());
        // Path and bytes are taken before the mishap, which may move the file or change the
        // variable the path is derived from.
        const std::string keyFile = secretKeyPath();
        const std::string keyBytes = test::TempDir::readFile(keyFile);
        ScopedEnv* otherHome = nullptr;
        mishap.apply(keyFile, otherHome, elsewhere.path());
        prompts.shown.clear();

        auto read = freshState();
        ASSERT_TRUE(loadConfig(*read)) << mishap.what;
        EXPECT_EQ(read->config.password, "") << mishap.what;
        // The rest of the configuration is read as usual; just the password is missing.
        EXPECT_EQ(read->config.account, "me") << mishap.what;
        ASSERT_EQ(prompts.messages().size(), 1u) << mishap.what;
        EXPECT_EQ(prompts.messages()[0], msg::RSpasswordUnreadable.english) << mishap.what;
        // The password in memory is empty now, but the file must not follow it, or a key that
        // turns up again would open nothing.
        EXPECT_EQ(passwordLine(file()), stored) << mishap.what;

        // other settings saved meanwhile keep the stored block too
        read->displayType = 3;
        saveConfig(*read);
        EXPECT_EQ(passwordLine(file()), stored) << mishap.what;
        EXPECT_NE(file().find("\r\nDisplayType: 3\r\n"), std::string::npos) << mishap.what;

        // with the key back, the password is there again
        delete otherHome;
        // Takes away the spoiled key or the link. Writing without this would go through the link
        // into the file it points to. Where the key was moved there is nothing to remove, which is
        // no error.
        fs::remove(keyFile);
        std::ofstream(keyFile, std::ios::binary) << keyBytes;
        // A newly written file gets the default mode, and a key others can read would bring a
        // warning of its own.
        fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
        auto back = freshState();
        ASSERT_TRUE(loadConfig(*back)) << mishap.what;
        EXPECT_EQ(back->config.password, "hunter2-secret") << mishap.what;
    }
}

TEST_F(ConfigRewrite, APasswordInTheClearWithoutAUsableKeyStillLoads) {
    test::TempDir other;
    // The key's directory cannot be made below a plain file, so no password can be protected
    // during this test.
    other.write("blocked", "a file where the key's directory would be");
    ScopedEnv blocked("XDG_CONFIG_HOME", other.path() + "blocked");
    // The password is in the clear, and the other lines show that the settings around it are read
    // all the same.
    const std::string older = joinLinesCrlf({"302", "DisplayType: 3", "EmailAccountType: Simple Login",
                                             "EmailAccount: me", "EmailPassword: plain old"});
    dir.write("Tablecrate1.ini", older);
    auto read = freshState();
    ASSERT_TRUE(loadConfig(*read));
    EXPECT_EQ(read->displayType, 3);
    // The password can be used in this run, although it could not be stored protected.
    EXPECT_EQ(read->config.password, "plain old");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].find("could not be protected"), std::string::npos)
        << prompts.messages()[0];
    // The notice must not show the password it is about.
    EXPECT_EQ(prompts.messages()[0].find("plain old"), std::string::npos) << prompts.messages()[0];
    EXPECT_EQ(file(), older);  // left as it is: nothing lost, nothing new in the clear

    // the older positional format the same
    const std::string oldest =
        joinLinesCrlf({"250", "/opt/vp/vp.exe", "/tables/", "###", "2", "1", "0", "", "", "0", "100", "1",
                       "me@example.org", "smtp.example.org", "25", "Simple Login", "me", "plain older"});
    dir.write("Tablecrate1.ini", oldest);
    auto oldRead = freshState();
    ASSERT_TRUE(loadConfig(*oldRead));
    EXPECT_EQ(oldRead->config.password, "plain older");
    EXPECT_EQ(oldRead->config.tableDirs, std::vector<std::string>{"/tables/"});
    // Even the conversion to the current format waits, since writing the file would mean writing
    // the password.
    EXPECT_EQ(file(), oldest);
}

TEST_F(ConfigRewrite, AKeyOthersCanReadIsMadePrivateWithOneWarning) {
    // Creates the key file and its directory, whose modes are then opened up.
    saveConfig(state);
    const std::string keyFile = secretKeyPath();
    const std::string keyDir = keyFile.substr(0, keyFile.rfind('/'));
    struct Case {
        const char* what;
        std::string path;
        unsigned open;
        unsigned privateMode;
    };
    // Opened to 0644, the key file has to come back as 0600; the directory goes from 0755 to 0700.
    // Only one of them is open at a time, as the first case has put the key file right before the
    // second begins.
    const Case cases[] = {{"key file", keyFile, 0644, 0600}, {"key directory", keyDir, 0755, 0700}};
    for (const Case& c : cases) {
        ::chmod(c.path.c_str(), c.open);
        prompts.shown.clear();
        auto read = freshState();
        ASSERT_TRUE(loadConfig(*read)) << c.what;
        // An open mode is put right and reported, but it does not make the key unusable.
        EXPECT_EQ(read->config.password, "hunter2-secret") << c.what;
        EXPECT_EQ(modeOf(c.path), c.privateMode) << c.what;
        ASSERT_EQ(prompts.messages().size(), 1u) << c.what;
        // The warning names the path concerned, so the two cases are told apart.
        EXPECT_NE(prompts.messages()[0].find(c.path), std::string::npos) << prompts.messages()[0];
        prompts.shown.clear();
        // The mode was repaired by the load before, so a second start has nothing to warn about.
        ASSERT_TRUE(loadConfig(*freshState())) << c.what;
        EXPECT_TRUE(prompts.shown.empty()) << c.what;
    }
}

namespace {

// Prompts that look at the program directory whenever a message is shown.
class WatchingPrompts : public ScriptedPrompts {
public:
    // May be left empty; the prompts then just record.
    std::function<void()> whenTold;
    PromptResult message(PromptKind kind, const std::string& title, const std::string& text,
                         PromptButtons buttons) override {
        // Runs before the message is recorded and answered, so the callback sees the directory as
        // it is at the moment the user is told.
        if (whenTold) whenTold();
        return ScriptedPrompts::message(kind, title, text, buttons);
    }
};

// Little-endian with the byte order mark FF FE in front. Following each byte with a zero byte is
// right for ASCII text, which is what the saved configuration here consists of.
std::string utf16WithBom(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace

// Configurations damaged as editors and accidents damage them. CR-only line ends are line
// ends: read cleanly, nothing lost. UTF-16, binary data and one line of megabytes are no
// configuration at all: nothing is taken from them (no junk in "VPPath:"), the file is
// kept whole as ".bak" and the user is told before anything is written; a sound file
// then takes its place. Text of another shape is read as far as it goes, kept and told
// the same way.
TEST_F(ConfigRewrite, DamagedConfigurationsAreKeptAndToldBeforeAnythingIsWritten) {
    saveConfig(state);
    const std::string good = file();
    std::string crOnly = good;
    // Deletes the LF behind each CR. The search goes on from the CR itself, which can no longer
    // match because its LF is gone.
    for (std::size_t at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at))
        crOnly.erase(at + 1, 1);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(26);
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>(random() & 0xFF);
    // ReadCleanly expects all settings with no copy and no message, NothingTaken the initial
    // values, and ReadAndKept the lines that make sense. The last two also expect a copy and one
    // message.
    enum class Outcome { ReadCleanly, NothingTaken, ReadAndKept };
    struct Case {
        const char* what;
        std::string content;
        Outcome outcome;
    };
    // The overlong FontName line comes after a complete good file, so everything before it can
    // still be read. The last text is the oldest format, with a path in its first line, but
    // without the "###" that ends its directories.
    const Case cases[] = {
        {"CR-only line ends", crOnly, Outcome::ReadCleanly},
        {"UTF-16", utf16WithBom(good), Outcome::NothingTaken},
        {"binary junk", junk, Outcome::NothingTaken},
        {"one line of 10 MB", std::string(10u << 20, 'x'), Outcome::NothingTaken},
        {"a line of 10 MB in a good file", good + "FontName: " + std::string(10u << 20, 'f') + "\r\n",
         Outcome::ReadAndKept},
        {"text without the end of its directories", "C:\\vp\\vp.exe\r\nD:\\tables\\", Outcome::ReadAndKept},
    };
    const std::string cache =
        "302\r\n/tables/vp/\r\na.vpt\\A\\1\\2000-01-01 00:00:00\\$00000001\r\n\\\\\\\r\n";
    for (const Case& c : cases) {
        dir.write("Tablecrate1.ini", c.content);
        dir.write("Tablecrate.matches", cache);
        fs::remove(dir / "Tablecrate1.ini.bak");
        WatchingPrompts watching;
        // Takes the place of the fixture's prompts for this case, so messages are looked for in
        // watching and not in prompts.
        PromptsScope watchingScope(watching);
        // what the directory holds when the user is told
        bool toldBeforeWriting = false;
        watching.whenTold = [&] {
            // At the moment of the message the copy must be complete while configuration and cache
            // are still the old ones. If the program ended right there, nothing would be lost.
            toldBeforeWriting = dir.read("Tablecrate1.ini.bak") == c.content && file() == c.content &&
                                dir.read("Tablecrate.matches") == cache;
        };

        auto read = freshState();
        bool problems = false;
        // The second argument receives whether the file had something wrong with it, which the
        // return value does not tell: that is true for the damaged files too.
        ASSERT_TRUE(loadConfig(*read, &problems)) << c.what;
        EXPECT_EQ(problems, c.outcome != Outcome::ReadCleanly) << c.what;
        switch (c.outcome) {
            case Outcome::ReadCleanly:
                EXPECT_EQ(read->config, state.config) << c.what << ": the settings, directories too";
                EXPECT_EQ(read->displayType, state.displayType) << c.what;
                EXPECT_TRUE(watching.shown.empty()) << c.what;
                // Equal to the original bytes, so the password block was reused while the line
                // ends were restored.
                EXPECT_EQ(file(), good) << c.what << ": written back with CR LF";
                break;
            case Outcome::NothingTaken:
                // A fresh state is the measure: a single value picked out of the junk would make a
                // difference.
                EXPECT_EQ(read->config, freshState()->config) << c.what << ": nothing taken from it";
                // A complete file of this kind stays well below 2000 bytes, so the limit shows
                // that none of the junk went into it.
                EXPECT_LT(file().size(), 2000u) << c.what << ": a sound file in its place";
                EXPECT_EQ(file().substr(0, 5), "302\r\n") << c.what;
                break;
            case Outcome::ReadAndKept:
                EXPECT_NE(file(), c.content) << c.what << ": written again in the current format";
                EXPECT_LT(file().size(), 2000u) << c.what << ": without the line of megabytes";
                break;
        }
        // Picks the case where a sound file stands before the overlong line. There the settings
        // must all arrive and the huge font name must not disturb them.
        if (c.outcome == Outcome::ReadAndKept && c.content.starts_with(good))
            EXPECT_EQ(read->config, state.config) << c.what << ": the sound lines are read";
        if (c.outcome != Outcome::ReadCleanly) {
            EXPECT_EQ(dir.read("Tablecrate1.ini.bak"), c.content) << c.what;
            EXPECT_EQ(modeOf(dir / "Tablecrate1.ini.bak"), 0600u) << c.what;
            ASSERT_EQ(watching.messages().size(), 1u) << c.what;
            // The message names both files by their place: the configuration with its full path
            // and the copy that was made of it.
            EXPECT_NE(watching.messages()[0].find(configPath()), std::string::npos) << watching.messages()[0];
            EXPECT_NE(watching.messages()[0].find("Tablecrate1.ini.bak"), std::string::npos)
                << watching.messages()[0];
            EXPECT_TRUE(toldBeforeWriting) << c.what;
        }
        // A configuration that cannot be read says nothing about the databases, so the cache is
        // left alone.
        EXPECT_EQ(dir.read("Tablecrate.matches"), cache) << c.what;
    }
}

// A configuration path that is a directory is an error naming it, not a first run.
TEST_F(ConfigRewrite, AConfigurationThatIsADirectoryIsAnError) {
    fs::create_directory(configPath());
    auto read = freshState();
    // Caught by hand because the text of the error is examined, not just its type.
    try {
        loadConfig(*read);
        // Reached when loadConfig returns at all, whether with true or false.
        ADD_FAILURE() << "read as no configuration at all";
    } catch (const FileError& failure) {
        // The path stands in quotes in the message, so the search includes them.
        EXPECT_NE(std::string(failure.what()).find("\"" + configPath() + "\""), std::string::npos)
            << failure.what();
        // The system's own wording for this error, which tells the user more than a general
        // failure to read.
        EXPECT_NE(std::string(failure.what()).find("Is a directory"), std::string::npos) << failure.what();
    }
    // The load must not remove, rename or copy what it found.
    EXPECT_TRUE(fs::is_directory(configPath()));
    EXPECT_FALSE(fs::exists(dir / "Tablecrate1.ini.bak"));
}
