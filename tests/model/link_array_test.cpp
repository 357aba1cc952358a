/*
 * Pins down how CLinkArray grows its storage, copies itself and reports misuse. Small builders
 * make records and arrays from headlines, and Headlines reads an array back as strings for
 * comparison. GrowthsWhileAppending records when the capacity changes, and the appending tests
 * compare that record with exact numbers. The later tests cover the release of storage,
 * independent copies, and calls that must throw without altering the array.
 */
#include "model/link_array.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

LinkItem Link(const std::string& headline)
{
    // gone keeps its default; the other fields get values that a default record does not have.
    LinkItem item;
    item.url = "http://news.example/" + headline;
    item.headline = headline;
    item.isNew = 1;
    item.state = LINK_ARCHIVE_PENDING;
    item.firstSeen = 1'700'000'000;
    return item;
}

CLinkArray LinksOf(const std::vector<std::string>& headlines)
{
    CLinkArray links;
    for (const std::string& headline : headlines)
        links.Add(Link(headline));
    return links;
}

std::vector<std::string> Headlines(const CLinkArray& links)
{
    std::vector<std::string> result;
    for (const LinkItem& link : links)
        result.push_back(link.headline);
    return result;
}

// For each append that changed the capacity: element number -> (before, after).
std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> GrowthsWhileAppending(std::int32_t count)
{
    // Ordered by element number, so walking the map gives the growths in the order they happened
    // and rbegin() gives the last one.
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> growths;
    CLinkArray links;
    for (std::int32_t element = 1; element <= count; ++element) {
        const std::int32_t before = links.GetCapacity();
        // Elements count from 1 here, while Add returns the new index, which counts from 0.
        EXPECT_EQ(links.Add(LinkItem{}), element - 1);
        if (links.GetCapacity() != before)
            growths[element] = {before, links.GetCapacity()};
    }
    return growths;
}

TEST(LinkArrayGrowth, DefaultRecordAppendedToEmptyArrayTakesOneSlot)
{
    CLinkArray links;
    links.Add(LinkItem{});

    ASSERT_EQ(links.GetSize(), 1);
    EXPECT_EQ(links.GetCapacity(), 1);
    const LinkItem& link = links[0];
    EXPECT_EQ(link.url, "");
    EXPECT_EQ(link.headline, "");
    EXPECT_EQ(link.isNew, 0);
    EXPECT_EQ(link.gone, 0);
    EXPECT_EQ(link.state, LINK_CURRENT);
    EXPECT_EQ(link.firstSeen, 0);
}

TEST(LinkArrayGrowth, AppendingStepsByAnEighthOfTheSizeButAtLeastFour)
{
    std::vector<std::int32_t> capacities;
    for (const auto& [element, change] : GrowthsWhileAppending(51))
        capacities.push_back(change.second);

    // The first append takes a single slot. At 37 elements the step is still 4, giving 41; then 41
    // / 8 is 5, giving 46, and 46 / 8 is 5 again, giving 51.
    EXPECT_EQ(capacities, (std::vector<std::int32_t>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51}));
}

TEST(LinkArrayGrowth, StepIsCappedAt1024From8192ElementsOn)
{
    struct Growth {
        std::int32_t element;
        std::int32_t before;
        std::int32_t after;
    };
    const Growth expected[] = {
        {7716, 7715, 8679},  // 7715 / 8 = 964
        {8680, 8679, 9703},  // 8679 / 8 would be 1084
        {9704, 9703, 10727},
    };
    // 10727 elements fill the last expected capacity, 9703 + 1024, exactly, so no growth may
    // follow the one at element 9704.
    const auto growths = GrowthsWhileAppending(10727);

    for (const Growth& growth : expected) {
        SCOPED_TRACE(growth.element);
        ASSERT_TRUE(growths.contains(growth.element));
        EXPECT_EQ(growths.at(growth.element), std::make_pair(growth.before, growth.after));
    }
    EXPECT_EQ(growths.rbegin()->first, 9704);
}

