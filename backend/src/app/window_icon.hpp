#pragma once
// The badge drawn for the window icon and the packaging icons: a circle in the brand
// gradient (blue at the top left to purple at the bottom right) on a transparent ground.
#include <cstdint>
#include <vector>

#include "app/context.hpp"

namespace orvane_manager::app {

// size * size RGBA pixels, rows from the top, edges anti-aliased.
std::vector<std::uint8_t> draw_badge(int size);

// The 32 by 32 window icon.
Icon window_icon();

}  // namespace orvane_manager::app
