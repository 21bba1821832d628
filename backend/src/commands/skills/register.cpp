/*
 * Binds each skills command name to a body that calls the skill helper of the same name and wraps
 * its result with core::reply, so a helper's error text becomes the call's rejection unchanged.
 * The argument specs after each body are read from the call's JSON object in the listed order, and
 * the first missing or mistyped one rejects the call before the helper runs.
 */
#include "commands/register_all.hpp"
#include "commands/skills/commands.hpp"
#include "commands/skills/mirror.hpp"

namespace orvane_manager::commands {

// Registering a name again replaces its entry, since the command table is keyed by name.
void register_skills(core::Dispatcher& d) {
    using namespace skills;
    namespace arg = core::arg;
    // All synchronous: they run on the thread that delivers the call.
    d.sync("get_skills_list", [] { return core::reply(get_skills_list()); });
    d.sync(
        "browse_skills",
        [](std::uint32_t page, std::uint32_t size, std::string source) {
            return core::reply(browse_skills(page, size, source));
        },
        arg::u32("page"), arg::u32("size"), arg::text("source"));
    d.sync(
        "search_skills", [](std::string query) { return core::reply(search_skills(query)); }, arg::text("query"));
    d.sync(
        "search_hub_skills",
        [](std::string query, std::string source, std::uint32_t limit) {
            return core::reply(search_hub_skills(query, source, limit));
        },
        arg::text("query"), arg::text("source"), arg::u32("limit"));
    d.sync(
        "inspect_skill", [](std::string name) { return core::reply(inspect_skill(name)); }, arg::text("name"));
    d.sync(
        "install_skill", [](std::string name, std::string source) { return core::reply(install_skill(name, source)); },
        arg::text("name"), arg::text("source"));
    d.sync(
        "uninstall_skill", [](std::string name) { return core::reply(uninstall_skill(name)); }, arg::text("name"));
    d.sync(
        "toggle_skill", [](std::string name, bool enabled) { return core::reply(toggle_skill(name, enabled)); },
        arg::text("name"), arg::boolean("enabled"));
    d.sync(
        "configure_skill", [](std::string name, Json config) { return core::reply(configure_skill(name, config)); },
        arg::text("name"), arg::any("config"));
    // An absent or null search reaches the helper as an empty optional; page and size reject
    // negatives, fractions and values above 32 bits.
    d.sync(
        "browse_mirror_skills",
        [](std::uint32_t page, std::uint32_t size, std::optional<std::string> search) {
            return core::reply(browse_mirror_skills(page, size, search));
        },
        arg::u32("page"), arg::u32("size"), arg::optional_text("search"));
}

}  // namespace orvane_manager::commands
