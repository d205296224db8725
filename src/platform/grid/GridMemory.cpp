#include "platform/grid/GridMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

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

#ifdef __linux__
// Moves the pages of [from, from + size) to [to, to + size), replacing what was mapped there; both
// huge-page aligned, size a multiple of huge pages. The system moves page tables, not bytes. A
// range that lies across mappings of its own (a block assembled from kept pages) moves a huge page
// at a time. Returns the bytes moved from the start: size, or less where the system refused.
std::size_t movePages(char* from, char* to, std::size_t size)
{
    if (::mremap(from, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, to) == to)
        return size;
    std::size_t at = 0;
    while (at < size && ::mremap(from + at, kHugePage, kHugePage, MREMAP_MAYMOVE | MREMAP_FIXED, to + at) == to + at)
        at += kHugePage;
    return at;
}

// Pages of large blocks given back are kept for the next large blocks instead of being unmapped:
// a grid loaded after another went (one unit work's sheet after the last one's, a page read,
// written and dropped again) then writes into pages already present, where fresh ones would each
// be cleared by the system first. At most kKeptBytes are kept, the latest given back; the rest
// goes back to the system. Kept pages are marked free to the system, which may take them back
// under memory pressure (they then come back cleared), so keeping them takes nothing from the
// machine that it needs.
struct KeptBlock {
    char* start;
    std::size_t size;  // a multiple of kHugePage
};

class KeptPages {
public:
    // A block of `size` bytes (a multiple of kHugePage) made of kept pages as far as they go:
    // a kept block large enough is cut, else a fresh block takes as many kept pages as there are
    // in place of its first ones. nullptr when the system has no room.
    void* take(std::size_t size)
    {
        {
            std::lock_guard lock(m_lock);
            const auto best = bestFit(size);
            if (best != m_blocks.end()) {
                char* start = best->start;
                m_bytes -= size;
                if (best->size > size) {
                    best->start += size;
                    best->size -= size;
                } else {
                    m_blocks.erase(best);
                }
                return start;
            }
        }
        char* fresh = static_cast<char*>(mapFresh(size));
        if (fresh)
            fill(fresh, size);
        return fresh;
    }

    // Kept pages moved into [to, to + size), as far as there are any; what they held is
    // undefined. The rest of the range stays as it was.
    void fill(char* to, std::size_t size)
    {
        std::lock_guard lock(m_lock);
        // The latest kept first, which are the most likely to be still present.
        std::size_t filled = 0;
        while (!m_blocks.empty() && filled < size) {
            KeptBlock& b = m_blocks.back();
            const std::size_t n = std::min(b.size, size - filled);
            char* from = b.start + b.size - n;
            const std::size_t moved = movePages(from, to + filled, n);
            m_bytes -= n;
            b.size -= n;
            if (b.size == 0)
                m_blocks.pop_back();
            if (moved < n) {
                // What the system did not move goes back to it.
                ::munmap(from, n);
                return;
            }
            filled += n;
        }
    }

    void keep(char* start, std::size_t size)
    {
        if (size > kKeptBytes) {
            ::munmap(start, size);
            return;
        }
        ::madvise(start, size, MADV_FREE);
        std::vector<KeptBlock> gone;
        {
            std::lock_guard lock(m_lock);
            m_blocks.push_back({start, size});
            m_bytes += size;
            // The oldest go first.
            std::size_t drop = 0;
            while (m_bytes > kKeptBytes) {
                m_bytes -= m_blocks[drop].size;
                gone.push_back(m_blocks[drop++]);
            }
            m_blocks.erase(m_blocks.begin(), m_blocks.begin() + std::ptrdiff_t(drop));
        }
        for (const KeptBlock& b : gone)
            ::munmap(b.start, b.size);
    }

    std::size_t bytes()
    {
        std::lock_guard lock(m_lock);
        return m_bytes;
    }

    // A huge-page aligned block of address room with no pages yet.
    static void* mapFresh(std::size_t size)
    {
        // Map a huge page more than needed and cut the block out at a huge-page boundary.
        void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return nullptr;
        const auto first = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t start = roundUp(first, kHugePage);
        if (start > first)
            ::munmap(raw, start - first);
        const std::uintptr_t end = first + size + kHugePage;
        if (end > start + size)
            ::munmap(reinterpret_cast<void*>(start + size), end - (start + size));
        ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(start);
    }

private:
    // The smallest kept block of at least `size` bytes, the latest of equals.
    std::vector<KeptBlock>::iterator bestFit(std::size_t size)
    {
        auto best = m_blocks.end();
        for (auto it = m_blocks.end(); it != m_blocks.begin();) {
            --it;
            if (it->size >= size && (best == m_blocks.end() || it->size < best->size))
                best = it;
        }
        return best;
    }

    std::mutex m_lock;
    std::vector<KeptBlock> m_blocks;  // oldest first
    std::size_t m_bytes = 0;
};

KeptPages& keptPages()
{
    // Never destroyed: grids of static objects may give their blocks back after exit begins.
    static KeptPages* kept = new KeptPages;
    return *kept;
}
#endif

}  // namespace

std::size_t keptBytes()
{
#ifdef __linux__
    return keptPages().bytes();
#else
    return 0;
#endif
}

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
    void* block = keptPages().take(roundUp(bytes, kHugePage));
    if (!block)
        throw std::bad_alloc();
    return block;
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
    keptPages().keep(static_cast<char*>(block), roundUp(bytes, kHugePage));
#endif
}

void* reallocate(void* block, std::size_t oldBytes, std::size_t bytes, std::size_t used)
{
#ifdef __linux__
    const std::size_t oldSize = roundUp(oldBytes, kHugePage);
    const std::size_t size = roundUp(bytes, kHugePage);
    if (mapped(oldBytes) && mapped(bytes) && size >= oldSize) {
        // The old pages take the place of the new block's first ones: both are huge-page aligned,
        // so the system moves whole page tables. Fresh room for them, then kept pages for the
        // rest, so that no kept page is moved in only to be replaced.
        char* fresh = static_cast<char*>(KeptPages::mapFresh(size));
        if (!fresh)
            throw std::bad_alloc();
        char* old = static_cast<char*>(block);
        const std::size_t moved = movePages(old, fresh, oldSize);
        if (moved < oldSize) {
            // Where the system refused to move more, the rest is copied.
            if (used > moved)
                std::memcpy(fresh + moved, old + moved, used - moved);
            keptPages().keep(old + moved, oldSize - moved);
        }
        if (size > oldSize)
            keptPages().fill(fresh + oldSize, size - oldSize);
        return fresh;
    }
#endif
    void* fresh = allocate(bytes);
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
    keptPages().keep(static_cast<char*>(block) + kept, size - kept);
    return kept;
#else
    (void)block;
    (void)keep;
    return bytes;
#endif
}

}  // namespace grid::memory
