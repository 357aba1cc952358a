/*
 * Parses the page with Gumbo and walks the tree from its root; each `a` element adds a pair of its
 * href and the text found by a second walk that starts at that element. Both strings are copied
 * before the tree that owns them is destroyed. An anchor without an href still yields a pair, with
 * an empty first string.
 */
#include "gumbo_links.h"

#include <gumbo.h>

namespace {

// Both walks keep their own stack: generated pages nest deeply.
template <typename Visit>
void Walk(const GumboNode* root, Visit visit)
{
    std::vector<const GumboNode*> stack = {root};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        visit(node);
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        const GumboVector& children = node->v.element.children;
        // Pushed last to first, so the first child is popped first: A, B, C go on as C, B, A and
        // are visited in document order.
        for (unsigned int i = children.length; i > 0; --i)
            stack.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
}

std::string TextOf(const GumboNode* anchor)
{
    std::string text;
    Walk(anchor, [&text](const GumboNode* node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA)
            text += node->v.text.text;
    });
    return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> GumboLinks(const std::string& page)
{
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    std::vector<std::pair<std::string, std::string>> links;
    Walk(output->root, [&links](const GumboNode* node) {
        if (node->type != GUMBO_NODE_ELEMENT || node->v.element.tag != GUMBO_TAG_A)
            return;
        const GumboAttribute* href = gumbo_get_attribute(&node->v.element.attributes, "href");
        links.emplace_back(href != nullptr ? href->value : "", TextOf(node));
    });
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return links;
}
