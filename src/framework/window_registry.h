#pragma once

#include "framework/message.h"

#include <QObject>
#include <cstdint>

// A window handle: a number that names a live window, never reused.
using HWND = std::uint64_t;

// Receives the messages of one window on the main thread.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    virtual void WindowProc(Message message) = 0;
};

// The window's end of posting and sending. It lives on the main thread,
// gets a handle on creation and loses it on Close (or destruction): from
// then on posts and sends to that handle fail at once, and messages still
// waiting in the Qt queue are dropped with their payloads; a sender still
// waiting is released with failure.
class WindowEndpoint : public QObject {
public:
    explicit WindowEndpoint(MessageReceiver& receiver);
    ~WindowEndpoint() override;

    HWND Handle() const { return m_handle; }
    void Close();

protected:
    bool event(QEvent* event) override;

private:
    MessageReceiver& m_receiver;
    HWND m_handle;
    bool m_open = true;
};

// Queues a message for the window; false (payload destroyed) when the handle
// names no live window.
bool PostMessage(HWND window, Message message);

// Delivers a message to the window on the main thread and waits until its
// handler has returned; false when the window is gone or goes before that.
bool SendMessage(HWND window, Message message);

bool IsWindow(HWND window);
