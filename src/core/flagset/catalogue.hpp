#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "util/json_file.hpp"

namespace pebble {

// Far above any catalogue a player writes (the shipped ones are a few KB): only a wrong file meets it.
inline constexpr std::uint64_t kMaxCatalogueFileSize = 4 << 20;

// One entry of a flag catalogue: its name and the three texts every row needs.
struct CatalogueFlag {
    std::string name;
    std::string commands;  // command-string text, may hold /name/ items
    std::string description;
    std::string credit;

    bool operator==(const CatalogueFlag&) const = default;
};

// A flag catalogue in file order (the order its rows are shown in).
class Catalogue {
public:
    Catalogue() = default;

    // Every entry must be an object with the text members "Commands", "Description" and
    // "Credit"; anything else is an Error naming `source` and the entry, so a half-read
    // catalogue never replaces a good one.
    static Catalogue from_json(const Json& json, const std::string& source);
    static Catalogue read(const std::filesystem::path& path);

    Json to_json() const;
    void write(const std::filesystem::path& path) const;

    const std::vector<CatalogueFlag>& flags() const { return flags_; }
    const CatalogueFlag* find(const std::string& name) const;

    // A flag of the same name is replaced in its place; a new one goes last.
    void add_or_replace(CatalogueFlag flag);
    void remove(const std::string& name);

private:
    std::vector<CatalogueFlag> flags_;
};

}  // namespace pebble
