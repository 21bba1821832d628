#include "app/navigation.hpp"

#include "app/bridge.hpp"
#include "app/context.hpp"

namespace orvane_manager::app {

NavigationRoute route_navigation(bool new_window, std::string_view url, std::string_view start_url) {
    // A second web view is never opened, not even for the page's own addresses.
    if (!new_window && is_own_page(url, start_url)) return NavigationRoute::load_here;
    return is_openable_url(url) ? NavigationRoute::open_in_browser : NavigationRoute::refuse;
}

}  // namespace orvane_manager::app
