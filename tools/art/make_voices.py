#!/usr/bin/env python3
"""Writes the voice packs: one short "spoken" line per voice key and language as mono 16-bit 8,000 Hz WAV files
into content/resources/Sounds/Voices/<Language>, the clip assets that name them, and the packs of the bundle
deepreign/voices, one per scene kind (hangar, battle, battle tutorial) and language. A line is a run of vowel-like
syllables whose count and pitches come from its key, so two lines sound different; the language sets the voice
(pitch and vowel colour). Every line is drawn from its own seeded generator, so a run writes the same bytes each
time. Run from the repository's root after changing a line:
python3 tools/art/make_voices.py
"""
import math
import os
import random

from make_sounds import ROOT, RESOURCES, write_json, write_wav

RATE = 8000
VOICES = os.path.join(RESOURCES, "Sounds", "Voices")
ASSETS = os.path.join(RESOURCES, "DeepReign", "Audio", "Voices")
BUNDLE = os.path.join(ROOT, "content", "bundles", "Android", "deepreign", "voices")
TITLE = "DR"

# The languages the client ships texts for, with their enumeration values, base pitch (Hz) and vowel formants.
LANGUAGES = {
    "English": (2, 150.0, [(700, 1.0), (1200, 0.6), (2500, 0.25)]),
    "Russian": (1, 115.0, [(500, 1.0), (900, 0.7), (2300, 0.2)]),
}

KEYS = ["SACLOSLaunchRequired", "MissileThreat", "FlareLaunchRequired", "Crashing", "ShellHit", "EnemyKilled",
        "PickedUpBonusArmor", "PickedUpBonusDamage", "PickedUpBonusROF", "PickedUpBonusFuel", "QuestCompleted",
        "PickedUpBonusGold", "PickedUpBonusSilver", "PickedUpBonusExperience", "BattleEndTimeouted",
        "GreetingsComander", "HelicopterMoveLessonJoystick", "HelicopterMoveLessonButtons",
        "HelicopterUpDownLessonJoystick", "HelicopterUpDownLessonButtons", "BonusPickUpLesson",
        "FireLessonJoystick", "FireLessonButtons", "UsingDefenceLessonJoystick", "UsingDefenceLessonButtons",
        "KillEnemiesLesson", "EnterNameLesson", "GoToBattleLesson", "VehicleUpgradeLesson", "BuyCamouflageLesson",
        "BuyNewVehicleLesson", "CurrentQuests", "MapSelection", "NotEnoughFuel", "ChatEnter", "RateGameRequired",
        "UpdateGameRequired", "NotEnoughMoney", "VehicleShopEnter", "VehicleInstall", "ModuleShopEnter",
        "PatternShopEnter", "AfterBattleStatistic", "LeaderBoardWindow", "ModuleDelivered", "DecalShopEnter",
        "ShotRequired", "GoodShot", "MissedShot", "WeaponOverheated", "MyTankDestroyed", "OffersEnter",
        "PatternConsumed", "DecalConsumed", "TankMoveLessonJoystick", "TankMoveLessonButtons",
        "FlightMoveLessonJoystick", "FlightMoveLessonButtons", "TurretLessonTouch", "TurretLessonButtons",
        "ThrottleLessonTouch", "ThrottleLessonButtons", "AircraftMissileLessonTouch", "AircraftMissileLessonButtons",
        "HelicopterHealthbarLesson", "TanksAndFlightHealthbarLesson", "FirstAwardLesson", "LeaderBoardWindowVIP",
        "ChatMyAttack", "ChatMyAffirmative", "ChatMyHelpMe", "ChatMyNotInterfere", "ChatMyNegative", "ChatMyThanks",
        "ChatOthersAttack", "ChatOthersAffirmative", "ChatOthersHelpMe", "ChatOthersNotInterfere",
        "ChatOthersNegative", "ChatOthersThanks", "MissedShotMachineGun", "GoodShotMachineGun"]
KEY = {name: value for value, name in enumerate(KEYS)}

HANGAR = [10] + list(range(26, 46)) + [51, 52, 53, 66, 67]
BATTLE = list(range(0, 15)) + list(range(46, 51)) + list(range(68, 82))
TUTORIAL = BATTLE + list(range(15, 26)) + list(range(54, 66))

