/*
 * Converts a flag catalogue between JSON and an ordered list of flags, and edits that list by
 * exact name. Reading and writing files go through from_json and to_json, so both directions must
 * keep the same three member keys.
 */
#include "flagset/catalogue.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "util/error.hpp"

namespace pebble {

namespace {

// The two failures are told apart, missing or not text; an empty text is accepted.
std::string text_member(const Json& entry, const char* key, const std::string& where) {
    const auto member = entry.find(key);
    if (member == entry.end()) throw Error(where + " has no \"" + key + "\"");
    if (!member->is_string()) throw Error(where + ": \"" + key + "\" is not text");
    return member->get<std::string>();
}

}  // namespace

Catalogue Catalogue::from_json(const Json& json, const std::string& source) {
    if (!json.is_object()) throw Error(source + " is not a flag catalogue: it holds no JSON object");
    Catalogue catalogue;
    for (const auto& [name, entry] : json.items()) {
        const std::string where = source + ": the flag \"" + name + "\"";
        if (!entry.is_object()) throw Error(where + " is not an object");
        // Fills a local catalogue, so an error in a later entry discards the rows already read.
        catalogue.flags_.push_back({name, text_member(entry, "Commands", where),
                                    text_member(entry, "Description", where), text_member(entry, "Credit", where)});
    }
    return catalogue;
}

Catalogue Catalogue::read(const std::filesystem::path& path) {
    return from_json(read_json_file(path, kMaxCatalogueFileSize), path.string());
}

Json Catalogue::to_json() const {
    Json json = Json::object();
    for (const CatalogueFlag& flag : flags_) {
        json[flag.name] = {{"Commands", flag.commands}, {"Description", flag.description}, {"Credit", flag.credit}};
    }
    return json;
}

void Catalogue::write(const std::filesystem::path& path) const { write_json_file(path, to_json()); }

// The pointer leads into the list itself: adding or removing a flag can leave it dangling, so use
// it before the next change.
const CatalogueFlag* Catalogue::find(const std::string& name) const {
    const auto found = std::find_if(flags_.begin(), flags_.end(), [&](const auto& flag) { return flag.name == name; });
    return found == flags_.end() ? nullptr : &*found;
}

void Catalogue::add_or_replace(CatalogueFlag flag) {
    const auto found =
        std::find_if(flags_.begin(), flags_.end(), [&](const auto& old) { return old.name == flag.name; });
    // The flag is moved only once the search is over, because the search compares against its
    // name.
    if (found != flags_.end()) {
        *found = std::move(flag);
    } else {
        flags_.push_back(std::move(flag));
    }
}

// A name that is not there changes nothing.
void Catalogue::remove(const std::string& name) {
    std::erase_if(flags_, [&](const CatalogueFlag& flag) { return flag.name == name; });
}

}  // namespace pebble
