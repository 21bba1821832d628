#pragma once
// The IPC bridge between the page's host object and the back end. The page gets exactly two
// things from the host: calling a command through the dispatcher, and opening an http,
// https or mailto address in the user's browser. No program execution is exposed.
//
// The host script sends one JSON text per call and receives one JSON text back:
//   {"kind":"invoke","command":NAME,"args":{...}}  ->  {"ok":VALUE} | {"err":TEXT}
//   {"kind":"openUrl","url":URL}                   ->  {"ok":null}  | {"err":TEXT}
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "core/ipc.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::app {

struct InvokeRequest {
    std::string command;
    Json args;
    core::DuplicateKeys duplicates;  // the keys that the arguments' text repeated
};
struct OpenUrlRequest {
    std::string url;
};
using BridgeRequest = std::variant<InvokeRequest, OpenUrlRequest>;

Result<BridgeRequest> parse_request(std::string_view message);

// {"ok":VALUE} or {"err":TEXT}.
std::string encode_answer(const core::Answer& answer);

// Whether the address's scheme is http, https or mailto (compared without case).
bool is_openable_url(std::string_view url);
std::string refused_url_message(std::string_view url);

// The address with '"', spaces and control characters percent-encoded: Windows puts
// an opened address into its handler's command line as text ("%1"), where a quote would end
// the argument and let the rest become arguments of their own. The address means the same.
std::string shell_safe_url(std::string_view url);

class Bridge {
public:
    // Delivers the reply text to the host script.
    using Reply = std::function<void(std::string)>;
    // Runs a task on the window's main loop; answers from worker threads go through it.
    using Post = std::function<void(std::function<void()>)>;
    // Opens an address in the user's browser.
    using Opener = std::function<Result<void>(const std::string&)>;

    Bridge(const core::Dispatcher& dispatcher, Post post_to_main, Opener opener);

    // Handles one message; `reply` runs exactly once, through `post_to_main`. A synchronous
    // command runs here, on the calling thread; an asynchronous one on a worker.
    void handle(std::string_view message, Reply reply) const;

    // The host's openUrl: an http, https or mailto address goes to the opener, any other is
    // refused with `refused_url_message`. The window's links use the same rule.
    Result<void> open_url(const std::string& url) const;

private:
    void answer(const Reply& reply, const core::Answer& answer) const;

    const core::Dispatcher& dispatcher_;
    Post post_to_main_;
    Opener opener_;
};

}  // namespace orvane_manager::app
