#pragma once

#include "model/link_array.h"

#include <functional>
#include <string>

// What the user is told of one batch of new headlines while the window is
// in the tray.
struct HeadlineNotice {
    std::string title;
    // The balloon drawn by an XEmbed icon: the first 64 bytes of the first
    // headline as it reads, backed off to a UTF-8 character boundary, and
    // isolated for bidi as the lists show it.
    std::string balloonText;
    // A notice through the desktop's notification service, which wraps and
    // ellipsizes on its own: the whole first headline as the lists show it,
    // and a line "and N more" when the batch holds N more.
    std::string serviceText;
    int milliseconds = 0;
    // Opens the first headline, as a double-click on its row would; set by
    // the window, run when the user picks the notice's "Open".
    std::function<void()> open;
};

// The notice for a batch of new links; an empty batch gives empty texts.
HeadlineNotice MakeHeadlineNotice(const CLinkArray& newLinks);
