#include "platform/grid/GridMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace grid::memory {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kLargeBlock = std::size_t(1) << 20;

constexpr std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

bool mapped(std::size_t bytes)
{
#ifdef __linux__
    return bytes >= kLargeBlock;
#else
    (void)bytes;
    return false;
#endif
}

}  // namespace

std::size_t grantedBytes(std::size_t bytes) { return mapped(bytes) ? roundUp(bytes, kHugePage) : bytes; }

void* allocate(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (!mapped(bytes)) {
        void* p = std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
#ifdef __linux__
    // Map a huge page more than needed and cut the block out at a huge-page boundary.
    const std::size_t size = roundUp(bytes, kHugePage);
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = roundUp(first, kHugePage);
    if (start > first)
        ::munmap(raw, start - first);
    const std::uintptr_t end = first + size + kHugePage;
    if (end > start + size)
        ::munmap(reinterpret_cast<void*>(start + size), end - (start + size));
    ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
#else
    return nullptr;
#endif
}

void release(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (!mapped(bytes)) {
        std::free(block);
        return;
    }
#ifdef __linux__
    ::munmap(block, roundUp(bytes, kHugePage));
#endif
}

void* reallocate(void* block, std::size_t oldBytes, std::size_t bytes, std::size_t used)
{
    void* fresh = allocate(bytes);
#ifdef __linux__
    const std::size_t oldSize = roundUp(oldBytes, kHugePage);
    if (mapped(oldBytes) && mapped(bytes) && roundUp(bytes, kHugePage) >= oldSize) {
        // The old pages take the place of the new block's first ones: both are huge-page aligned,
        // so the system moves whole page tables.
        void* moved = ::mremap(block, oldSize, oldSize, MREMAP_MAYMOVE | MREMAP_FIXED, fresh);
        if (moved == fresh)
            return fresh;
    }
#endif
    if (used)
        std::memcpy(fresh, block, used);
    release(block, oldBytes);
    return fresh;
}

std::size_t trim(void* block, std::size_t bytes, std::size_t keep)
{
    if (!mapped(bytes))
        return bytes;
#ifdef __linux__
    // A mapped block stays at least a large block, so that it is released as one.
    const std::size_t kept = roundUp(std::max(keep, kLargeBlock), kHugePage);
    const std::size_t size = roundUp(bytes, kHugePage);
    if (kept >= size)
        return bytes;
    ::munmap(static_cast<char*>(block) + kept, size - kept);
    return kept;
#else
    (void)block;
    (void)keep;
    return bytes;
#endif
}

}  // namespace grid::memory
