#pragma once
// IPC dispatch: the command table and `invoke_handler`. A command is registered with its
// table row (name, mode, argument kinds) and a body taking typed arguments.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "core/ipc_args.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::core {

// One answer to one call: a resolved JSON value or a rejection text.
struct Answer {
    bool ok = false;
    OrderedJson value;  // on success
    std::string error;  // on failure

    static Answer resolved(OrderedJson v) { return {true, std::move(v), {}}; }
    static Answer rejected(std::string e) { return {false, nullptr, std::move(e)}; }
};

using Resolver = std::function<void(Answer)>;

struct Call {
    std::string name;
    Payload payload;
    Resolver resolver;
};

enum class Mode { sync, async };

// What a body answers: its value as JSON (records in declaration order) or its error text.
using Reply = Result<OrderedJson>;

// A helper's result as a body's reply: its value as JSON, or its error text unchanged.
template <class T>
Reply reply(Result<T> result) {
    if (!result) return fail(std::move(result.error()));
    return OrderedJson(std::move(*result));
}

class Dispatcher {
public:
    // Registers `body(typename Specs::type...)`; the arguments are read in the given order.
    template <class Body, class... Specs>
    void add(std::string name, Mode mode, Body body, Specs... specs) {
        auto handler = [name, body = std::move(body), specs = std::make_tuple(specs...)](const Payload& p) -> Reply {
            return std::apply([&](const auto&... s) { return call_with(name, p, body, s...); }, specs);
        };
        commands_[name] = Entry{mode, std::move(handler)};
    }

    template <class Body, class... Specs>
    void sync(std::string name, Body body, Specs... specs) {
        add(std::move(name), Mode::sync, std::move(body), std::move(specs)...);
    }
    template <class Body, class... Specs>
    void async(std::string name, Body body, Specs... specs) {
        add(std::move(name), Mode::async, std::move(body), std::move(specs)...);
    }

    // Handles one call: true when the name is a command (answered exactly once through its
    // resolver, now for synchronous commands, later from a worker for asynchronous ones).
    bool invoke_handler(Call call) const;

    bool has(const std::string& name) const { return commands_.contains(name); }
    std::size_t size() const { return commands_.size(); }
    std::optional<Mode> mode_of(const std::string& name) const;

    // The rejection of a call whose body threw; the exception itself is logged, not answered.
    static constexpr std::string_view kCommandFailed = "命令执行失败: 内部错误";

    // The shell's rejection for a name that matches no command.
    static std::string not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

private:
    struct Entry {
        Mode mode;
        std::function<Reply(const Payload&)> run;
    };

    template <class Body, class... Specs>
    static Reply call_with(const std::string& name, const Payload& p, const Body& body, const Specs&... specs) {
        std::string error;
        std::tuple<std::optional<typename Specs::type>...> values;
        read_all(name, p, error, values, std::index_sequence_for<Specs...>{}, specs...);
        if (!error.empty()) return fail(std::move(error));
        return std::apply([&](auto&... v) { return Reply(body(std::move(*v)...)); }, values);
    }

    template <class Tuple, std::size_t... I, class... Specs>
    static void read_all(const std::string& name, const Payload& p, std::string& error, Tuple& values,
                         std::index_sequence<I...>, const Specs&... specs) {
        (read_one(name, p, error, std::get<I>(values), specs), ...);
    }

    template <class Value, class Spec>
    static void read_one(const std::string& name, const Payload& p, std::string& error, Value& slot, const Spec& spec) {
        if (!error.empty()) return;  // the first failing argument ends the command
        auto r = read_argument(name, p, spec);
        if (r) slot = std::move(*r);
        else error = "invalid args `" + spec.key + "` for command `" + name + "`: " + r.error();
    }

    std::map<std::string, Entry, std::less<>> commands_;
};

// Serialises a body's reply into the call's answer.
Answer answer_of(Reply reply);

}  // namespace orvane_manager::core
