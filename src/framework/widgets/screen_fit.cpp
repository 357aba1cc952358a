#include "framework/widgets/screen_fit.h"

#include <algorithm>

int ShortenTallestList(std::vector<PlacedControl>& controls, int excess, int minimumListHeight)
{
    const auto tallest = std::ranges::max_element(
        controls, {}, [](const PlacedControl& control) { return control.list ? control.rect.height() : -1; });
    if (tallest == controls.end() || !tallest->list)
        return 0;
    const QRect list = tallest->rect;
    const int taken = std::clamp(list.height() - minimumListHeight, 0, excess);
    for (PlacedControl& control : controls) {
        if (control.rect.top() > list.bottom())
            control.rect.translate(0, -taken);
        else if (control.rect.top() <= list.top() && control.rect.bottom() >= list.bottom())
            control.rect.setHeight(control.rect.height() - taken);
    }
    return taken;
}
