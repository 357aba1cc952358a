/*
 * Decides where a stored window opens and whether positions can be believed at all.
 * ReachablePosition returns the stored point at the first screen showing enough of the top band,
 * and meanwhile remembers the nearest screen to clamp to.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Manhattan distance between two rectangles; 0 when they overlap.
long long Distance(const QRect& a, const QRect& b)
{
    // QRect::right() is the last pixel inside, so a band starting at 2000 is 81 from a screen
    // ending at 1919.
    const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx + dy;
}

int Clamped(int value, int low, int span, int extent)
{
    // With low 0, span 1920 and extent 800, a value of 2500 becomes 1120. A window larger than the
    // screen gets low, since std::clamp needs an upper bound not below the lower.
    return std::clamp(value, low, low + std::max(0, span - extent));
}

PositionKnownCheck& PositionKnownCheckInUse()
{
    static PositionKnownCheck check;
    return check;
}

}  // namespace

QPoint ReachablePosition(QPoint stored, QSize size, const QList<QRect>& screens)
{
    const QRect band(stored, QSize(std::max(size.width(), kReachableBand), kReachableBand));
    const QRect* nearest = nullptr;
    long long nearestDistance = std::numeric_limits<long long>::max();
    for (const QRect& screen : screens) {
        const QRect visible = band.intersected(screen);
        if (visible.width() >= kReachableBand && visible.height() >= kReachableBand)
            return stored;
        const long long distance = Distance(band, screen);
        // On a tie the screen listed first wins.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    // Without screens there is nothing to clamp to.
    if (!nearest)
        return stored;
    return {Clamped(stored.x(), nearest->left(), nearest->width(), size.width()),
            Clamped(stored.y(), nearest->top(), nearest->height(), size.height())};
}

bool WindowPositionKnown()
{
    if (const PositionKnownCheck& check = PositionKnownCheckInUse())
        return check();
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

PositionKnownCheck SetPositionKnownCheck(PositionKnownCheck check)
{
    return std::exchange(PositionKnownCheckInUse(), std::move(check));
}
