/*
 * Turns a JSON catalogue of colour targets into groups of textures, records and start draws, then
 * checks those targets against the files of an image. Reading comes first and needs no image: it
 * tests only the shape of the JSON and the values in it. check_color_catalogue() is the separate
 * second step, which fetches the named files and proves that the targets lie inside them. Both
 * steps stop at the first problem with an Error whose text leads to the group and entry at fault.
 */
#include "colors/color_catalogue.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

#include "colors/color_records.hpp"
#include "colors/matrix.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/json_file.hpp"

namespace pebble {
namespace {

// One table serves both directions: record_target() looks up a kind by its name, and kind_entry()
// finds the name and layout for a kind. A new kind needs a row here, or kind_entry() throws for
// it.
struct RecordKindName {
    RecordKind kind;
    std::string_view name;
    const ColorRecordLayout* layout;  // null for Matrix, whose length is in its header
};

constexpr RecordKindName kRecordKinds[] = {
    {RecordKind::cf1_color, "CF1Color", &kCF1ColorLayout},
    {RecordKind::cf2_color, "CF2Color", &kCF2ColorLayout},
    {RecordKind::zero_seven, "ZeroSeven", &kZeroSevenLayout},
    {RecordKind::four_two_four_eight, "FourTwoFourEight", &kFourTwoFourEightLayout},
    {RecordKind::matrix, "Matrix", nullptr},
};

// Words are compared with the whole token, so "method 0" is never taken for "method" with
// something behind it.
struct StartToken {
    std::string_view word;
    StartDrawKind kind;
};

// "method 0" is its own token; "offsets" takes a range after a space.
constexpr StartToken kStartTokens[] = {
    {"method", StartDrawKind::method},
    {"method 0", StartDrawKind::method_zero},
    {"swap", StartDrawKind::swap},
    {"invert", StartDrawKind::invert},
};
constexpr std::string_view kOffsetsWord = "offsets ";
// Past a channel's whole range an offset changes nothing more; the limit keeps sums far from overflow.
constexpr std::int64_t kLargestOffsetRange = 255;

const RecordKindName& kind_entry(RecordKind kind) {
    for (const RecordKindName& entry : kRecordKinds)
        if (entry.kind == kind) return entry;
    throw Error("unknown record kind");
}

// For required keys; optional ones are tested with contains() by the callers. The result refers
// into `object` and lives only as long as the parsed document does.
const Json& member(const Json& object, std::string_view key, const std::string& where) {
    if (!object.is_object()) throw Error(where + " is not an object");
    const auto found = object.find(key);
    if (found == object.end()) throw Error(where + " has no \"" + std::string(key) + "\"");
    return *found;
}

std::string text_of(const Json& value, const std::string& what) {
    if (!value.is_string()) throw Error(what + " is not a text");
    return value.get<std::string>();
}

std::uint32_t offset_of(const Json& value, const std::string& what) {
    // The type test comes first, so the 64-bit read happens only on a non-negative integer. That
    // refuses -1, 1.0 and "12" by type, and 4294967296 by size.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > UINT32_MAX) {
        // Only a number is shown: anything else may be large.
        throw Error(what + " is not a whole number from 0 to 4294967295: " +
                    (value.is_number() ? value.dump() : std::string(value.type_name())));
    }
    return value.get<std::uint32_t>();
}

}  // namespace

// "offsets 20" gives the kind offsets with range 20. "offsets 300" and "offsets -5" parse as
// numbers and get the error about the range, while "offsets 20x", "offsets " and a number too long
// for 64 bits fall through to the unknown-token error.
StartDraw read_start_draw(const std::string& token) {
    for (const StartToken& entry : kStartTokens)
        if (token == entry.word) return {entry.kind};
    if (token.starts_with(kOffsetsWord)) {
        const std::string_view range = std::string_view(token).substr(kOffsetsWord.size());
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(range.data(), range.data() + range.size(), value);
        // The parse must end exactly at the end of the token, since from_chars stops without an
        // error at the first character that is not a digit.
        if (error == std::errc{} && end == range.data() + range.size() && !range.empty()) {
            if (value < 0 || value > kLargestOffsetRange) {
                throw Error("start draw \"" + token + "\": the offset range must be from 0 to " +
                            std::to_string(kLargestOffsetRange));
            }
            return {StartDrawKind::offsets, value};
        }
    }
    throw Error("unknown start draw \"" + token + "\" (known: method, method 0, offsets N, swap, invert)");
}

