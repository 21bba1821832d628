// The GTK 3 window with its WebKitGTK web view: the page from the asset scheme (or the
// development server), the host object injected at document start, and the bridge's
// answers delivered on the main loop.
#include "app/window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "app/bridge.hpp"
#include "app/gtk/asset_scheme.hpp"
#include "app/gtk/main_loop.hpp"
#include "app/host_script.hpp"

namespace orvane_manager::app {

namespace {

struct Session {
    const Context* context;
    std::unique_ptr<Bridge> bridge;
    WebKitWebView* web_view = nullptr;
};

Result<void> open_in_browser(const std::string& url) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return {};
    std::string message = error ? error->message : "cannot open " + url;
    if (error) g_error_free(error);
    return fail(std::move(message));
}

// The reply goes back to the promise that the page's postMessage returned.
gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto& session = *static_cast<Session*>(data);
    JSCContext* js = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
    webkit_script_message_reply_ref(reply);
    auto respond = [js, reply](std::string text) {
        JSCValue* answer = jsc_value_new_string(js, text.c_str());
        webkit_script_message_reply_return_value(reply, answer);
        g_object_unref(answer);
        g_object_unref(js);
        webkit_script_message_reply_unref(reply);
    };
    // Only the window's own page gets the host services, whatever it navigates to.
    const char* page = webkit_web_view_get_uri(session.web_view);
    if (!page || !is_own_page(page, session.context->start_url)) {
        gtk::post_to_main([respond] { respond(encode_answer(core::Answer::rejected("this page may not use the host"))); });
        return TRUE;
    }
    char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
    const std::string message = text ? text : "";
    g_free(text);
    session.bridge->handle(message, respond);
    return TRUE;
}

GdkPixbuf* icon_pixbuf(const Icon& icon) {
    auto* pixels = static_cast<guchar*>(g_memdup2(icon.rgba.data(), icon.rgba.size()));
    return gdk_pixbuf_new_from_data(pixels, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4,
                                    [](guchar* p, gpointer) { g_free(p); }, nullptr);
}

WebKitWebView* make_web_view(Session& session) {
    const Context& context = *session.context;
    WebKitWebContext* web_context = webkit_web_context_get_default();
    gtk::register_asset_scheme(web_context, *context.assets);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string script = host_script(window_transport());
    const std::string own_pages = page_pattern_of(context.start_url);
    const char* allow[] = {own_pages.c_str(), nullptr};
    WebKitUserScript* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(content, user_script);
    webkit_user_script_unref(user_script);

    const std::string handler(kMessageHandler);
    g_signal_connect(content, ("script-message-with-reply-received::" + handler).c_str(),
                     G_CALLBACK(on_script_message), &session);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(), nullptr);

    auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                  "user-content-manager", content, nullptr));
    g_object_unref(content);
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

    GdkPixbuf* icon = icon_pixbuf(context.icon);
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
    return widget;
}

}  // namespace

Result<void> run_window(const Context& context, const core::Dispatcher& dispatcher, int& argc, char**& argv) {
    g_set_prgname(std::string(context.identity.identifier).c_str());
    g_set_application_name(std::string(context.identity.product_name).c_str());
    if (!gtk_init_check(&argc, &argv)) return fail("cannot open the display (no window system)");

    Session session{&context, std::make_unique<Bridge>(dispatcher, gtk::post_to_main, open_in_browser)};
    GtkWidget* window = make_window(context);
    session.web_view = make_web_view(session);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(session.web_view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    webkit_web_view_load_uri(session.web_view, context.start_url.c_str());
    if (context.window.visible) {
        gtk_widget_show_all(window);
        if (context.window.focus) gtk_window_present(GTK_WINDOW(window));
    }
    gtk_main();
    return {};
}

}  // namespace orvane_manager::app
