#pragma once

#include <string_view>

// The tags the model gives records by itself (not from a name or a table row), in one place so
// that the command check knows every word a command can select by.
namespace pebble::model_tags {

// What every record of a kind starts with.
inline constexpr std::string_view kHitbox = "hitbox";
inline constexpr std::string_view kThrow = "throw";
inline constexpr std::string_view kSubaction = "subaction";
inline constexpr std::string_view kAttribute = "attribute";
// An attribute's block: the common block, the special block, an article's block.
inline constexpr std::string_view kBlockTags[] = {"normal", "special", "article"};
// A subaction past the common ones.
inline constexpr std::string_view kSpecialSubaction = "special";
inline constexpr std::string_view kProjectile = "projectile";
// Hitboxes the shuffles leave alone: elements 8 and 11 when loaded, and those a command excludes.
inline constexpr std::string_view kExcludedElement = "Exclude";
inline constexpr std::string_view kExcluded = "exclude";

// Given by a hitbox's angle and knockback, and by how the hitboxes of a move compare.
inline constexpr std::string_view kMeteor = "meteor";
inline constexpr std::string_view kSpike = "spike";
inline constexpr std::string_view kSakurai = "sakurai";
inline constexpr std::string_view kSetKnockback = "setknockback";
inline constexpr std::string_view kSweetspot = "sweetspot";
inline constexpr std::string_view kSourspot = "sourspot";
inline constexpr std::string_view kLateHit = "latehit";
inline constexpr std::string_view kWeakHit = "weakhit";
inline constexpr std::string_view kSecondHit = "secondhit";
inline constexpr std::string_view kEarlyHit = "earlyhit";
inline constexpr std::string_view kStrongHit = "stronghit";
inline constexpr std::string_view kFirstHit = "firsthit";

// A word followed by a number in decimal, without leading zeros, counting from `first`.
struct NumberedTag {
    std::string_view prefix;
    int first;
};
// A hitbox's place in its hit ("hitbox0") and its hit's place in the move ("hit1").
inline constexpr NumberedTag kHitboxNumber = {"hitbox", 0};
inline constexpr NumberedTag kHitNumber = {"hit", 1};

inline constexpr std::string_view kFixedTags[] = {
    kHitbox,          kThrow,    kSubaction, kAttribute, kBlockTags[0], kBlockTags[1], kBlockTags[2], kProjectile,
    kExcludedElement, kExcluded, kMeteor,    kSpike,     kSakurai,      kSetKnockback, kSweetspot,    kSourspot,
    kLateHit,         kWeakHit,  kSecondHit, kEarlyHit,  kStrongHit,    kFirstHit,
};
inline constexpr NumberedTag kNumberedTags[] = {kHitboxNumber, kHitNumber};

}  // namespace pebble::model_tags
