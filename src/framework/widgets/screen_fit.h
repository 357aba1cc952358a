#pragma once

#include <QRect>

#include <vector>

// A control's place in a dialog, and whether it is a list that may get
// shorter when the dialog does not fit the screen.
struct PlacedControl {
    QRect rect;
    bool list = false;
};

// Takes up to `excess` pixels of height from the tallest list, which keeps at
// least `minimumListHeight`: what lies below the list moves up and what holds
// it (a group box) gets shorter with it. Returns the height taken.
int ShortenTallestList(std::vector<PlacedControl>& controls, int excess, int minimumListHeight);
