#pragma once

#include <QString>

#include <string>

// A stored headline as the lists, their tooltips and notices show it
// (DisplayedHeadline), and as a screen reader reads it, without the bidi
// isolation, which it would only spell out (ReadableHeadline).
QString ShownHeadline(const std::string& stored);
QString SpokenHeadline(const std::string& stored);
