#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>

// The Qt application that window messages need, created once per test program.
QCoreApplication& TestQtApp();

// Runs the main thread's event loop until `done` holds or `timeout` passes;
// returns `done()`.
bool ProcessEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
