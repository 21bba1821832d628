/*
 * Reads and writes the id-tagged envelope around bridge messages: parsing checks only its shape
 * and passes the inner text on, and encoding pairs the same id with the reply.
 */
#include "app/posted_message.hpp"

namespace orvane_manager::app {

Result<PostedMessage> parse_posted_message(std::string_view text) {
    // The call's message is itself parsed by the bridge; only the envelope is read here.
    Json envelope = Json::parse(text, nullptr, false);
    if (!envelope.is_object()) return fail("invalid posted message: not a JSON object");
    const auto id = envelope.find("id");
    if (id == envelope.end() || !(id->is_number() || id->is_string())) return fail("invalid posted message: no id");
    const auto message = envelope.find("message");
    if (message == envelope.end() || !message->is_string()) return fail("invalid posted message: no message");
    return PostedMessage{*id, message->get<std::string>()};
}

std::string encode_posted_reply(const Json& id, std::string_view reply) {
    // An ordered object, so the id is written before the reply in the text.
    OrderedJson envelope = OrderedJson::object();
    envelope["id"] = id;
    envelope["reply"] = std::string(reply);
    return dump_json(envelope);
}

}  // namespace orvane_manager::app
