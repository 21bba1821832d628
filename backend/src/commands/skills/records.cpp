/*
 * Turns the skill records into the JSON texts that the listing commands answer, each built as an
 * ordered object so keys come out in the order they are written below. Browse entries go through
 * one shared entry writer, which the page document reuses. The other three records are written
 * inline. Every text is rendered compact by dump_json, where bytes that are not UTF-8 become
 * U+FFFD instead of throwing.
 */
#include "commands/skills/records.hpp"

namespace orvane_manager::commands::skills {

namespace {

OrderedJson entry_object(const BrowseSkillEntry& e) {
    OrderedJson o = OrderedJson::object();
    o["index"] = e.index;
    o["name"] = e.name;
    o["description"] = e.description;
    o["source"] = e.source;
    o["trust"] = e.trust;
    o["installed"] = e.installed;
    return o;
}

}  // namespace

// Overwrites any existing "skills" key in the document; an empty vector still yields "skills": [].
void serialize_skill_entries(OrderedJson& document, const std::vector<BrowseSkillEntry>& entries) {
    OrderedJson array = OrderedJson::array();
    for (const auto& e : entries) array.push_back(entry_object(e));
    document["skills"] = std::move(array);
}

std::string installed_list_document(const std::vector<InstalledSkillEntry>& entries) {
    OrderedJson array = OrderedJson::array();
    for (const auto& e : entries) {
        OrderedJson o = OrderedJson::object();
        o["name"] = e.name;
        o["description"] = e.description;
        o["version"] = e.version;
        o["enabled"] = e.enabled;
        o["source"] = e.source;
        // to_ordered keeps the config's keys in ascending order, and the default null config is
        // written as null.
        o["config"] = to_ordered(e.config);
        array.push_back(std::move(o));
    }
    OrderedJson document = OrderedJson::object();
    document["skills"] = std::move(array);
    return dump_json(document);
}

std::string browse_page_document(const BrowseSkillsPage& page) {
    OrderedJson document = OrderedJson::object();
    serialize_skill_entries(document, page.skills);
    document["page"] = page.page;
    document["total_pages"] = page.total_pages;
    document["total_skills"] = page.total_skills;
    // The key is written only when sources is set; a set but empty map gives "sources": {}, and
    // the keys come out in the map's ascending order.
    if (page.sources) {
        OrderedJson sources = OrderedJson::object();
        for (const auto& [name, count] : *page.sources) sources[name] = count;
        document["sources"] = std::move(sources);
    }
    return dump_json(document);
}

std::string search_document(const std::vector<SkillSearchEntry>& results) {
    OrderedJson array = OrderedJson::array();
    for (const auto& e : results) {
        OrderedJson o = OrderedJson::object();
        o["name"] = e.name;
        o["description"] = e.description;
        o["source"] = e.source;
        o["installed"] = e.installed;
        array.push_back(std::move(o));
    }
    OrderedJson document = OrderedJson::object();
    document["results"] = std::move(array);
    return dump_json(document);
}

std::string skill_detail_document(const SkillDetail& d) {
    OrderedJson o = OrderedJson::object();
    o["name"] = d.name;
    o["description"] = d.description;
    o["content"] = d.content;
    o["source"] = d.source;
    // Absent optionals are written as null through the optional serializer, so these three keys
    // are always present.
    o["version"] = d.version;
    o["author"] = d.author;
    o["license"] = d.license;
    return dump_json(o);
}

}  // namespace orvane_manager::commands::skills
