#pragma once
// One blocking HTTPS GET with a fresh client: system TLS, the environment's proxy variables,
// a limit on the whole exchange. Tells apart where it failed, since each stage has its own message.
#include <chrono>
#include <optional>
#include <string>

namespace orvane_manager::commands::skills {

struct HttpsGetOptions {
    std::chrono::milliseconds limit{30000};
    std::optional<std::string> ca_file;  // none: the system's certificate store
};

struct HttpsGetResult {
    enum class Failure {
        none,
        client,   // the client could not be made
        request,  // no complete response head: resolution, connection, TLS, the limit
        body,     // the head arrived, the body did not
    };
    Failure failure = Failure::none;
    std::string error;  // the client's text for the failure
    long status = 0;    // once the head arrived
    std::string body;   // bytes as received
};

HttpsGetResult https_get(const std::string& url, const HttpsGetOptions& options);

}  // namespace orvane_manager::commands::skills
