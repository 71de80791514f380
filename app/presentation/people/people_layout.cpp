/*
 * Sizes the people grid from the width at hand: side insets and number of columns.
 */
#include "presentation/people/people_layout.h"

#include <algorithm>
#include <cmath>

double PeopleLayout::desktopInset(double width) {
    return std::max((width - kDesktopContentWidth) / 2, kDesktopMinInset);
}

int PeopleLayout::columns(double width, double maxTileWidth, double spacing) {
    if (!(width > 0) || !(maxTileWidth > 0))
        return 1;
    // Rounded up so that tiles stay within their maximum: width 1000 with tiles of 200 and spacing
    // 10 gives 4.76, so 5 columns. The tiny subtraction stops a rounding error from turning an
    // exact 3 into 4.
    return std::max(1, int(std::ceil(width / (maxTileWidth + spacing) - 1e-9)));
}
