#pragma once
// A small HTTP/1.1 server on the loopback address for the test bridge: one thread per
// connection, one request per connection.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace orvane_test {

struct HttpRequest {
    std::string method;
    std::string path;                            // without the query
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string content_type = "text/plain";
    std::string body;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
public:
    // Binds 127.0.0.1:`port` (0 picks a free port); throws when it cannot.
    explicit HttpServer(std::uint16_t port);
    ~HttpServer();
    std::uint16_t port() const { return port_; }
    // Accepts connections until the process ends.
    [[noreturn]] void serve(const HttpHandler& handler);

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

// "%41" -> "A"; none of the URL's other rules.
std::string percent_decode(const std::string& text);

}  // namespace orvane_test
