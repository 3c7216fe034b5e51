#include "matching/crc.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/errors.h"

namespace tc {

namespace {

// Large reads keep the cost of a file close to the cost of reading it; the checksum
// itself runs on the processor's carry-less multiply (libdeflate).
constexpr std::size_t kReadBlock = 1 << 20;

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

// Reads the whole file from its current position; false on a read error (errno set).
bool crcByReading(int fd, std::uint32_t& crc) {
    // One buffer for the life of the program: the pass reads file after file.
    static thread_local std::unique_ptr<unsigned char[]> buffer;
    if (!buffer) buffer = std::make_unique<unsigned char[]>(kReadBlock);
    for (;;) {
        ssize_t got = ::read(fd, buffer.get(), kReadBlock);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        crc = libdeflate_crc32(crc, buffer.get(), static_cast<std::size_t>(got));
    }
}

// Large files: one thread reads ahead, strictly in order, while this one computes the
// checksum of what has arrived, so the checksum costs no time beyond the reading.
class ReadAhead {
public:
    explicit ReadAhead(int fd) : fd_(fd) {
        for (auto& slot : slots_) slot.data = std::make_unique<unsigned char[]>(kReadBlock);
    }

    bool run(std::uint32_t& crc) {
        std::thread reader([this] { readAll(); });
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return consumed_ < produced_ || done_; });
            if (consumed_ == produced_) break;
            Slot& slot = slots_[consumed_ % kSlots];
            lock.unlock();
            crc = libdeflate_crc32(crc, slot.data.get(), slot.length);
            lock.lock();
            ++consumed_;
            changed_.notify_all();
        }
        reader.join();
        if (error_ != 0) errno = error_;
        return error_ == 0;
    }

private:
    static constexpr std::size_t kSlots = 4;
    struct Slot {
        std::unique_ptr<unsigned char[]> data;
        std::size_t length = 0;
    };

    void readAll() {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return produced_ - consumed_ < kSlots; });
            Slot& slot = slots_[produced_ % kSlots];
            lock.unlock();
            ssize_t got;
            do got = ::read(fd_, slot.data.get(), kReadBlock);
            while (got < 0 && errno == EINTR);
            int error = got < 0 ? errno : 0;
            lock.lock();
            if (got <= 0) {
                error_ = error;
                done_ = true;
                changed_.notify_all();
                return;
            }
            slot.length = static_cast<std::size_t>(got);
            ++produced_;
            changed_.notify_all();
        }
    }

    int fd_;
    std::array<Slot, kSlots> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t produced_ = 0;
    std::size_t consumed_ = 0;
    bool done_ = false;
    int error_ = 0;
};

// Below this size a second thread costs more than it saves.
constexpr long long kReadAheadFrom = 8ll << 20;

}  // namespace

std::uint32_t fileCrc(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) throw fileOpenError(path);

    std::uint32_t crc = 0;  // libdeflate's running value: pre- and post-inverted inside
    // Most files of a first pass are read here in one go; only a file that fills the
    // first block is looked at more closely.
    static thread_local std::unique_ptr<unsigned char[]> first;
    if (!first) first = std::make_unique<unsigned char[]>(kReadBlock);
    ssize_t got;
    do got = ::read(file.get(), first.get(), kReadBlock);
    while (got < 0 && errno == EINTR);
    if (got < 0) throw fileOpenError(path);
    crc = libdeflate_crc32(crc, first.get(), static_cast<std::size_t>(got));
    if (got == 0) return crc;

    bool ok;
    struct stat st;
    if (static_cast<std::size_t>(got) == kReadBlock && ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size >= kReadAheadFrom) {
        ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
        try {
            ReadAhead readAhead(file.get());
            ok = readAhead.run(crc);
        } catch (const std::system_error&) {
            // No thread to be had: read the rest here.
            ok = crcByReading(file.get(), crc);
        }
    } else {
        ok = crcByReading(file.get(), crc);
    }
    if (!ok) throw fileOpenError(path);
    return crc;
}

std::string fileCrcText(const std::string& path) { return crcText(fileCrc(path)); }

}  // namespace tc
