// Copies of marked scripts behind a fighter's data block, on a tiny image with files stored
// before and behind the fighter's archive.
#include "fighters/frame_speed_injection.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "disc/disc_image.hpp"
#include "disc/tiny_image.hpp"
#include "events/fsm.hpp"
#include "fighters/fighter.hpp"
#include "fighters/fighter_archives.hpp"
#include "fighters/test_fighter.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

// Offsets are positions in the given bytes, so callers add 0x20 themselves when they start from a
// data-block offset. The range must lie inside the bytes.
Bytes part(const Bytes& bytes, std::size_t offset, std::size_t size) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

// Concatenates in argument order with no padding between pieces, which lets the expected copies
// prove that the real ones are back to back.
Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& piece : parts) bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

// The record is command byte 0xFC, three zero bytes and a big-endian single. For 1.2345 the
// significand is 1.2345 * 2^23 = 10355736.58, rounded to 10355737 or 0x9E0419, which gives the
// word 0x3F9E0419. Reading the multiplier back yields the rounded single, not the double that was
// set.
TEST(FrameSpeedInjection, FsmRecordStoresTheMultiplierInSinglePrecision) {
    const struct {
        double multiplier;
        Bytes bytes;
    } cases[] = {
        {1.2345, {0xFC, 0, 0, 0, 0x3F, 0x9E, 0x04, 0x19}},
        {1.5, {0xFC, 0, 0, 0, 0x3F, 0xC0, 0x00, 0x00}},
        {1, {0xFC, 0, 0, 0, 0x3F, 0x80, 0x00, 0x00}},
        {-0.5, {0xFC, 0, 0, 0, 0xBF, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        FSM fsm;
        fsm.set_speed_multiplier(c.multiplier);
        EXPECT_EQ(fsm.data, c.bytes);
        EXPECT_EQ(fsm.speed_multiplier(), static_cast<float>(c.multiplier));
    }
}

// These are positions in the subaction table. Their order matters, since copies are laid out by
// index: kLoneEnd comes before kWithHitbox.
constexpr std::size_t kLoneEnd = 10;
constexpr std::size_t kUnmarked = 11;
constexpr std::size_t kWithHitbox = 12;

// "PlTest.dat" with three scripts of interest, stored between "before.dat" and two later files,
// opened as a run opens it.
struct InjectionDisc {
    // Writes a complete image to the temporary folder and reads the archive back through
    // DiscImage, so the fighter's bytes come from the disc and the archive member stays an
    // untouched reference for comparisons.
    explicit InjectionDisc(std::string fighter_name) {
        const std::map<std::size_t, Bytes> scripts = {
            {kLoneEnd, test::script_of({})},
            {kUnmarked, test::script_of({test::hitbox_event({{"damage", 3}})})},
            {kWithHitbox, test::script_of({test::hitbox_event({{"damage", 5}}), test::eight_byte_event()})},
        };
        const test::TestFighter built("scratch", scripts);
        archive = built.archive;
        const std::uint32_t archive_at = 0x4100;
        // Rounds the end of the archive up to the next multiple of 0x100: a size of 0x1234 gives
        // 0x1300. The gap left behind the archive is smaller than 0x100 bytes.
        after_at = archive_at + static_cast<std::uint32_t>((archive.file.size() + 0xFF) / 0x100 * 0x100);
        // The list order differs from the order of addresses, so a file's position in the list
        // says nothing about whether it lies behind the archive.
        const std::vector<test::TinyFile> files = {
            {"after.dat", after_at, test::counting(0x40, 0xA0)},
            {"before.dat", 0x4000, test::counting(0x20, 0xB0)},
            {"PlTest.dat", archive_at, archive.file},
            {"later.dat", after_at + 0x100, test::counting(0x10, 0xC0)},
        };
        write_whole_file(folder / "source.iso", test::tiny_image(files, after_at + 0x200));
        disc = std::make_unique<DiscImage>(folder / "source.iso", messages.sink());
        auto dat = std::make_unique<FighterDat>("PlTest.dat", disc->required_file_data("PlTest.dat"), messages.sink());
        fighters.reserve(1);
        fighters.emplace_back(std::move(fighter_name), std::move(dat), registry, messages.sink());
    }

    Fighter& fighter() { return fighters.front(); }
    Subaction& subaction(std::size_t index) { return fighter().subactions.at(index); }
    // The name must be one of the four files above, since the search result is dereferenced
    // directly.
    const MeleeFile& file(std::string_view name) { return *disc->fst().find_file(name); }
    std::uint32_t script_at(std::size_t index) const { return archive.script_offsets.at(index); }
    // Reads the reference archive, so this remains the old block size even after copies have been
    // added to the fighter's file.
    std::uint32_t data_block_size() const { return read_be32(archive.file, 4); }

    // Members are destroyed in reverse order: the fighters and the disc go before the registry and
    // the message log they were given, and before the folder holding the image.
    test::TempFolder folder;
    test::MessageLog messages;
    EventRegistry registry;
    test::FighterArchive archive;
    std::uint32_t after_at = 0;
    std::unique_ptr<DiscImage> disc;
    std::vector<Fighter> fighters;
};

// Two copies back to back in table order at the old end of the data block, each headed by its
// frame-speed event; the tables behind the block move with it and the files behind the archive
// move by the growth.
TEST(FrameSpeedInjection, AppendsCopiesBackToBackAndMovesLaterFiles) {
    InjectionDisc sample("Mario");
    // The old end of the block is where the first copy must start.
    const std::uint32_t block_end = sample.data_block_size();
    const std::vector<Node> nodes_before = sample.fighter().dat_file->get_nodes();
    sample.subaction(kLoneEnd).custom = true;
    sample.subaction(kLoneEnd).fsm_multiplier = Number::real(1.2345);
    sample.subaction(kWithHitbox).custom = true;
    sample.subaction(kWithHitbox).fsm_multiplier = Number::real(1.5);
    // Changes the damage from 5 to 9, so the copy and the original script can be told apart later.
    sample.subaction(kWithHitbox).hitboxes.at(0)->set("damage", 9);

    // Marks and edits must be in place before these three calls, which run in a fixed order:
    // inject, write back, install. The checks below look at their combined result.
    inject_frame_speed_events(sample.fighters);
    write_fighter_data(sample.fighters);
    install_fighter_archives(sample.fighters, *sample.disc);

    // The copy is 20 bytes of hitbox, 8 of the second event and 4 of end event, 32 in all, and
    // must carry the new damage.
    const Bytes copied_script = test::script_of({test::hitbox_event({{"damage", 9}}), test::eight_byte_event()});
    const Bytes copies = joined(
        {{0xFC, 0, 0, 0, 0x3F, 0x9E, 0x04, 0x19, 0, 0, 0, 0}, {0xFC, 0, 0, 0, 0x3F, 0xC0, 0x00, 0x00}, copied_script});
    ASSERT_EQ(copies.size(), 12u + 8u + 32u);
    const Bytes& file = *sample.fighter().dat_file->file_data();
    const Bytes& source = sample.archive.file;
    ASSERT_EQ(file.size(), source.size() + copies.size());
    EXPECT_EQ(part(file, 0x20 + block_end, copies.size()), copies);
    // All that followed the data block must reappear unchanged, 52 bytes further on.
    EXPECT_EQ(part(file, 0x20 + block_end + copies.size(), source.size() - 0x20 - block_end),
              part(source, 0x20 + block_end, source.size() - 0x20 - block_end));
    // The first header word is the size of the whole file and the second the size of the data
    // block; both grow by the same 52 bytes.
    EXPECT_EQ(read_be32(file, 0), source.size() + copies.size());
    EXPECT_EQ(read_be32(file, 4), block_end + copies.size());

    // Entries point at the copies; the old scripts stay as they were loaded.
    const auto entry_events = [&](std::size_t index) {
        // An entry is 24 bytes with its events offset at byte 12, counted from the start of the
        // data block.
        return read_be32(file, 0x20 + sample.archive.subaction_table + 24 * index + 12);
    };
    EXPECT_EQ(entry_events(kLoneEnd), block_end);
    // The first copy takes 12 bytes, 8 for the frame-speed event and 4 for the end event, so the
    // second starts right behind it.
    EXPECT_EQ(entry_events(kWithHitbox), block_end + 12);
    EXPECT_EQ(entry_events(kUnmarked), sample.script_at(kUnmarked));
    EXPECT_EQ(part(file, 0x20 + sample.script_at(kWithHitbox), 32),
              part(source, 0x20 + sample.script_at(kWithHitbox), 32));
    // The loaded script gains the event too, not just the file: 8 bytes more than the original 32.
    EXPECT_EQ(sample.subaction(kWithHitbox).script.front()->class_name(), "FSM");
    EXPECT_EQ(get_script_length(sample.subaction(kWithHitbox).script), 40u);

    const std::vector<Node> nodes_after = sample.fighter().dat_file->get_nodes();
    ASSERT_EQ(nodes_after.size(), nodes_before.size());
    // Node data offsets count from the start of the block, and the copies go behind the existing
    // data, so none of them may change.
    for (std::size_t i = 0; i < nodes_after.size(); ++i) {
        EXPECT_EQ(nodes_after[i].name, nodes_before[i].name);
        EXPECT_EQ(nodes_after[i].data_offset_value(), nodes_before[i].data_offset_value());
    }

    EXPECT_EQ(sample.file("PlTest.dat").size(), file.size());
    // The disc must hold the very buffer the fighter uses, not an equal copy of it.
    EXPECT_EQ(sample.file("PlTest.dat").file_data.get(), &file);
    EXPECT_EQ(sample.file("before.dat").offset(), 0x4000u);
    // Later files move by exactly the 52 bytes of growth, without rounding to 0x100 again, while
    // the file before the archive stays put.
    EXPECT_EQ(sample.file("after.dat").offset(), sample.after_at + copies.size());
    EXPECT_EQ(sample.file("later.dat").offset(), sample.after_at + 0x100 + copies.size());
}

// The same three calls must have no effect and report nothing when no subaction is marked.
TEST(FrameSpeedInjection, NoMarkLeavesTheArchiveAndTheImageAsTheyWere) {
    InjectionDisc sample("Mario");
    inject_frame_speed_events(sample.fighters);
    write_fighter_data(sample.fighters);
    install_fighter_archives(sample.fighters, *sample.disc);
    EXPECT_EQ(*sample.fighter().dat_file->file_data(), sample.archive.file);
    EXPECT_EQ(sample.file("PlTest.dat").size(), sample.archive.file.size());
    EXPECT_EQ(sample.file("after.dat").offset(), sample.after_at);
    EXPECT_TRUE(sample.messages.lines.empty());
}

// The five fighters keep marked scripts in place, with the commands' changes written there.
TEST(FrameSpeedInjection, FightersWithoutInjectionWriteMarkedScriptsInPlace) {
    for (const std::string_view name : kNoInjectionFighters) {
        SCOPED_TRACE(name);
        // Braces are needed here: with parentheses this line would declare a function taking a
        // parameter called name.
        InjectionDisc sample{std::string(name)};
        Subaction& marked = sample.subaction(kWithHitbox);
        marked.custom = true;
        marked.fsm_multiplier = Number::whole(2);
        marked.hitboxes.at(0)->set("damage", 9);
        inject_frame_speed_events(sample.fighters);
        write_fighter_data(sample.fighters);
        install_fighter_archives(sample.fighters, *sample.disc);

        // The mark is cleared, so the script counts as an ordinary one and its edits go to the old
        // place.
        EXPECT_FALSE(marked.custom);
        EXPECT_EQ(marked.events_offset(), sample.script_at(kWithHitbox));
        // Hitbox, 8-byte event and end event: no frame-speed event is added, and the multiplier of
        // 2 leaves no trace in the file.
        EXPECT_EQ(marked.script.size(), 3u);
        Bytes expected = sample.archive.file;
        const Bytes changed = test::hitbox_event({{"damage", 9}});
        std::copy(changed.begin(), changed.end(), expected.begin() + 0x20 + sample.script_at(kWithHitbox));
        EXPECT_EQ(*sample.fighter().dat_file->file_data(), expected);
        EXPECT_EQ(sample.file("after.dat").offset(), sample.after_at);
    }
}

}  // namespace
}  // namespace pebble
