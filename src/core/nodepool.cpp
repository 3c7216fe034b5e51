#include "core/nodepool.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace tc {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{2} << 20;  // one huge page on x86-64 and arm64

// GCC and Clang both say so when they build with AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOrdinaryHeap = true;
#else
constexpr bool kOrdinaryHeap = false;
#endif

}  // namespace

NodePool::NodePool(std::size_t objectSize)
    : objectSize_((objectSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                  alignof(std::max_align_t)) {}

NodePool::~NodePool() {
    for (char* block : blocks_) munmap(block, kBlockBytes);
}

void* NodePool::allocate() {
    if constexpr (kOrdinaryHeap) return ::operator new(objectSize_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_) {
        FreeObject* object = free_;
        free_ = object->next;
        return object;
    }
    if (static_cast<std::size_t>(end_ - next_) < objectSize_) addBlock();
    void* object = next_;
    next_ += objectSize_;
    return object;
}

void NodePool::release(void* object) noexcept {
    if (!object) return;
    if constexpr (kOrdinaryHeap) {
        ::operator delete(object);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto* freed = static_cast<FreeObject*>(object);
    freed->next = free_;
    free_ = freed;
}

std::size_t NodePool::reservedBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return blocks_.size() * kBlockBytes;
}

// A block aligned to its size, so that the kernel can back it with one huge page: twice the
// size is mapped and the ends outside the aligned block are given back.
void NodePool::addBlock() {
    blocks_.reserve(blocks_.size() + 1);  // before the mapping: nothing to undo if this throws
    void* mapped = mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kBlockBytes - 1) & ~(kBlockBytes - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + kBlockBytes;
    const std::uintptr_t mappedEnd = start + 2 * kBlockBytes;
    if (mappedEnd > tail) munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
    char* block = reinterpret_cast<char*>(aligned);
    madvise(block, kBlockBytes, MADV_HUGEPAGE);  // a hint: without huge pages it is used as it is
    next_ = block;
    end_ = block + kBlockBytes;
    blocks_.push_back(block);
}

}  // namespace tc
