// orvane-invoke NAME [JSON-ARGS]: one IPC call through the real dispatcher, as the window
// makes it. Prints {"ok":VALUE} or {"err":"TEXT"} and exits 0 or 1.
// "--bytes" in place of the JSON arguments sends a raw byte payload; "@FILE" reads the JSON
// arguments from FILE (arguments larger than one process argument may be).
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>

#include "commands/register_all.hpp"
#include "core/startup.hpp"

using namespace orvane_manager;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: orvane-invoke NAME [JSON-ARGS|--bytes]\n";
        return 2;
    }
    core::start_logging();
    core::Payload payload = core::Payload::object(Json::object());
    if (argc > 2) {
        if (std::string_view(argv[2]) == "--bytes") {
            payload = core::Payload::bytes();
        } else {
            std::string text = argv[2];
            if (text.starts_with('@')) {
                std::ifstream in(text.substr(1), std::ios::binary);
                std::stringstream content;
                content << in.rdbuf();
                text = content.str();
            }
            // As the window reads a call: repeated keys are noted for the record decoders.
            auto parsed = core::parse_json_noting_duplicates(text);
            if (!parsed) {
                std::cerr << "orvane-invoke: arguments are not JSON: " << parsed.error() << "\n";
                return 2;
            }
            payload = core::Payload::object(std::move(parsed->value), std::move(parsed->duplicates));
        }
    }
    core::Dispatcher dispatcher;
#ifdef ORVANE_INVOKE_MODULE
    // A module's own test tool: the probes and that one module.
#define ORVANE_REGISTER(module) commands::register_##module(dispatcher)
#define ORVANE_REGISTER_MODULE(module) ORVANE_REGISTER(module)
    commands::register_process(dispatcher);
    ORVANE_REGISTER_MODULE(ORVANE_INVOKE_MODULE);  // registering the probes twice is harmless
#else
    commands::register_all(dispatcher);
#endif

    std::promise<core::Answer> answered;
    auto answer = answered.get_future();
    const std::string name = argv[1];
    const bool handled = dispatcher.invoke_handler(
        {name, std::move(payload), [&answered](core::Answer a) { answered.set_value(std::move(a)); }});
    core::Answer result = handled ? answer.get() : core::Answer::rejected(core::Dispatcher::not_found(name));

    OrderedJson line = OrderedJson::object();
    if (result.ok) line["ok"] = std::move(result.value);
    else line["err"] = result.error;
    std::cout << dump_json(line) << std::endl;
    std::fflush(nullptr);
    std::_Exit(result.ok ? 0 : 1);  // workers of the pool are never joined
}
