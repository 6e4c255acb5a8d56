/*
 * Turns the plan's counts and sizes into a catalogue with real offsets, and writes matching bytes
 * into the sample files. One layout is made on first use and shared by everything here, so the
 * catalogue, its JSON and the file contents agree on where each target lies. Building it has a
 * fixed order: matrices are sized, known offsets claimed, and only then the others placed. The
 * random draws for a file depend on its name and the variant alone, so the same pair gives the
 * same textures and matrices each time.
 */
#include "sample_colors.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "archive_writer.hpp"
#include "colors/matrix.hpp"
#include "colors/texture_tiling.hpp"
#include "sample_color_plan.hpp"
#include "sample_random.hpp"
#include "sample_textures.hpp"
#include "util/error.hpp"

namespace pebble::sample {
namespace {

constexpr std::uint32_t kHeaderArea = 0x40;  // keeps the stand-in's name tag readable
constexpr std::uint32_t kMaxMatrixEntries = 8;
constexpr std::uint32_t kFileGranule = 0x100;

// Throws for a matrix, whose length depends on its entry count; record_size handles both.
std::uint32_t record_length(RecordKind kind) {
    const auto length = fixed_record_length(kind);
    if (!length) throw Error("a Matrix has no fixed length");
    return static_cast<std::uint32_t>(*length);
}

bool is_fighter_archive(std::string_view name) { return name.starts_with("Pl"); }

// Where the targets lie: one allocator per file, the known offsets claimed before any other is
// placed, so nothing chosen overlaps them.
struct Layout {
    ColorCatalogue catalogue;
    std::map<std::pair<std::string, std::uint32_t>, std::uint32_t> matrix_entries;  // by file and offset
    // The highest end of any target in a file. std::less<> allows a lookup by string_view without
    // making a string.
    std::map<std::string, std::uint32_t, std::less<>> file_end;
};

// Holds a reference to the layout, which has to outlive it, and records there how far each file
// reaches.
class Placer {
public:
    explicit Placer(Layout& layout) : layout_(layout) {}

    // The first use of a file reserves its start, so no chosen offset falls into it. References
    // stay valid when other files are added, as a std::map does not move its elements.
    DataBlockBuilder& file(const std::string& name) {
        auto found = blocks_.find(name);
        if (found == blocks_.end()) {
            found = blocks_.emplace(name, DataBlockBuilder{}).first;
            found->second.claim(0, is_fighter_archive(name) ? kFighterColorArea : kHeaderArea);
        }
        return found->second;
    }

    void claim(const std::string& name, std::uint32_t offset, std::uint32_t size) {
        file(name).claim(offset, size);
        grow(name, offset + size);
    }
    std::uint32_t place(const std::string& name, std::uint32_t size) {
        const std::uint32_t offset = file(name).place(size);
        grow(name, offset + size);
        return offset;
    }

private:
    void grow(const std::string& name, std::uint32_t end) {
        std::uint32_t& known = layout_.file_end[name];
        known = std::max(known, end);
    }

