#pragma once

#include <QIcon>
#include <QString>

#include <array>

// The sizes trays draw their icons at, from a 16 px panel to a 48 px dock;
// a badged icon holds a picture drawn for each.
inline constexpr std::array<int, 5> kTrayIconSizes = {16, 22, 24, 32, 48};

// What the badge says: the count up to 99, then "99+".
QString BadgeText(int count);

// `icon` with `count` in a badge over its bottom right corner, one picture
// per tray size; `icon` itself for a count of 0 or less. The panel behind
// a tray icon may be light or dark and is not the program's to know, so
// the badge brings its own colours: white digits on a dark red fill
// (7.5:1), ringed in a bright red that stands at least 3:1 from light and
// from dark panels alike.
QIcon BadgedIcon(const QIcon& icon, int count);
