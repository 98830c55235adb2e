#include "platform/FreedMemory.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FV_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FV_OWN_ALLOCATOR 1
#endif
#endif

namespace {

// Keeps the compiler from dropping a block that is written and freed unread.
char* touched(size_t bytes) {
    auto* block = static_cast<char*>(std::malloc(bytes));
    std::memset(block, 1, bytes);
    asm volatile("" : : "g"(block) : "memory");
    return block;
}

long residentPages() {
    long size = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = -1;
    std::fclose(statm);
    return resident;
}

class FreedMemory : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef FV_OWN_ALLOCATOR
        GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#endif
    }
};

TEST_F(FreedMemory, PagesFreedInsideTheHeapGoBackToTheSystem) {
    // Many small blocks, freed while a later block pins the heap's top: the C library keeps
    // their pages until it is asked to return them.
    constexpr size_t kBlock = size_t{16} * 1024;
    constexpr size_t kBlocks = 2560;  // 40 MB
    std::vector<char*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(touched(kBlock));
    }
    char* pin = touched(64);
    for (char* b : blocks)
        std::free(b);
    const long before = residentPages();
    fv::returnFreedMemory();
    const long after = residentPages();
    std::free(pin);
    const long returnedMb = (before - after) * sysconf(_SC_PAGESIZE) / (long{1024} * 1024);
    EXPECT_GE(returnedMb, 30) << "resident pages before " << before << ", after " << after;
}

TEST_F(FreedMemory, LargeBlocksStayMappedOnTheirOwnAfterALargerOneWasFreed) {
    // In a fresh process, so that no free block left by other tests can serve the request.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fv::keepHeapCompact();
            // Freeing a mapped 8 MB block would make the C library serve later blocks of up
            // to 8 MB from its heap, where their pages outlive them.
            constexpr size_t kLarger = size_t{8} * 1024 * 1024;
            constexpr size_t kLarge = size_t{512} * 1024;
            std::free(touched(kLarger));
            const size_t mappedBefore = mallinfo2().hblkhd;
            char* block = touched(kLarge);
            const size_t mappedWith = mallinfo2().hblkhd;
            std::free(block);
            std::_Exit(mappedWith >= mappedBefore + kLarge ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
