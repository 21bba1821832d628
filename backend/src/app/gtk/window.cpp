// The GTK 3 window with its WebKitGTK web view: the page from the asset scheme (or the
// development server), the host object injected at document start, and the bridge's
// answers delivered on the main loop. The window is the only one: new-window requests and
// navigations away from the page go to the user's browser or are refused.
//
// Built twice: `orvane-manager`, and a test-only variant with ORVANE_WINDOW_AUTOMATION=1 that
// a WebDriver server can drive. Only that variant allows automation.
#include "app/window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "app/bridge.hpp"
#include "app/gtk/asset_scheme.hpp"
#include "app/gtk/main_loop.hpp"
#include "app/host_script.hpp"
#include "app/navigation.hpp"

#ifndef ORVANE_WINDOW_AUTOMATION
#define ORVANE_WINDOW_AUTOMATION 0
#endif

namespace orvane_manager::app {

namespace {

struct Session {
    const Context* context;
    std::unique_ptr<Bridge> bridge;
    GtkWidget* window = nullptr;
    WebKitWebView* web_view = nullptr;
};

// xdg-open hands the address to the browser the user chose, whatever the desktop. The
// address is one argument with no shell; the bridge's rule lets only http, https and mailto
// addresses (never one starting with "-") get here.
Result<void> open_in_browser(const std::string& url) {
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
    g_autoptr(GError) error = nullptr;
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    if (g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, nullptr, &error)) return {};
    return fail(error ? error->message : "cannot open " + url);
}

// Links, new-window requests and drops: the page's own addresses load in place, anything
// else never replaces the page nor opens a second web view.
bool route_action(Session& session, bool new_window, WebKitNavigationAction* action) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return follow_navigation(*session.bridge, new_window, uri ? uri : "", session.context->start_url);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    if (!new_window && type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (route_action(*static_cast<Session*>(data), new_window, action)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// window.open asks for a new web view without a new-window policy decision: its address is
// routed the same way, and no second web view is made.
GtkWidget* on_create_web_view(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    route_action(*static_cast<Session*>(data), true, action);
    return nullptr;
}

// The page (or a WebDriver session) asked to close: close the window, which ends the program.
void on_web_view_close(WebKitWebView*, gpointer data) {
    auto& session = *static_cast<Session*>(data);
    if (session.window) gtk_widget_destroy(session.window);
}

#if ORVANE_WINDOW_AUTOMATION
// A WebDriver session drives the one window: its "new" browsing context is our web view.
WebKitWebView* on_create_automation_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<Session*>(data)->web_view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* automation, gpointer data) {
    auto& session = *static_cast<Session*>(data);
    g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
    webkit_application_info_set_name(info, std::string(session.context->identity.package_name).c_str());
    webkit_automation_session_set_application_info(automation, info);
    g_signal_connect(automation, "create-web-view", G_CALLBACK(on_create_automation_view), &session);
}
#endif

// The reply goes back to the promise that the page's postMessage returned.
gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto& session = *static_cast<Session*>(data);
    JSCContext* js = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
    webkit_script_message_reply_ref(reply);
    // Called once, on the main loop; the references end there rather than with the last copy of
    // this function, which may be on a worker thread.
    auto respond = [js, reply](std::string text) {
        g_autoptr(JSCValue) answer = jsc_value_new_string(js, text.c_str());
        webkit_script_message_reply_return_value(reply, answer);
        g_object_unref(js);
        webkit_script_message_reply_unref(reply);
    };
    // Only the window's own page gets the host services, whatever it navigates to.
    const char* page = webkit_web_view_get_uri(session.web_view);
    if (!page || !is_own_page(page, session.context->start_url)) {
        gtk::post_to_main(
            [respond] { respond(encode_answer(core::Answer::rejected("this page may not use the host"))); });
        return TRUE;
    }
    g_autofree char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
    const std::string message = text ? text : "";
    session.bridge->handle(message, respond);
    return TRUE;
}

GdkPixbuf* icon_pixbuf(const Icon& icon) {
    auto* pixels = static_cast<guchar*>(g_memdup2(icon.rgba.data(), icon.rgba.size()));
    return gdk_pixbuf_new_from_data(
        pixels, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4,
        [](guchar* p, gpointer) { g_free(p); }, nullptr);
}

WebKitWebView* make_web_view(Session& session) {
    const Context& context = *session.context;
    WebKitWebContext* web_context = webkit_web_context_get_default();
    gtk::register_asset_scheme(web_context, *context.assets);
#if ORVANE_WINDOW_AUTOMATION
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), &session);
#endif

    g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
    const std::string script = host_script(window_transport());
    const std::string own_pages = page_pattern_of(context.start_url);
    const char* allow[] = {own_pages.c_str(), nullptr};
    g_autoptr(WebKitUserScript) user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(content, user_script);

    const std::string handler(kMessageHandler);
    g_signal_connect(content, ("script-message-with-reply-received::" + handler).c_str(), G_CALLBACK(on_script_message),
                     &session);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(), nullptr);

    auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                  "user-content-manager", content, "is-controlled-by-automation",
                                                  static_cast<gboolean>(ORVANE_WINDOW_AUTOMATION), nullptr));
    // Drawn without the GL compositor: the page has no 3D, video or canvas to gain from it, and
    // where GL is software (virtual machines, WSLg, no GPU driver) its buffers and painting
    // caches cost the web process more than the page itself does, and start later.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(web_view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), &session);
    g_signal_connect(web_view, "create", G_CALLBACK(on_create_web_view), &session);
    g_signal_connect(web_view, "close", G_CALLBACK(on_web_view_close), &session);
    return web_view;
}

