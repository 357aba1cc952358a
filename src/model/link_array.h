#pragma once

#include "framework/message.h"
#include "model/link_item.h"

#include <cstdint>
#include <vector>

// The ordered, growable list of links used everywhere: page links, the
// current list, the archive and every batch posted between threads.
//
// Capacity follows a fixed rule: the first allocation takes exactly what is
// asked; later ones add size/8 slots, at least 4 and at most 1024, or jump to
// the requested size if that is larger. Shrinking keeps the storage; only
// emptying the array releases it.
//
// An index outside 0..size-1 or a negative size throws std::invalid_argument;
// a failed allocation throws std::bad_alloc. Either way the array is left as
// it was.
class CLinkArray : public Payload {
public:
    CLinkArray() = default;
    CLinkArray(const CLinkArray& other);
    CLinkArray& operator=(const CLinkArray& other);
    CLinkArray(CLinkArray&& other) noexcept = default;
    CLinkArray& operator=(CLinkArray&& other) noexcept = default;
    ~CLinkArray() override = default;

    std::int32_t GetSize() const { return static_cast<std::int32_t>(m_items.size()); }
    std::int32_t GetCapacity() const { return static_cast<std::int32_t>(m_items.capacity()); }

    LinkItem& ElementAt(std::int32_t index);
    const LinkItem& ElementAt(std::int32_t index) const;
    LinkItem& operator[](std::int32_t index) { return ElementAt(index); }
    const LinkItem& operator[](std::int32_t index) const { return ElementAt(index); }

    // Returns the index of the new element.
    std::int32_t Add(const LinkItem& item);
    void SetSize(std::int32_t size);
    // Destroys every element and releases the storage.
    void RemoveAll();
    // Makes this array an independent copy of `other`.
    void Copy(const CLinkArray& other);

    std::vector<LinkItem>::iterator begin() { return m_items.begin(); }
    std::vector<LinkItem>::iterator end() { return m_items.end(); }
    std::vector<LinkItem>::const_iterator begin() const { return m_items.begin(); }
    std::vector<LinkItem>::const_iterator end() const { return m_items.end(); }

private:
    std::size_t CapacityFor(std::int64_t size) const;
    void CheckIndex(std::int32_t index) const;

    // libstdc++ reserves exactly the count asked for, so capacity() is the
    // array's own slot count.
    std::vector<LinkItem> m_items;
};