// The reverse of read_start_draw(), in normal form: a token read from "offsets 020" comes back as
// "offsets 20".
std::string start_draw_text(const StartDraw& draw) {
    if (draw.kind == StartDrawKind::offsets) return std::string(kOffsetsWord) + std::to_string(draw.range);
    for (const StartToken& entry : kStartTokens)
        if (entry.kind == draw.kind) return std::string(entry.word);
    throw Error("unknown start draw");
}

namespace {

// The offset is read first so that later messages can name the entry by it. The size 0 and the
// CMPR format are placeholders, both replaced before the target is returned.
TextureTarget texture_target(const Json& entry, const std::string& file, const std::string& where) {
    TextureTarget target{file, offset_of(member(entry, "offset", where), where + " offset"), 0, TextureFormat::cmpr};
    const std::string at = where + " at " + std::to_string(target.offset);
    target.size = offset_of(member(entry, "size", at), at + " size");
    const std::string format = text_of(member(entry, "format", at), at + " format");
    const auto known = find_texture_format(format);
    if (!known) throw Error(at + " has unknown format \"" + format + "\" (known: CMPR, RGB5A3, RGB565, RGBA8)");
    target.format = *known;
    return target;
}

// As with textures, the offset is read first to label later errors, and the CF1Color kind is a
// placeholder until the name has been found.
RecordTarget record_target(const Json& entry, const std::string& where) {
    RecordTarget target{RecordKind::cf1_color, offset_of(member(entry, "offset", where), where + " offset")};
    const std::string at = where + " at " + std::to_string(target.offset);
    const std::string kind = text_of(member(entry, "kind", at), at + " kind");
    const auto found = std::find_if(std::begin(kRecordKinds), std::end(kRecordKinds),
                                    [&](const RecordKindName& row) { return row.name == kind; });
    if (found == std::end(kRecordKinds)) {
        throw Error(at + " has unknown kind \"" + kind +
                    "\" (known: CF1Color, CF2Color, ZeroSeven, FourTwoFourEight, Matrix)");
    }
    target.kind = found->kind;
    if (entry.contains("dimension")) {
        target.dimension = offset_of(entry["dimension"], at + " dimension");
        // Only a Matrix has entries whose length depends on a dimension, so the key is refused on
        // other kinds even when its value is 2 or 3. A Matrix without the key keeps the default of
        // RecordTarget.
        if (target.kind != RecordKind::matrix) throw Error(at + " has a dimension but is not a Matrix");
        if (target.dimension != 2 && target.dimension != 3)
            throw Error(at + " has dimension " + std::to_string(target.dimension) + ", not 2 or 3");
    }
    return target;
}

// A key that is absent counts as an empty list, but one that is present with another type is an
// error. Entries are handed to `read` in the order of the list.
template <typename Read>
void for_each_entry(const Json& group, std::string_view key, const std::string& where, Read read) {
    if (!group.contains(key)) return;
    const Json& list = group[std::string(key)];
    if (!list.is_array()) throw Error(where + " \"" + std::string(key) + "\" is not a list");
    for (const Json& entry : list) read(entry);
}

ColorGroup read_group(const Json& json, std::size_t index) {
    ColorGroup group;
    // The file name is needed for the group's label, so until it is known errors carry only the
    // number, counted from 1.
    group.file = text_of(member(json, "file", "group " + std::to_string(index + 1)),
                         "group " + std::to_string(index + 1) + " file");
    const std::string where = group_label(index, group);
    for_each_entry(json, "start", where, [&](const Json& token) {
        // The errors of read_start_draw() quote only the token, so the group is added here.
        with_context(where, [&] { group.start.push_back(read_start_draw(text_of(token, "start draw"))); });
    });
    for_each_entry(json, "textures", where, [&](const Json& entry) {
        group.textures.push_back(texture_target(entry, group.file, where + ": texture"));
    });
    // Unlike the entries of "textures", which take the group's file, this one must name its own
    // file.
    if (json.contains("select_texture")) {
        const Json& select = json["select_texture"];
        group.select_texture = texture_target(
            select, text_of(member(select, "file", where + ": select texture"), where + ": select texture file"),
            where + ": select texture");
    }
    for_each_entry(json, "records", where,
                   [&](const Json& entry) { group.records.push_back(record_target(entry, where + ": record")); });
    if (json.contains("randomize_all")) {
        if (!json["randomize_all"].is_boolean()) throw Error(where + ": \"randomize_all\" is not true or false");
        group.randomize_all = json["randomize_all"].get<bool>();
    }
    return group;
}

void check_inside(std::span<const std::uint8_t> file, std::uint64_t offset, std::uint64_t size,
                  const std::string& what) {
    // Compares by subtraction so that offset plus size can never wrap. In a file of 100 bytes,
    // offset 90 with size 10 passes and size 11 fails; offset 100 passes only with size 0.
    if (offset > file.size() || size > file.size() - offset) {
        throw Error(what + " at " + std::to_string(offset) + " (" + std::to_string(size) +
                    " bytes) lies outside the file (" + std::to_string(file.size()) + " bytes)");
    }
}

SharedBytes file_named(const ColorFileLookup& files, const std::string& name) {
    SharedBytes data = files(name);
    if (!data) throw Error("the image has no file " + name);
    return data;
}

// Looks the file up by the texture's own name, because a select texture may lie in a different
// file from its group.
void check_texture(const TextureTarget& texture, const ColorFileLookup& files) {
    with_context(texture.file, [&] {
        check_inside(*file_named(files, texture.file), texture.offset, texture.size,
                     std::string(texture_format_name(texture.format)) + " texture");
    });
}

void check_record(const RecordTarget& record, std::span<const std::uint8_t> file) {
    if (record.kind == RecordKind::matrix) {
        // The entry count is stored in the header, so the header must be proved inside the file
        // before the count is read.
        check_inside(file, record.offset, Matrix::kHeaderSize, "Matrix header");
        const std::uint32_t count = read_be16(file, record.offset + Matrix::kCountOffset);
        check_inside(file, record.offset,
                     Matrix::kHeaderSize + std::uint64_t{count} * (Matrix::kColorSize + record.dimension),
                     "Matrix entry table of " + std::to_string(count) + " entries");
    } else {
        // The dereference relies on kRecordKinds giving a layout to every kind except Matrix,
        // which the branch above handles.
        check_inside(file, record.offset, *fixed_record_length(record.kind),
                     std::string(record_kind_name(record.kind)) + " record");
    }
}

}  // namespace

