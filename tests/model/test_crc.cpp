#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/errors.h"
#include "matching/crc.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// The reflected CRC-32 (polynomial 0xEDB88320) the database's CRC texts were made with,
// bit by bit: slow, but independent of the program's fast implementation.
std::uint32_t referenceCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

}  // namespace

TEST(Crc, ReferenceIsTheStandardCrc32) {
    EXPECT_EQ(referenceCrc("123456789"), 0xCBF43926u);  // the published check value
    EXPECT_EQ(referenceCrc(""), 0u);
}

TEST(Crc, HexTextsKeepLeadingZeros) {
    struct Case {
        std::uint32_t value;
        const char* word;
        const char* text;
    };
    const Case cases[] = {
        {0x00000000u, "0000", "00000000"}, {0x00A1B2C3u, "B2C3", "00A1B2C3"},
        {0xCBF43926u, "3926", "CBF43926"}, {0xFFFFFFFFu, "FFFF", "FFFFFFFF"},
        {0x0000000Fu, "000F", "0000000F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexWord(static_cast<std::uint16_t>(c.value & 0xFFFF)), c.word);
        EXPECT_EQ(hexLong(c.value), c.text);
        EXPECT_EQ(crcText(c.value), std::string("$") + c.text);
    }
}

TEST(Crc, FileTextsAreTheStandardCrc32) {
    test::TempDir dir;
    struct Case {
        std::string name;
        std::string content;
        std::string expected;
    };
    const Case cases[] = {
        {"check.vpt", "123456789", "$CBF43926"},
        {"empty.vpt", "", "$00000000"},
        {"zeros.vpt", "t7450", "$0006CE5C"},  // upper digits zero stay
    };
    for (const Case& c : cases) EXPECT_EQ(fileCrcText(dir.write(c.name, c.content)), c.expected) << c.name;
}

TEST(Crc, EveryByteCountsWhateverTheSize) {
    test::TempDir dir;
    // Around the original block size (10001), and around the size of one read.
    const std::size_t sizes[] = {
        1, 10000, 10001, 10002, 20002, (1u << 20) - 1, 1u << 20, (1u << 20) + 1, 3 * (1u << 20) + 77};
    for (std::size_t size : sizes) {
        std::string bytes = patterned(size);
        std::string path = dir.write("f" + std::to_string(size), bytes);
        EXPECT_EQ(fileCrcText(path), crcText(referenceCrc(bytes))) << size;
    }
}

TEST(Crc, ALargeFileGivesTheSameFromThePageCacheAndFromTheDisk) {
    // In the page cache a large file is read in parts at once; dropped from it, in order.
    test::TempDir dir;
    for (std::size_t size : {(17u << 20) + 77, 48u << 20}) {
        std::string bytes = patterned(size);
        std::string path = dir.write("large" + std::to_string(size), bytes);
        const std::string expected = crcText(referenceCrc(bytes));
        EXPECT_EQ(fileCrcText(path), expected) << size;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
        EXPECT_EQ(fileCrcText(path), expected) << size;
    }
}

TEST(Crc, UnreadableFileRaisesAnErrorNamingIt) {
    test::TempDir dir;
    const std::string missing = dir / "missing.vpt";
    try {
        fileCrcText(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    // Opens but cannot be read: a directory, and a regular file that fails on read even for
    // the superuser (the process's own memory at address 0).
    std::filesystem::create_directory(dir / "folder.vpt");
    EXPECT_THROW(fileCrcText(dir / "folder.vpt"), FileError);
    std::filesystem::create_symlink("/proc/self/mem", dir / "broken.vpt");
    try {
        fileCrcText(dir / "broken.vpt");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.vpt"), std::string::npos) << e.what();
    }
}
