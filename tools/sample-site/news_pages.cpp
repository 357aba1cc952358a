/*
 * Builds the newspaper's pages as complete HTML strings: a front page for a given edition, a page
 * for one story and a not-found page. The edition number selects a sliding window over the story
 * pool, whose newest entry becomes the lead and the rest the list below it. Fixed parts of the
 * front page are literals that open and close each other's tags, so the order in which they are
 * joined matters. No state is kept here between calls.
 */
#include "news_pages.h"

#include "maker_pages.h"

#include <vector>

// The front page is read by simple tag scanners as well as by browsers, so it
// keeps to markup they agree on: the only tags whose names start with "a" are
// anchors, an anchor's name is followed by a space, and no "<" is followed by
// nothing but spaces and ">" (some scanners stop reading there).

namespace sample_site {
namespace {

// The pool should hold at least this many stories; with fewer, the wrap-round would show the same
// story twice on one page.
constexpr std::size_t kStoriesOnFrontPage = 20;

// How a story's link is written, chosen by its place in the pool so that a
// story keeps the same link for as long as it is on the page.
enum class LinkStyle { RootRelative, PathRelative, Absolute, UpperCaseTag };

// The last digit of the position decides: 3, 13 and 23 are absolute, 5 and 15 path-relative, 7 and
// 17 upper-case. Reordering the pool therefore changes how links are written.
LinkStyle linkStyleOf(std::size_t storyIndex)
{
    switch (storyIndex % 10) {
    case 3:
        return LinkStyle::Absolute;
    case 5:
        return LinkStyle::PathRelative;
    case 7:
        return LinkStyle::UpperCaseTag;
    default:
        return LinkStyle::RootRelative;
    }
}

std::string storyLink(std::string_view siteRoot, const Story& story, std::string_view innerHtml)
{
    // The position comes from pointer subtraction, so story must be a reference to the element
    // inside the pool; a copy would make this undefined.
    const std::size_t index = static_cast<std::size_t>(&story - allStories().data());
    const std::string path = storyPath(story);
    switch (linkStyleOf(index)) {
    case LinkStyle::Absolute:
        return "<a href=\"" + std::string(siteRoot) + path + "\">" + std::string(innerHtml) + "</a>";
    case LinkStyle::PathRelative:
        // Without its leading slash the link resolves against the directory of the current page,
        // so it is right only on a page served from the top level.
        return "<a href=\"" + path.substr(1) + "\">" + std::string(innerHtml) + "</a>";
    case LinkStyle::UpperCaseTag:
        return "<A HREF=\"" + path + "\">" + std::string(innerHtml) + "</A>";
    case LinkStyle::RootRelative:
        break;
    }
    return "<a href=\"" + path + "\">" + std::string(innerHtml) + "</a>";
}

// Stops before the body tag, which carries the edition number and is written by renderFrontPage.
// The li.fresh rule matches the class that the script adds.
constexpr std::string_view kFrontPageHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>The Tidewick Gazette</title>
<style>
body { font-family: Georgia, serif; margin: 0 auto; max-width: 60em; padding: 0 1em; }
header { border-bottom: 3px double #333; }
.masthead { font-size: 2.4em; margin: 0.4em 0 0; }
nav ul { list-style: none; padding: 0; }
nav li { display: inline; margin-right: 1.2em; }
ul.stories { list-style: none; padding: 0; }
li.story > p { color: #555; margin-top: 0; }
li.fresh h3::after { content: " new"; color: #b00; font-size: 70%; }
.sidebar { background: #eef3f6; padding: 0.5em 1em; }
</style>
</head>
)";

// The "#latest" and "#weather" links rely on the ids given to the news section and the weather
// box.
constexpr std::string_view kHeader = R"(<header>
<p class="masthead">The Tidewick Gazette</p>
<p class="strapline">News from the harbour town since 1868</p>
<nav>
<ul>
<li><a href="/">Front page</a></li>
<li><a href="#latest">Latest news</a></li>
<li><a href="#weather">Weather and tides</a></li>
<li><a href="mailto:newsroom@tidewick-gazette.example">Contact the newsroom</a></li>
</ul>
</nav>
</header>
)";

constexpr std::string_view kWeather = R"(<div class="sidebar" id="weather">
<h2>Weather and tides</h2>
<p>Fresh south-westerly winds, showers later. <em>High water</em> 06:42 and 19:05.</p>
</div>
)";

// Marks the stories that arrived since this reader's last visit.
constexpr std::string_view kScript = R"(<script>
(function () {
  var edition = Number(document.body.dataset.edition);
  var seen = Number(localStorage.getItem("tidewick-edition") || edition);
  var stories = document.querySelectorAll("li.story");
  for (var i = 0; i < stories.length && i < edition - seen; i++) {
    stories[i].className += " fresh";
  }
  localStorage.setItem("tidewick-edition", String(edition));
})();
</script>
</body>
</html>
)";

std::vector<const Story*> frontPageStories(std::uint64_t edition)
{
    const std::span<const Story> pool = allStories();
    std::vector<const Story*> shown;
    shown.reserve(kStoriesOnFrontPage);
    for (std::size_t age = 0; age < kStoriesOnFrontPage; ++age) {
        // Edition 0 gives indexes 19 down to 0, edition 1 gives 20 down to 1. With a pool of 30,
        // edition 15 starts at 34 % 30 = 4 and goes on to 29 after 0. Adding before subtracting
        // age keeps the unsigned sum from dropping below zero. The pool must not be empty, as its
        // size is the divisor.
        shown.push_back(&pool[(edition + kStoriesOnFrontPage - 1 - age) % pool.size()]);
    }
    return shown;
}

}  // namespace

std::string renderFrontPage(std::string_view siteRoot, std::uint64_t edition)
{
    const std::string editionNumber = std::to_string(edition + 1);
    const std::vector<const Story*> stories = frontPageStories(edition);

    std::string page(kFrontPageHead);
    // The script reads data-edition and compares it with the number stored in the browser. On a
    // first visit nothing is stored, so it falls back to this number and marks no story.
    page += "<body data-edition=\"" + editionNumber + "\">\n";
    page += "<!-- Edition " + editionNumber + ", built by the newsroom publishing system. -->\n";
    page += kHeader;
    page += "<main>\n<div class=\"lead\">\n<h1>";
    // The lead is the newest story. Its headline is wrapped in markup, which is why storyLink
    // takes inner HTML.
    page += storyLink(siteRoot, *stories.front(), "<strong>" + std::string(stories.front()->headline) + "</strong>");
    page += "</h1>\n<p>";
    page += stories.front()->summary;
    page += "</p>\n</div>\n<section id=\"latest\">\n<h2>Latest news</h2>\n<ul class=\"stories\">\n";
    // Starts at the second entry because the lead is already shown above, leaving 19 in the list.
    for (auto story = stories.begin() + 1; story != stories.end(); ++story) {
        page += "<li class=\"story\"><h3>" + storyLink(siteRoot, **story, (*story)->headline) + "</h3>\n<p>";
        page += (*story)->summary;
        page += "</p></li>\n";
    }
    page += "</ul>\n</section>\n</main>\n";
    page += kWeather;
    // siteRoot must not end in a slash, since the path brings its own.
    page += "<footer>\n<p>New headlines on your desktop: <a href=\"" + std::string(siteRoot)
            + std::string(kVersionPagePath) + "\">TidewickReporter</a></p>\n<p>Edition " + editionNumber
            + ". © 2026 The Tidewick Gazette</p>\n</footer>\n";
    // Has to come last: it closes the body and the document, and the script needs the story items
    // to exist when it runs.
    page += kScript;
    return page;
}

// Headline and summary are inserted unescaped, so the pool's text must already be fit for HTML.
// The headline also goes into the title, where tags would show as text.
std::string renderArticlePage(const Story& story)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    page += story.headline;
    page += " - The Tidewick Gazette</title>\n</head>\n<body>\n<p class=\"masthead\">The Tidewick Gazette</p>\n<h1>";
    page += story.headline;
    page += "</h1>\n<p>";
    page += story.summary;
    page += " More in the print edition.</p>\n<p><a href=\"/\">Back to the front page</a></p>\n</body>\n</html>\n";
    return page;
}

// Gives only the page body; the response status is up to the caller.
std::string renderNotFoundPage()
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Page not found</title>\n"
           "</head>\n<body>\n<h1>Page not found</h1>\n<p>Try the <a href=\"/\">front page</a>.</p>\n</body>\n</html>\n";
}

}  // namespace sample_site
