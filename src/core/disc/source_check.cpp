#include "disc/source_check.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "disc/banner.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

constexpr std::string_view kGameName = "Super Smash Bros. Melee";
// Every offset the program patches belongs to this one image.
constexpr std::string_view kChooseClean =
    "choose your clean image of Super Smash Bros. Melee version 1.02 for North America (NTSC, game id GALE01, "
    "revision 2), the one image every patch of this program is made for";

// Container formats players keep their games in, each found by the magic word at the place its
// format keeps it. Dolphin converts the compressed ones back to the plain image without loss; the
// others have to go back through the program that made them.
struct Container {
    std::string_view name;
    std::uint64_t offset;
    std::array<std::uint8_t, 4> magic;
    std::string_view why_not_dolphin;  // empty: Dolphin's converter restores the plain image
};

constexpr Container kContainers[] = {
    {"CISO (compact ISO)", 0, {'C', 'I', 'S', 'O'}, "Dolphin's converter cannot tell a CISO image's full length"},
    {"GCZ (compressed)", 0, {0x01, 0xC0, 0x0B, 0xB1}, ""},  // the little-endian word 0xB10BC001
    {"WIA (compressed)", 0, {'W', 'I', 'A', 0x01}, ""},
    {"RVZ (compressed)", 0, {'R', 'V', 'Z', 0x01}, ""},
    // NKit marks its images in the unused tail of the header's title field; the magic word stays.
    {"NKit (trimmed)", 0x200, {'N', 'K', 'I', 'T'}, "Dolphin's converter keeps an NKit image trimmed"},
};

struct OtherRelease {
    std::string_view game_id;
    std::string_view name;
};

constexpr OtherRelease kOtherReleases[] = {
    {"GALP01", "the European (PAL) release"},
    {"GALJ01", "the Japanese release"},
};

constexpr std::string_view kVersions[] = {"1.00", "1.01"};  // by revision byte

std::string refusal(const std::filesystem::path& source, const std::string& what, const std::string& to_do) {
    return "the source image " + source.string() + " is " + what + ": " + to_do;
}

// A path as one word of a POSIX shell, so the suggested command can be pasted as it stands.
std::string shell_word(const std::string& text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("_-./+,:@%").find(c) != std::string_view::npos;
    });
    if (plain) return text;
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string dolphin_conversion(const std::filesystem::path& source) {
    std::filesystem::path plain = std::filesystem::path(source).replace_extension(".iso");
    if (plain == source) plain = source.parent_path() / (source.stem().string() + "-plain.iso");
    return "dolphin-tool convert -f iso -i " + shell_word(source.string()) + " -o " + shell_word(plain.string());
}

// Text from the image, printable ASCII kept and anything else shown as '?'.
std::string printable(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) text += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
    return text;
}

// Text of a zero-terminated field.
std::string field_text(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return printable(field.first(static_cast<std::size_t>(end - field.begin())));
}

bool has_magic(std::span<const std::uint8_t> head, const Container& container) {
    return head.size() >= container.offset + container.magic.size() &&
           std::equal(container.magic.begin(), container.magic.end(),
                      head.begin() + static_cast<std::ptrdiff_t>(container.offset));
}

void check_container(const std::filesystem::path& source, std::span<const std::uint8_t> head,
                     const std::filesystem::path& typed_from) {
    const std::filesystem::path typed = source.is_relative() ? typed_from / source : source;
    for (const Container& container : kContainers) {
        if (!has_magic(head, container)) continue;
        const std::string what = "an image in the " + std::string(container.name) + " format";
        const std::string to_do =
            container.why_not_dolphin.empty()
                ? "for example with Dolphin's tool: " + dolphin_conversion(typed)
                : "with the program that made it (" + std::string(container.why_not_dolphin) + ")";
        throw Error(refusal(source, what, "convert it to a plain .iso first, " + to_do));
    }
}

void check_release(const std::filesystem::path& source, std::span<const std::uint8_t> head) {
    const std::string game_id = printable(head.subspan(DiscImage::kGameIdOffset, DiscImage::kGameIdSize));
    const std::string game = std::string(kGameName);
    if (game_id != kGameId) {
        const auto release = std::find_if(std::begin(kOtherReleases), std::end(kOtherReleases),
                                          [&](const OtherRelease& other) { return other.game_id == game_id; });
        const std::string what = release != std::end(kOtherReleases)
                                     ? std::string(release->name) + " of " + game + " (game id " + game_id + ")"
                                     : "another game (game id " + game_id + "), not " + game;
        throw Error(refusal(source, what, std::string(kChooseClean)));
    }
    const std::uint8_t revision = head[DiscImage::kRevisionOffset];
    if (revision == kRevision) return;
    const std::string version =
        revision < std::size(kVersions) ? "version " + std::string(kVersions[revision]) : "an unknown revision";
    throw Error(refusal(source,
                        version + " of " + game + " (revision byte " + std::to_string(revision) + " at offset " +
                            std::to_string(DiscImage::kRevisionOffset) + ")",
                        std::string(kChooseClean)));
}

constexpr std::string_view kUseClean = "use your clean image, not a randomized one";

// Every image this program writes carries its game title in the header and the seed's line in
// the banner; a long seed may push the banner's suffix out of its field, the title never.
void check_not_ours(const std::filesystem::path& source, std::span<const std::uint8_t> head) {
    const std::string title = field_text(head.subspan(kGameTitleOffset, kGameTitleSize));
    if (title == kGameTitle) {
        throw Error(refusal(source, "an image this program wrote (its game title reads \"" + title + "\")",
                            std::string(kUseClean)));
    }
}

void check_banner_not_ours(const std::filesystem::path& source, DiscImage& disc) {
    const MeleeFile* banner = disc.fst().find_file(kBannerFile);
    if (!banner || banner->source_size < kLongTitleOffset + kLongTitleSize) return;
    const std::string line =
        field_text(disc.source().read(std::uint64_t{banner->source_offset} + kLongTitleOffset, kLongTitleSize));
    if (line.find(kBannerSuffix) != std::string::npos) {
        throw Error(refusal(source, "an image this program wrote (its banner title reads \"" + line + "\")",
                            std::string(kUseClean)));
    }
}

}  // namespace

std::unique_ptr<DiscImage> open_clean_source(const std::filesystem::path& source, MessageSink messages,
                                             const std::filesystem::path& typed_from) {
    // Whatever stops the image from opening is the source image's fault: the player chooses another.
    try {
        {
            const SourceImage image(source);
            const Bytes head = image.read(0, std::min<std::uint64_t>(image.size(), DiscImage::kHeaderSize));
            check_container(source, head, typed_from);
            // Whatever else does not carry the GameCube magic word is refused by the disc's own check.
            if (head.size() == DiscImage::kHeaderSize &&
                read_be32(head, DiscImage::kMagicWordOffset) == DiscImage::kGameCubeMagic) {
                check_release(source, head);
                check_not_ours(source, head);
            }
        }
        auto disc = std::make_unique<DiscImage>(source, std::move(messages));
        check_banner_not_ours(source, *disc);
        return disc;
    } catch (Error& error) {
        error.refine_kind(RefusalKind::source_image);
        error.set_subject({SubjectKind::path, source.string()});
        throw;
    }
}

}  // namespace pebble
