#pragma once
// Memory of a grid's bulk data: a few large arrays rather than an allocation per row or cell.
//
// Arrays of 1 MiB and more are mapped from the system on their own, aligned for huge pages and
// advised to use them where the system offers them: a large sheet is then made present in a few
// dozen page faults instead of thousands. When the grid goes, its blocks are kept for the next
// large arrays, up to a bound, and the rest returns to the system. Smaller arrays come from the
// ordinary heap. A block's contents are undefined when it is handed out (a kept block holds what
// its last owner wrote).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace grid::memory {

// Room for at least `bytes`; grantedBytes(bytes) of it may be used.
void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes);  // bytes: as asked of allocate
std::size_t grantedBytes(std::size_t bytes);
// Bytes of large blocks given back and kept for the next ones, at most kKeptBytes.
inline constexpr std::size_t kKeptBytes = std::size_t(64) << 20;
std::size_t keptBytes();
// A block of `bytes` (as to be asked of allocate) holding the first `used` bytes of `block` (of
// `oldBytes`, as asked of allocate), which is released. Large blocks move their pages over
// instead of copying them, so that growing a large array neither copies it nor makes the system
// clear fresh pages for what it already holds.
void* reallocate(void* block, std::size_t oldBytes, std::size_t bytes, std::size_t used);
// Gives back the part of a block beyond `keep` bytes where that can be done in place; returns the
// bytes the block is now to be released with (`bytes` when nothing was given back).
std::size_t trim(void* block, std::size_t bytes, std::size_t keep);

// For standard containers of grid data.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(memory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { memory::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

// A growable array of plain values in one block. New elements are zero.
template <class T>
class PodArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodArray() = default;
    ~PodArray() { free(); }
    PodArray(const PodArray& other)
    {
        if (other.m_size) {
            reserve(other.m_size);
            std::memcpy(m_data, other.m_data, other.m_size * sizeof(T));
            m_size = other.m_size;
        }
    }
    PodArray& operator=(const PodArray& other)
    {
        if (this != &other) {
            PodArray copy(other);
            swap(copy);
        }
        return *this;
    }
    PodArray(PodArray&& other) noexcept { swap(other); }
    PodArray& operator=(PodArray&& other) noexcept
    {
        if (this != &other) {
            PodArray gone(std::move(other));
            swap(gone);
        }
        return *this;
    }
    void swap(PodArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_bytes, other.m_bytes);
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }

    void reserve(std::size_t n)
    {
        if (n > m_capacity)
            regrow(n);
    }
    // Adds n zero elements; returns the index of the first.
    std::size_t grow(std::size_t n)
    {
        const std::size_t at = m_size;
        if (m_size + n > m_capacity)
            regrow(std::max(m_size + n, m_capacity + m_capacity / 2));
        std::memset(static_cast<void*>(m_data + at), 0, n * sizeof(T));
        m_size += n;
        return at;
    }
    // Adds n elements that the caller fills; returns the index of the first.
    std::size_t extend(std::size_t n)
    {
        const std::size_t at = m_size;
        if (m_size + n > m_capacity)
            regrow(std::max(m_size + n, m_capacity + m_capacity / 2));
        m_size += n;
        return at;
    }
    std::size_t append(const T* values, std::size_t n)
    {
        const std::size_t at = extend(n);
        if (n)
            std::memcpy(static_cast<void*>(m_data + at), values, n * sizeof(T));
        return at;
    }
    void truncate(std::size_t n)
    {
        if (n < m_size)
            m_size = n;
    }
    // Gives back what lies beyond the elements, where that costs no copy.
    void shrink()
    {
        if (m_data) {
            m_bytes = trim(m_data, m_bytes, m_size * sizeof(T));
            m_capacity = std::min(m_capacity, grantedBytes(m_bytes) / sizeof(T));
        }
    }
    void clear() { free(); }

private:
    void free()
    {
        if (m_data)
            release(m_data, m_bytes);
        m_data = nullptr;
        m_size = m_capacity = m_bytes = 0;
    }
    void regrow(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        T* data = m_data ? static_cast<T*>(reallocate(m_data, m_bytes, bytes, m_size * sizeof(T)))
                         : static_cast<T*>(allocate(bytes));
        m_data = data;
        m_bytes = bytes;
        m_capacity = grantedBytes(bytes) / sizeof(T);
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_bytes = 0;  // as asked of allocate
};

}  // namespace grid::memory