GtkWidget* make_window(const Context& context) {
    const WindowSettings& w = context.window;
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_widget_set_name(widget, std::string(w.label).c_str());
    gtk_window_set_title(window, std::string(w.title).c_str());
    gtk_window_set_default_size(window, w.size.width, w.size.height);
    GdkGeometry hints{};
    hints.min_width = w.min_size.width;
    hints.min_height = w.min_size.height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (w.centred) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window, w.resizable);
    gtk_window_set_decorated(window, w.decorated);
    gtk_window_set_deletable(window, w.closable);
    // A normal top-level window is what the window manager offers minimise and maximise for.
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_NORMAL);
    gtk_window_set_keep_above(window, w.always_on_top);
    gtk_window_set_keep_below(window, w.always_on_bottom);
    gtk_window_set_skip_taskbar_hint(window, w.skip_taskbar);
    gtk_window_set_accept_focus(window, TRUE);
    gtk_window_set_focus_on_map(window, w.focus);
    if (w.maximized) gtk_window_maximize(window);
    if (w.fullscreen) gtk_window_fullscreen(window);

    g_autoptr(GdkPixbuf) icon = icon_pixbuf(context.icon);
    gtk_window_set_icon(window, icon);
    return widget;
}

}  // namespace

Result<void> run_window(const Context& context, const core::Dispatcher& dispatcher, int& argc, char**& argv) {
    g_set_prgname(std::string(context.identity.identifier).c_str());
    g_set_application_name(std::string(context.identity.product_name).c_str());
    if (!gtk_init_check(&argc, &argv)) return fail("cannot open the display (no window system)");

    Session session{&context, std::make_unique<Bridge>(dispatcher, gtk::post_to_main, open_in_browser)};
    GtkWidget* window = make_window(context);
    session.window = window;
    session.web_view = make_web_view(session);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(session.web_view));
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         static_cast<Session*>(data)->window = nullptr;
                         gtk_main_quit();
                     }),
                     &session);

    webkit_web_view_load_uri(session.web_view, context.start_url.c_str());
    if (context.window.visible) {
        gtk_widget_show_all(window);
        if (context.window.focus) gtk_window_present(GTK_WINDOW(window));
    }
    gtk_main();
    return {};
}

}  // namespace orvane_manager::app
