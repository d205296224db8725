#pragma once
// An array of rows that inserts and removes near the place of its last change in time of the
// distance from there, not of the rows after it: an importer that enters thousands of rows one by
// one down a long sheet then costs each row a few moves instead of a move of the whole sheet below.
//
// The elements live in one vector with a run of spare default elements, the gap, at the place of
// the last insertion or removal. Moving the gap moves the elements between its old and new place
// bit for bit, so T must be relocatable (Qt's sense: its bytes may be moved without its
// constructors) and its default value must own nothing (its bytes may be overwritten without its
// destructor). Index access adds one comparison; a pass over all elements in a row can ask for
// them as one vector with all(), which closes the gap.
#include <QTypeInfo>

#include <algorithm>
#include <compare>
#include <type_traits>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace grid::memory {

template <class T, class Alloc = std::allocator<T>>
class GapArray {
    static_assert(QTypeInfo<T>::isRelocatable, "elements are moved bit for bit");

public:
    using Vector = std::vector<T, Alloc>;

    GapArray() = default;
    GapArray(const GapArray&) = default;
    GapArray& operator=(const GapArray&) = default;
    // A moved-from array is empty.
    GapArray(GapArray&& other) noexcept
        : m_items(std::move(other.m_items)), m_gapBegin(std::exchange(other.m_gapBegin, 0)),
          m_gapEnd(std::exchange(other.m_gapEnd, 0))
    {
        other.m_items.clear();
    }
    GapArray& operator=(GapArray&& other) noexcept
    {
        if (this != &other) {
            m_items = std::move(other.m_items);
            m_gapBegin = std::exchange(other.m_gapBegin, 0);
            m_gapEnd = std::exchange(other.m_gapEnd, 0);
            other.m_items.clear();
        }
        return *this;
    }

    std::size_t size() const { return m_items.size() - gapSize(); }
    bool empty() const { return size() == 0; }
    T& operator[](std::size_t i) { return m_items[i < m_gapBegin ? i : i + gapSize()]; }
    const T& operator[](std::size_t i) const { return m_items[i < m_gapBegin ? i : i + gapSize()]; }

    // The elements as one vector, the gap closed; the caller may change it in any way.
    Vector& all()
    {
        closeGap();
        return m_items;
    }
    void reserve(std::size_t n) { all().reserve(n); }
    T& emplace_back() { return all().emplace_back(); }
    // Replaces every element.
    void assign(Vector items)
    {
        m_items = std::move(items);
        m_gapBegin = m_gapEnd = 0;
    }

    // `count` default elements before element `at` (size() for the end).
    void insertDefault(std::size_t at, std::size_t count)
    {
        if (count == 0)
            return;
        if (gapSize() < count) {
            closeGap();
            const std::size_t n = m_items.size();
            // Room for this insertion and for as many more again as a sixteenth of the array.
            const std::size_t spare = count + std::max<std::size_t>(n / 16, 64);
            m_items.resize(n + spare);
            m_gapBegin = n;
            m_gapEnd = n + spare;
        }
        moveGap(at);
        m_gapBegin += count;  // the gap's first elements are default: they become the new ones
    }

    // Removes elements at .. at + count - 1.
    void erase(std::size_t at, std::size_t count)
    {
        if (count == 0)
            return;
        moveGap(at);
        for (std::size_t i = m_gapEnd; i < m_gapEnd + count; ++i)
            m_items[i] = T();
        m_gapEnd += count;
    }

    template <bool Const>
    class Iterator {
        using Array = std::conditional_t<Const, const GapArray, GapArray>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iterator() = default;
        Iterator(Array* array, std::ptrdiff_t i) : m_array(array), m_i(i) {}
        reference operator*() const { return (*m_array)[std::size_t(m_i)]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++() { ++m_i; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++m_i; return old; }
        Iterator& operator--() { --m_i; return *this; }
        Iterator operator--(int) { Iterator old = *this; --m_i; return old; }
        Iterator& operator+=(difference_type n) { m_i += n; return *this; }
        Iterator& operator-=(difference_type n) { m_i -= n; return *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_i - b.m_i; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_i == b.m_i; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_i <=> b.m_i; }

    private:
        Array* m_array = nullptr;
        std::ptrdiff_t m_i = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, std::ptrdiff_t(size())); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, std::ptrdiff_t(size())); }

private:
    std::size_t gapSize() const { return m_gapEnd - m_gapBegin; }

    unsigned char* bytes(std::size_t i) { return reinterpret_cast<unsigned char*>(static_cast<void*>(m_items.data() + i)); }

    // Puts the gap before element `at`, moving the elements between its old and new place.
    void moveGap(std::size_t at)
    {
        const std::size_t gap = gapSize();
        if (at == m_gapBegin || gap == 0) {
            m_gapBegin = at;
            m_gapEnd = at + gap;
            return;
        }
        // The gap's new place holds old default elements where it overlaps the old one and the
        // bytes of moved elements elsewhere: fresh default elements over the latter only, so that
        // a move costs its distance, not the gap's size.
        std::size_t staleBegin, staleEnd;
        if (at < m_gapBegin) {
            std::memmove(bytes(at + gap), bytes(at), (m_gapBegin - at) * sizeof(T));
            staleBegin = at;
            staleEnd = std::min(m_gapBegin, at + gap);
        } else {
            std::memmove(bytes(m_gapBegin), bytes(m_gapEnd), (at - m_gapBegin) * sizeof(T));
            staleBegin = std::max(at, m_gapEnd);
            staleEnd = at + gap;
        }
        for (std::size_t i = staleBegin; i < staleEnd; ++i)
            new (bytes(i)) T();
        m_gapBegin = at;
        m_gapEnd = at + gap;
    }

    void closeGap()
    {
        if (gapSize() == 0)
            return;
        const std::size_t n = size();
        moveGap(n);
        m_items.resize(n);
        m_gapBegin = m_gapEnd = n;
    }

    Vector m_items;
    std::size_t m_gapBegin = 0;  // the gap: m_items[m_gapBegin .. m_gapEnd), default elements
    std::size_t m_gapEnd = 0;
};

}  // namespace grid::memory
