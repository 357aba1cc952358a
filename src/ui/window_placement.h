#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// How much of a window's top band (its title bar and just below it) must
// be on a screen for the user to grab it and move it.
inline constexpr int kReachableBand = 48;

// Where a window of `size` stored at `stored` opens: there, when a piece of
// its top band kReachableBand pixels wide and high is on one of `screens`;
// otherwise as near to it as it fits on the nearest screen. A screen set
// that has changed since (a monitor unplugged, a smaller one) must not
// leave the window out of reach.
QPoint ReachablePosition(QPoint stored, QSize size, const QList<QRect>& screens);
