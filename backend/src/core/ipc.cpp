/*
 * Carries out registered IPC commands. invoke_handler looks the name up, runs the stored handler
 * (which reads the typed arguments and calls the body) inside run_guarded, and turns the reply
 * into an Answer for the call's resolver. Synchronous commands answer before invoke_handler
 * returns; asynchronous ones copy the handler and move the payload and resolver into a task given
 * to spawn_task. The readers below produce the inner error texts, e.g. 1.5 given for a u32 reads
 * "invalid type: floating point `1.5`, expected u32".
 */
#include "core/ipc.hpp"

#include <exception>

#include <fmt/format.h>

#include "core/log.hpp"
#include "core/task_pool.hpp"

namespace orvane_manager::core {

namespace {

constexpr std::string_view kTarget = "orvane_manager::core::ipc";

// Runs one body; whatever it throws becomes this call's rejection, so the window and the
// other calls go on. The exception's own text goes to the log only.
Reply run_guarded(const std::string& name, const std::function<Reply(const Payload&)>& run, const Payload& payload) {
    try {
        return run(payload);
    } catch (const std::exception& e) {
        log::error(kTarget, "命令 {} 执行时抛出异常: {}", name, e.what());
    } catch (...) {
        log::error(kTarget, "命令 {} 执行时抛出未知异常", name);
    }
    // Both catch paths fall through to here, giving the same fixed rejection.
    return fail(std::string(Dispatcher::kCommandFailed));
}

}  // namespace

std::string describe_json_value(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return fmt::format("boolean `{}`", v.get<bool>());
        case Json::value_t::number_integer: return fmt::format("integer `{}`", v.get<std::int64_t>());
        case Json::value_t::number_unsigned: return fmt::format("integer `{}`", v.get<std::uint64_t>());
        case Json::value_t::number_float: return fmt::format("floating point `{}`", v.dump());
        // dump keeps the quotes, so the text x is described as string "x".
        case Json::value_t::string: return fmt::format("string {}", v.dump());
        case Json::value_t::array: return "sequence";
        case Json::value_t::object: return "map";
        default: return "value";
    }
}

std::string type_error(const Json& v, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", describe_json_value(v), expected);
}

std::string value_error(const Json& v, std::string_view expected) {
    return fmt::format("invalid value: {}, expected {}", describe_json_value(v), expected);
}

Result<std::string> read_text(const Json& v) {
    if (!v.is_string()) return fail(type_error(v, "a string"));
    return v.get<std::string>();
}

Result<std::uint32_t> read_u32(const Json& v) {
    // The library reports unsigned values as integers too, so unsigned storage is checked first;
    // 4294967296 fails with "invalid value: integer `4294967296`, expected u32".
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > 0xFFFFFFFFull) return fail(value_error(v, "u32"));
        return static_cast<std::uint32_t>(n);
    }
    if (v.is_number_integer()) {  // signed storage: values built in code, or negative numbers
        const auto n = v.get<std::int64_t>();
        if (n < 0 || n > 0xFFFFFFFFll) return fail(value_error(v, "u32"));
        return static_cast<std::uint32_t>(n);
    }
    return fail(type_error(v, "u32"));
}

Result<bool> read_bool(const Json& v) {
    if (!v.is_boolean()) return fail(type_error(v, "a boolean"));
    return v.get<bool>();
}

Answer answer_of(Reply reply) {
    if (!reply) return Answer::rejected(std::move(reply.error()));
    return Answer::resolved(std::move(*reply));
}

std::optional<Mode> Dispatcher::mode_of(const std::string& name) const {
    const auto it = commands_.find(name);
    if (it == commands_.end()) return std::nullopt;
    return it->second.mode;
}

bool Dispatcher::invoke_handler(Call call) const {
    const auto it = commands_.find(call.name);
    // An unknown name returns false and the resolver is never called, so the answer is left to the
    // caller.
    if (it == commands_.end()) return false;
    const Entry& entry = it->second;
    if (entry.mode == Mode::sync) {
        call.resolver(answer_of(run_guarded(call.name, entry.run, call.payload)));
        return true;
    }
    spawn_task([name = call.name, run = entry.run, payload = std::move(call.payload),
                resolver = std::move(call.resolver)] { resolver(answer_of(run_guarded(name, run, payload))); });
    return true;
}

}  // namespace orvane_manager::core
