/*
 * Performs one blocking GET through libcurl's easy interface, collecting the body into a string
 * while the header callback notes when the final, non-1xx response head has ended. That flag lets
 * a failed transfer be classed as failing before the head (request) or after it (body), and only
 * then is the status read. Global curl setup runs once per process through call_once. Each call
 * makes and frees its own handle.
 */
#include "commands/skills/https_get.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace orvane_manager::commands::skills {

namespace {

// Shared by both callbacks through their user pointer; it lives on https_get's stack for the
// length of the perform call.
struct Exchange {
    CURL* handle = nullptr;
    bool head_complete = false;  // the final (non-1xx) response head has ended
    std::string body;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& ex = *static_cast<Exchange*>(user);
    const std::string_view line(data, size * count);
    // A blank line ends a header block. Interim 1xx heads such as 100 Continue end the same way,
    // so only a code of 200 or more marks the head complete.
    if (line == "\r\n" || line == "\n") {
        long code = 0;
        curl_easy_getinfo(ex.handle, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 200) ex.head_complete = true;
    }
    // Returning the full byte count tells curl the data was taken; any other count aborts the
    // transfer.
    return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<Exchange*>(user)->body.append(data, size * count);
    return size * count;
}

// The error buffer's text when curl filled it, else the generic message for the code.
std::string error_text(CURLcode code, const char* detail) {
    return detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
}

}  // namespace

HttpsGetResult https_get(const std::string& url, const HttpsGetOptions& options) {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpsGetResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        result.failure = HttpsGetResult::Failure::client;
        result.error = "curl_easy_init failed";
        return result;
    }
    Exchange ex;
    ex.handle = handle.get();
    // Zeroed so that a buffer curl never wrote reads as empty and error_text falls back to
    // curl_easy_strerror; it must outlive the perform call.
    char detail[CURL_ERROR_SIZE] = {};
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.limit.count()));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // safe on any thread; the limit still applies
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's CONNECT answer is not the response
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &ex);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &ex);
    if (options.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_file->c_str());

    const CURLcode code = curl_easy_perform(h);
    // The status stays 0 when no final head arrived.
    if (ex.head_complete) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.failure = ex.head_complete ? HttpsGetResult::Failure::body : HttpsGetResult::Failure::request;
        result.error = error_text(code, detail);
    }
    // The body is returned in every outcome, possibly partial. A non-2xx status alone sets no
    // failure: a 404 comes back with failure none and status 404.
    result.body = std::move(ex.body);
    return result;
}

}  // namespace orvane_manager::commands::skills
