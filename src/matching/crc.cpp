#include "matching/crc.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "core/errors.h"

namespace tc {

namespace {

// Reads of the size cat makes: the buffer stays in the processor's cache between the
// kernel's copy into it and the checksum over it. The kernel reads ahead of a file read in
// order by itself, so one thread that reads and computes waits for the disk no longer than a
// second thread reading ahead would.
constexpr std::size_t kReadBlock = 128 * 1024;

// From this size on a file that is wholly in the page cache is read in parts by several
// threads: the copying out of the page cache is what a read costs, and it spreads over the
// processors. A file read from the disk is read in order by one thread, so that a
// spinning disk does not seek between the parts.
constexpr long long kPartsFrom = 16ll << 20;
constexpr unsigned kMostParts = 4;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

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
    return hexWord(static_cast<std::uint16_t>(value >> 16)) +
           hexWord(static_cast<std::uint16_t>(value & 0xFFFFu));
}

std::string crcText(std::uint32_t crc) { return "$" + hexLong(crc); }

namespace {

unsigned char* threadBuffer() {
    // One buffer per thread for the life of the program: the pass reads file after file.
    static thread_local std::unique_ptr<unsigned char[]> buffer;
    if (!buffer) buffer = std::make_unique<unsigned char[]>(kReadBlock);
    return buffer.get();
}

// The CRC of the file from its current position to its end; 0 or the errno of a failed read.
int crcByReading(int fd, std::uint32_t& crc) {
    unsigned char* buffer = threadBuffer();
    for (;;) {
        ssize_t got = ::read(fd, buffer, kReadBlock);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        crc = libdeflate_crc32(crc, buffer, static_cast<std::size_t>(got));
    }
}

// One part of the file, [from, to): its own CRC (of these bytes alone).
struct Part {
    off_t from = 0;
    off_t to = 0;
    std::uint32_t crc = 0;
    int error = 0;
};

void crcOfPart(int fd, Part& part) {
    unsigned char* buffer = threadBuffer();
    off_t at = part.from;
    while (at < part.to) {
        auto wanted = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(kReadBlock), part.to - at));
        ssize_t got = ::pread(fd, buffer, wanted, at);
        if (got < 0) {
            if (errno == EINTR) continue;
            part.error = errno;
            return;
        }
        if (got == 0) {  // the file became shorter meanwhile
            part.error = EIO;
            return;
        }
        part.crc = libdeflate_crc32(part.crc, buffer, static_cast<std::size_t>(got));
        at += got;
    }
}

// Whether the file is in the page cache, so that reading it costs no disk access: a byte
// at each of a few dozen places spread over the file is read without waiting for the disk.
// (Asking for every page of a large file costs more than a tenth of reading it.)
bool inPageCache(int fd, off_t size) {
    constexpr int kProbes = 64;
    for (int i = 0; i < kProbes; ++i) {
        const off_t at = (size - 1) / (kProbes - 1) * i;  // the first byte to (nearly) the last
        unsigned char byte;
        iovec vector{&byte, 1};
        ssize_t got;
        do {
            got = ::preadv2(fd, &vector, 1, at, RWF_NOWAIT);
        } while (got < 0 && errno == EINTR);
        if (got != 1) return false;  // not cached (EAGAIN), or no such probing here
    }
    return true;
}

// The CRC of the whole file read in parts at once; 0 or the errno of a failed read.
int crcInParts(int fd, off_t size, unsigned partCount, std::uint32_t& crc) {
    std::vector<Part> parts(partCount);
    const off_t blocks = (size + static_cast<off_t>(kReadBlock) - 1) / static_cast<off_t>(kReadBlock);
    for (unsigned i = 0; i < partCount; ++i) {
        parts[i].from = std::min(size, blocks * i / partCount * static_cast<off_t>(kReadBlock));
        parts[i].to =
            i + 1 == partCount ? size : blocks * (i + 1) / partCount * static_cast<off_t>(kReadBlock);
    }
    std::vector<std::thread> threads;
    std::size_t ownFrom = 0;  // parts no thread could be had for are read here
    for (unsigned i = 1; i < partCount; ++i) {
        try {
            threads.emplace_back([fd, &part = parts[i]] { crcOfPart(fd, part); });
        } catch (const std::system_error&) {
            ownFrom = i;
            break;
        }
    }
    crcOfPart(fd, parts[0]);
    if (ownFrom > 0)
        for (std::size_t i = ownFrom; i < parts.size(); ++i) crcOfPart(fd, parts[i]);
    for (std::thread& thread : threads) thread.join();

    crc = parts[0].crc;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].error != 0) return parts[i].error;
        if (i > 0)
            crc = static_cast<std::uint32_t>(::crc32_combine(crc, parts[i].crc, parts[i].to - parts[i].from));
    }
    return 0;
}

}  // namespace

std::uint32_t fileCrc(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) throw fileOpenError(path);

    std::uint32_t crc = 0;  // libdeflate's running value: pre- and post-inverted inside
    int error;
    struct stat st;
    const bool regular = ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode);
    const unsigned processors = std::min(std::max(std::thread::hardware_concurrency(), 1u), kMostParts);
    if (regular && st.st_size >= kPartsFrom && processors > 1 && inPageCache(file.get(), st.st_size)) {
        error = crcInParts(file.get(), st.st_size, processors, crc);
    } else {
        if (regular) ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
        error = crcByReading(file.get(), crc);
    }
    if (error != 0) {
        errno = error;
        throw fileOpenError(path);
    }
    return crc;
}

std::string fileCrcText(const std::string& path) { return crcText(fileCrc(path)); }

}  // namespace tc
