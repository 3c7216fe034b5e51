// A FIFO (named pipe) in place of a file, with a writer that waits for a reader: a reader
// that opens the FIFO and reads it to the end gets the given bytes. The writer never
// keeps a test waiting: when no reader came, the destructor opens the FIFO itself (even when
// the code under test has put something else in its place).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace tc::test {

class FifoWithWriter {
public:
    FifoWithWriter(std::string path, std::string content)
        : path_(std::move(path)), content_(std::move(content)) {
        // a reader that gives up early must not end the test process with SIGPIPE
        std::signal(SIGPIPE, SIG_IGN);
        ::unlink(path_.c_str());
        if (::mkfifo(path_.c_str(), 0644) != 0) std::abort();
        // the FIFO itself, whatever later takes its name (it is no reader)
        fifoFd_ = ::open(path_.c_str(), O_PATH | O_CLOEXEC);
        writer_ = std::thread([this] {
            int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
            if (fd < 0) return;
            if (!released_) {
                const char* p = content_.data();
                std::size_t left = content_.size();
                while (left > 0) {
                    ssize_t n = ::write(fd, p, left);
                    if (n <= 0) break;
                    p += n;
                    left -= static_cast<std::size_t>(n);
                }
            }
            ::close(fd);
        });
    }
    ~FifoWithWriter() {
        released_ = true;
        // A reader of our own lets a writer still waiting for one go on; it reads nothing.
        std::string self = "/proc/self/fd/" + std::to_string(fifoFd_);
        int fd = ::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (fd >= 0) ::close(fd);
        ::close(fifoFd_);
    }
    FifoWithWriter(const FifoWithWriter&) = delete;
    FifoWithWriter& operator=(const FifoWithWriter&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string content_;
    int fifoFd_ = -1;
    std::atomic<bool> released_{false};
    std::thread writer_;
};

}  // namespace tc::test
