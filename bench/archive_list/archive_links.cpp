/*
 * Makes up archive links from fixed word lists and a seeded random generator. ArchiveLinks hands
 * one generator to Headline and then to Address for each link in turn, so each draw depends on
 * those before it: a changed word list or an added draw alters the links that follow. The count
 * takes no part in the draws, so a short archive equals the start of a longer one.
 */
#include "archive_links.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace {

// Both limits count bytes, not letters: "Zürich" takes seven.
constexpr std::size_t kShortestHeadline = 30;
constexpr std::size_t kLongestHeadline = 90;

// The size must match the words listed: with fewer, the array would end in empty views that a draw
// could pick. The trimming in Headline also relies on the longest word, "championship", having
// only 12 bytes.
constexpr std::array<std::string_view, 96> kWords = {
    "government", "announces", "new",      "plan",       "for",      "city",      "council",      "votes",
    "against",    "rail",      "project",  "after",      "long",     "debate",    "storm",        "leaves",
    "thousands",  "without",   "power",    "in",         "coastal",  "towns",     "minister",     "says",
    "budget",     "will",      "protect",  "schools",    "and",      "hospitals", "police",       "investigate",
    "break-in",   "at",        "museum",   "local",      "team",     "wins",      "championship", "final",
    "on",         "penalties", "prices",   "rise",       "faster",   "than",      "expected",     "as",
    "energy",     "costs",     "climb",    "scientists", "discover", "ancient",   "shipwreck",    "off",
    "the",        "coast",     "harbour",  "reopens",    "repairs",  "bridge",    "closed",       "to",
    "traffic",    "until",     "spring",   "voters",     "head",     "polls",     "tight",        "race",
    "mayor",      "of",        "festival", "draws",      "record",   "crowds",    "despite",      "rain",
    "talks",      "collapse",  "over",     "fishing",    "rights",   "report",    "warns",        "housing",
    "shortage",   "could",     "worsen",   "airport",    "strike",   "cancels",   "flights",      "weekend",
};

// Names and words a news site prints with their accents, a few bytes each
// beyond ASCII.
constexpr std::array<std::string_view, 12> kAccentedWords = {
    "Zürich",    "São Paulo", "Kraków", "Malmö", "café",       "Besançon",
    "Reykjavík", "Gdańsk",    "€40m",   "–",     "Düsseldorf", "naïve",
};

constexpr std::array<std::string_view, 8> kSections = {
    "world", "politics", "business", "sport", "science", "local", "culture", "weather",
};

std::string Headline(std::mt19937& rng)
{
    std::uniform_int_distribution<std::size_t> length(kShortestHeadline, kLongestHeadline);
    std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
    std::uniform_int_distribution<std::size_t> accented(0, kAccentedWords.size() - 1);
    std::uniform_int_distribution<int> oneIn40(0, 39);

    const std::size_t target = length(rng);
    std::string headline;
    std::size_t lastWordStart = 0;
    while (headline.size() < target) {
        // Taken before the space is added, so that cutting back to it removes the space as well.
        // At 89 bytes with a target of 90, adding " championship" gives 102, and the cut returns
        // to 89.
        lastWordStart = headline.size();
        if (!headline.empty())
            headline += ' ';
        headline += oneIn40(rng) == 0 ? kAccentedWords[accented(rng)] : kWords[word(rng)];
    }
    // A word that runs past the longest length goes; what is left is still
    // longer than the shortest, as no word is that long.
    if (headline.size() > kLongestHeadline)
        headline.resize(lastWordStart);
    // The cast keeps bytes beyond ASCII from reaching toupper as negative values, which it does
    // not accept.
    headline[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(headline[0])));
    return headline;
}

// Like "http://news.test/sport/2021/03/14/184467-local-team.html": the
// section, the day the link was first seen and a slug of its first words.
std::string Address(int number, const std::string& headline, std::int64_t firstSeen, std::mt19937& rng)
{
    using namespace std::chrono;
    std::uniform_int_distribution<std::size_t> section(0, kSections.size() - 1);
    // Rounds down to the day in UTC: 1'600'000'000 becomes 2020/09/13.
    const year_month_day day{floor<days>(sys_seconds{seconds{firstSeen}})};
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02u/%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));

    std::string slug;
    int words = 0;
    for (const char c : headline) {
        // The third space ends the slug before a dash is added for it. Bytes that are neither
        // letters nor digits are dropped, so in the C locale "Storm leaves Zürich without" gives
        // "storm-leaves-zrich".
        if (c == ' ' && ++words == 3)
            break;
        if (c == ' ')
            slug += '-';
        else if (std::isalnum(static_cast<unsigned char>(c)))
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The number keeps addresses distinct even when section, day and slug agree.
    return "http://news.test/" + std::string(kSections[section(rng)]) + "/" + date + "/" + std::to_string(number) + "-"
           + slug + ".html";
}

}  // namespace

CLinkArray ArchiveLinks(int count)
{
    // A fixed starting state, so every run measures the same headlines.
    std::mt19937 rng(20'240'611u);
    CLinkArray links;
    links.SetSize(count);
    for (int n = 0; n < count; ++n) {
        LinkItem& link = links[n];
        // Links are a minute apart, so the day in the address moves on every 1,440 links. This and
        // the headline are set first because Address reads both.
        link.firstSeen = 1'600'000'000 + std::int64_t{n} * 60;
        link.headline = Headline(rng);
        link.url = Address(n, link.headline, link.firstSeen, rng);
        link.state = LINK_ARCHIVED;
    }
    return links;
}
