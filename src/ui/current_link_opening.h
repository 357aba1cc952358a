#pragma once

#include "framework/message.h"
#include "framework/window_registry.h"
#include "model/link_item.h"

// Hands a current link to the desktop's opener. The link leaves the list
// only once the opener has done its part and "Archive links immediately on
// opening" is on (to `foreground`); a failed opening leaves it as it is and
// tells `window` why.
void OpenCurrentLink(const LinkItem& link, HWND window, const Mailbox& foreground);
