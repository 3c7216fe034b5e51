#include <gtest/gtest.h>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/text.h"
#include "support/filesizelimit.h"
#include "support/tempdir.h"

using namespace tc;

TEST(SplitLines, AcceptsCrLfAndLoneLf) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb\n", {"a\rb"}},  // a lone CR inside a line is kept
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
        {"\n", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.content), c.lines) << c.content;
}

TEST(DisplayText, Utf8AsItIsOtherBytesAsWindows1252) {
    EXPECT_EQ(displayText("Caf\xC3\xA9"), "Caf\xC3\xA9");  // valid UTF-8
    EXPECT_EQ(displayText("Caf\xE9"), "Caf\xC3\xA9");      // Latin-1 e acute
    EXPECT_EQ(displayText("\x80 \x93x\x94"), "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(displayText("\xC3"), "\xC3\x83");  // cut-off sequence
}

TEST(StorageText, Windows1252WhenEveryCharacterFitsElseUtf8) {
    EXPECT_EQ(storageText("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\xE9 \x80");
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9";
    EXPECT_EQ(storageText(japanese), japanese);
    for (const std::string s : {"plain", "Caf\xC3\xA9", "\xE2\x80\x9Cquoted\xE2\x80\x9D"})
        EXPECT_EQ(displayText(storageText(s)), s) << "round trip of " << s;
}

TEST(LeadingNumber, TakesLeadingDigits) {
    EXPECT_EQ(leadingNumber("12abc"), 12);
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("-1"), -1);
    // Digits beyond what a number holds neither wrap round nor change the sign: a huge
    // number still sorts after large ones, and its negative before every other.
    const std::string huge = "99999999999999999999999999";
    EXPECT_GT(leadingNumber(huge), leadingNumber("999999999999"));
    EXPECT_LT(leadingNumber("-" + huge), leadingNumber("-999999999999"));
    EXPECT_EQ(leadingNumber("-" + huge), -leadingNumber(huge));
}

TEST(AtomicWrite, ReplacesContentAndLeavesNoNewFile) {
    test::TempDir dir;
    const std::string path = dir / "f.txt";
    writeFileAtomic(path, "one\r\n");
    writeFileAtomic(path, "two\r\n");
    EXPECT_EQ(dir.read("f.txt"), "two\r\n");
    // no temporary file stays beside it
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        1);
}

TEST(AtomicWrite, FailureKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir / "f.txt";
    writeFileAtomic(path, "old");
    {
        // a write that stops after one byte, as on a full disk
        test::FileSizeLimit full(1);
        EXPECT_THROW(writeFileAtomic(path, "new"), FileError);
    }
    EXPECT_EQ(dir.read("f.txt"), "old");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        1)
        << "the temporary file is gone";
}

TEST(ReadLines, MissingFileIsReported) {
    std::vector<std::string> lines;
    EXPECT_FALSE(readLines("/nonexistent/file", lines));
}
