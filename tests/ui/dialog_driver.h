#pragma once

#include "framework/post.h"
#include "framework/window_registry.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

// Finds a control that a dialog made from its template.
template <class W>
W& Control(QWidget& window, int id)
{
    W* control = window.findChild<W*>(QStringLiteral("control%1").arg(id));
    if (!control)
        throw std::logic_error("no control " + std::to_string(id));
    return *control;
}

inline QWidget* ShownWindow(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

// Runs `whileOpen` on the window titled `title` once a modal loop has shown
// it (looked for every few milliseconds, for a while) and the window system
// has made it active; a window left open afterwards is a failure and is
// closed by force so the test ends.
inline void WhenShown(const QString& title, std::function<void(QWidget&)> whileOpen,
                      std::function<void(QWidget&)> forceClose, int triesLeft = 1000)
{
    QTimer::singleShot(triesLeft == 1000 ? 0 : 10, [=] {
        QWidget* window = ShownWindow(title);
        if (!window) {
            if (triesLeft > 0)
                WhenShown(title, whileOpen, forceClose, triesLeft - 1);
            else
                ADD_FAILURE() << title.toStdString() << " is not shown";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 60'000));
        whileOpen(*window);
        if (ShownWindow(title) == window) {
            ADD_FAILURE() << title.toStdString() << " is still open";
            forceClose(*window);
        }
    });
}

// Sends from a thread of its own, as the background worker does, while the
// main thread goes on handling its events; returns the send's result.
template <class M, class... Args>
bool SendFromWorker(HWND window, Args... args)
{
    std::atomic<bool> done = false;
    bool delivered = false;
    std::thread worker([&] {
        delivered = Send<M>(window, std::move(args)...);
        done = true;
    });
    const bool returned = ProcessEventsUntil([&] { return done.load(); });
    worker.join();
    EXPECT_TRUE(returned) << "the sender was never released";
    return delivered;
}
