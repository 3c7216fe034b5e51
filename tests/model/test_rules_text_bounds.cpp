// Rules texts as the view takes them: very long lines broken, very long texts shortened,
// nothing else changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/text.h"
#include "display/rulestext.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0;
    forEachLine(text, [&](std::string_view line) { longest = std::max(longest, line.size()); });
    return longest;
}

std::string withoutLineFeeds(std::string text) {
    std::erase(text, '\n');
    return text;
}

}  // namespace

TEST(RulesTextBounds, LongLinesAreBrokenAndLongTextsShortened) {
    struct Case {
        const char* what;
        std::string text;
        bool shortened;
    };
    std::string words;
    while (words.size() < 300 * 1024) words += "light the lanes ";
    std::string accents;
    for (int i = 0; i < 400 * 1024; ++i) accents += "\xC3\xA9";  // é, two bytes each
    const Case cases[] = {
        {"one megabyte without a break", std::string(1 << 20, 'x'), true},
        {"300 kB of words on one line", words, false},
        {"800 kB of two-byte letters", accents, true},
        {"ten megabytes", std::string(10 << 20, 'y'), true},
    };
    for (const Case& c : cases) {
        const std::string shown = boundedForView(c.text);
        EXPECT_LE(longestLine(shown), 1000u) << c.what;
        EXPECT_LE(shown.size(), 600u * 1024) << c.what;
        EXPECT_TRUE(isValidUtf8(shown)) << c.what;
        const std::string marker = "\n\ntext shortened";
        const bool endsWithMarker = shown.size() >= marker.size() &&
                                    shown.compare(shown.size() - marker.size(), marker.size(), marker) == 0;
        EXPECT_EQ(endsWithMarker, c.shortened) << c.what;
        // the text itself is the original's beginning: only line feeds were put in (a
        // blank may have become one)
        std::string body = c.shortened ? shown.substr(0, shown.size() - marker.size()) : shown;
        std::string original = c.text.substr(0, body.size());
        std::replace(original.begin(), original.end(), ' ', '\n');
        std::replace(body.begin(), body.end(), ' ', '\n');
        EXPECT_EQ(withoutLineFeeds(body), withoutLineFeeds(original).substr(0, withoutLineFeeds(body).size()))
            << c.what;
    }
    // words are not cut where a blank is near
    const std::string shownWords = boundedForView(words);
    forEachLine(shownWords, [&](std::string_view line) {
        ASSERT_TRUE(line.empty() || line.substr(0, 5) == "light" || line.substr(0, 3) == "the" ||
                    line.substr(0, 5) == "lanes")
            << line.substr(0, 20);
    });

    // what fits stays exactly as it is
    const std::string ordinary = "Rules\r\n\r\n- light the lanes\r\n" + std::string(999, 'z') + "\r\n";
    EXPECT_EQ(boundedForView(ordinary), ordinary);
}

TEST(RulesTextBounds, FilesAreShownBounded) {
    test::TempDir dir;
    const std::string plain = dir.write("long.txt", std::string(3 << 20, 'r'));
    RulesText text = loadRulesText(plain);
    EXPECT_FALSE(text.html);
    EXPECT_LE(longestLine(text.text), 1000u);
    EXPECT_NE(text.text.find("text shortened"), std::string::npos);

    // rich text with a paragraph too long for the view is shown as plain text
    const std::string rtf = dir.write(
        "long.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + std::string(200 * 1024, 'q') + "\\par}");
    RulesText rich = loadRulesText(rtf);
    EXPECT_FALSE(rich.html);
    EXPECT_LE(longestLine(rich.text), 1000u);
    EXPECT_EQ(withoutLineFeeds(rich.text).find(std::string(200 * 1024, 'q')), 0u);
}
