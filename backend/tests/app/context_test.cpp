// The application context: its fixed settings, the start page, whose pages may use the host,
// the window icon, and the context thread with its failure path.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <ranges>
#include <stdexcept>

#include "app/context.hpp"
#include "app/context_thread.hpp"
#include "app/navigation.hpp"
#include "app/window_placement.hpp"
#include "app/window_icon.hpp"

namespace {

using namespace orvane_manager::app;

TEST(Context, FixedSettings) {
    const Context c = build_context();
    EXPECT_EQ(c.identity.product_name, "Orvane Manager");
    EXPECT_EQ(c.identity.version, "0.1.0");
    EXPECT_EQ(c.identity.identifier, "com.orvane.manager");
    EXPECT_EQ(c.window.label, "main");
    EXPECT_EQ(c.window.title, "Orvane Manager");
    EXPECT_EQ(c.window.size.width, 1200);
    EXPECT_EQ(c.window.size.height, 800);
    EXPECT_EQ(c.window.min_size.width, 900);
    EXPECT_EQ(c.window.min_size.height, 600);
    EXPECT_TRUE(c.window.centred && c.window.resizable && c.window.decorated && c.window.visible);
    EXPECT_FALSE(c.window.fullscreen || c.window.maximized || c.window.always_on_top || c.window.private_browsing);
    EXPECT_EQ(c.assets, &embedded_assets());
    EXPECT_EQ(c.start_url, "orvane://localhost/index.html");
}

TEST(Context, StartPageOrDevelopmentServer) {
    EXPECT_EQ(start_url_for("index.html", ""), "orvane://localhost/index.html");
    EXPECT_EQ(start_url_for("index.html", "http://127.0.0.1:5173/"), "http://127.0.0.1:5173/");
}

TEST(Context, OnlyTheWindowsOwnPageMayUseTheHost) {
    const struct {
        const char* page;
        const char* start;
        bool own;
    } cases[] = {
        {"orvane://localhost/index.html", "orvane://localhost/index.html", true},
        {"orvane://localhost/", "orvane://localhost/index.html", true},
        {"orvane://localhost/index.html?x=1#top", "orvane://localhost/index.html", true},
        {"http://127.0.0.1:5173/", "http://127.0.0.1:5173/", true},
        {"http://127.0.0.1:5173/chat", "http://127.0.0.1:5173/", true},
        {"http://127.0.0.1:5174/", "http://127.0.0.1:5173/", false},
        {"https://example.com/", "orvane://localhost/index.html", false},
        {"orvane://localhost.example.com/", "orvane://localhost/index.html", false},
        {"about:blank", "orvane://localhost/index.html", false},
        {"", "orvane://localhost/index.html", false},
        {"orvane://localhost/x", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_own_page(c.page, c.start), c.own) << c.page << " / " << c.start;
}

// The one window keeps its page: only its own origin loads in place; links leave for the
// browser under the openUrl rule; a dropped file and other schemes are refused.
TEST(Context, NavigationsKeepTheOneWindow) {
    constexpr const char* start = "orvane://localhost/index.html";
    using enum NavigationRoute;
    const struct {
        bool new_window;
        const char* url;
        NavigationRoute route;
    } cases[] = {
        {false, "orvane://localhost/index.html", load_here},
        {false, "orvane://localhost/index.html#chat", load_here},
        {false, "https://example.org/x", open_in_browser},
        {false, "HTTP://example.org/", open_in_browser},
        {false, "mailto:team@example.com", open_in_browser},
        {false, "file:///home/user/notes.txt", refuse},  // a file dropped on the window
        {false, "data:text/html,<p>x</p>", refuse},
        {false, "about:blank", refuse},
        {false, "orvane://other/index.html", refuse},
        {false, "", refuse},
        {true, "https://open.feishu.cn/app", open_in_browser},
        {true, "orvane://localhost/index.html", refuse},  // never a second web view
        {true, "javascript:alert(1)", refuse},
    };
    for (const auto& c : cases)
        EXPECT_EQ(route_navigation(c.new_window, c.url, start), c.route) << c.new_window << " " << c.url;
}

// The Windows window serves the page's requests from the asset table by the key they ask for,
// under its own plain-http origin (an https page could not reach the gateway at the
// distribution's address).
TEST(Context, AssetPathOfAnOwnAddress) {
    const std::string start = std::string(kWindowsPageOrigin) + "/index.html";
    const struct {
        const char* url;
        std::optional<std::string> path;
    } cases[] = {
        {"http://orvane.localhost/index.html", "/index.html"},
        {"http://orvane.localhost/", "/"},
        {"http://orvane.localhost", "/"},
        {"http://orvane.localhost/assets/index-x.js?v=1#top", "/assets/index-x.js"},
        {"http://orvane.localhost/a%20b/%E6%96%87.svg", "/a b/文.svg"},
        {"http://orvane.localhost/bad%2", std::nullopt},
        {"http://orvane.localhost/bad%zz", std::nullopt},
        {"http://example.com/index.html", std::nullopt},
        {"http://orvane.localhost.example.com/index.html", std::nullopt},
        {"https://orvane.localhost/index.html", std::nullopt},
        {"http://orvane.localhost:8080/index.html", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(asset_path_of(c.url, start), c.path) << c.url;
}

TEST(WindowPlacement, CentredAndNeverAboveOrLeftOfTheWorkArea) {
    const struct {
        ScreenRect work;
        Size outer;
        int x, y;
    } cases[] = {
        {{0, 0, 1920, 1040}, {1216, 839}, 352, 100},
        {{1920, 0, 3840, 1080}, {1216, 839}, 2272, 120},  // a second monitor on the right
        {{0, 40, 1920, 1080}, {1216, 839}, 352, 140},     // a taskbar at the top
        {{0, 0, 1024, 728}, {1216, 839}, 0, 0},           // larger than the screen: the title bar stays on it
        {{-1280, 0, 0, 1024}, {1400, 600}, -1280, 212},
    };
    for (const auto& c : cases) {
        const ScreenPoint at = centred_origin(c.work, c.outer);
        EXPECT_EQ(at.x, c.x) << c.work.left << "," << c.work.top;
        EXPECT_EQ(at.y, c.y) << c.work.left << "," << c.work.top;
    }
}

TEST(Context, HostScriptPattern) {
    EXPECT_EQ(page_pattern_of("orvane://localhost/index.html"), "orvane://localhost/*");
    EXPECT_EQ(page_pattern_of("http://127.0.0.1:5173/"), "http://127.0.0.1/*");
    EXPECT_EQ(page_pattern_of("not a url"), "");
}

TEST(WindowIcon, CircularBadgeOnTransparentGround) {
    const Icon icon = window_icon();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.rgba.size(), 4096u);
    const auto pixel = [&](int x, int y) { return &icon.rgba[(y * 32 + x) * 4]; };
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(pixel(x, y)[3], 0);
    EXPECT_EQ(pixel(16, 16)[3], 255);
    // Blue towards the top left, purple towards the bottom right.
    const auto* top_left = pixel(9, 9);
    const auto* bottom_right = pixel(22, 22);
    EXPECT_GT(top_left[2], top_left[0]);
    EXPECT_GT(bottom_right[0], top_left[0]);
    EXPECT_LT(bottom_right[1], top_left[1]);
    // The edge is anti-aliased: some pixels are partly covered.
    EXPECT_TRUE(std::ranges::any_of(std::views::iota(0, 1024), [&](int i) {
        const auto a = icon.rgba[i * 4 + 3];
        return a > 0 && a < 255;
    }));
}

TEST(ContextThread, RunsWithAnEightMebibyteStack) {
    std::size_t stack = 0;
    build_on_context_thread([&stack] {
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
        return build_context();
    });
    EXPECT_GE(stack, kContextStackSize);
}

TEST(ContextThreadDeathTest, FailedBuildExitsWith101) {
    EXPECT_EXIT(build_on_context_thread([]() -> Context { throw std::runtime_error("no context"); }),
                testing::ExitedWithCode(101),
                "PANIC: panicked at <unknown>:\nno context\nBacktrace: .*the generated application context "
                "panicked during its creation");
}

}  // namespace
