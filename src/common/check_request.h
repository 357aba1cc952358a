#pragma once

#include "framework/message.h"

#include <chrono>

// The window's "check now" (msg::CheckNow). A check that ends after the
// request was made answers it, so a request made while the page is being
// fetched starts no second download.
class CheckRequest : public Payload {
public:
    explicit CheckRequest(std::chrono::steady_clock::time_point made = std::chrono::steady_clock::now()) : made(made) {}
    std::chrono::steady_clock::time_point made;
};
