/*
 * Computes the top-left corner of a window centred in the work area, clamped to that area's
 * top-left.
 */
#include "app/window_placement.hpp"

#include <algorithm>

namespace orvane_manager::app {

ScreenPoint centred_origin(ScreenRect work, Size outer) {
    const int x = work.left + (work.right - work.left - outer.width) / 2;
    const int y = work.top + (work.bottom - work.top - outer.height) / 2;
    // For example, a work width of 1000 and an outer width of 1200 give x = -100, which is clamped
    // to left 0.
    return {std::max(x, work.left), std::max(y, work.top)};
}

}  // namespace orvane_manager::app
