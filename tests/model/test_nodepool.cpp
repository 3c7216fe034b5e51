// The pool the table lists' nodes come from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "core/nodepool.h"

using namespace tc;

namespace {

constexpr std::size_t kObjectSize = 500;  // as a table node, not a multiple of the alignment

// Each object filled with its own number, so that two objects sharing bytes show.
void fill(void* object, std::uint32_t number) {
    auto* bytes = static_cast<unsigned char*>(object);
    for (std::size_t i = 0; i + sizeof number <= kObjectSize; i += sizeof number)
        std::memcpy(bytes + i, &number, sizeof number);
}

bool holds(const void* object, std::uint32_t number) {
    const auto* bytes = static_cast<const unsigned char*>(object);
    for (std::size_t i = 0; i + sizeof number <= kObjectSize; i += sizeof number)
        if (std::memcmp(bytes + i, &number, sizeof number) != 0) return false;
    return true;
}

}  // namespace

// Enough objects for several blocks: none shares a byte with another, each is aligned as
// the heap aligns, and freed objects are given again before the pool takes more memory.
TEST(NodePool, ObjectsAcrossBlocksAreSeparateAlignedAndReused) {
    NodePool pool(kObjectSize);
    std::vector<void*> objects;
    for (std::uint32_t i = 0; i < 20000; ++i) {
        void* object = pool.allocate();
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::max_align_t), 0u);
        fill(object, i);
        objects.push_back(object);
    }
    for (std::uint32_t i = 0; i < objects.size(); ++i) ASSERT_TRUE(holds(objects[i], i)) << i;

    std::set<void*> freed;
    for (std::size_t i = 0; i < objects.size(); i += 2) {
        pool.release(objects[i]);
        freed.insert(objects[i]);
    }
    const std::size_t reserved = pool.reservedBytes();
    for (std::size_t i = 0; i < objects.size(); i += 2) {
        objects[i] = pool.allocate();
        fill(objects[i], static_cast<std::uint32_t>(i));
    }
    EXPECT_EQ(pool.reservedBytes(), reserved);  // no new block for what was given back
    for (std::uint32_t i = 0; i < objects.size(); ++i) ASSERT_TRUE(holds(objects[i], i)) << i;
    if (reserved > 0)  // the pool at work (builds with AddressSanitizer use the heap instead)
        for (std::size_t i = 0; i < objects.size(); i += 2) EXPECT_TRUE(freed.count(objects[i])) << i;
    for (void* object : objects) pool.release(object);
}

// Two threads taking and giving back at once never get one object twice.
TEST(NodePool, TwoThreadsNeverShareAnObject) {
    NodePool pool(kObjectSize);
    auto work = [&pool](std::uint32_t base, bool& sound) {
        std::vector<void*> mine;
        for (std::uint32_t round = 0; round < 20; ++round) {
            for (std::uint32_t i = 0; i < 1000; ++i) {
                mine.push_back(pool.allocate());
                fill(mine.back(), base + i);
            }
            for (std::uint32_t i = 0; i < mine.size(); ++i)
                if (!holds(mine[i], base + i)) sound = false;
            for (void* object : mine) pool.release(object);
            mine.clear();
        }
    };
    bool firstSound = true, secondSound = true;
    std::thread other(work, 1000000u, std::ref(secondSound));
    work(0, firstSound);
    other.join();
    EXPECT_TRUE(firstSound);
    EXPECT_TRUE(secondSound);
}
