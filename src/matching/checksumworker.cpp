#include "matching/checksumworker.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "core/errors.h"
#include "matching/crc.h"
#include "matching/matches.h"

namespace tc {

namespace {

constexpr std::size_t kReadBlock = 128 * 1024;

// The kernel's I/O priority classes (linux/ioprio.h, which the C library does not wrap).
constexpr int kIoprioWhoProcess = 1;
constexpr int kIoprioClassIdle = 3;
constexpr int kIoprioClassShift = 13;

// This thread reads the disk only when nothing else does, and computes at a low priority.
void lowerThreadPriority() {
    // Both are requests: a kernel or container that refuses them leaves the thread as it is.
    (void)::syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift);
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
}

}  // namespace

bool fileCrcUnlessCancelled(const std::string& path, const std::atomic<bool>& cancelled, std::uint32_t& crc,
                            long long& modified) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fileOpenError(path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw fileOpenError(path);
    modified = static_cast<long long>(st.st_mtime);
    if (S_ISREG(st.st_mode)) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_NOREUSE);
    }
    static thread_local std::unique_ptr<unsigned char[]> buffer;
    if (!buffer) buffer = std::make_unique<unsigned char[]>(kReadBlock);
    crc = 0;
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed)) return false;
        const ssize_t got = ::read(fd, buffer.get(), kReadBlock);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw fileOpenError(path);
        }
        if (got == 0) return true;
        crc = libdeflate_crc32(crc, buffer.get(), static_cast<std::size_t>(got));
    }
}

ChecksumWorker::ChecksumWorker(std::vector<PendingChecksum> files, Report report, Finished finished)
    : files_(std::move(files)), report_(std::move(report)), finished_(std::move(finished)) {
    thread_ = std::thread([this] { run(); });
}

ChecksumWorker::~ChecksumWorker() {
    cancel();
    wait();
}

void ChecksumWorker::wait() {
    if (thread_.joinable()) thread_.join();
}

void ChecksumWorker::run() {
    lowerThreadPriority();
    for (const PendingChecksum& file : files_) {
        if (cancelled_) break;
        ChecksumOutcome outcome{file, {}, {}};
        std::uint32_t crc = 0;
        long long modified = 0;
        try {
            if (!fileCrcUnlessCancelled(file.path(), cancelled_, crc, modified)) break;
            outcome.crcText = crcText(crc);
            outcome.dateTime = dateTimeText(modified);
        } catch (const std::exception&) {
            // Gone or unreadable: the next pass meets it again.
        }
        report_(std::move(outcome));
    }
    finished_(cancelled_.load());
}

}  // namespace tc
