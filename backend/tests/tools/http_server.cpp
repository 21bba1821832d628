#include "tools/http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace orvane_test {

namespace {

// The largest Content-Length accepted; anything bigger makes read_request fail, and the client
// gets a 400.
constexpr std::size_t kMaxBody = 16 * 1024 * 1024;

// Only the status codes the test server uses get their own phrase; any other code is sent as
// "Error".
std::string reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        default: return "Error";
    }
}

bool read_request(int fd, HttpRequest& request) {
    std::string data;
    char buffer[8192];
    std::size_t header_end;
    while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // The 64 KiB cap is checked before each append, so the headers can overrun it by up to one
        // buffer before reading stops.
        if (n <= 0 || data.size() > 64 * 1024) return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string head = data.substr(0, header_end);
    std::size_t line_end = head.find("\r\n");
    const std::string request_line = head.substr(0, line_end);
    const auto first = request_line.find(' ');
    const auto second = request_line.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    request.method = request_line.substr(0, first);
    std::string target = request_line.substr(first + 1, second - first - 1);
    // The query and fragment are cut off before decoding, so an encoded "?" (%3F) stays part of
    // the path.
    request.path = percent_decode(target.substr(0, target.find_first_of("?#")));
    // line_end starts at the end of the request line; on the last header line find returns npos,
    // the substring runs to the end of the head, and the loop stops.
    while (line_end != std::string::npos) {
        const auto start = line_end + 2;
        line_end = head.find("\r\n", start);
        const std::string line =
            head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
        const auto colon = line.find(':');
        // Lines without a colon are skipped. A repeated header name keeps its last value, and only
        // leading spaces are trimmed.
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        request.headers[name] = value;
    }
    std::size_t length = 0;
    if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
        try {
            // A Content-Length that is not a number turns the request into a 400.
            length = std::stoul(it->second);
        } catch (...) {
            return false;
        }
    }
    if (length > kMaxBody) return false;
    // Bytes read past the blank line may already hold part of the body. The resize below drops
    // anything beyond Content-Length, and with no Content-Length the body is empty.
    request.body = data.substr(header_end + 4);
    while (request.body.size() < length) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.body.append(buffer, static_cast<std::size_t>(n));
    }
    request.body.resize(length);
    return true;
}

void write_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL stops a client that has gone away from raising SIGPIPE; on any send error
        // the rest of the reply is dropped.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

void handle_connection(int fd, const HttpHandler& handler) {
    HttpRequest request;
    HttpResponse response =
        read_request(fd, request) ? handler(request) : HttpResponse{400, "text/plain", "bad request"};
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    head += "Content-Type: " + response.content_type + "\r\n";
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    write_all(fd, head + response.body);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace

std::string percent_decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // For "a%2Fb" the two hex digits "2F" become '/', giving "a/b". A '%' without two hex
            // digits after it, as in "%zz" or a trailing "%4", is copied as it is.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

HttpServer::HttpServer(std::uint16_t port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0) throw std::runtime_error(std::strerror(errno));
    const int yes = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket_, 64) != 0)
        throw std::runtime_error(std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno));
    socklen_t size = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
}

HttpServer::~HttpServer() {
    if (socket_ >= 0) ::close(socket_);
}

void HttpServer::serve(const HttpHandler& handler) {
    while (true) {
        const int fd = ::accept(socket_, nullptr, nullptr);
        // A failed accept is simply retried; the server never stops on its own.
        if (fd < 0) continue;
        // The thread holds the handler by reference, which stays valid because serve never
        // returns.
        std::thread([fd, &handler] { handle_connection(fd, handler); }).detach();
    }
}

}  // namespace orvane_test
