/*
 * Turns the host script's JSON messages into requests, routes them and sends one JSON reply back.
 * parse_request sorts a message into an invoke or an openUrl request. handle sends an invoke to
 * the dispatcher, and sends an openUrl through the scheme check to the opener. Every answer,
 * whether it comes from the calling thread or a worker, is encoded by encode_answer and handed to
 * the Reply through the Post function, so the page hears back on the main loop.
 */
#include "app/bridge.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

namespace orvane_manager::app {

// Duplicate keys are recorded, not rejected, and only those under "args" travel with the request.
// A missing "args" becomes an empty object, so {"kind":"invoke","command":"x"} is valid.
Result<BridgeRequest> parse_request(std::string_view message) {
    auto parsed = core::parse_json_noting_duplicates(message);
    if (!parsed) return fail("invalid bridge message: " + parsed.error());
    if (!parsed->value.is_object()) return fail("invalid bridge message: not a JSON object");
    const Json& request = parsed->value;
    const auto kind = request.find("kind");
    if (kind == request.end() || !kind->is_string()) return fail("invalid bridge message: no kind");
    if (*kind == "invoke") {
        const auto command = request.find("command");
        if (command == request.end() || !command->is_string()) return fail("invalid bridge message: no command");
        const auto args = request.find("args");
        return InvokeRequest{command->get<std::string>(), args == request.end() ? Json::object() : *args,
                             parsed->duplicates.member("args")};
    }
    if (*kind == "openUrl") {
        const auto url = request.find("url");
        if (url == request.end() || !url->is_string()) return fail("invalid bridge message: no url");
        return OpenUrlRequest{url->get<std::string>()};
    }
    // The kind is dumped as JSON text, so kind "foo" reads as unknown kind "foo", quotes included.
    return fail("invalid bridge message: unknown kind " + kind->dump());
}

std::string encode_answer(const core::Answer& answer) {
    OrderedJson reply = OrderedJson::object();
    if (answer.ok) reply["ok"] = answer.value;
    else reply["err"] = answer.error;
    return dump_json(reply);
}

bool is_openable_url(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "mailto") return colon + 1 < url.size();
    if (scheme != "http" && scheme != "https") return false;
    // An address with a host: "//" and at least one character of it.
    const auto rest = url.substr(colon + 1);
    return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
}

std::string refused_url_message(std::string_view url) {
    return "只能打开 http、https 或 mailto 链接: " + std::string(url);
}

// Each byte is judged alone, so UTF-8 bytes above 0x7F pass unchanged; a space becomes "%20" and a
// quote "%22".
std::string shell_safe_url(std::string_view url) {
    std::string out;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || c == '"') out += fmt::format("%{:02X}", c);
        else out += ch;
    }
    return out;
}

Bridge::Bridge(const core::Dispatcher& dispatcher, Post post_to_main, Opener opener)
    : dispatcher_(dispatcher), post_to_main_(std::move(post_to_main)), opener_(std::move(opener)) {}

namespace {

// The text is encoded on the calling thread; only the Reply call, which holds its own copy of
// `reply`, runs on the main loop.
void deliver(const Bridge::Post& post, const Bridge::Reply& reply, const core::Answer& answer) {
    post([reply, text = encode_answer(answer)] { reply(text); });
}

}  // namespace

void Bridge::answer(const Reply& reply, const core::Answer& answer) const { deliver(post_to_main_, reply, answer); }

Result<void> Bridge::open_url(const std::string& url) const {
    if (!is_openable_url(url)) return fail(refused_url_message(url));
    return opener_(url);
}

void Bridge::handle(std::string_view message, Reply reply) const {
    auto request = parse_request(message);
    if (!request) return answer(reply, core::Answer::rejected(request.error()));

    if (auto* open = std::get_if<OpenUrlRequest>(&*request)) {
        auto opened = open_url(open->url);
        return answer(reply, opened ? core::Answer::resolved(nullptr) : core::Answer::rejected(opened.error()));
    }

    auto& invoke = std::get<InvokeRequest>(*request);
    // Copied for the not-found answer. The resolver below captures Post and Reply by value, so it
    // stays valid when a worker answers after handle has returned.
    const std::string name = invoke.command;
    // The resolver may run on a worker thread; the reply is handed to the main loop.
    auto resolver = [post = post_to_main_, reply](core::Answer a) { deliver(post, reply, a); };
    // A false return means no handler took the name, and the answer is sent here instead.
    if (!dispatcher_.invoke_handler(
            {name, core::Payload::object(std::move(invoke.args), std::move(invoke.duplicates)), resolver}))
        answer(reply, core::Answer::rejected(core::Dispatcher::not_found(name)));
}

}  // namespace orvane_manager::app
