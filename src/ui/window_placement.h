#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

// How much of a window's top band (its title bar and just below it) must
// be on a screen for the user to grab it and move it.
inline constexpr int kReachableBand = 48;

// Where a window of `size` stored at `stored` opens: there, when a piece of
// its top band kReachableBand pixels wide and high is on one of `screens`;
// otherwise as near to it as it fits on the nearest screen. A screen set
// that has changed since (a monitor unplugged, a smaller one) must not
// leave the window out of reach.
QPoint ReachablePosition(QPoint stored, QSize size, const QList<QRect>& screens);

// Whether the window system tells the program where its windows stand. A
// Wayland compositor keeps that to itself; Qt then reads every position as
// 0,0, which must not replace a stored one.
bool WindowPositionKnown();

// Replaces how WindowPositionKnown answers, so that a test can stand in a
// platform that cannot tell; an empty function restores the platform's own
// answer. Returns the check it replaces.
using PositionKnownCheck = std::function<bool()>;
PositionKnownCheck SetPositionKnownCheck(PositionKnownCheck check);
