// orvane-bare-window: the baseline for the window's start-up and memory figures. The same
// toolkit as the real window (GTK 3, WebKitGTK 4.1) and the same window size, showing one
// HTML string whose script posts one message to the host. When the message arrives it prints
// "message AT" (AT: wall-clock seconds since the epoch, microseconds) and keeps running until
// it is ended, so its memory can be read after its first screen.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

constexpr const char* kPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>bare</title></head>
<body><p>bare window</p>
<script>window.webkit.messageHandlers.bench.postMessage("ready");</script>
</body></html>)";

void on_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
    const gint64 now = g_get_real_time();
    std::printf("message %lld.%06lld\n", static_cast<long long>(now / G_USEC_PER_SEC),
                static_cast<long long>(now % G_USEC_PER_SEC));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-received::bench", G_CALLBACK(on_message), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "bench");
    auto* web_view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
    g_object_unref(content);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    webkit_web_view_load_html(web_view, kPage, "about:blank");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
