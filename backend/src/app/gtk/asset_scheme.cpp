/*
 * Serves the embedded page from the asset table over the custom scheme. register_asset_scheme
 * hands the table to WebKit as the handler's data. serve answers each request from it with the
 * asset's bytes and content type, or with a not-found error.
 */
#include "app/gtk/asset_scheme.hpp"

#include <string>

#include "app/context.hpp"

namespace orvane_manager::app::gtk {

namespace {

void free_bytes(gpointer data) { delete static_cast<std::string*>(data); }

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto& table = *static_cast<const AssetTable*>(data);
    const char* raw_path = webkit_uri_scheme_request_get_path(request);
    // A request without a path asks for "/". When unescaping fails the path is null, and the
    // request ends as not found.
    g_autofree char* path = g_uri_unescape_string(raw_path ? raw_path : "/", nullptr);
    auto asset = path ? load_asset(table, path) : std::nullopt;
    if (!asset) {
        g_autoptr(GError) error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no page asset %s", path ? path : "");
        webkit_uri_scheme_request_finish_error(request, error);
        return;
    }
    // The bytes are moved to the heap and owned by the GBytes, which deletes them through
    // free_bytes once its last reference goes, so the body is not copied again.
    auto* bytes = new std::string(std::move(asset->bytes));
    g_autoptr(GBytes) body = g_bytes_new_with_free_func(bytes->data(), bytes->size(), free_bytes, bytes);
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(body);
    g_autoptr(WebKitURISchemeResponse) response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    const std::string content_type(asset->content_type);
    webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_request_finish_with_response(request, response);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* web_context, const AssetTable& table) {
    const std::string scheme(kAssetScheme);
    webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve, const_cast<AssetTable*>(&table),
                                           nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    // Marked secure, so the page is treated like an https one, and CORS-enabled for its requests.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace orvane_manager::app::gtk
