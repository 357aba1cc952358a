/*
 * Holds the fixed pool of news stories and the mapping between a story and its URL path. The pool
 * is a compile-time array, and static assertions check its text and slugs, so an unsuitable entry
 * stops the build instead of producing a broken page. Callers get a view of the array or a pointer
 * into it, not copies, and the front page depends on that to work out a story's position. The path
 * is built in one function, which serves both for writing links and for recognising requests, so
 * the two cannot drift apart.
 */
#include "stories.h"

#include <algorithm>
#include <array>

namespace sample_site {
namespace {

// The order of entries is part of the behaviour. A front page shows neighbouring entries with the
// higher index first, so they run from oldest to newest. The index also picks the form of a
// story's link: an entry inserted at the top would move the ferry story from index 3 to 4 and turn
// its absolute link into a root-relative one. Appending keeps existing indexes, but the pool then
// wraps one edition later. The array takes its size from the list, 60 at present, and must not
// fall below the twenty stories of a front page.
constexpr std::array kStories{
    Story{"2026/11", "lifeboat-double-callout", "Lifeboat crew called out twice in one night",
          "Both calls came after midnight; two yachtsmen were brought safely ashore."},
    Story{"2026/11", "quay-street-parking", "Quay Street parking charges to rise in January",
          "An hour on the quay will cost £1.20, up from 90p, the council has confirmed."},
    Story{"2026/11", "primary-recycling-award", "Tidewick Primary wins county recycling award",
          "Pupils cut the school's landfill waste by half in a single term."},
    Story{"2026/11", "ferry-winter-timetable", "Ferry timetable cut for the winter months",
          "The last crossing to Penhallow now leaves at five o'clock."},
    Story{"2026/11", "allotment-society-members", "Allotment society seeks new members",
          "Eleven plots behind the old rope works are waiting for gardeners."},
    Story{"2026/11", "quay-street-cafe-reopens", "Café on Quay Street reopens under new owners",
          "The new owners promise the same crab sandwiches and longer opening hours."},
    Story{"2026/11", "cliff-path-closed", "Storm damage closes the cliff path at Gull Point",
          "A section of the path slipped onto the beach during Tuesday's gale."},
    Story{"2026/11", "skate-park-approved", "Town council approves new skate park",
          "Work on the site beside the recreation ground starts in the spring."},
    Story{"2026/11", "oyster-beds-reopen", "Oyster beds reopen after water tests",
          "Harvesting resumes after three clean samples in a row."},
    Story{"2026/11", "bell-ringers-300-years", "Bell ringers mark 300 years at St Brannoc’s",
          "A full peal of more than three hours rang out over the harbour on Sunday."},
    Story{"2026/11", "library-saturday-hours", "Library extends Saturday opening hours",
          "The library will now stay open until four o'clock on Saturdays."},
    Story{"2026/11", "fishmonger-van-returns", "Fishmonger’s van returns to Market Square",
          "The van will be back every Friday morning from next week."},
    Story{"2026/11", "rovers-third", "Tidewick Rovers climb to third in the league",
          "A late header secured a two-one win away at Polcarrow."},
    Story{"2026/11", "sea-wall-repairs", "Sea wall repairs finished ahead of schedule",
          "The promenade is open again along its whole length."},
    Story{"2026/11", "chandlery-art-show", "Naïve art show opens at the old chandlery",
          "Forty paintings by local artists are on show until the new year."},
    Story{"2026/12", "lights-switch-on", "Christmas lights switch-on draws record crowd",
          "Around two thousand people filled Fore Street for the countdown."},
    Story{"2026/12", "harbour-master-retires", "Harbour master retires after 31 years",
          "Colleagues gathered on the quay to see off the longest-serving harbour master."},
    Story{"2026/12", "rail-replacement-buses", "Rail replacement buses for two weekends",
          "Engineering work on the branch line closes the station on Saturdays and Sundays."},
    Story{"2026/12", "spelling-bee", "Zoë Pellow wins regional spelling bee",
          "The eleven-year-old spelled chrysanthemum to take the title."},
    Story{"2026/12", "harbour-dredging", "Harbour dredging to begin in spring",
          "Silt has left the inner harbour too shallow for larger boats at low tide."},
    Story{"2026/12", "carol-service-lifeboat-station", "Carol service moved to the lifeboat station",
          "Roof repairs at the chapel mean the service will be held beside the boathouse."},
    Story{"2026/12", "wick-footbridge", "New footbridge over the Wick opens to walkers",
          "The bridge links the estuary path with the town for the first time since 1990."},
    Story{"2026/12", "winter-swimmers", "Winter swimmers raise money for the hospice",
          "Thirty swimmers braved a sea temperature of nine degrees."},
    Story{"2026/12", "post-office-move", "Post office counter to move into the pharmacy",
          "The counter will keep its opening hours after the move in February."},
    Story{"2026/12", "seal-pup-rescued", "Seal pup rescued from the slipway",
          "The pup is recovering at a sanctuary along the coast."},
    Story{"2026/12", "ropewalk-chimney-fire", "Fire crews called to chimney fire on Ropewalk",
          "Nobody was hurt and the house was saved."},
    Story{"2026/12", "museum-smuggling-grant", "Museum receives grant for smuggling exhibition",
          "The exhibition will tell the story of the town's brandy runners."},
    Story{"2026/12", "council-tax-consultation", "Council tax consultation opens",
          "Residents have until the end of January to give their views."},
    Story{"2026/12", "anchor-inn-smorgasbord", "Smörgåsbord night at the Anchor Inn raises £2,000",
          "The money will buy new kit for the junior rowing squad."},
    Story{"2026/12", "rovers-cup-exit", "Tidewick Rovers knocked out of the county cup",
          "Rovers went down three-nil at home in the quarter-final."},
    Story{"2026/12", "boxing-day-dip", "Boxing Day dip returns after two-year break",
          "Fancy dress is encouraged; the start is at eleven on the main beach."},
    Story{"2026/12", "fleet-ties-up", "Fishing fleet ties up as gales return",
          "Skippers expect to stay in harbour until the weekend."},
    Story{"2026/12", "tide-tables", "Tide tables for the new year now available",
          "Copies are free from the harbour office and the library."},
    Story{"2026/12", "fore-street-pasty", "Bakery on Fore Street wins best pasty prize",
          "Judges praised the crimp and the peppery filling."},
    Story{"2026/12", "led-street-lights", "Street lights to switch to LEDs by March",
          "The change is expected to halve the town's lighting bill."},
    Story{"2026/12", "sandbank-warning", "Coastguard warns walkers about the sandbanks",
          "The incoming tide can cut off the banks in minutes."},
    Story{"2026/12", "harbour-festival-dates", "Harbour festival dates announced for July",
          "The festival returns for three days with gig racing and a maritime market."},
    Story{"2026/12", "beach-clean", "Volunteers clear litter from Penhallow Beach",
          "Forty bags of rubbish were collected in two hours."},
    Story{"2026/12", "crepe-stall", "Crêpe stall wins New Year market vote",
          "Shoppers chose the stall from a shortlist of twelve traders."},
    Story{"2026/12", "broadband-upgrade", "Broadband upgrade reaches the outer villages",
          "Homes in Trewint and Polmear can now order faster connections."},
    Story{"2026/12", "minibus-appeal", "School minibus appeal hits its target",
          "The new minibus will take pupils to swimming lessons and matches."},
    Story{"2026/12", "wick-bridge-inspection", "Wick Bridge closed overnight for inspections",
          "Drivers are advised to use the inland road between ten and six."},
    Story{"2026/12", "rowing-club-womens-crew", "Rowing club launches its first women’s crew",
          "The crew will race in the regatta season from May."},
    Story{"2026/12", "chapel-hill-dentist", "New dentist to open on Chapel Hill",
          "The practice will take on two thousand patients."},
    Story{"2026/12", "gulls-church-roof", "Gulls blamed for damage to church roof",
          "Nesting birds have dislodged dozens of slates."},
    Story{"2026/12", "town-band-concert", "Town band plays its 100th New Year concert",
          "The band has not missed a New Year concert since it was formed."},
    Story{"2026/12", "clifftop-flats-inquiry", "Planning inquiry into clifftop flats begins",
          "The inspector will visit the site on the first day."},
    Story{"2026/12", "twinning-saint-malo", "Tidewick to twin with Saint-Malo de Grève",
          "A delegation from Brittany will visit in the summer."},
    Story{"2026/12", "bus-route-12", "Bus route 12 to run on Sundays again",
          "The service will run every two hours between the town and the station."},
    Story{"2026/12", "sailing-school-boat", "Sailing school gets a new safety boat",
          "The boat was bought with money raised at last year's regatta."},
    Story{"2026/12", "flood-warning-lifted", "Flood warning lifted for the lower town",
          "The spring tide passed without the river breaking its banks."},
    Story{"2026/12", "pier-lights", "Pier lights restored after 20 years in the dark",
          "The lamps were switched back on at dusk on Friday."},
    Story{"2026/12", "cinema-club", "Cinema club shows silent films with live piano",
          "Screenings are held in the church hall on the first Friday of the month."},
    Story{"2026/12", "farmers-market-move", "Farmers’ market moves to the harbour car park",
          "More space means room for ten extra stalls."},
    Story{"2026/12", "mackerel-catch", "Record catch of mackerel landed at the quay",
          "The catch was sold at the fish market within an hour."},
    Story{"2026/12", "swimming-pool-reopens", "Mayor opens the refurbished swimming pool",
          "The pool has a new roof, changing rooms and a learner pool."},
    Story{"2026/12", "choir-bergen", "Choir sings in Bergen for Norwegian friendship day",
          "The male voice choir performed in the city's cathedral."},
    Story{"2026/12", "kite-festival", "Kite festival blown off course by high winds",
          "Organisers moved the event to the sheltered playing fields."},
    Story{"2026/12", "seagrass-meadow", "Seagrass meadow planted in the estuary",
          "Volunteers planted ten thousand seeds by hand at low tide."},
    Story{"2026/12", "harbour-dredging-finished", "Harbour dredging finished a month early",
          "Larger boats can reach the inner harbour again at any state of the tide."},
};

// Stories are recognised by their headline and reached by their slug, so both
// must be unique. Headlines go into the page verbatim: no markup characters.
constexpr bool headlinesAndSlugsAreUnique()
{
    // Compares each pair once, which for 60 entries is 1,770 comparisons, all made by the
    // compiler. Starting j after i keeps an entry from being compared with itself; from 0, it
    // would count as its own duplicate and the check would fail for any pool.
    for (std::size_t i = 0; i < kStories.size(); ++i) {
        for (std::size_t j = i + 1; j < kStories.size(); ++j) {
            // Slugs must differ across the whole pool, not just within a month. Two entries with
            // the same slug in 2026/11 and 2026/12 are refused although their paths would differ.
            if (kStories[i].headline == kStories[j].headline || kStories[i].slug == kStories[j].slug) {
                return false;
            }
        }
    }
    return true;
}

// The page renderers insert headlines and summaries without escaping, so this check stands in for
// it. It refuses the ampersand too, which means an entity cannot be used in place of a forbidden
// character. Apostrophes pass, as in "school's", and so does empty text.
constexpr bool textIsPlain(std::string_view text)
{
    // Accented letters, curly apostrophes and the pound sign pass as well: in UTF-8 they consist
    // of bytes above the ASCII range, so none of their bytes can match one of these four
    // characters.
    return text.find_first_of("<>&\"") == std::string_view::npos;
}

// Limits a slug to characters that stand for themselves in a URL. A link therefore needs no
// percent-encoding, and the requested path can be compared directly with the one storyPath builds.
// "bus-route-12" passes; "Bus_Route" fails on its capitals and the underscore.
constexpr bool slugIsPlain(std::string_view slug)
{
    // The test for empty is needed because all_of is true for an empty range; without it an empty
    // slug would pass and give a path ending in "/.html". The letter ranges are spelled out
    // because std::isalnum depends on the locale and cannot be used in a constant expression.
    return !slug.empty() && std::ranges::all_of(slug, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Evaluated during compilation, so a duplicate added to the pool is a build error and costs
// nothing at run time.
static_assert(headlinesAndSlugsAreUnique());
// The text rule covers what readers see and the slug rule what goes into the address; a slug that
// passes its own rule would pass the text rule too.
static_assert(std::ranges::all_of(kStories, [](const Story& story) {
    return textIsPlain(story.headline) && textIsPlain(story.summary) && slugIsPlain(story.slug);
}));

}  // namespace

// The array has static storage, so the span and pointers to its elements stay valid while the
// program runs. Callers may subtract the address of the first element from that of a story to get
// its index.
std::span<const Story> allStories()
{
    return kStories;
}

// For the slug "bus-route-12" this gives "/news/2026/12/bus-route-12.html". The month is inserted
// as written, and its own slash separates year from month, so a new entry has to use the same
// form. Two callers rely on the beginning: SiteRoutes::handle looks up only paths that start with
// "/news/", and the path-relative link style cuts off the first character, expecting a slash.
std::string storyPath(const Story& story)
{
    std::string path = "/news/";
    path += story.month;
    path += '/';
    path += story.slug;
    path += ".html";
    return path;
}

// Searches the whole pool, not just the stories now on the front page, so a link keeps working
// after its story has rotated off. Returns nullptr when no path matches, which the request handler
// turns into a not-found page. The result points into the pool and must not be deleted.
const Story* findStoryByPath(std::string_view path)
{
    // Builds the path of one story after another and compares it whole, instead of taking the
    // requested path apart. Upper and lower case differ, and a slug that begins like another, such
    // as "harbour-dredging" and "harbour-dredging-finished", cannot be mistaken for it. The cost
    // grows with the size of the pool, as a string is built for each story tried.
    const auto found = std::ranges::find_if(kStories, [path](const Story& story) { return storyPath(story) == path; });
    // The end iterator must be ruled out first, since it may not be dereferenced; otherwise the
    // iterator is turned into a plain pointer to the element.
    return found == kStories.end() ? nullptr : &*found;
}

}  // namespace sample_site
