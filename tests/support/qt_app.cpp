/*
 * Processes Qt events in rounds of 10 ms at most, testing the condition between them.
 */
#include "support/qt_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>

bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeout.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked again, so success in the last round counts.
    return done();
}