    Layout& layout_;
    std::map<std::string, DataBlockBuilder> blocks_;
};

// A Matrix gets as many entries as fit before the next known target of its file, at most 8.
void size_matrices(Layout& layout) {
    std::map<std::string, std::vector<std::uint32_t>> known;
    for (const GroupPlan& group : sample_color_groups()) {
        for (const RecordRun& run : group.records)
            known[std::string(group.file)].insert(known[std::string(group.file)].end(), run.fixed.begin(),
                                                  run.fixed.end());
    }
    for (const GroupPlan& group : sample_color_groups()) {
        for (const RecordRun& run : group.records) {
            if (run.kind != RecordKind::matrix) continue;
            const std::vector<std::uint32_t>& offsets = known[std::string(group.file)];
            for (const std::uint32_t offset : run.fixed) {
                // Only larger offsets count, so a second listing of the same matrix does not
                // shrink its room to 0. In PlFx.dat the one at 81920 has 81955 - 81920 = 35 bytes;
                // the one at 81955 has no later neighbour and keeps the maximum.
                std::uint32_t room = UINT32_MAX;
                for (const std::uint32_t other : offsets)
                    if (other > offset) room = std::min(room, other - offset);
                const std::uint32_t fits = (std::min<std::uint32_t>(room, 1 << 16) - Matrix::kHeaderSize) /
                                           (Matrix::kColorSize + run.dimension);
                layout.matrix_entries[{std::string(group.file), offset}] = std::min(kMaxMatrixEntries, fits);
            }
        }
    }
}

std::uint32_t record_size(const Layout& layout, const std::string& file, const RecordRun& run, std::uint32_t offset) {
    if (run.kind != RecordKind::matrix) return record_length(run.kind);
    return Matrix::kHeaderSize + layout.matrix_entries.at({file, offset}) * (Matrix::kColorSize + run.dimension);
}

// Claims for all groups at once, because a stage group's select texture lies in MnSlMap.usd, where
// another group's targets are placed later.
void claim_known(Layout& layout, Placer& placer) {
    for (const GroupPlan& group : sample_color_groups()) {
        const std::string file(group.file);
        for (const TextureRun& run : group.textures)
            for (const FixedTexture& texture : run.fixed) placer.claim(file, texture.offset, texture.size);
        if (group.select_offset != 0) placer.claim(std::string(kSelectFile), group.select_offset, kSelectSize);
        for (const RecordRun& run : group.records)
            for (const std::uint32_t offset : run.fixed)
                placer.claim(file, offset, record_size(layout, file, run, offset));
    }
}

// The sizes of a run's textures after the known ones: the explicit sizes, then what is left of
// the total shared out in whole tiles, the last taking any remainder.
std::vector<std::uint32_t> chosen_sizes(const TextureRun& run) {
    std::vector<std::uint32_t> sizes(run.sizes.begin(), run.sizes.end());
    // Fixed and explicit sizes must not exceed the total, as `left` is unsigned.
    std::uint32_t left = run.total;
    for (const FixedTexture& texture : run.fixed) left -= texture.size;
    for (const std::uint32_t size : run.sizes) left -= size;
    const std::uint32_t shared = run.count - static_cast<std::uint32_t>(run.fixed.size() + run.sizes.size());
    if (shared == 0) {
        if (left != 0) throw Error("sample colour plan: texture sizes do not add up to the total");
        return sizes;
    }
    const std::uint32_t tile = texture_tiling(run.format).tile_bytes;
    const std::uint32_t tiles = left / tile;
    // The first tiles % shared textures get one tile more. With 32-byte tiles, the rgb5a3 run of
    // GrOp.dat has 25606 - 107 = 25499 bytes for 20 textures: 796 tiles, so 16 of 1280 bytes and 4
    // of 1248, the last growing by the 27 left to 1275.
    for (std::uint32_t i = 0; i < shared; ++i) sizes.push_back(tile * (tiles / shared + (i < tiles % shared ? 1 : 0)));
    sizes.back() += left % tile;
    return sizes;
}

// Known offsets were claimed before, so they are only listed here; place() is called just for the
// chosen ones.
ColorGroup place_group(const GroupPlan& plan, Placer& placer) {
    const std::string file(plan.file);
    ColorGroup group{file, {}, {}, {}, {}, plan.randomize_all};
    for (const std::string_view token : plan.start) group.start.push_back(read_start_draw(std::string(token)));
    for (const TextureRun& run : plan.textures) {
        for (const FixedTexture& texture : run.fixed)
            group.textures.push_back({file, texture.offset, texture.size, run.format});
        for (const std::uint32_t size : chosen_sizes(run))
            group.textures.push_back({file, placer.place(file, size), size, run.format});
    }
    if (plan.select_offset != 0)
        group.select_texture = TextureTarget{std::string(kSelectFile), plan.select_offset, kSelectSize, kSelectFormat};
    for (const RecordRun& run : plan.records) {
        for (const std::uint32_t offset : run.fixed) group.records.push_back({run.kind, offset, run.dimension});
        const std::uint32_t distinct = run.count - static_cast<std::uint32_t>(run.fixed.size()) - run.repeated;
        // A repeat directly follows its original, and `repeated` must not exceed `distinct`, or
        // fewer than `count` listings come out.
        for (std::uint32_t i = 0; i < distinct; ++i) {
            const RecordTarget record{run.kind, placer.place(file, record_length(run.kind)), run.dimension};
            group.records.push_back(record);
            if (i < run.repeated) group.records.push_back(record);
        }
    }
    return group;
}

// claim_known asks record_size for matrix lengths and would throw at the lookup if size_matrices
// had not run.
Layout make_layout() {
    Layout layout;
    Placer placer(layout);
    size_matrices(layout);
    claim_known(layout, placer);
    for (const GroupPlan& plan : sample_color_groups()) layout.catalogue.groups.push_back(place_group(plan, placer));
    return layout;
}

// A local static is built once, on the first call, also with several threads; if make_layout
// throws, the next call tries again.
const Layout& layout() {
    static const Layout made = make_layout();
    return made;
}

nlohmann::ordered_json texture_json(const TextureTarget& texture) {
    return {{"offset", texture.offset}, {"size", texture.size}, {"format", texture_format_name(texture.format)}};
}

// The structures of every target of `name`, written into `file`, which is long enough.
void lay_targets(std::string_view name, Bytes& file, std::uint32_t variant) {
    // The seed leaves out the file's contents, so with_color_targets and color_target_pieces get
    // the same matrices for one name and variant.
    SampleRandom random(std::string(name) + " colours", variant);
    for (const ColorGroup& group : layout().catalogue.groups) {
        const auto texture = [&](const TextureTarget& target) {
            if (target.file != name) return;
            write_sample_texture(std::span(file).subspan(target.offset, target.size), target.format, random.word());
        };
        // Textures are compared one by one, since a select texture lies outside its group's file;
        // records belong to the group's file, so the check below suffices for them.
        for (const TextureTarget& target : group.textures) texture(target);
        if (group.select_texture) texture(*group.select_texture);
        if (group.file != name) continue;
        for (const RecordTarget& record : group.records) {
            // Records of fixed length keep the bytes the file already has.
            if (record.kind != RecordKind::matrix) continue;
            const std::uint32_t entries = layout().matrix_entries.at({group.file, record.offset});
            const std::uint32_t entry_size = Matrix::kColorSize + record.dimension;
            const Bytes table = random.bytes(Matrix::kHeaderSize + entries * entry_size);
            std::copy(table.begin(), table.end(), file.begin() + record.offset);
            file[record.offset] = 0;
            // The count has to be stored in the table itself, as color_target_pieces later asks
            // for the length from the bytes alone.
            write_be16(file, record.offset + Matrix::kCountOffset, static_cast<std::uint16_t>(entries));
        }
    }
}

// Gives 0 for a file without targets, which both callers take as nothing to do.
std::uint32_t target_end(std::string_view name) {
    const auto found = layout().file_end.find(name);
    return found == layout().file_end.end() ? 0 : found->second;
}

}  // namespace

const ColorCatalogue& sample_color_catalogue() { return layout().catalogue; }

std::string sample_color_catalogue_json() {
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const ColorGroup& group : sample_color_catalogue().groups) {
        nlohmann::ordered_json json{{"file", group.file}, {"start", nlohmann::ordered_json::array()}};
        for (const StartDraw& draw : group.start) json["start"].push_back(start_draw_text(draw));
        json["textures"] = nlohmann::ordered_json::array();
        for (const TextureTarget& texture : group.textures) json["textures"].push_back(texture_json(texture));
        if (group.select_texture) {
            json["select_texture"] = {{"file", group.select_texture->file}};
            json["select_texture"].update(texture_json(*group.select_texture));
        }
        json["records"] = nlohmann::ordered_json::array();
        for (const RecordTarget& record : group.records) {
            nlohmann::ordered_json entry{{"kind", record_kind_name(record.kind)}, {"offset", record.offset}};
            if (record.kind == RecordKind::matrix) entry["dimension"] = record.dimension;
            json["records"].push_back(entry);
        }
        json["randomize_all"] = group.randomize_all;
        groups.push_back(json);
    }
    return nlohmann::ordered_json{{"groups", groups}}.dump(4, ' ', true) + "\n";
}

