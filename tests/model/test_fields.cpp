/*
 * Checks the helpers that count, read and replace fields in a text split by a given separator, and
 * the text search. Fields are numbered from 1.
 */
#include <gtest/gtest.h>

#include "core/fields.h"

using namespace tc;

TEST(Fields, CountGetSet) {
    EXPECT_EQ(countFields("", '\\'), 0);
    EXPECT_EQ(countFields("a", '\\'), 1);
    // Three separators make four fields: a, an empty one, c and an empty one after the last
    // separator.
    EXPECT_EQ(countFields("a\\\\c\\", '\\'), 4);

    EXPECT_EQ(getField("a\\\\c", 1, '\\'), "a");
    EXPECT_EQ(getField("a\\\\c", 2, '\\'), "");
    EXPECT_EQ(getField("a\\\\c", 3, '\\'), "c");
    // A field past the end reads as empty, just like the empty field 2 above.
    EXPECT_EQ(getField("a\\\\c", 4, '\\'), "");
    EXPECT_EQ(getField("a/b", 2, '/'), "b");
}

TEST(Fields, SetFieldKeepsEverythingAround) {
    struct Case {
        std::string text;
        int n;
        std::string value;
        std::string expected;
    } cases[] = {
        {"\\b\\c", 2, "X", "\\X\\c"},  // leading separator stays
        {"a\\b", 5, "X", "a\\b"},      // fewer fields: unchanged
        {"a\\b\\c\\", 3, "", "a\\b\\\\"}, {"a", 1, "long value", "long value"}, {"", 1, "X", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // Empty text has no fields, so even field 1 is left unset there.
        setField(text, c.n, c.value, '\\');
        EXPECT_EQ(text, c.expected) << c.text << " field " << c.n;
    }
}

TEST(ContainsText, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(containsText("abc", "xxABCyy"));
    EXPECT_TRUE(containsText("big game", "BIG GAME.vpt"));
    EXPECT_FALSE(containsText("\xE9", "\xC9"));  // letters outside a-z must match in case
    EXPECT_FALSE(containsText("abcd", "abc"));
    EXPECT_FALSE(containsText("", "anything"));  // an empty search text fits nothing
}
