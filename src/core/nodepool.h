// Memory for many small objects of one size that come and go together: the nodes of the
// table lists. A collection holds two to three nodes of about 500 bytes per table, made in
// one go when the databases load and the directories are matched. They are cut from blocks
// of 2 MiB that the kernel may back with huge pages (150,000 nodes then cost some forty page
// faults instead of 18,000), and a freed node is kept for the next one; the blocks stay
// with the pool (the table nodes' pool lives as long as the process). In builds with
// AddressSanitizer every object comes from the ordinary heap instead, so that a use of a
// freed node is still caught.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace tc {

class NodePool {
public:
    // objectSize: the size of every object the pool gives.
    explicit NodePool(std::size_t objectSize);
    // Gives the blocks back: every object must have been released.
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // Memory for one object, aligned as the ordinary heap aligns; throws std::bad_alloc.
    void* allocate();
    void release(void* object) noexcept;

    // The bytes taken from the system so far.
    std::size_t reservedBytes() const;

private:
    struct FreeObject {
        FreeObject* next;
    };
    void addBlock();

    const std::size_t objectSize_;
    mutable std::mutex mutex_;
    FreeObject* free_ = nullptr;
    char* next_ = nullptr;  // the unused rest of the newest block
    char* end_ = nullptr;
    std::vector<char*> blocks_;
};

}  // namespace tc
