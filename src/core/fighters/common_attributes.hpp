/*
 * Describes the common attribute block as a constant table: where each value lies, what it is
 * called, which further words select it and how its bytes are to be understood. The entries cover
 * the block without gaps, one 4-byte word each, so an entry's index is its offset divided by 4:
 * Weight, at offset 136, is entry 34. The table holds no fighter's values, only the layout that
 * every fighter shares. An entry's offset and kind must agree with the archive's data, while its
 * name and tags only affect how people and commands refer to it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pebble {

// How a common attribute's four bytes are read.
enum class CommonAttributeKind { real, integer, whole_number };

// One attribute every fighter has, at `offset` of the common attribute block. Tags are data: the
// command language matches them as written, both spellings of "framedata" included.
struct CommonAttribute {
    // Counted in bytes from the start of the common block, not of the archive or data block. The
    // value takes this byte and the next three, so the last entry, at 380, needs a block of at
    // least 384 bytes; Attribute's constructor refuses a shorter one. Entries named "Unknown
    // Attribute" repeat the offset in hexadecimal, as 0x34 for 52, so the two have to be changed
    // together.
    std::uint32_t offset;
    // More than a label: compact_tag turns a name into a tag by lower-casing it and dropping the
    // spaces, so "Air Friction" becomes "airfriction" and rewording a name changes the word that
    // selects it. Punctuation survives, as in "landinglagframes:empty". The view does not own its
    // text; the string literals in the table last for the whole run, but an entry built from a
    // temporary string would be left dangling.
    std::string_view name;
    // Four slots are the most an entry can have, and some fill them all, such as "Shorthop
    // Vertical Velocity"; a fifth tag needs a larger array here. Shorter lists leave empty views
    // at the end, and "Shield Size" has nothing but empty ones, so code that walks the slots must
    // skip those rather than treat them as words. The spellings differ by entry: the jumpsquat,
    // jab window and turnaround entries use "framedata", the landing lag entries "frame_data".
    std::array<std::string_view, 4> extra_tags;  // unused slots are empty
    // Decides the encoding, so a wrong kind garbles the value rather than just mislabelling it. An
    // integer 3 is stored as the word 0x00000003, while a real 3 is 0x40400000; reading the first
    // as a real gives a number close to zero. A whole_number is encoded like a real and differs
    // only in that its value is meant to be a whole count, so it must not be treated as an
    // integer.
    CommonAttributeKind kind;
};

// Equals the block's 384 bytes divided by 4 and has to change together with the table. Too many
// entries for this count fail to compile, but too few compile without an error: the remaining
// elements are zero-filled, with offset 0, an empty name and kind real, which would break the
// ascending order and describe the first value again.
inline constexpr std::size_t kCommonAttributeCount = 96;

// Ascending offsets, 0 to 380.
inline constexpr CommonAttribute kCommonAttributes[kCommonAttributeCount] = {
    {0, "Initial Walk Velocity", {"walk", "velocity"}, CommonAttributeKind::real},
    {4, "Walk Acceleration", {"walk", "acceleration"}, CommonAttributeKind::real},
    {8, "Walk Maximum Velocity", {"walk", "velocity"}, CommonAttributeKind::real},
    {12, "Slow Walk Max Velocity", {"walk"}, CommonAttributeKind::real},
    {16, "Mid Walk Threshold", {"walk"}, CommonAttributeKind::real},
    {20, "Fast Walk Threshold", {"walk"}, CommonAttributeKind::real},
    {24, "Grounded Friction", {"ground", "friction"}, CommonAttributeKind::real},
    {28, "Dash Initial Velocity", {"dash", "velocity"}, CommonAttributeKind::real},
    {32, "Dash & Run Acceleration A", {"dash", "run", "acceleration"}, CommonAttributeKind::real},
    {36, "Dash & Run Acceleration B", {"dash", "run", "acceleration"}, CommonAttributeKind::real},
    {40, "Dash & Run Terminal Velocity", {"run", "dash", "terminal", "velocity"}, CommonAttributeKind::real},
    {44, "Run Animation Scaling", {"run", "animation"}, CommonAttributeKind::real},
    {48, "Run Acceleration", {"run", "acceleration"}, CommonAttributeKind::real},
    {52, "Unknown Attribute 0x34", {"unknown"}, CommonAttributeKind::real},
    {56, "Jumpsquat Frames", {"jumpsquat", "framedata"}, CommonAttributeKind::whole_number},
    {60, "Jump Horizontal Velocity", {"jump", "horizontal", "velocity"}, CommonAttributeKind::real},
    {64, "Jump Vertical Velocity", {"jump", "vertical", "velocity"}, CommonAttributeKind::real},
    {68, "Jump Momentum Multiplier", {"jump", "momentum", "multiplier"}, CommonAttributeKind::real},
    {72, "Jump Horizontal Max Velocity", {"jump", "horizontal", "velocity"}, CommonAttributeKind::real},
    {76, "Shorthop Vertical Velocity", {"shorthop", "jump", "vertical", "velocity"}, CommonAttributeKind::real},
    {80, "Air Jump Multiplier", {"jump", "airmovement"}, CommonAttributeKind::real},
    {84, "Double Jump Momentum", {"jump", "momentum"}, CommonAttributeKind::real},
    {88, "Number of Jumps", {"unknown"}, CommonAttributeKind::integer},
    {92, "Gravity Scale", {"gravity"}, CommonAttributeKind::real},
    {96, "Base Terminal Velocity", {"velocity", "terminal"}, CommonAttributeKind::real},
    {100, "Air Mobility A", {"airmovement"}, CommonAttributeKind::real},
    {104, "Air Mobility B", {"airmovement"}, CommonAttributeKind::real},
    {108, "Aerial Horizontal Max Velocity", {"airmovement", "horizontal", "velocity"}, CommonAttributeKind::real},
    {112, "Air Friction", {"airmovement", "friction"}, CommonAttributeKind::real},
    {116, "Fast Fall Terminal Velocity", {"fall", "velocity", "terminal"}, CommonAttributeKind::real},
    {120, "Unknown Attribute 0x78", {"unknown"}, CommonAttributeKind::real},
    {124, "Jab 2 Frame Window", {"framedata"}, CommonAttributeKind::whole_number},
    {128, "Jab 3 Frame Window", {"framedata"}, CommonAttributeKind::whole_number},
    {132, "Turnaround Frames", {"framedata"}, CommonAttributeKind::whole_number},
    {136, "Weight", {"weight"}, CommonAttributeKind::whole_number},
    {140, "Model Scale", {"modelsize"}, CommonAttributeKind::real},
    {144, "Shield Size", {}, CommonAttributeKind::real},
    {148, "Shield Break Velocity", {"shield"}, CommonAttributeKind::real},
    {152, "Rapid Jab Window (Frames)", {"framedata"}, CommonAttributeKind::integer},
    {156, "Unknown Attribute 0x9C", {"unknown"}, CommonAttributeKind::real},
    {160, "Unknown Attribute 0xA0", {"unknown"}, CommonAttributeKind::real},
    {164, "Unknown Attribute 0xA4", {"unknown"}, CommonAttributeKind::real},
    {168, "Ledgejump Horizontal Velocity", {"jump", "horizontal", "velocity"}, CommonAttributeKind::real},
    {172, "Ledgejump Vertical Velocity", {"jump", "vertical", "velocity"}, CommonAttributeKind::real},
    {176, "Item Throw Velocity", {"item", "velocity"}, CommonAttributeKind::real},
    {180, "Unknown Attribute 0xB4", {"unknown"}, CommonAttributeKind::real},
    {184, "Unknown Attribute 0xB8", {"unknown"}, CommonAttributeKind::real},
    {188, "Unknown Attribute 0xBC", {"unknown"}, CommonAttributeKind::real},
    {192, "Unknown Attribute 0xC0", {"unknown"}, CommonAttributeKind::real},
    {196, "Unknown Attribute 0xC4", {"unknown"}, CommonAttributeKind::real},
    {200, "Unknown Attribute 0xC8", {"unknown"}, CommonAttributeKind::real},
    {204, "Unknown Attribute 0xCC", {"unknown"}, CommonAttributeKind::real},
    {208, "Unknown Attribute 0xD0", {"unknown"}, CommonAttributeKind::real},
    {212, "Unknown Attribute 0xD4", {"unknown"}, CommonAttributeKind::real},
    {216, "Unknown Attribute 0xD8", {"unknown"}, CommonAttributeKind::real},
    {220, "Unknown Attribute 0xDC", {"unknown"}, CommonAttributeKind::real},
    {224, "Kirby Star Damage", {"attribute_damage"}, CommonAttributeKind::whole_number},
    {228, "Landing Lag Frames: Empty", {"landinglag", "frame_data"}, CommonAttributeKind::whole_number},
    {232, "Landing Lag Frames: Neutral Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::whole_number},
    {236, "Landing Lag Frames: Forward Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::whole_number},
    {240, "Landing Lag Frames: Back Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::whole_number},
    {244, "Landing Lag Frames: Up Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::whole_number},
    {248, "Landing Lag Frames: Down Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::whole_number},
    {252, "Victory Screen Window Model Scale", {}, CommonAttributeKind::real},
    {256, "Unknown Attribute 0x100", {"unknown"}, CommonAttributeKind::real},
    {260, "Wall Jump Horizontal Velocity", {"wall", "jump", "horizontal", "velocity"}, CommonAttributeKind::real},
    {264, "Wall Jump Vertical Velocity", {"wall", "jump", "vertical", "velocity"}, CommonAttributeKind::real},
    {268, "Unknown Attribute 0x10C", {"unknown"}, CommonAttributeKind::real},
    {272, "Unknown Attribute 0x110", {"unknown"}, CommonAttributeKind::real},
    {276, "Unknown Attribute 0x114", {"unknown"}, CommonAttributeKind::real},
    {280, "Unknown Attribute 0x118", {"unknown"}, CommonAttributeKind::real},
    {284, "Unknown Attribute 0x11C", {"unknown"}, CommonAttributeKind::real},
    {288, "Unknown Attribute 0x120", {"unknown"}, CommonAttributeKind::real},
    {292, "Unknown Attribute 0x124", {"unknown"}, CommonAttributeKind::real},
    {296, "Unknown Attribute 0x128", {"unknown"}, CommonAttributeKind::real},
    {300, "Unknown Attribute 0x12C", {"unknown"}, CommonAttributeKind::real},
    {304, "Unknown Attribute 0x130", {"unknown"}, CommonAttributeKind::real},
    {308, "Unknown Attribute 0x134", {"unknown"}, CommonAttributeKind::real},
    {312, "Unknown Attribute 0x138", {"unknown"}, CommonAttributeKind::real},
    {316, "Unknown Attribute 0x13C", {"unknown"}, CommonAttributeKind::real},
    {320, "Unknown Attribute 0x140", {"unknown"}, CommonAttributeKind::real},
    {324, "Unknown Attribute 0x144", {"unknown"}, CommonAttributeKind::real},
    {328, "Unknown Attribute 0x148", {"unknown"}, CommonAttributeKind::real},
    {332, "Bubble Ratio", {"bubble"}, CommonAttributeKind::real},
    {336, "Freeze Offset 1", {"freeze"}, CommonAttributeKind::real},
    {340, "Freeze Offset 2", {"freeze"}, CommonAttributeKind::real},
    {344, "Freeze Escape Height", {"freeze"}, CommonAttributeKind::real},
    {348, "Unknown Attribute 0x15C", {"unknown"}, CommonAttributeKind::real},
    {352, "Ice Traction", {"ice"}, CommonAttributeKind::real},
    {356, "Unknown Attribute 0x164", {"unknown"}, CommonAttributeKind::real},
    {360, "Unknown Attribute 0x168", {"unknown"}, CommonAttributeKind::real},
    {364, "Camera Zoom Bone Target", {"camera"}, CommonAttributeKind::integer},
    {368, "Unknown Attribute 0x170", {"unknown"}, CommonAttributeKind::real},
    {372, "Unknown Attribute 0x174", {"unknown"}, CommonAttributeKind::real},
    {376, "Unknown Attribute 0x178", {"unknown"}, CommonAttributeKind::real},
    {380, "Unknown Attribute 0x17C", {"unknown"}, CommonAttributeKind::real},
};

}  // namespace pebble
