#include "model/link_array.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>

// Growing relocates elements by moving them, so no text is copied and a
// relocation cannot fail half-way; new slots are default records, which
// cannot fail either. Together these give every operation its all-or-nothing
// behaviour once the storage has been allocated.
static_assert(std::is_nothrow_move_constructible_v<LinkItem>);
static_assert(std::is_nothrow_move_assignable_v<LinkItem>);
static_assert(std::is_nothrow_default_constructible_v<LinkItem>);

namespace {

constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinGrowStep = 4;
constexpr std::int64_t kMaxGrowStep = 1024;

}  // namespace

CLinkArray::CLinkArray(const CLinkArray& other) : Payload(other)
{
    m_items.reserve(other.m_items.size());
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
}

CLinkArray& CLinkArray::operator=(const CLinkArray& other)
{
    Copy(other);
    return *this;
}

LinkItem& CLinkArray::ElementAt(std::int32_t index)
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)];
}

const LinkItem& CLinkArray::ElementAt(std::int32_t index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)];
}

std::int32_t CLinkArray::Add(const LinkItem& item)
{
    LinkItem copy(item);
    m_items.reserve(CapacityFor(static_cast<std::int64_t>(m_items.size()) + 1));
    m_items.push_back(std::move(copy));
    return GetSize() - 1;
}

void CLinkArray::SetSize(std::int32_t size)
{
    if (size < 0)
        throw std::invalid_argument("CLinkArray: negative size");
    if (size == 0) {
        RemoveAll();
        return;
    }
    m_items.reserve(CapacityFor(size));
    m_items.resize(static_cast<std::size_t>(size));
}

void CLinkArray::RemoveAll()
{
    std::vector<LinkItem>().swap(m_items);
}

void CLinkArray::Copy(const CLinkArray& other)
{
    if (this == &other)
        return;
    if (other.m_items.empty()) {
        RemoveAll();
        return;
    }
    // Built aside and swapped in, so a failed copy leaves this array as it was.
    std::vector<LinkItem> copy;
    copy.reserve(CapacityFor(other.GetSize()));
    copy.insert(copy.end(), other.m_items.begin(), other.m_items.end());
    m_items.swap(copy);
}

std::size_t CLinkArray::CapacityFor(std::int64_t size) const
{
    // Sizes are counted in 32 bits; anything beyond cannot be held.
    if (size > kMaxSize)
        throw std::bad_alloc();
    const auto capacity = static_cast<std::int64_t>(m_items.capacity());
    if (size <= capacity)
        return static_cast<std::size_t>(capacity);
    if (capacity == 0)
        return static_cast<std::size_t>(size);
    const std::int64_t step = std::clamp(static_cast<std::int64_t>(m_items.size()) / 8, kMinGrowStep, kMaxGrowStep);
    return static_cast<std::size_t>(std::max(std::min(capacity + step, kMaxSize), size));
}

void CLinkArray::CheckIndex(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        throw std::invalid_argument("CLinkArray: index out of range");
}
