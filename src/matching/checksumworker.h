// The CRCs the matching pass left for later, computed on a thread of their own, one file
// at a time and at the disk's idle priority, so that the window shows the tables at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/tablefile.h"

namespace tc {

// A table file the pass identified without its CRC, which the family's database could use.
struct PendingChecksum {
    std::string directory;  // as the pass walked it, ends with "/"
    std::string fileName;
    Family family = Family::VisualPinball;
    std::string dateTime;  // the file's modification time when the pass met it (cache form)

    std::string path() const { return directory + fileName; }
};

struct ChecksumOutcome {
    PendingChecksum file;
    // "$" + 8 hex digits; empty when the file could not be read.
    std::string crcText;
    // The file's modification time while it was read (cache form): a file changed since
    // the pass is the next pass's to identify.
    std::string dateTime;
};

// The CRC of the file as fileCrc computes it, read in order by this thread alone, told to
// the kernel as read once; stops between blocks when cancelled is set. False when
// cancelled; throws FileError when the file cannot be read. modified: the file's
// modification time (seconds) taken on the open file.
bool fileCrcUnlessCancelled(const std::string& path, const std::atomic<bool>& cancelled, std::uint32_t& crc,
                            long long& modified);

class ChecksumWorker {
public:
    // report gets each file's outcome in order, finished the end (cancelled or not); both
    // are called on the worker's thread.
    using Report = std::function<void(ChecksumOutcome)>;
    using Finished = std::function<void(bool cancelled)>;
    ChecksumWorker(std::vector<PendingChecksum> files, Report report, Finished finished);
    // Cancels and waits for the thread.
    ~ChecksumWorker();
    ChecksumWorker(const ChecksumWorker&) = delete;
    ChecksumWorker& operator=(const ChecksumWorker&) = delete;

    // Asks the thread to stop after the block it reads; returns at once.
    void cancel() { cancelled_ = true; }
    // Waits until the thread has ended (all done or cancelled).
    void wait();
    std::size_t fileCount() const { return files_.size(); }

private:
    void run();

    std::vector<PendingChecksum> files_;
    Report report_;
    Finished finished_;
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};

}  // namespace tc
