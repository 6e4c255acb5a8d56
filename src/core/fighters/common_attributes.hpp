/*
 * Lists the 96 four-byte values of a fighter's common attribute block with their names, extra tags
 * and encodings. Fighter::add_attributes walks the table four times: it first makes an Attribute
 * from each row's offset and name, then finds the attributes again by name to set the integer
 * flags, the whole-number flags and the extra tags. Names are therefore keys as well as labels: if
 * two rows shared one, the flags and tags of both would land on the first attribute. The rows
 * follow each other every 4 bytes without a gap, so the block must hold at least 384 bytes.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pebble {

// How a common attribute's four bytes are read.
enum class CommonAttributeKind { Real, Integer, WholeNumber };

// One attribute every fighter has, at `offset` of the common attribute block. Tags are data: the
// command language matches them as written, both spellings of "framedata" included.
struct CommonAttribute {
    // Counts bytes from the start of the common attribute block, not of the data block or the
    // file. With a block that starts at data-block offset 0x200, Weight at 136 (0x88) lies at
    // data-block offset 0x288; writing adds HEADER_SIZE on top to reach the file position. The
    // Attribute constructor needs four bytes from here on, so a block of 380 bytes passes every
    // row up to 376 and throws at 380.
    std::uint32_t offset;
    // Matched exactly by get_attribute, so case, spaces and punctuation count. It also yields a
    // tag: compact_tag turns "Landing Lag Frames: Empty" into "landinglagframes:empty", colon
    // included, so renaming a row changes both the lookup key and that tag. The "Unknown
    // Attribute" rows carry their own offset in hexadecimal, 0x34 for 52, which keeps their names
    // distinct. The view points at a string literal, and add_attributes copies it into a string
    // that the Attribute owns.
    std::string_view name;
    // Appended in this order after the three tags that the Attribute constructor sets.
    // add_attributes skips the empty slots, so Shield Size, written with {}, gains nothing.
    // Duplicates stay: Weight ends up with "weight" twice, once from its name and once from here.
    // Dash & Run Terminal Velocity fills all four slots; a fifth tag would not compile.
    std::array<std::string_view, 4> extra_tags;  // unused slots are empty
    // Only Integer changes the encoding. Real and WholeNumber are both stored in single precision,
    // and WholeNumber merely sets a flag beside the value. Jumpsquat Frames is a WholeNumber, so a
    // count of 4 is stored as 4.0, the word 0x40800000; marked Integer, that word would read as
    // 1082130432. The other way round, the word 2 in Number of Jumps, an Integer, would read as
    // about 2.8e-45 if it were marked Real.
    CommonAttributeKind kind;
};

// Must change together with the rows, because the compiler catches a mismatch in one direction
// only. One row too many fails to compile, but one too few leaves a zero-filled last entry: offset
// 0, an empty name, kind Real. add_attributes would turn that entry into a second, nameless
// attribute over the bytes of Initial Walk Velocity.
inline constexpr std::size_t kCommonAttributeCount = 96;

// Ascending offsets, 0 to 380.
inline constexpr CommonAttribute COMMON_ATTRIBUTES[kCommonAttributeCount] = {
    {0, "Initial Walk Velocity", {"walk", "velocity"}, CommonAttributeKind::Real},
    {4, "Walk Acceleration", {"walk", "acceleration"}, CommonAttributeKind::Real},
    {8, "Walk Maximum Velocity", {"walk", "velocity"}, CommonAttributeKind::Real},
    {12, "Slow Walk Max Velocity", {"walk"}, CommonAttributeKind::Real},
    {16, "Mid Walk Threshold", {"walk"}, CommonAttributeKind::Real},
    {20, "Fast Walk Threshold", {"walk"}, CommonAttributeKind::Real},
    {24, "Grounded Friction", {"ground", "friction"}, CommonAttributeKind::Real},
    {28, "Dash Initial Velocity", {"dash", "velocity"}, CommonAttributeKind::Real},
    {32, "Dash & Run Acceleration A", {"dash", "run", "acceleration"}, CommonAttributeKind::Real},
    {36, "Dash & Run Acceleration B", {"dash", "run", "acceleration"}, CommonAttributeKind::Real},
    {40, "Dash & Run Terminal Velocity", {"run", "dash", "terminal", "velocity"}, CommonAttributeKind::Real},
    {44, "Run Animation Scaling", {"run", "animation"}, CommonAttributeKind::Real},
    {48, "Run Acceleration", {"run", "acceleration"}, CommonAttributeKind::Real},
    {52, "Unknown Attribute 0x34", {"unknown"}, CommonAttributeKind::Real},
    {56, "Jumpsquat Frames", {"jumpsquat", "framedata"}, CommonAttributeKind::WholeNumber},
    {60, "Jump Horizontal Velocity", {"jump", "horizontal", "velocity"}, CommonAttributeKind::Real},
    {64, "Jump Vertical Velocity", {"jump", "vertical", "velocity"}, CommonAttributeKind::Real},
    {68, "Jump Momentum Multiplier", {"jump", "momentum", "multiplier"}, CommonAttributeKind::Real},
    {72, "Jump Horizontal Max Velocity", {"jump", "horizontal", "velocity"}, CommonAttributeKind::Real},
    {76, "Shorthop Vertical Velocity", {"shorthop", "jump", "vertical", "velocity"}, CommonAttributeKind::Real},
    {80, "Air Jump Multiplier", {"jump", "airmovement"}, CommonAttributeKind::Real},
    {84, "Double Jump Momentum", {"jump", "momentum"}, CommonAttributeKind::Real},
    {88, "Number of Jumps", {"unknown"}, CommonAttributeKind::Integer},
    {92, "Gravity Scale", {"gravity"}, CommonAttributeKind::Real},
    {96, "Base Terminal Velocity", {"velocity", "terminal"}, CommonAttributeKind::Real},
    {100, "Air Mobility A", {"airmovement"}, CommonAttributeKind::Real},
    {104, "Air Mobility B", {"airmovement"}, CommonAttributeKind::Real},
    {108, "Aerial Horizontal Max Velocity", {"airmovement", "horizontal", "velocity"}, CommonAttributeKind::Real},
    {112, "Air Friction", {"airmovement", "friction"}, CommonAttributeKind::Real},
    {116, "Fast Fall Terminal Velocity", {"fall", "velocity", "terminal"}, CommonAttributeKind::Real},
    {120, "Unknown Attribute 0x78", {"unknown"}, CommonAttributeKind::Real},
    {124, "Jab 2 Frame Window", {"framedata"}, CommonAttributeKind::WholeNumber},
    {128, "Jab 3 Frame Window", {"framedata"}, CommonAttributeKind::WholeNumber},
    {132, "Turnaround Frames", {"framedata"}, CommonAttributeKind::WholeNumber},
    {136, "Weight", {"weight"}, CommonAttributeKind::WholeNumber},
    {140, "Model Scale", {"modelsize"}, CommonAttributeKind::Real},
    {144, "Shield Size", {}, CommonAttributeKind::Real},
    {148, "Shield Break Velocity", {"shield"}, CommonAttributeKind::Real},
    {152, "Rapid Jab Window (Frames)", {"framedata"}, CommonAttributeKind::Integer},
    {156, "Unknown Attribute 0x9C", {"unknown"}, CommonAttributeKind::Real},
    {160, "Unknown Attribute 0xA0", {"unknown"}, CommonAttributeKind::Real},
    {164, "Unknown Attribute 0xA4", {"unknown"}, CommonAttributeKind::Real},
    {168, "Ledgejump Horizontal Velocity", {"jump", "horizontal", "velocity"}, CommonAttributeKind::Real},
    {172, "Ledgejump Vertical Velocity", {"jump", "vertical", "velocity"}, CommonAttributeKind::Real},
    {176, "Item Throw Velocity", {"item", "velocity"}, CommonAttributeKind::Real},
    {180, "Unknown Attribute 0xB4", {"unknown"}, CommonAttributeKind::Real},
    {184, "Unknown Attribute 0xB8", {"unknown"}, CommonAttributeKind::Real},
    {188, "Unknown Attribute 0xBC", {"unknown"}, CommonAttributeKind::Real},
    {192, "Unknown Attribute 0xC0", {"unknown"}, CommonAttributeKind::Real},
    {196, "Unknown Attribute 0xC4", {"unknown"}, CommonAttributeKind::Real},
    {200, "Unknown Attribute 0xC8", {"unknown"}, CommonAttributeKind::Real},
    {204, "Unknown Attribute 0xCC", {"unknown"}, CommonAttributeKind::Real},
    {208, "Unknown Attribute 0xD0", {"unknown"}, CommonAttributeKind::Real},
    {212, "Unknown Attribute 0xD4", {"unknown"}, CommonAttributeKind::Real},
    {216, "Unknown Attribute 0xD8", {"unknown"}, CommonAttributeKind::Real},
    {220, "Unknown Attribute 0xDC", {"unknown"}, CommonAttributeKind::Real},
    {224, "Kirby Star Damage", {"attribute_damage"}, CommonAttributeKind::WholeNumber},
    {228, "Landing Lag Frames: Empty", {"landinglag", "frame_data"}, CommonAttributeKind::WholeNumber},
    {232, "Landing Lag Frames: Neutral Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::WholeNumber},
    {236, "Landing Lag Frames: Forward Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::WholeNumber},
    {240, "Landing Lag Frames: Back Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::WholeNumber},
    {244, "Landing Lag Frames: Up Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::WholeNumber},
    {248, "Landing Lag Frames: Down Aerial", {"landinglag", "frame_data"}, CommonAttributeKind::WholeNumber},
    {252, "Victory Screen Window Model Scale", {}, CommonAttributeKind::Real},
    {256, "Unknown Attribute 0x100", {"unknown"}, CommonAttributeKind::Real},
    {260, "Wall Jump Horizontal Velocity", {"wall", "jump", "horizontal", "velocity"}, CommonAttributeKind::Real},
    {264, "Wall Jump Vertical Velocity", {"wall", "jump", "vertical", "velocity"}, CommonAttributeKind::Real},
    {268, "Unknown Attribute 0x10C", {"unknown"}, CommonAttributeKind::Real},
    {272, "Unknown Attribute 0x110", {"unknown"}, CommonAttributeKind::Real},
    {276, "Unknown Attribute 0x114", {"unknown"}, CommonAttributeKind::Real},
    {280, "Unknown Attribute 0x118", {"unknown"}, CommonAttributeKind::Real},
    {284, "Unknown Attribute 0x11C", {"unknown"}, CommonAttributeKind::Real},
    {288, "Unknown Attribute 0x120", {"unknown"}, CommonAttributeKind::Real},
    {292, "Unknown Attribute 0x124", {"unknown"}, CommonAttributeKind::Real},
    {296, "Unknown Attribute 0x128", {"unknown"}, CommonAttributeKind::Real},
    {300, "Unknown Attribute 0x12C", {"unknown"}, CommonAttributeKind::Real},
    {304, "Unknown Attribute 0x130", {"unknown"}, CommonAttributeKind::Real},
    {308, "Unknown Attribute 0x134", {"unknown"}, CommonAttributeKind::Real},
    {312, "Unknown Attribute 0x138", {"unknown"}, CommonAttributeKind::Real},
    {316, "Unknown Attribute 0x13C", {"unknown"}, CommonAttributeKind::Real},
    {320, "Unknown Attribute 0x140", {"unknown"}, CommonAttributeKind::Real},
    {324, "Unknown Attribute 0x144", {"unknown"}, CommonAttributeKind::Real},
    {328, "Unknown Attribute 0x148", {"unknown"}, CommonAttributeKind::Real},
    {332, "Bubble Ratio", {"bubble"}, CommonAttributeKind::Real},
    {336, "Freeze Offset 1", {"freeze"}, CommonAttributeKind::Real},
    {340, "Freeze Offset 2", {"freeze"}, CommonAttributeKind::Real},
    {344, "Freeze Escape Height", {"freeze"}, CommonAttributeKind::Real},
    {348, "Unknown Attribute 0x15C", {"unknown"}, CommonAttributeKind::Real},
    {352, "Ice Traction", {"ice"}, CommonAttributeKind::Real},
    {356, "Unknown Attribute 0x164", {"unknown"}, CommonAttributeKind::Real},
    {360, "Unknown Attribute 0x168", {"unknown"}, CommonAttributeKind::Real},
    {364, "Camera Zoom Bone Target", {"camera"}, CommonAttributeKind::Integer},
    {368, "Unknown Attribute 0x170", {"unknown"}, CommonAttributeKind::Real},
    {372, "Unknown Attribute 0x174", {"unknown"}, CommonAttributeKind::Real},
    {376, "Unknown Attribute 0x178", {"unknown"}, CommonAttributeKind::Real},
    {380, "Unknown Attribute 0x17C", {"unknown"}, CommonAttributeKind::Real},
};

}  // namespace pebble
