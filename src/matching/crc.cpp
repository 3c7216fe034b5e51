#include "matching/crc.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include <libdeflate.h>

#include "core/errors.h"

namespace tc {

namespace {

std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t v = i;
        for (int k = 0; k < 8; ++k)
            v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
        table[i] = v;
    }
    return table;
}

const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = makeTable();
    return table;
}

// Large reads keep the cost of a file close to the cost of reading it; the checksum
// itself runs on the processor's carry-less multiply (libdeflate).
constexpr std::size_t kReadBlock = 1 << 20;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
private:
    int fd_;
};

}  // namespace

void buildCrcTable() { (void)crcTable(); }

std::uint32_t crcUpdate(std::uint8_t byte, std::uint32_t crc) {
    return crcTable()[(crc ^ byte) & 255u] ^ (crc >> 8);
}

std::string hexWord(std::uint16_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value & 15u];
        value = static_cast<std::uint16_t>(value >> 4);
    }
    return text;
}

std::string hexLong(std::uint32_t value) {
    return hexWord(static_cast<std::uint16_t>(value >> 16)) + hexWord(static_cast<std::uint16_t>(value & 0xFFFFu));
}

std::string crcText(std::uint32_t crc) { return "$" + hexLong(crc); }

std::uint32_t fileCrc(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw fileOpenError(path);
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    // One buffer for the life of the program: the pass reads file after file.
    static thread_local std::unique_ptr<unsigned char[]> buffer;
    if (!buffer)
        buffer = std::make_unique<unsigned char[]>(kReadBlock);

    std::uint32_t crc = 0;  // libdeflate's running value: pre- and post-inverted inside
    for (;;) {
        ssize_t got = ::read(file.get(), buffer.get(), kReadBlock);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw fileOpenError(path);
        }
        if (got == 0)
            break;
        crc = libdeflate_crc32(crc, buffer.get(), static_cast<std::size_t>(got));
    }
    return crc;
}

std::string fileCrcText(const std::string& path) { return crcText(fileCrc(path)); }

}  // namespace tc
