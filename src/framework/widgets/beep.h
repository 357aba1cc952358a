#pragma once

#include <functional>

// The desktop's short warning sound (QApplication::beep). Tests install
// their own handler to hear it; an empty handler restores the sound.
void MessageBeep();

using BeepHandler = std::function<void()>;
// Returns the handler it replaces.
BeepHandler SetBeepHandler(BeepHandler handler);
