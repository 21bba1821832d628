#pragma once
// Where an address that the web view is asked to load goes. The window keeps its one page:
// only the page's own origin loads in it; an http, https or mailto address goes to the
// user's browser (the host's openUrl rule); anything else (a dropped file, data:, about:...)
// is refused.
#include <string>
#include <string_view>

namespace orvane_manager::app {

enum class NavigationRoute { load_here, open_in_browser, refuse };

// `new_window`: the page asked for a new window (target=_blank, window.open).
NavigationRoute route_navigation(bool new_window, std::string_view url, std::string_view start_url);

class Bridge;

// What both windows do with a navigation or new-window request: true when it loads in the
// page; otherwise it went to the user's browser through the bridge's opener or was refused,
// each with its log line.
bool follow_navigation(const Bridge& bridge, bool new_window, const std::string& url, std::string_view start_url);

}  // namespace orvane_manager::app
