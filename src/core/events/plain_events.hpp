#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "events/event_record.hpp"

namespace pebble {

// A record class's name as a template argument, so each plain kind is a type of its own.
template <std::size_t N>
struct RecordName {
    constexpr RecordName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view view() const { return {chars, N - 1}; }
    char chars[N];
};

// An event that no operation looks into: decoded with its exact size and carried unchanged.
template <RecordName Name>
class PlainEvent final : public EventRecord {
public:
    using EventRecord::EventRecord;
    std::string_view class_name() const override { return Name.view(); }
};

using Unknown = PlainEvent<"Unknown">;  // end of script, and every kind not interpreted
using SyncTimer = PlainEvent<"SyncTimer">;
using SetLoop = PlainEvent<"SetLoop">;
using ExecuteLoop = PlainEvent<"ExecuteLoop">;
using ReturnTo = PlainEvent<"ReturnTo">;
using PartialInvincibility = PlainEvent<"PartialInvincibility">;
using Invincibility = PlainEvent<"Invincibility">;
using RandomSmashSFX = PlainEvent<"RandomSmashSFX">;
using Autocancel = PlainEvent<"Autocancel">;
using ReverseDirection = PlainEvent<"ReverseDirection">;
using AllowIASA = PlainEvent<"AllowIASA">;
using SpawnArticle = PlainEvent<"SpawnArticle">;
using BodyState = PlainEvent<"BodyState">;
using SetAllBoneStates = PlainEvent<"SetAllBoneStates">;
using SetBoneState = PlainEvent<"SetBoneState">;
using ToggleFlag = PlainEvent<"ToggleFlag">;
using SetFlag = PlainEvent<"SetFlag">;
using ModelMod = PlainEvent<"ModelMod">;
using PseudoRandomSFX = PlainEvent<"PseudoRandomSFX">;
using Rumble = PlainEvent<"Rumble">;
using SelfDamage = PlainEvent<"SelfDamage">;
using ContinuationControl = PlainEvent<"ContinuationControl">;
using SFXAndGFX = PlainEvent<"SFXAndGFX">;
using SmashCharge = PlainEvent<"SmashCharge">;
using WindEffect = PlainEvent<"WindEffect">;

}  // namespace pebble
