// The program's folders form a partial order: a source includes headers of its own folder or of a
// folder below it, never of one above or beside it, and the libraries that belong to one part (the
// window's Qt, the command lines' CLI11, the system calls the core keeps in platform/) appear
// nowhere else. Every include form counts: quoted and angled, with a folder or without.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_paths.hpp"

namespace pebble {
namespace {

namespace fs = std::filesystem;

struct Part {
    std::string_view name;               // a folder of src/core, or a path under src/ or tools/
    std::vector<std::string_view> uses;  // the parts right below it; what they use, it may use too
};

// The order itself: the core from the system calls up to the run, then the front ends and tools.
const Part kParts[] = {
    {"platform", {}},
    {"util", {"platform"}},
    {"disc", {"util"}},
    {"archive", {"util"}},
    {"events", {"util"}},
    {"fighters", {"archive", "disc", "events"}},
    {"gecko", {"disc"}},
    {"colors", {"disc"}},
    {"music", {"disc"}},
    {"engine", {"fighters", "gecko"}},
    {"flagset", {"engine"}},
    {"report", {"fighters", "gecko", "colors", "music"}},
    {"run", {"flagset", "report"}},
    {"cli", {"run"}},
    {"service", {"run"}},
    {"gui/model", {"run"}},
    {"gui/online", {"util"}},
    {"gui/window", {"gui/model", "gui/online"}},
    {"gui", {"gui/window"}},
    {"tools/sample", {"run"}},
    {"tools/texture_preview", {"run"}},
};

constexpr std::string_view kFrontEnds[] = {"cli",        "service", "gui/model",    "gui/online",
                                           "gui/window", "gui",     "tools/sample", "tools/texture_preview"};

// Libraries and system headers that only some parts may include, by how their names begin.
struct Reserved {
    std::string_view header;
    std::vector<std::string_view> parts;
};

std::vector<std::string_view> front_ends_and(std::initializer_list<std::string_view> more) {
    std::vector<std::string_view> parts(std::begin(kFrontEnds), std::end(kFrontEnds));
    parts.insert(parts.end(), more);
    return parts;
}

const std::vector<Reserved>& reserved_headers() {
    static const std::vector<Reserved> reserved = [] {
        std::vector<Reserved> list{
            {"Q", {"gui/online", "gui/window", "gui"}},
            {"CLI/", {"cli", "service", "tools/sample", "tools/texture_preview"}},
            {"pqxx/", {"service"}},
            {"sqlite3.h", {"service"}},
            {"httplib.h", {"service"}},
        };
        // Inside the core, only platform/ makes these system calls.
        for (const std::string_view header :
             {"linux/", "spawn.h", "sys/wait.h", "sys/ioctl.h", "sys/mman.h", "sys/statvfs.h", "malloc.h"})
            list.push_back({header, front_ends_and({"platform"})});
        return list;
    }();
    return reserved;
}

const fs::path kRoot = fs::path(test::kTestsDir).parent_path();
const fs::path kCore = kRoot / "src" / "core";
const fs::path kGui = kRoot / "src" / "gui";

const Part* part_named(std::string_view name) {
    for (const Part& part : kParts)
        if (part.name == name) return &part;
    return nullptr;
}

// The part a source belongs to, by its folder.
std::string part_of(const fs::path& source) {
    const fs::path relative = fs::relative(source.parent_path(), kRoot);
    std::vector<std::string> folders(relative.begin(), relative.end());
    if (folders.size() >= 3 && folders[0] == "src" && folders[1] == "core") return folders[2];
    if (folders.size() >= 3 && folders[0] == "src" && folders[1] == "gui") return "gui/" + folders[2];
    if (folders.size() >= 2 && folders[0] == "src") return folders[1];
    if (folders.size() >= 2 && folders[0] == "tools") return "tools/" + folders[1];
    return relative.string();
}

// Each part with every part below it.
std::map<std::string_view, std::set<std::string_view>> parts_below() {
    std::map<std::string_view, std::set<std::string_view>> below;
    for (const Part& part : kParts) {  // listed from the bottom up, so each part's uses are complete
        for (const std::string_view used : part.uses) {
            below[part.name].insert(used);
            below[part.name].insert(below[used].begin(), below[used].end());
        }
    }
    return below;
}

// The part an included header belongs to; "" for a library or system header, "?" for a quoted
// header that is nowhere in the program.
std::string included_part(const fs::path& source, const std::string& header, bool quoted) {
    const std::size_t slash = header.find('/');
    if (slash == std::string::npos) {
        if (fs::exists(source.parent_path() / header)) return part_of(source);
        return quoted ? "?" : "";
    }
    const std::string folder = header.substr(0, slash);
    // A header the build writes from a template belongs where its template is.
    if (fs::is_regular_file(kCore / header) || fs::is_regular_file(kCore / (header + ".in"))) return folder;
    if (part_of(source).starts_with("gui") && fs::is_regular_file(kGui / header)) return "gui/" + folder;
    return quoted ? "?" : "";
}

struct Include {
    std::string where;  // file:line
    std::string text;
};

std::vector<fs::path> program_sources() {
    std::vector<fs::path> sources;
    for (const fs::path& top : {kRoot / "src", kRoot / "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".hpp"))
                sources.push_back(entry.path());
        }
    }
    return sources;
}

TEST(Layers, TheOrderHasNoCircleAndEveryFolderHasAPlace) {
    // Each part may use only parts listed before it, so no circle can form.
    std::set<std::string_view> listed;
    for (const Part& part : kParts) {
        for (const std::string_view used : part.uses)
            EXPECT_TRUE(listed.contains(used)) << part.name << " uses " << used;
        EXPECT_TRUE(listed.insert(part.name).second) << part.name << " is listed twice";
    }
    std::set<std::string> folders;
    for (const fs::path& source : program_sources()) folders.insert(part_of(source));
    for (const std::string& folder : folders) EXPECT_NE(part_named(folder), nullptr) << folder << " has no place";
    for (const Part& part : kParts) EXPECT_TRUE(folders.contains(std::string(part.name))) << part.name << " is gone";
}

TEST(Layers, NoSourceIncludesAHeaderAboveOrBesideItsOwnPart) {
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const auto below = parts_below();
    std::vector<Include> against;
    std::size_t checked = 0;
    for (const fs::path& source : program_sources()) {
        const std::string own = part_of(source);
        const std::string name = fs::relative(source, kRoot).string();
        std::ifstream file(source);
        std::string line;
        std::smatch match;
        for (int number = 1; std::getline(file, line); ++number) {
            if (!std::regex_search(line, match, include)) continue;
            ++checked;
            const std::string header = match[2].str();
            const std::string target = included_part(source, header, match[1] == "\"");
            const Include here{name + ":" + std::to_string(number), line};
            if (target == "?") {
                against.push_back({here.where + " (no such header in the program)", line});
            } else if (!target.empty() && target != own) {
                const auto found = below.find(own);
                if (found == below.end() || !found->second.contains(target)) against.push_back(here);
            } else if (target.empty()) {
                for (const Reserved& reserved : reserved_headers()) {
                    if (!header.starts_with(reserved.header)) continue;
                    if (std::find(reserved.parts.begin(), reserved.parts.end(), own) == reserved.parts.end())
                        against.push_back({here.where + " (reserved to other parts)", line});
                }
            }
        }
    }
    std::cout << checked << " includes checked; " << against.size() << " against the order\n";
    EXPECT_GT(checked, 1000U);
    for (const Include& wrong : against) ADD_FAILURE() << wrong.where << ": " << wrong.text;
}

}  // namespace
}  // namespace pebble
