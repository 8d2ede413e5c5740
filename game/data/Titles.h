/*
 * Identifies titles in two ways: Game values are bits that join into masks, while an Interface
 * value is an index that stands for one title. The two orders differ (Velmora is bit 2 but index
 * 7), so a cast between them gives another title or none. Each enumeration has its own name table,
 * and a new member needs a row there as well.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

// The titles one code base builds: one bit per title, the store-edition bits and named combinations.
enum class Game : int32_t {
    Undefined = 0,
    CinderVale = 1,
    Velmora = 2,
    GrimHammer = 4,
    SkyLancer = 8,
    NovaRidge = 16,
    DeepReign = 32,
    BeastQuarrels = 128,
    JollyGrove = 256,
    HoverLance = 512,
    OrbitLynx = 4096,
    RumbleDash = 65536,
    CloudDuelist = 1048576,
    RotorQuarrel = 16777216,
    // Groups are sums of title bits: 1 + 2 + 16 + 128 + 256 here, 65536 + 4 for Cars, 1048576 + 8
    // for Aircrafts.
    Tanks = 403,
    Cars = 65540,
    Aircrafts = 1048584,
    AmazonBuild = 131072,
    ZevuraBuild = 262144,
    // A store edition is the title's bit plus the store's: 131072 + 1.
    CinderValeAmazon = 131073,
    NovaRidgeAmazon = 131088,
    JollyGroveAmazon = 131328,
    OrbitLynxAmazon = 135168,
    CloudDuelistAmazon = 1179648,
    RumbleDashAmazon = 196608,
    RotorQuarrelAmazon = 16908288,
    VelmoraAmazon = 131074,
    GrimHammerAmazon = 131076,
    SkyLancerAmazon = 131080,
    DeepReignAmazon = 131104,
    BeastQuarrelsAmazon = 131200,
    HoverLanceAmazon = 131584,
    VelmoraZevura = 262146,
    // The sum of the thirteen title bits, without the two store bits; a new title changes this
    // number.
    All = 17896383,
};

constexpr auto EnumNameTable(Game) {
    using enum Game;
    return std::to_array<engine::EnumEntry<Game>>({
        {Undefined, "Undefined"},
        {CinderVale, "CinderVale"},
        {Velmora, "Velmora"},
        {GrimHammer, "GrimHammer"},
        {SkyLancer, "SkyLancer"},
        {NovaRidge, "NovaRidge"},
        {DeepReign, "DeepReign"},
        {BeastQuarrels, "BeastQuarrels"},
        {JollyGrove, "JollyGrove"},
        {HoverLance, "HoverLance"},
        {OrbitLynx, "OrbitLynx"},
        {RumbleDash, "RumbleDash"},
        {CloudDuelist, "CloudDuelist"},
        {RotorQuarrel, "RotorQuarrel"},
        {Tanks, "Tanks"},
        {Cars, "Cars"},
        {Aircrafts, "Aircrafts"},
        {AmazonBuild, "AmazonBuild"},
        {ZevuraBuild, "ZevuraBuild"},
        {CinderValeAmazon, "CinderValeAmazon"},
        {NovaRidgeAmazon, "NovaRidgeAmazon"},
        {JollyGroveAmazon, "JollyGroveAmazon"},
        {OrbitLynxAmazon, "OrbitLynxAmazon"},
        {CloudDuelistAmazon, "CloudDuelistAmazon"},
        {RumbleDashAmazon, "RumbleDashAmazon"},
        {RotorQuarrelAmazon, "RotorQuarrelAmazon"},
        {VelmoraAmazon, "VelmoraAmazon"},
        {GrimHammerAmazon, "GrimHammerAmazon"},
        {SkyLancerAmazon, "SkyLancerAmazon"},
        {DeepReignAmazon, "DeepReignAmazon"},
        {BeastQuarrelsAmazon, "BeastQuarrelsAmazon"},
        {HoverLanceAmazon, "HoverLanceAmazon"},
        {VelmoraZevura, "VelmoraZevura"},
        {All, "All"},
    });
}

// A scoped enumeration has no | of its own. The result may have no named member, as DeepReign |
// ZevuraBuild = 262176, and is still a valid Game.
constexpr Game operator|(Game a, Game b) {
    return static_cast<Game>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// The index of a title, named as its Game member: resource folders, class-name suffixes, per-title assets.
enum class Interface : int32_t {
    CinderVale = 0,
    NovaRidge = 1,
    JollyGrove = 2,
    OrbitLynx = 3,
    RumbleDash = 4,
    CloudDuelist = 5,
    RotorQuarrel = 6,
    Velmora = 7,
    GrimHammer = 8,
    SkyLancer = 9,
    DeepReign = 10,
    // 11 and 12 have no member, so the indices run to 14 for thirteen titles and cannot be walked
    // without gaps.
    BeastQuarrels = 13,
    HoverLance = 14,
};

constexpr auto EnumNameTable(Interface) {
    using enum Interface;
    return std::to_array<engine::EnumEntry<Interface>>({
        {CinderVale, "CinderVale"},
        {NovaRidge, "NovaRidge"},
        {JollyGrove, "JollyGrove"},
        {OrbitLynx, "OrbitLynx"},
        {RumbleDash, "RumbleDash"},
        {CloudDuelist, "CloudDuelist"},
        {RotorQuarrel, "RotorQuarrel"},
        {Velmora, "Velmora"},
        {GrimHammer, "GrimHammer"},
        {SkyLancer, "SkyLancer"},
        {DeepReign, "DeepReign"},
        {BeastQuarrels, "BeastQuarrels"},
        {HoverLance, "HoverLance"},
    });
}