std::string_view record_kind_name(RecordKind kind) { return kind_entry(kind).name; }

// Empty for Matrix, so callers must work out its length from the entry count, as check_record()
// does.
std::optional<std::size_t> fixed_record_length(RecordKind kind) {
    const ColorRecordLayout* layout = kind_entry(kind).layout;
    return layout ? std::optional(layout->length) : std::nullopt;
}

// Takes an index counted from 0 and shows it from 1: index 0 with the file "PlCo.dat" gives "group
// 1 (PlCo.dat)".
std::string group_label(std::size_t index, const ColorGroup& group) {
    return "group " + std::to_string(index + 1) + " (" + group.file + ")";
}

ColorCatalogue read_color_catalogue(const std::filesystem::path& path) {
    return read_color_catalogue(read_whole_file(path, kMaxColorCatalogueSize), path);
}

// Here `path` serves for messages; the content comes from `bytes`.
ColorCatalogue read_color_catalogue(const Bytes& bytes, const std::filesystem::path& path) {
    const Json json = parse_json_file(bytes, path);
    return with_context(path.string(), [&] {
        const Json& groups = member(json, "groups", "the catalogue");
        if (!groups.is_array()) throw Error("\"groups\" is not a list");
        ColorCatalogue catalogue;
        for (std::size_t i = 0; i < groups.size(); ++i) catalogue.groups.push_back(read_group(groups[i], i));
        return catalogue;
    });
}

// Changes neither the catalogue nor the files. A group's file must exist even when the group lists
// no targets, since it is fetched before they are looked at.
void check_color_catalogue(const ColorCatalogue& catalogue, const std::string& source, const ColorFileLookup& lookup) {
    // Each file is looked up once, however many targets it has.
    std::map<std::string, SharedBytes, std::less<>> seen;
    const ColorFileLookup files = [&](std::string_view name) {
        auto found = seen.find(name);
        // A failed lookup is remembered as well; file_named() turns the null into an error.
        if (found == seen.end()) found = seen.emplace(std::string(name), lookup(name)).first;
        return found->second;
    };
    with_context(source, [&] {
        for (std::size_t i = 0; i < catalogue.groups.size(); ++i) {
            const ColorGroup& group = catalogue.groups[i];
            with_context(group_label(i, group), [&] {
                const SharedBytes data = file_named(files, group.file);
                for (const TextureTarget& texture : group.textures) check_texture(texture, files);
                if (group.select_texture) check_texture(*group.select_texture, files);
                // Record errors do not say which file they concern, so it is added here;
                // check_texture() adds its own.
                with_context(group.file, [&] {
                    for (const RecordTarget& record : group.records) check_record(record, *data);
                });
            });
        }
    });
}

}  // namespace pebble
