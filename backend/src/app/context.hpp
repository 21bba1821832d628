#pragma once
// The application context: the fixed configuration the window is built from. Nothing in it
// changes at run time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/assets.hpp"

namespace orvane_manager::app {

struct Identity {
    std::string_view product_name = "Orvane Manager";
    std::string_view version = "0.1.0";
    std::string_view identifier = "com.orvane.manager";
    std::string_view description = "Orvane Agent 跨平台管理工具";
    std::string_view package_name = "orvane-manager";
};

struct Size {
    int width = 0;
    int height = 0;
};

// The one window. Settings the window layer cannot express have no field here.
struct WindowSettings {
    std::string_view label = "main";
    std::string_view title = "Orvane Manager";
    std::string_view start_page = "index.html";
    Size size{1200, 800};
    Size min_size{900, 600};
    bool centred = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool decorated = true;
    bool visible = true;
    bool focus = true;
    bool fullscreen = false;
    bool maximized = false;
    bool always_on_top = false;
    bool always_on_bottom = false;
    bool skip_taskbar = false;
    bool private_browsing = false;
};

// The window icon: width * height RGBA pixels, 8 bits a channel, rows from the top.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The custom scheme that serves the embedded page in the GTK window.
inline constexpr std::string_view kAssetScheme = "orvane";

// Where the embedded page lives. WebView2 asks the host for http(s) requests only, so the
// Windows window serves it under a host of our own (never a real site: the window answers every
// request to it from the asset table). Plain http, not https: the chat speaks plain HTTP to the
// gateway, at the distribution's address when localhost does not answer, and an https page may
// not reach that address (mixed content); a .localhost page stays a secure context. Compiled on
// every platform so that the Linux test bridge can hand it to the browser tests.
inline constexpr std::string_view kWindowsPageOrigin = "http://orvane.localhost";
#ifdef _WIN32
inline constexpr std::string_view kPageOrigin = kWindowsPageOrigin;
#else
inline constexpr std::string_view kPageOrigin = "orvane://localhost";
#endif

struct Context {
    Identity identity;
    WindowSettings window;
    const AssetTable* assets = nullptr;
    Icon icon;
    // What the window opens first: the start page from the asset table, or the
    // development server in a development build.
    std::string start_url;
    // A development build: only its window lets the developer open the engine's tools.
    bool development = false;
};

// Builds the context (start-up runs it once, on a thread with a large stack).
Context build_context();

// The start page under `kPageOrigin` ("orvane://localhost/index.html" on Linux); the development
// server's address in a development build.
std::string start_url_for(std::string_view start_page, std::string_view dev_server_url);

// "scheme://host[:port]" of an address; empty when it has none.
std::string origin_of(std::string_view url);

// The web view's pattern for the pages that get the host script: "scheme://host/*" (its
// patterns carry no port; the bridge still checks the whole origin of each call).
std::string page_pattern_of(std::string_view start_url);

// The asset key that an address of the page's own origin asks for: its path with the
// percent escapes decoded, without query or fragment ("/" stands for the start page); none
// for another origin or an escape that is not two hex digits.
std::optional<std::string> asset_path_of(std::string_view url, std::string_view start_url);

// Whether `page_url` belongs to the page the window was started with (the only page the
// host object is given to).
bool is_own_page(std::string_view page_url, std::string_view start_url);

}  // namespace orvane_manager::app
