/*
 * Checks how protectSecret turns a secret into a text block and unprotectSecret turns it back,
 * using a key kept in a file below the user's configuration directory. The fixture points
 * XDG_CONFIG_HOME at a directory that does not exist yet, so the first protectSecret of a test
 * makes the key and later calls share it. The two directions fail differently: unprotectSecret
 * returns an empty string and clears ok, while protectSecret throws FileError. Reading also
 * tightens the permissions of key file and directory and warns the user about it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "platform/secretstore.h"
#include "support/scopedenv.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

using test::ScopedEnv;

// Gives 0 for a path that cannot be read, so a missing file fails a comparison with 0600 or 0700.
// The mask drops the file type and keeps the permission, set-id and sticky bits.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

class SecretStore : public ::testing::Test {
protected:
    // Must stay the first member: xdg and keyFile are initialised from its path, and members are
    // built in the order of declaration.
    test::TempDir home;
    ScopedEnv xdg{"XDG_CONFIG_HOME", (home.path() + "config").c_str()};
    std::string keyFile = home.path() + "config/tablecrate/secret.key";
};

}  // namespace

TEST_F(SecretStore, ProtectedBlocksOpenToTheSameSecret) {
    // The explicit length 20 keeps the NUL inside the third secret (6 + 2 + 7 + 1 + 4 bytes);
    // without it the string would end there. The last secret starts with the mark of a block and
    // must still be protected like any other text.
    const std::string secrets[] = {
        "hunter2",
        "with blanks: and colons \\ and backslashes",
        std::string("bytes \xe9\xff and a \0 nul", 20),
        std::string(10000, 's'),
        "SBX1:looks like a mark",
    };
    for (const std::string& secret : secrets) {
        std::string block = protectSecret(secret);
        EXPECT_TRUE(isProtectedBlock(block));
        EXPECT_EQ(block.find(secret), std::string::npos);
        // The search starts at 5, the length of "SBX1:"; after the mark only lower-case hex digits
        // may follow.
        EXPECT_EQ(block.find_first_not_of("0123456789abcdef", 5), std::string::npos) << block;
        bool ok = false;
        EXPECT_EQ(unprotectSecret(block, ok), secret);
        EXPECT_TRUE(ok);
    }
    // a fresh nonce every time
    EXPECT_NE(protectSecret("same"), protectSecret("same"));
    // an empty secret needs no protection and no key
    EXPECT_EQ(protectSecret(""), "");
}

TEST_F(SecretStore, KeyFileIsMadeOnFirstNeedForThisUserAlone) {
    bool ok = false;
    // Text without the mark is handed back unchanged and counts as success.
    EXPECT_EQ(unprotectSecret("clear text", ok), "clear text");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(std::filesystem::exists(home.path() + "config"));  // reading never makes a key

    EXPECT_EQ(secretKeyPath(), keyFile);
    std::string block = protectSecret("pw");
    ASSERT_TRUE(std::filesystem::exists(keyFile));
    EXPECT_EQ(modeOf(keyFile), 0600u);
    EXPECT_EQ(modeOf(home.path() + "config/tablecrate"), 0700u);
    EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
    std::string key = test::TempDir::readFile(keyFile);

    // the same key serves later blocks; no temporary file is left beside it
    protectSecret("other");
    EXPECT_EQ(test::TempDir::readFile(keyFile), key);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(home.path() + "config/tablecrate"))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(SecretStore, HomeConfigIsTheFallback) {
    test::TempDir otherHome;
    ScopedEnv homeEnv("HOME", otherHome.path().c_str());
    // An unset variable and a relative path both lead to the fallback below HOME. The cast gives
    // both list elements the type const char*, without which the loop's list has no common type.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "relative/dir"}) {
        ScopedEnv noXdg("XDG_CONFIG_HOME", xdgValue);
        EXPECT_EQ(secretKeyPath(), otherHome.path() + ".config/tablecrate/secret.key");
    }
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    bool ok = false;
    EXPECT_EQ(unprotectSecret(protectSecret("pw"), ok), "pw");
    EXPECT_TRUE(ok);
    EXPECT_EQ(modeOf(otherHome.path() + ".config/tablecrate/secret.key"), 0600u);
}

TEST_F(SecretStore, BlocksThatCannotBeOpenedGiveNothing) {
    std::string block = protectSecret("hunter2");
    std::string flipped = block;
    // Changes one hex digit to a different valid one, so the block keeps its form and only its
    // content is wrong.
    flipped[20] = flipped[20] == '0' ? '1' : '0';
    const std::string damaged[] = {
        flipped,
        block.substr(0, block.size() - 2),  // cut off
        block.substr(0, block.size() - 1),  // odd number of digits
        block.substr(0, 30) + "zz" + block.substr(32),
        "SBX1:",
        "SBX1:00",
    };
    for (const std::string& value : damaged) {
        // Starts as true, so the check below fails unless the call itself sets it to false.
        bool ok = true;
        EXPECT_EQ(unprotectSecret(value, ok), "") << value;
        EXPECT_FALSE(ok) << value;
    }

    // another key (a lost key file, another user's file) opens nothing
    std::filesystem::remove(keyFile);
    bool ok = true;
    EXPECT_EQ(unprotectSecret(block, ok), "");
    EXPECT_FALSE(ok);
    // A failed reading does not make a key either; the next protectSecret does, and the new key
    // cannot open the old block.
    EXPECT_FALSE(std::filesystem::exists(keyFile));
    protectSecret("new key");
    EXPECT_EQ(unprotectSecret(block, ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(SecretStore, AnUnusableKeyStopsProtectionWithoutShowingTheSecret) {
    std::filesystem::create_directories(home.path() + "config/tablecrate");
    // Five bytes instead of the 32 of a proper key.
    home.write("config/tablecrate/secret.key", "short");
    try {
        protectSecret("hunter2");
        FAIL() << "a broken key file must not be replaced or used";
    } catch (const FileError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("secret.key"), std::string::npos) << text;
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    }
    // The file is left as it was: a new key in its place could not open blocks made with an
    // earlier one.
    EXPECT_EQ(home.read("config/tablecrate/secret.key"), "short");

    // the configuration directory cannot be made: a file stands in its way
    test::TempDir other;
    other.write("blocked", "file");
    ScopedEnv blocked("XDG_CONFIG_HOME", (other.path() + "blocked").c_str());
    EXPECT_THROW(protectSecret("hunter2"), FileError);
}

TEST_F(SecretStore, AKeyOthersCouldReadIsMadePrivateAndTheUserToldOnce) {
    bool ok = false;
    // Made before the loop, so that key file and directory exist for the chmod calls.
    const std::string block = protectSecret("pw");
    const std::string keyDir = home.path() + "config/tablecrate";
    struct Case {
        const char* what;
        unsigned fileMode;
        unsigned dirMode;
        std::vector<std::string> told;  // the files named, in order
    } cases[] = {
        {"private already", 0600, 0700, {}},
        {"key readable by the group", 0640, 0700, {keyFile}},
        {"key readable by all", 0644, 0700, {keyFile}},
        {"directory open to all", 0600, 0755, {keyDir}},
        {"both open", 0604, 0711, {keyFile, keyDir}},
    };
    for (const Case& c : cases) {
        // The modes are set again for each case because the reading in the case before has made
        // both private.
        ASSERT_EQ(::chmod(keyFile.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(keyDir.c_str(), c.dirMode), 0);
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        EXPECT_EQ(unprotectSecret(block, ok), "pw") << c.what;
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(modeOf(keyFile), 0600u) << c.what;
        EXPECT_EQ(modeOf(keyDir), 0700u) << c.what;
        std::vector<std::string> expected;
        // One warning per opened path, key file before directory: with 0604 and 0711 two are
        // expected, with 0600 and 0700 none.
        for (const std::string& path : c.told)
            expected.push_back(formatText(msg::RSsecretKeyOpened.english, {path}));
        EXPECT_EQ(scripted.messages(), expected) << c.what;
        for (const ScriptedPrompts::Shown& shown : scripted.shown) EXPECT_EQ(shown.kind, PromptKind::Warning);
        // the next use finds it private and says nothing
        ScriptedPrompts again;
        PromptsScope againScope(again);
        EXPECT_EQ(unprotectSecret(block, ok), "pw") << c.what;
        EXPECT_TRUE(again.shown.empty()) << c.what;
    }
}
