/*
 * Decides where an address the web view is asked to load goes, and acts on it: route_navigation
 * picks a route from the new-window flag and the address, and follow_navigation turns that route
 * into a yes-or-no for the web view, opening the address through the bridge or logging the
 * refusal.
 */
#include "app/navigation.hpp"

#include "app/bridge.hpp"
#include "app/context.hpp"
#include "core/log.hpp"

namespace orvane_manager::app {

NavigationRoute route_navigation(bool new_window, std::string_view url, std::string_view start_url) {
    // A second web view is never opened, not even for the page's own addresses.
    if (!new_window && is_own_page(url, start_url)) return NavigationRoute::load_here;
    // Reached for every new-window request and for addresses outside the page's origin; whether
    // the browser may open one is left to is_openable_url.
    return is_openable_url(url) ? NavigationRoute::open_in_browser : NavigationRoute::refuse;
}

bool follow_navigation(const Bridge& bridge, bool new_window, const std::string& url, std::string_view start_url) {
    constexpr std::string_view kTarget = "orvane_manager::app::window";
    switch (route_navigation(new_window, url, start_url)) {
        case NavigationRoute::load_here: return true;
        case NavigationRoute::open_in_browser:
            if (auto opened = bridge.open_url(url); opened) log::info(kTarget, "[窗口] 在浏览器中打开: {}", url);
            else log::error(kTarget, "[窗口] 无法在浏览器中打开 {}: {}", url, opened.error());
            break;
        case NavigationRoute::refuse: log::warn(kTarget, "[窗口] 拒绝打开: {}", url); break;
    }
    // Both non-loading routes end here, so the caller cancels the navigation whether or not the
    // browser actually opened.
    return false;
}

}  // namespace orvane_manager::app
