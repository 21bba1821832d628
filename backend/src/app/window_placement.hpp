#pragma once
// Where the window opens: centred in the monitor's work area; a window larger than that area
// (a small or highly scaled screen) keeps its top-left corner, and so its title bar, on it.
#include "app/context.hpp"

namespace orvane_manager::app {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

ScreenPoint centred_origin(ScreenRect work, Size outer);

}  // namespace orvane_manager::app
