#pragma once

#include <QString>

#include <string_view>

// A stored headline as the lists, their tooltips and notices show it
// (DisplayedHeadline), and as a screen reader reads it, without the bidi
// isolation, which it would only spell out (ReadableHeadline).
QString ShownHeadline(std::string_view stored);
QString SpokenHeadline(std::string_view stored);
