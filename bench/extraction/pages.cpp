/*
 * Builds HTML pages by appending markup to a string until a byte target is reached. Random wording
 * comes from a generator with a fixed seed, made anew in each function that needs one. FrontPage
 * hands its generator by reference to the script and story builders, so one added or removed draw
 * changes the text after it. Sizes are checked between whole pieces, so pages end slightly above
 * their target.
 */
#include "pages.h"

#include <random>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kHostilePageBytes = 4'000'000;

class Words {
public:
    explicit Words(std::uint32_t rngState) : m_rng(rngState) {}

    std::string Sentence(int low, int high)
    {
        // Words go into the markup unescaped, so the ampersand is already an entity. The accented
        // letter and curly quotes are UTF-8 bytes, giving parsers multi-byte text.
        static const std::vector<std::string_view> words = {
            "council",   "votes",
            "on",        "new",
            "harbour",   "plan",
            "after",     "storm",
            "the",       "mayor",
            "says",      "caf\xC3\xA9",
            "owners",    "&amp;",
            "fishermen", "welcome",
            "rain",      "record",
            "tide",      "school",
            "budget",    "\xE2\x80\x9Cquiet\xE2\x80\x9D",
            "festival",  "returns",
            "to",        "Tidewick",
            "bay",       "bridge",
        };
        std::string text;
        const int count = Pick(low, high);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += ' ';
            text += words[static_cast<std::size_t>(Pick(0, static_cast<int>(words.size()) - 1))];
        }
        return text;
    }

    // Both bounds are inclusive and low must not exceed high; equal bounds fix the result, as in
    // the two-word byline.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

private:
    std::mt19937 m_rng;
};

// The string literal holds a div that is script text, not an element, so a parser must not take it
// for markup.
std::string Script(Words& words)
{
    return "<script type=\"text/javascript\">\n"
           "  var items = document.querySelectorAll('.story');\n"
           "  for (var i = 0; i < items.length; i++) { if (items[i].offsetTop < 400) items[i].className += ' seen'; }\n"
           "  var banner = '<div class=\"banner\">"
           + words.Sentence(3, 6)
           + "</div>';\n"
             "</script>\n";
}

std::string Story(Words& words, int number)
{
    const std::string id = std::to_string(number);
    std::string story = "<div class=\"story\" id=\"s" + id + "\">\n  <h2 class=\"headline\"><a href=\"/2024/05/" + id
                        + "/story.html\" data-id=\"" + id + "\">" + words.Sentence(4, 10) + "</a></h2>\n";
    if (words.Pick(0, 3) == 0)
        story +=
            "  <img src=\"/img/" + id + ".jpg\" alt=\"" + words.Sentence(2, 4) + "\" width=\"120\" height=\"80\">\n";
    story += "  <p class=\"summary\">" + words.Sentence(10, 25) + " <b>" + words.Sentence(1, 3) + "</b> "
             + words.Sentence(8, 20) + " <i>" + words.Sentence(1, 2) + "</i>.</p>\n";
    story += "  <span class=\"byline\">By " + words.Sentence(2, 2) + "</span>\n</div>\n";
    // Stories 7, 14 and so on are followed by a comment with tags inside, which must not count as
    // elements.
    if (number % 7 == 0)
        story += "<!-- ad slot " + id + ": <div class=\"ad\"></div> -->\n";
    if (number % 100 == 0)
        story += Script(words);
    return story;
}

}  // namespace

std::string FrontPage(std::size_t bytes)
{
    Words words(1);
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Tidewick Courier</title>\n<style>\n";
    for (int i = 0; i < 200; ++i)
        page += ".c" + std::to_string(i) + " > a { color: #333; margin: 0 4px; }\n";
    page += "</style>\n" + Script(words) + "</head>\n<body>\n<div id=\"top\"><ul class=\"nav\">\n";
    for (int i = 0; i < 60; ++i)
        page += "  <li><a href=\"/section/" + std::to_string(i) + "\" class=\"nav\">" + words.Sentence(1, 2)
                + "</a></li>\n";
    page += "</ul></div>\n<div id=\"main\">\n";
    // The head and navigation count towards the size, so a very small target yields a page without
    // stories.
    for (int number = 1; page.size() < bytes; ++number)
        page += Story(words, number);
    page += "</div>\n</body>\n</html>\n";
    return page;
}

std::string UnclosedAnchorsPage()
{
    Words words(2);
    std::string page;
    for (int number = 1; page.size() < kHostilePageBytes; ++number)
        page += "<a href=\"/" + std::to_string(number) + ".html\">" + words.Sentence(3, 8) + "\n";
    return page;
}

std::string OneClosingTagPage()
{
    // The same seed gives the same anchors, so the two pages differ only in these last four bytes.
    std::string page = UnclosedAnchorsPage();
    page += "</a>";
    return page;
}

std::string TagRunPage()
{
    std::string page;
    for (int number = 1; page.size() < kHostilePageBytes; ++number) {
        // Step 64 adds an anchor and then a span, since the number is even; step 65 adds only a b
        // tag.
        if (number % 64 == 0)
            page += "<a href=\"/" + std::to_string(number) + "\">";
        page += number % 2 == 0 ? "<span class=\"x\">" : "<b>";
    }
    page += "</a>";
    return page;
}
