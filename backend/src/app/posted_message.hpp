#pragma once
// The envelope of the host object's calls where the web view's messages carry no reply of
// their own (WebView2): the page posts {"id":ID,"message":TEXT} with TEXT the bridge message
// (bridge.hpp), and the host posts back {"id":ID,"reply":REPLY} with REPLY the bridge's
// answer text, so each reply finds its call.
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::app {

struct PostedMessage {
    Json id;  // a number or a text, echoed as it came
    std::string message;
};

Result<PostedMessage> parse_posted_message(std::string_view text);

std::string encode_posted_reply(const Json& id, std::string_view reply);

}  // namespace orvane_manager::app