TEST(LinkArrayGrowth, SetSizeFollowsTheSameRule)
{
    CLinkArray links;
    links.SetSize(10);
    EXPECT_EQ(links.GetCapacity(), 10);  // first allocation: exactly the request
    links.SetSize(11);
    EXPECT_EQ(links.GetCapacity(), 14);  // the minimum step of 4
    links.SetSize(100);
    EXPECT_EQ(links.GetCapacity(), 100);  // a request beyond the step wins
    links.SetSize(50);
    EXPECT_EQ(links.GetCapacity(), 100);  // shrinking keeps the storage
    // 50 / 8 is 6, and 100 + 6 covers the 101 asked for. A step taken from the capacity would be
    // 12 and give 112.
    links.SetSize(101);
    EXPECT_EQ(links.GetCapacity(), 106);  // the step comes from the size, 50 / 8
    links.SetSize(0);
    EXPECT_EQ(links.GetCapacity(), 0);
}

TEST(LinkArrayEdit, RemoveAllReleasesStorageAndStartsOverWithOneSlot)
{
    CLinkArray links = LinksOf({"a", "b", "c"});
    // Three appends left a capacity of 5, so a capacity of zero shows that the storage was given
    // up and not just emptied.
    links.RemoveAll();
    EXPECT_EQ(links.GetSize(), 0);
    EXPECT_EQ(links.GetCapacity(), 0);

    links.Add(Link("x"));
    EXPECT_EQ(links.GetSize(), 1);
    EXPECT_EQ(links.GetCapacity(), 1);
}

TEST(LinkArrayCopy, CopiesAreIndependentOfTheirSource)
{
    const CLinkArray source = LinksOf({"a", "b"});
    CLinkArray constructed(source);
    // Starts out longer than the source, so the assignment must also drop the third element.
    CLinkArray assigned = LinksOf({"x", "y", "z"});
    assigned = source;
    CLinkArray copied;
    copied.Copy(source);

    for (CLinkArray* copy : {&constructed, &assigned, &copied}) {
        EXPECT_EQ(Headlines(*copy), Headlines(source));
        EXPECT_EQ((*copy)[1], source[1]);
        // One edit writes inside a string and the other lengthens one; either would show in the
        // source if a copy shared its strings.
        copy->ElementAt(0).headline[0] = 'Z';
        copy->ElementAt(1).url += "?changed";
    }
    EXPECT_EQ(Headlines(source), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(source[1].url, "http://news.example/b");
}

TEST(LinkArrayCopy, CopyReplacesContentsAndCopyOfEmptyReleasesStorage)
{
    CLinkArray links = LinksOf({"a", "b", "c"});
    // Source and target are the same object here, so clearing the target before reading the source
    // would lose the links.
    links.Copy(links);
    EXPECT_EQ(Headlines(links), (std::vector<std::string>{"a", "b", "c"}));

    links.Copy(LinksOf({"x"}));
    EXPECT_EQ(Headlines(links), (std::vector<std::string>{"x"}));

    links.Copy(CLinkArray{});
    EXPECT_EQ(links.GetSize(), 0);
    EXPECT_EQ(links.GetCapacity(), 0);
}

TEST(LinkArrayErrors, InvalidIndexOrSizeThrowsAndChangesNothing)
{
    // The arrays used below hold three links, so index 3 is the first one past the end.
    // std::as_const selects the const overload of ElementAt.
    const std::vector<std::pair<const char*, std::function<void(CLinkArray&)>>> misuses = {
        {"ElementAt(-1)", [](CLinkArray& a) { a.ElementAt(-1); }},
        {"ElementAt(size)", [](CLinkArray& a) { a.ElementAt(3); }},
        {"const ElementAt(size)", [](CLinkArray& a) { std::as_const(a).ElementAt(3); }},
        {"operator[](size)", [](CLinkArray& a) { a[3]; }},
        {"SetSize(-1)", [](CLinkArray& a) { a.SetSize(-1); }},
    };
    for (const auto& [name, misuse] : misuses) {
        SCOPED_TRACE(name);
        // Built afresh for each misuse, so damage done by one cannot cause or hide a failure in
        // the next.
        CLinkArray links = LinksOf({"a", "b", "c"});
        const std::int32_t capacity = links.GetCapacity();

        EXPECT_THROW(misuse(links), std::invalid_argument);
        EXPECT_EQ(Headlines(links), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(links.GetCapacity(), capacity);
    }
}

}  // namespace