# The lines heard often in battle come in two variants.
VARIANTS = {"ShellHit": 2, "GoodShot": 2, "EnemyKilled": 2}

# Pacing by line: (seconds between two plays, skip counter's limit, priority). Lessons and warnings go over
# the battle's chatter; shots and hits are thinned out.
WARNINGS = {"SACLOSLaunchRequired", "MissileThreat", "FlareLaunchRequired", "Crashing", "BattleEndTimeouted"}
PACING = {"ShellHit": (3.0, 3, 1.0), "GoodShot": (2.0, 3, 1.0), "GoodShotMachineGun": (4.0, 4, 1.0),
          "MissedShot": (4.0, 3, 0.5), "MissedShotMachineGun": (6.0, 4, 0.5), "ShotRequired": (8.0, 0, 0.5),
          "EnemyKilled": (0.0, 0, 2.0), "MyTankDestroyed": (0.0, 0, 2.0), "WeaponOverheated": (5.0, 0, 1.5)}


def pacing(name):
    if name in PACING:
        return PACING[name]
    if name in WARNINGS:
        return (2.0, 0, 2.5)
    if "Lesson" in name or name == "GreetingsComander":
        return (0.0, 0, 3.0)
    if name.startswith("Chat"):
        return (1.0, 0, 1.5)
    return (0.0, 0, 1.0)


def line(key, variant, language):
    """Two to five syllables; their count, pitch steps and lengths come from the key, the voice from the
    language; a variant says the same line a little higher."""
    _, base, formants = LANGUAGES[language]
    rng = random.Random("%s:%d:%d" % (language, key, variant))
    # The tune of a key is the same in every language, so a line is recognised across them.
    tune = random.Random("key:%d" % key)
    syllables = 2 + key % 4
    steps = [tune.choice([-1.5, -0.5, 0.5, 1.5]) for _ in range(syllables)]
    lengths = [tune.choice([0.09, 0.12, 0.15]) for _ in range(syllables)]
    out = []
    for step, seconds in zip(steps, lengths):
        n = int(RATE * seconds)
        pitch = base * (1.0 + 0.08 * step + 0.04 * variant) * rng.uniform(0.98, 1.02)
        phase = 0.0
        for i in range(n):
            phase += 2 * math.pi * pitch * (1.0 - 0.1 * i / n) / RATE
            voice = sum(amp * math.sin(phase * max(1, round(f / pitch))) for f, amp in formants)
            swell = math.sin(math.pi * i / n)
            out.append(0.5 * voice * swell)
        out.extend([0.0] * int(RATE * 0.03))
    return out


def clip_name(language, name, variant):
    return "vo_%s_%s%s" % (language.lower(), name, "_%d" % (variant + 1) if variant else "")


def pack(kind, language, keys):
    value = LANGUAGES[language][0]
    clips = []
    for key in keys:
        name = KEYS[key]
        interval, tries, priority = pacing(name)
        clips.append({"eventKey": key, "intervalLimitSeconds": interval, "triesLimit": tries, "priority": priority,
                      "variantSounds": ["DeepReign/Audio/Voices/%s/%s" % (language, clip_name(language, name, v))
                                        for v in range(VARIANTS.get(name, 1))]})
    name = "VoiceManager%s%s_%s" % (kind, TITLE, language)
    write_json(os.path.join(BUNDLE, name + ".json"), {"name": name, "components": [
        {"type": "VoiceManager", "fields": {"locales": [{"language": value, "clips": clips}]}}]})


def main():
    for language in LANGUAGES:
        for name, key in KEY.items():
            for variant in range(VARIANTS.get(name, 1)):
                clip = clip_name(language, name, variant)
                write_wav(clip, line(key, variant, language), os.path.join(VOICES, language), RATE)
                write_json(os.path.join(ASSETS, language, clip + ".asset.json"),
                           {"type": "AudioClip", "fields": {"file": "Sounds/Voices/%s/%s.wav" % (language, clip)}})
        pack("Hangar", language, HANGAR)
        pack("Battle", language, BATTLE)
        pack("BattleTutorial", language, TUTORIAL)


if __name__ == "__main__":
    main()
