// The fields of the command line's tab-separated output.
#include <gtest/gtest.h>

#include <string>

#include "cli/escape.h"

using namespace tc::cli;

TEST(CliEscape, EveryByteButTheFourStaysAndLineBreaksFollowTheMode) {
    struct Case {
        std::string text;
        std::string byteForByte;
        std::string oneLineBreak;
    };
    // In "\r\r\n" the first \r stands alone and the other two bytes form a pair, so one-line-break
    // mode gives two breaks, not three or one. The last row passes its length, 9, because a string
    // built from the literal alone would end at the NUL.
    const Case cases[] = {
        {"", "", ""},
        {"plain name", "plain name", "plain name"},
        {"a\\b", "a\\\\b", "a\\\\b"},
        {"a\tb\t", "a\\tb\\t", "a\\tb\\t"},
        {"\\", "\\\\", "\\\\"},
        {"x\r\ny", "x\\r\\ny", "x\\ny"},
        {"x\ry\n", "x\\ry\\n", "x\\ny\\n"},
        {"\r\n\r\n", "\\r\\n\\r\\n", "\\n\\n"},
        {"\r\r\n", "\\r\\r\\n", "\\n\\n"},
        {"end\r", "end\\r", "end\\n"},
        {std::string("nul\0byte\xff", 9), std::string("nul\0byte\xff", 9), std::string("nul\0byte\xff", 9)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeField(c.text, CrLf::ByteForByte), c.byteForByte) << c.text;
        EXPECT_EQ(escapeField(c.text, CrLf::OneLineBreak), c.oneLineBreak) << c.text;
        // The tab already in the string must stay a real tab: only the added field is escaped.
        std::string appended = "head\t";
        appendEscapedField(appended, c.text, CrLf::ByteForByte);
        EXPECT_EQ(appended, "head\t" + c.byteForByte) << c.text;
    }
}
