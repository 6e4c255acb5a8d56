/*
 * Holds a compile-time table with one row per fighter: which archive to open, which character
 * number it has, and where its projectile and article data lies. Each row of kRoster views
 * constant arrays in roster_blocks, so a fighter's offsets are kept apart from the row that uses
 * them. Those offsets mean something only within the archive named in the same row. Code that
 * starts from a file name gets its row through find_roster_entry_by_archive; code that needs the
 * whole cast walks kRoster in order.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pebble {

// One attribute block of a fighter's article (projectile, item...), at a data-block offset.
struct ArticleBlock {
    // Counts from the start of the data block, not of the file, so it is 0x20 less than the file
    // offset of the same byte. Adding an article offset to a projectile's file_offset without
    // converting one of them lands 32 bytes off.
    std::uint32_t offset;
    std::uint32_t size;
};

// A 20-byte hitbox record of a projectile, read straight from the archive. The offset counts
// from the start of the archive FILE (data-block offset + 0x20). Untagged slots do not get the
// "projectile" tag.
struct ProjectileSlot {
    // Already holds the 0x20, so it must not be added again when reading the file. Bowser shows
    // both scales: his article block starts at 16600 and is 24 bytes long, so it ends at
    // data-block offset 16624, and 16624 + 32 = 16656 is the file offset of his hitbox record,
    // which follows the block directly.
    std::uint32_t file_offset;
    bool tagged;
};

// The views in a row own nothing. They point at string literals and at the namespace-scope arrays
// of roster_blocks, which live as long as the program, so a row can be copied freely.
struct RosterEntry {
    std::string_view descriptor;       // e.g. "ft_bowser"
    std::string_view name;             // the fighter's name, as commands and the log use it
    std::string_view archive;          // the disc file the descriptor opens
    // Not a unique key, because two rows hold 14; the descriptor and the archive differ in every
    // row.
    int fighter_id;                    // the game's character number (Popo and Nana share 14)
    // Independent of the two lists below: Nana has 0 here and still has a projectile.
    std::uint32_t special_block_size;  // 0 = no special attribute block
    // Empty for a fighter without articles, so a loop over it simply does nothing.
    std::span<const ArticleBlock> articles;
    std::span<const ProjectileSlot> projectiles;
};

namespace roster_blocks {

inline constexpr ArticleBlock kBowserArticles[] = {{16600, 24}};
inline constexpr ProjectileSlot kBowserProjectiles[] = {{16656, true}};
inline constexpr ArticleBlock kDrMarioArticles[] = {{15316, 20}};
inline constexpr ProjectileSlot kDrMarioProjectiles[] = {{15368, true}};
inline constexpr ArticleBlock kFalcoArticles[] = {{16208, 40}, {16704, 8}};
// One article can be followed by more than one record. The block at 16704 with size 8 leads to
// 16704 + 8 + 32 = 16744, and the next record starts 28 bytes later at 16772, past the 20 bytes of
// the first.
inline constexpr ProjectileSlot kFalcoProjectiles[] = {{16280, true}, {16744, true}, {16772, true}};
inline constexpr ArticleBlock kFoxArticles[] = {{16020, 40}, {16540, 8}};
inline constexpr ProjectileSlot kFoxProjectiles[] = {{16092, true}, {16580, true}, {16608, true}};
inline constexpr ArticleBlock kGameAndWatchArticles[] = {{17272, 116}};
inline constexpr ProjectileSlot kGameAndWatchProjectiles[] = {{17420, true}};
inline constexpr ArticleBlock kKirbyArticles[] = {{31532, 16}};
inline constexpr ProjectileSlot kKirbyProjectiles[] = {{31612, true}};
inline constexpr ArticleBlock kLinkArticles[] = {{16900, 52}, {16576, 100}, {15960, 100}, {16200, 44}};
inline constexpr ProjectileSlot kLinkProjectiles[] = {{16308, true}, {16984, true}, {16772, true}};
inline constexpr ArticleBlock kLuigiArticles[] = {{14908, 132}, {14964, 16}};
inline constexpr ProjectileSlot kLuigiProjectiles[] = {{15012, true}};
inline constexpr ArticleBlock kMarioArticles[] = {{15000, 20}};
inline constexpr ProjectileSlot kMarioProjectiles[] = {{15052, true}};
inline constexpr ArticleBlock kMewtwoArticles[] = {{15576, 8}, {15744, 48}};
// The slots are not sorted by offset: the last one, 15616, lies before the first, 15828. It
// belongs right after the 8-byte article at 15576 (15576 + 8 + 32 = 15616). Only the first slot
// gets the "projectile" tag.
inline constexpr ProjectileSlot kMewtwoProjectiles[] = {
    {15828, true}, {15884, false}, {15940, false}, {16024, false}, {15616, false}};
inline constexpr ProjectileSlot kNanaProjectiles[] = {{6676, true}};
inline constexpr ArticleBlock kNessArticles[] = {{15944, 8},  {16144, 12}, {15480, 44},
                                                 {16420, 20}, {15712, 20}, {17028, 92}};
inline constexpr ProjectileSlot kNessProjectiles[] = {{15764, false}, {16188, true}, {16220, true}, {16696, true}};
inline constexpr ArticleBlock kPeachArticles[] = {{16616, 72}, {17120, 16}};
inline constexpr ProjectileSlot kPeachProjectiles[] = {{17168, true}};
inline constexpr ArticleBlock kPichuArticles[] = {{15548, 12}, {15156, 12}};
inline constexpr ProjectileSlot kPichuProjectiles[] = {{15204, true}, {15592, true}};
inline constexpr ArticleBlock kPikachuArticles[] = {{15900, 12}, {15476, 12}};
inline constexpr ProjectileSlot kPikachuProjectiles[] = {{15524, true}, {15912, true}};
inline constexpr ArticleBlock kPopoArticles[] = {{15068, 52}, {15280, 24}, {15520, 36}};
inline constexpr ProjectileSlot kPopoProjectiles[] = {{15152, true}};
inline constexpr ArticleBlock kSamusArticles[] = {{16676, 16}, {16016, 32}, {16408, 56}, {16912, 124}};
inline constexpr ProjectileSlot kSamusProjectiles[] = {{16084, false}, {16496, true}, {16524, false}, {16752, true}};
inline constexpr ArticleBlock kSheikArticles[] = {{14740, 12}, {15388, 108}};
inline constexpr ProjectileSlot kSheikProjectiles[] = {{14784, true}};
inline constexpr ArticleBlock kYoshiArticles[] = {{14952, 8}, {15180, 8}};
// Both records are listed but untagged, so selecting by "projectile" does not reach them through
// this table.
inline constexpr ProjectileSlot kYoshiProjectiles[] = {{14992, false}, {15220, false}};
inline constexpr ArticleBlock kYoungLinkArticles[] = {{17376, 52}, {17052, 100}, {16436, 100}, {16676, 44}};
inline constexpr ProjectileSlot kYoungLinkProjectiles[] = {{16784, true}, {17460, true}, {17500, true}};
inline constexpr ArticleBlock kZeldaArticles[] = {{16072, 48}, {16288, 20}};
inline constexpr ProjectileSlot kZeldaProjectiles[] = {{16356, true}};

}  // namespace roster_blocks

// The 32 fighters in load order: the alphabetical order of their descriptors. Every pass over
// all fighters follows it, so it fixes which random draw goes to which fighter.
inline constexpr std::array<RosterEntry, 32> kRoster = [] {
    using namespace roster_blocks;
    // The array length is fixed at 32, so an extra row does not compile, while a missing one would
    // leave an empty row at the end. A new row must go to its alphabetical place, and that shifts
    // every later fighter in the load order. An empty pair of braces stands for an empty span.
    return std::array<RosterEntry, 32>{{
        {"ft_bowser", "Bowser", "PlKp.dat", 5, 160, kBowserArticles, kBowserProjectiles},
        {"ft_boy", "Male Wireframe", "PlBo.dat", 27, 0, {}, {}},
        {"ft_captain_falcon", "Captain Falcon", "PlCa.dat", 0, 140, {}, {}},
        {"ft_crazy_hand", "Crazy Hand", "PlCh.dat", 30, 0, {}, {}},
        {"ft_dk", "Donkey Kong", "PlDk.dat", 1, 116, {}, {}},
        {"ft_dr_mario", "Dr. Mario", "PlDr.dat", 22, 132, kDrMarioArticles, kDrMarioProjectiles},
        {"ft_falco", "Falco", "PlFc.dat", 20, 212, kFalcoArticles, kFalcoProjectiles},
        {"ft_fox", "Fox", "PlFx.dat", 2, 212, kFoxArticles, kFoxProjectiles},
        {"ft_game_and_watch", "Mr. Game & Watch", "PlGw.dat", 3, 148, kGameAndWatchArticles, kGameAndWatchProjectiles},
        {"ft_ganondorf", "Ganondorf", "PlGn.dat", 25, 140, {}, {}},
        {"ft_giga_bowser", "Giga Bowser", "PlGk.dat", 29, 0, {}, {}},
        {"ft_girl", "Female Wireframe", "PlGl.dat", 28, 0, {}, {}},
        {"ft_jigglypuff", "Jigglypuff", "PlPr.dat", 15, 256, {}, {}},
        {"ft_kirby", "Kirby", "PlKb.dat", 4, 1060, kKirbyArticles, kKirbyProjectiles},
        {"ft_link", "Link", "PlLk.dat", 6, 220, kLinkArticles, kLinkProjectiles},
        {"ft_luigi", "Luigi", "PlLg.dat", 7, 152, kLuigiArticles, kLuigiProjectiles},
        {"ft_mario", "Mario", "PlMr.dat", 8, 132, kMarioArticles, kMarioProjectiles},
        {"ft_marth", "Marth", "PlMs.dat", 9, 152, {}, {}},
        {"ft_master_hand", "Master Hand", "PlMh.dat", 26, 0, {}, {}},
        {"ft_mewtwo", "Mewtwo", "PlMt.dat", 10, 136, kMewtwoArticles, kMewtwoProjectiles},
        {"ft_nana", "Nana", "PlNn.dat", 14, 0, {}, kNanaProjectiles},
        {"ft_ness", "Ness", "PlNs.dat", 11, 220, kNessArticles, kNessProjectiles},
        {"ft_peach", "Peach", "PlPe.dat", 12, 192, kPeachArticles, kPeachProjectiles},
        {"ft_pichu", "Pichu", "PlPc.dat", 24, 248, kPichuArticles, kPichuProjectiles},
        {"ft_pikachu", "Pikachu", "PlPk.dat", 13, 248, kPikachuArticles, kPikachuProjectiles},
        {"ft_popo", "Popo", "PlPp.dat", 14, 348, kPopoArticles, kPopoProjectiles},
        {"ft_roy", "Roy", "PlFe.dat", 23, 152, {}, {}},
        {"ft_samus", "Samus", "PlSs.dat", 16, 212, kSamusArticles, kSamusProjectiles},
        {"ft_sheik", "Sheik", "PlSk.dat", 19, 116, kSheikArticles, kSheikProjectiles},
        {"ft_yoshi", "Yoshi", "PlYs.dat", 17, 312, kYoshiArticles, kYoshiProjectiles},
        {"ft_young_link", "Young Link", "PlCl.dat", 21, 220, kYoungLinkArticles, kYoungLinkProjectiles},
        {"ft_zelda", "Zelda", "PlZd.dat", 18, 168, kZeldaArticles, kZeldaProjectiles},
    }};
}();

// The roster row whose archive is `archive` (exact file name), or nullptr.
constexpr const RosterEntry* find_roster_entry_by_archive(std::string_view archive) {
    // A linear search is enough for 32 rows, and as no two rows share an archive, the first match
    // is the only one.
    for (const RosterEntry& entry : kRoster)
        if (entry.archive == archive) return &entry;
    // The comparison heeds case and takes no folder: "PlFx.dat" finds Fox, while "plfx.dat" or a
    // path ending in the name ends here.
    return nullptr;
}

}  // namespace pebble
