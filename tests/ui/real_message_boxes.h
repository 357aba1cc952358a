#pragma once

#include "framework/message_box.h"
#include "framework/widgets/win_app.h"

// Message boxes as the program shows them, for as long as it lives.
class RealMessageBoxes {
public:
    RealMessageBoxes() : m_previous(SetMessageBoxHandler(ShowMessageBoxWindow)) {}
    ~RealMessageBoxes() { SetMessageBoxHandler(m_previous); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

private:
    MessageBoxHandler m_previous;
};