Bytes with_color_targets(std::string_view name, Bytes filler, std::uint32_t variant) {
    const std::uint32_t end = target_end(name);
    if (end == 0) return filler;
    if (filler.size() < end) {
        // Rounds up to whole 256-byte steps: an end of 0x1234 gives 0x1300. A filler that is
        // already long enough keeps its size.
        const std::uint32_t size = (end + kFileGranule - 1) / kFileGranule * kFileGranule;
        const Bytes more = SampleRandom(std::string(name) + " more", variant).bytes(size - filler.size());
        filler.insert(filler.end(), more.begin(), more.end());
    }
    lay_targets(name, filler, variant);
    return filler;
}

// Returns records only, no textures, in catalogue order; a record listed twice gives two equal
// pieces.
std::vector<ColorTargetPiece> color_target_pieces(std::string_view name, std::uint32_t variant) {
    const std::uint32_t end = target_end(name);
    if (end == 0) return {};
    Bytes scratch = SampleRandom(std::string(name) + " more", variant).bytes(end);
    // Has to run before the loop, which reads each matrix's length from the scratch bytes.
    lay_targets(name, scratch, variant);
    std::vector<ColorTargetPiece> pieces;
    for (const ColorGroup& group : sample_color_catalogue().groups) {
        if (group.file != name) continue;
        for (const RecordTarget& record : group.records) {
            const std::uint32_t size = record.kind == RecordKind::matrix
                                           ? Matrix::table_length(scratch, record.offset, record.dimension)
                                           : record_length(record.kind);
            pieces.push_back(
                {record.offset, Bytes(scratch.begin() + record.offset, scratch.begin() + record.offset + size)});
        }
    }
    return pieces;
}

}  // namespace pebble::sample
