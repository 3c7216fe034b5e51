// The chunk reader of Future Pinball's "Table Data" stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compound_writer.h"
#include "tablefiles/iffreader.h"

using namespace tc;
using tctest::fpChunk;
using tctest::fpString;
using tctest::le32;

namespace {

// The tags of all chunks, in order.
std::vector<std::uint32_t> tagsOf(std::string data) {
    // The tag is read only after nextChunk() has returned true, because past the last chunk the
    // reader's tag is 0 and must not land in the list.
    TIFFReader reader(std::move(data));
    std::vector<std::uint32_t> tags;
    while (reader.nextChunk()) tags.push_back(reader.tag());
    return tags;
}

}  // namespace

// Pins where the walk goes on and where it ends. A chunk is a 32-bit length, a tag and data, and
// the length counts the tag's four bytes. With length 2 and tag 7 the walk goes on at byte 8,
// right after the tag, and finds tag 8. With length 0xFFFFFFFF tag 5 is still reported, but its
// chunk swallows tag 6; a 32-bit sum of 4 and that length would wrap to 3.
TEST(IFFReader, WalksChunksPassingOverUnreadData) {
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::uint32_t> tags;
    };
    const std::vector<Case> cases = {
        {"empty data", "", {}},
        {"first length 0", le32(0) + le32(1) + fpChunk(2, "abc"), {}},
        {"three chunks", fpChunk(1, "") + fpChunk(2, "abcdef") + fpChunk(3, "x"), {1, 2, 3}},
        {"length 0 ends the walk", fpChunk(1, "ab") + le32(0) + fpChunk(3, "x"), {1}},
        {"length beyond the data", fpChunk(1, "ab") + le32(1000) + le32(2) + "short", {1, 2}},
        {"length without tag", fpChunk(1, "ab") + le32(9), {1}},
        {"a few bytes left", fpChunk(1, "ab") + "\x01\x02\x03", {1}},
        // A length below 4 does not even cover the tag: the next chunk follows the tag.
        {"length below 4", le32(2) + le32(7) + fpChunk(8, "z"), {7, 8}},
        {"largest length", le32(0xFFFFFFFF) + le32(5) + fpChunk(6, ""), {5}},
    };
    for (const Case& c : cases) EXPECT_EQ(tagsOf(c.data), c.tags) << c.what;
}

TEST(IFFReader, ReportsLengthTagAndConsumedBytes) {
    TIFFReader reader(fpChunk(0xB1ABB6AC, fpString("Mars")) + fpChunk(9, le32(42)));
    ASSERT_TRUE(reader.nextChunk());
    EXPECT_EQ(reader.tag(), 0xB1ABB6ACu);
    // 4 for the tag, 4 for the string's count and 4 for "Mars"; the length field itself is not
    // counted. consumed() counts the same way: 4 before any read, 12 once the string is read.
    EXPECT_EQ(reader.length(), 4u + 4u + 4u);
    EXPECT_EQ(reader.consumed(), 4u);
    EXPECT_EQ(reader.readString(), "Mars");
    EXPECT_EQ(reader.consumed(), 12u);
    ASSERT_TRUE(reader.nextChunk());
    EXPECT_EQ(reader.tag(), 9u);
    EXPECT_EQ(reader.readInt32(), 42u);
    EXPECT_FALSE(reader.nextChunk());
    // Past the end the values of chunk 9 are gone, and asking again stays false.
    EXPECT_EQ(reader.tag(), 0u);
    EXPECT_EQ(reader.length(), 0u);
    EXPECT_FALSE(reader.nextChunk());
}

TEST(IFFReader, StringsStopAtTheChunkAndTheData) {
    struct Case {
        const char* what;
        std::string data;
        std::string first;        // the string of the first chunk
        std::uint32_t secondTag;  // 0: no second chunk
    };
    const std::vector<Case> cases = {
        {"fits", fpChunk(1, fpString("Hello")) + fpChunk(2, ""), "Hello", 2},
        {"count beyond the chunk", fpChunk(1, le32(100) + "Hel") + fpChunk(2, "lo"), "Hel", 2},
        {"count beyond the data", fpChunk(1, le32(100) + "Hel"), "Hel", 0},
        {"chunk length beyond the data", le32(500) + le32(1) + fpString("Hello"), "Hello", 0},
        {"huge count", fpChunk(1, le32(0xFFFFFFFF) + "ab") + fpChunk(2, ""), "ab", 2},
        {"count cut short", fpChunk(1, std::string("\x05\x00", 2)) + fpChunk(2, ""), "", 2},
        {"no data at all", fpChunk(1, "") + fpChunk(2, ""), "", 2},
        {"8-bit zero bytes dropped", fpChunk(1, fpString(std::string("Hi\0\0", 4))), "Hi", 0},
        {"16-bit text", fpChunk(1, fpString(tctest::utf16le("Hi there"))), "Hi there", 0},
        {"16-bit text cut at an odd byte",
         fpChunk(1, le32(16) + tctest::utf16le("Abc").substr(0, 5)) + fpChunk(2, ""), "Abc", 2},
    };
    for (const Case& c : cases) {
        TIFFReader reader(c.data);
        ASSERT_TRUE(reader.nextChunk()) << c.what;
        EXPECT_EQ(reader.readString(), c.first) << c.what;
        // A count of 100 or 0xFFFFFFFF must not carry the reader past its chunk, or the second
        // chunk would be missed. The 4 stands for the tag, consumed with the chunk's start.
        EXPECT_LE(reader.consumed(), std::max<std::uint64_t>(reader.length(), 4)) << c.what;
        if (c.secondTag) {
            ASSERT_TRUE(reader.nextChunk()) << c.what;
            EXPECT_EQ(reader.tag(), c.secondTag) << c.what;
        } else {
            EXPECT_FALSE(reader.nextChunk()) << c.what;
        }
    }
}

TEST(IFFReader, ValuesNeedFourBytesOfTheChunk) {
    // Six bytes of data: one whole number and two bytes over. The failed second read sets its
    // variable to 0 instead of leaving the 7, and the walk still finds tag 2 behind the leftover
    // bytes.
    TIFFReader reader(fpChunk(1, le32(7) + std::string("\x09\x00", 2)) + fpChunk(2, ""));
    ASSERT_TRUE(reader.nextChunk());
    std::uint32_t value = 99;
    EXPECT_TRUE(reader.readInt32(value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(reader.readInt32(value));  // two bytes left
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(reader.readString(), "");
    ASSERT_TRUE(reader.nextChunk());
    EXPECT_EQ(reader.tag(), 2u);
}

TEST(IFFReader, ReadsSeveralStringsOfOneChunk) {
    // Each read goes on where the last one stopped, whichever function made it. The last one finds
    // the chunk used up and gives an empty string.
    TIFFReader reader(fpChunk(1, le32(3) + fpString("one") + fpString("two")));
    ASSERT_TRUE(reader.nextChunk());
    EXPECT_EQ(reader.readInt32(), 3u);
    EXPECT_EQ(reader.readStringBytes(), "one");
    EXPECT_EQ(reader.readString(), "two");
    EXPECT_EQ(reader.readString(), "");
}
