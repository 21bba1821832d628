/*
 * Derives the window's addresses from the start page and an optional development server: the start
 * URL, its origin, the web view's script pattern and the asset key an address asks for.
 * is_own_page and asset_path_of both rest on origin_of, so an address counts as the page's own
 * only when its scheme, host and port all match the start URL. build_context fills the fixed
 * Context once.
 */
#include "app/context.hpp"

#include <cctype>
#include <string>

#include "app/window_icon.hpp"

namespace orvane_manager::app {

#ifdef ORVANE_DEV_SERVER_URL
inline constexpr std::string_view kDevServerUrl = ORVANE_DEV_SERVER_URL;
#else
inline constexpr std::string_view kDevServerUrl = "";
#endif

std::string start_url_for(std::string_view start_page, std::string_view dev_server_url) {
    if (!dev_server_url.empty()) return std::string(dev_server_url);
    return std::string(kPageOrigin) + "/" + std::string(start_page);
}

std::string origin_of(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos || scheme_end == 0) return {};
    const auto host_start = scheme_end + 3;
    const auto host_end = url.find_first_of("/?#", host_start);
    if (host_end == host_start) return {};
    return std::string(url.substr(0, host_end == std::string_view::npos ? url.size() : host_end));
}

std::string page_pattern_of(std::string_view start_url) {
    const std::string origin = origin_of(start_url);
    if (origin.empty()) return {};
    const auto host_start = origin.find("://") + 3;
    const auto port = origin.find(':', host_start);
    return origin.substr(0, port) + "/*";
}

std::optional<std::string> asset_path_of(std::string_view url, std::string_view start_url) {
    if (!is_own_page(url, start_url)) return std::nullopt;
    std::string_view path = url.substr(origin_of(url).size());
    path = path.substr(0, path.find_first_of("?#"));
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded += path[i];
            continue;
        }
        const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        // "%41" decodes to "A". A trailing "%4" or a "%zz" makes the whole path unusable rather
        // than passing through.
        if (i + 2 >= path.size() || !hex(path[i + 1]) || !hex(path[i + 2])) return std::nullopt;
        decoded += static_cast<char>(std::stoi(std::string(path.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    return decoded.empty() ? "/" : decoded;
}

bool is_own_page(std::string_view page_url, std::string_view start_url) {
    const auto own = origin_of(start_url);
    return !own.empty() && origin_of(page_url) == own;
}

Context build_context() {
    Context context;
    context.assets = &embedded_assets();
    context.icon = window_icon();
    context.start_url = start_url_for(context.window.start_page, kDevServerUrl);
    context.development = !kDevServerUrl.empty();
    return context;
}

}  // namespace orvane_manager::app
