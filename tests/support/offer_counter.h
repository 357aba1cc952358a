#pragma once

#include "common/messages.h"
#include "framework/window_registry.h"

// Stands in for the main window and counts the upgrade offers it gets.
class OfferCounter : public MessageReceiver {
public:
    void WindowProc(Message message) override
    {
        if (message.id == WM_UPGRADE_AVAILABLE)
            ++offers;
    }
    int offers = 0;
};
