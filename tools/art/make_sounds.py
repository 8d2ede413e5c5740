#!/usr/bin/env python3
"""Writes the content's sound clips: short mono 16-bit 22,050 Hz WAV files into content/resources/Sounds/Clips,
the clip assets that name them and the mixer's groups. Noise is drawn from a generator seeded with its clip's
name, so a run writes the same bytes each time. Run from the repository's root after changing a shape:
python3 tools/art/make_sounds.py
"""
import json
import math
import os
import random
import struct
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "content", "resources")
CLIPS = os.path.join(RESOURCES, "Sounds", "Clips")
AUDIO = os.path.join(RESOURCES, "DeepReign", "Audio")
RATE = 22050


# --- shapes ---------------------------------------------------------------------------------------------

def envelope(i, n, attack=0.005, release=0.02):
    """Soft edges, so no clip starts or ends with a click."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * r


def click(seconds, freq):
    n = int(seconds * RATE)
    return [math.sin(2 * math.pi * freq * i / RATE) * math.exp(-i / (0.03 * RATE)) * envelope(i, n, 0.001)
            for i in range(n)]


def chirp(seconds, f0, f1):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        out.append(0.7 * math.sin(phase) * envelope(i, n))
    return out


def tones(seconds, freqs):
    """The frequencies one after another, a bell-like step each."""
    n = int(seconds * RATE)
    step = n // len(freqs)
    out = []
    for k, f in enumerate(freqs):
        for i in range(step):
            out.append(0.6 * math.sin(2 * math.pi * f * i / RATE) * math.exp(-i / (0.08 * RATE)) *
                       envelope(i, step, 0.002))
    return out + [0.0] * (n - len(out))


def burst(seconds, decay, cutoff, seed, boom=0.0):
    """Noise through a one-pole low-pass, falling off; `boom` adds a low thump under it."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    alpha = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for i in range(n):
        y += alpha * (rng.uniform(-1, 1) - y)
        s = y * 2.5 + boom * math.sin(2 * math.pi * 55 * i / RATE)
        out.append(s * math.exp(-i / (decay * RATE)) * envelope(i, n, 0.002, 0.05))
    return out


def loop(seconds, cutoff, wobble, seed):
    """Filtered noise with a slow swell; starts and ends quiet so it loops without a step."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    alpha = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for i in range(n):
        y += alpha * (rng.uniform(-1, 1) - y)
        swell = 0.6 + 0.4 * math.sin(2 * math.pi * wobble * i / n)
        out.append(y * 2.0 * swell * envelope(i, n, 0.02, 0.02))
    return out


def clang(seconds, freqs, seed):
    """Struck metal: partials that do not fit one series, each ringing out at its own pace, over a short hit of
    noise."""
    n = int(seconds * RATE)
    hit = burst(0.15, 0.03, 5000, seed) + [0.0] * n
    return [(0.5 * hit[i] + sum(math.sin(2 * math.pi * f * i / RATE) * math.exp(-i / ((0.5 - 0.08 * k) * RATE))
                                for k, f in enumerate(freqs)) / len(freqs)) * envelope(i, n, 0.001, 0.05)
            for i in range(n)]


def scaled(samples, gain):
    return [s * gain for s in samples]


def alarm(seconds):
    n = int(seconds * RATE)
    half = n // 2
    return [0.5 * math.sin(2 * math.pi * (880 if i < half else 660) * i / RATE) * envelope(i % half, half, 0.003)
            for i in range(n)]


def write_wav_file(path, samples, level=0.8, lift=False, rate=RATE):
    """Mono 16-bit samples at `rate`, brought down to `level` when they peak above it, and with `lift` up to it
    as well."""
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = level / peak if lift or peak > level else 1.0
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


def write_wav(name, samples, folder=CLIPS, rate=RATE):
    write_wav_file(os.path.join(folder, name + ".wav"), samples, rate=rate)


# --- the clips ------------------------------------------------------------------------------------------

# The interface kinds and their values, as the game's tables key them.
HANGAR_KINDS = [("default", 0), ("back", 1), ("inset", 2), ("to_battle", 3), ("start_battle", 4),
                ("settings", 5), ("daily_bonus", 6), ("consumable_set", 7), ("consumable_unset", 8),
                ("select_vehicle", 50), ("select_module", 51), ("select_pattern", 52), ("select_decal", 53),
                ("select_map", 54), ("select_crew", 55), ("page_consumable_kit", 100), ("currency_spend", 150),
                ("currency_receive", 151), ("award", 152), ("soft_currency_spend", 153),
                ("hard_currency_spend", 154), ("install_vehicle", 200), ("install_module", 201),
                ("install_pattern", 202), ("install_decal", 203), ("install_crew", 204), ("new_message", 250),
                ("send_message", 251), ("deliver_for_vehicle", 300), ("deliver_for_crew", 301)]
BATTLE_KINDS = [("default", 0, False), ("alarm", 2, True), ("bonus_pick_up", 3, False),
                ("open_inform_window", 4, False), ("bonus_attack", 20, False), ("bonus_experience", 21, False),
                ("bonus_fuel", 22, False), ("bonus_gold", 23, False), ("bonus_health", 24, False),
                ("bonus_reload", 25, False), ("bonus_silver", 26, False), ("bonus_speed", 27, False),
                ("turn_back", 110, False), ("rocket_guidance", 111, True)]
CONSUMABLE = 1


def hangar_clips():
    kinds = [kind for kind, _ in HANGAR_KINDS]
    clips = {}
    for k, kind in enumerate(kinds):
        name = "ui_" + kind
        if kind.startswith("select") or kind in ("default", "back", "inset", "settings", "page_consumable_kit"):
            clips[name] = lambda k=k: click(0.12, 900 + 60 * k)
        elif "currency" in kind or kind in ("award", "daily_bonus"):
            clips[name] = lambda k=k: tones(0.3, [660 + 20 * k, 990 + 20 * k])
        elif kind in ("to_battle", "start_battle"):
            clips[name] = lambda k=k: chirp(0.45, 300, 900 + 30 * k)
        else:
            clips[name] = lambda k=k: chirp(0.2, 500 + 25 * k, 1200 + 25 * k)
    return clips


def battle_interface_clips(consumable_ids):
    clips = {"bui_default": lambda: click(0.12, 1100),
             "bui_alarm": lambda: alarm(0.5),
             "bui_bonus_pick_up": lambda: tones(0.3, [784, 1175]),
             "bui_open_inform_window": lambda: chirp(0.25, 600, 1000),
             "bui_turn_back": lambda: tones(0.4, [440, 330]),
             "bui_rocket_guidance": lambda: tones(0.3, [1500, 1500, 1500])}
    for k, bonus in enumerate(["attack", "experience", "fuel", "gold", "health", "reload", "silver", "speed"]):
        clips["bui_bonus_" + bonus] = lambda k=k: tones(0.3, [700 + 40 * k, 1050 + 40 * k])
    for cid in consumable_ids:
        clips["bui_consumable_%d" % cid] = lambda cid=cid: chirp(0.25, 400 + 30 * cid, 800 + 30 * cid)
    return clips


# The battle's sound events keep the lengths their clips had before they had sound files.
BATTLE_EVENTS = {
    "ship_shot": ("ShipShot", lambda: burst(1.2, 0.18, 2500, "ship_shot", boom=0.6)),
    "shell_hit_water": ("ShellHitWater", lambda: burst(0.8, 0.25, 900, "shell_hit_water")),
    "shell_hit_ship": ("ShellHitShip", lambda: burst(1.0, 0.2, 3500, "shell_hit_ship", boom=0.3)),
    "shell_hit_rock": ("ShellHitRock", lambda: burst(0.9, 0.15, 4500, "shell_hit_rock")),
    "ship_explosion": ("ShipExplosion", lambda: burst(3.5, 0.9, 1200, "ship_explosion", boom=1.0)),
    "ship_collision": ("ShipCollision", lambda: burst(1.5, 0.35, 700, "ship_collision", boom=0.4)),
    "landmine_explosion": ("LandmineExplosion", lambda: burst(1.6, 0.5, 1500, "landmine_explosion", boom=0.9)),
    "ship_respawn": ("ShipRespawn", lambda: chirp(1.5, 200, 800)),
    "timer_tick": ("TimerTick", lambda: click(0.1, 1800)),
    # A ship's engine and its bow wave, looped for as long as it is afloat: a low throb and a hiss whose
    # pitch and level follow the ship's load.
    "ship_engine": ("ShipEngine", lambda: scaled(loop(2.0, 140, 4, "ship_engine"), 0.5)),
    "ship_waves": ("ShipWaves", lambda: scaled(loop(3.0, 1300, 2, "ship_waves"), 0.4)),
    # Scenery and the sea round it.
    "crash_buoy": ("CrashBuoy", lambda: burst(0.9, 0.2, 1800, "crash_buoy", boom=0.2)),
    # Planks and crates split dry and bright; the mast rings as it goes over.
    "crash_wood": ("CrashWood", lambda: burst(0.7, 0.09, 3200, "crash_wood", boom=0.1)),
    "crash_metal": ("CrashMetal", lambda: clang(1.4, [310, 587, 1043, 1627], "crash_metal")),
    # The sea and the gulls play at the sound setting itself: a quiet background under the battle's sounds.
    "sea_loop": ("SeaLoop", lambda: scaled(loop(6.0, 400, 1, "sea_loop"), 0.3)),
    "gull_1": ("Gull1", lambda: scaled(chirp(0.5, 1900, 1200), 0.3)),
    "gull_2": ("Gull2", lambda: scaled(chirp(0.35, 2100, 1500), 0.3)),
    "gull_3": ("Gull3", lambda: scaled(chirp(0.6, 1700, 1000), 0.3)),
}


# The other titles' vehicles: their loops and one-shots, each under its title's sounds.
def engine_layer(k):
    return lambda: loop(2.0, 180 + 220 * k, 2 + k, "engine_layer_%d" % k)


TITLE_CLIPS = {
    "tank_idle": ("Velmora", "TankIdle", lambda: loop(2.0, 160, 3, "tank_idle")),
    "tank_acceleration": ("Velmora", "TankAcceleration", lambda: chirp(1.6, 90, 260)),
    "tank_tracks": ("Velmora", "TankTracks", lambda: loop(2.0, 1400, 6, "tank_tracks")),
    "tank_reverse": ("Velmora", "TankReverse", lambda: loop(2.0, 500, 4, "tank_reverse")),
    "turret_rotation": ("Velmora", "TurretRotation", lambda: loop(1.5, 2200, 5, "turret_rotation")),
    "tank_reload": ("Velmora", "TankReload", lambda: tones(0.4, [520, 780])),
    "gh_turret_rotation": ("GrimHammer", "TurretRotation", lambda: loop(1.5, 1900, 4, "gh_turret_rotation")),
    "gh_reload": ("GrimHammer", "Reload", lambda: tones(0.4, [480, 720])),
    "gh_machinegun_reload": ("GrimHammer", "MachinegunReload", lambda: click(0.3, 1300)),
    "gh_ags_reload": ("GrimHammer", "AgsReload", lambda: click(0.35, 1000)),
    "gh_atgw_reload": ("GrimHammer", "AtgwReload", lambda: chirp(0.5, 700, 1400)),
    "spaceship_engine": ("OrbitLynx", "Engine", lambda: loop(2.0, 300, 2, "spaceship_engine")),
    "spaceship_friction_1": ("OrbitLynx", "Friction1", lambda: loop(1.0, 3000, 7, "spaceship_friction_1")),
    "spaceship_friction_2": ("OrbitLynx", "Friction2", lambda: loop(1.0, 2600, 5, "spaceship_friction_2")),
    "spaceship_hit_1": ("OrbitLynx", "CollisionEnter1", lambda: burst(0.6, 0.15, 2000, "spaceship_hit_1", boom=0.3)),
    "spaceship_hit_2": ("OrbitLynx", "CollisionEnter2", lambda: burst(0.6, 0.15, 2600, "spaceship_hit_2", boom=0.3)),
    "spaceship_scrape_end": ("OrbitLynx", "CollisionExit", lambda: burst(0.4, 0.1, 3500, "spaceship_scrape_end")),
    "spaceship_ram": ("OrbitLynx", "ShipCollision", lambda: burst(0.9, 0.3, 1200, "spaceship_ram", boom=0.8)),
    "beast_idle_small": ("BeastQuarrels", "HangarIdleSmall", lambda: loop(3.0, 600, 2, "beast_idle_small")),
    "beast_idle_big": ("BeastQuarrels", "HangarIdleBig", lambda: loop(3.0, 250, 1, "beast_idle_big")),
}
for layer in range(5):
    TITLE_CLIPS["engine_layer_%d" % layer] = ("GrimHammer", "EngineLayer%d" % layer, engine_layer(layer))


def consumable_ids():
    with open(os.path.join(ROOT, "content", "server", "options.json"), encoding="utf-8") as f:
        options = json.load(f)
    return [c["id"] for c in options["TanksData"]["consumables"]]


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(value, indent=2, ensure_ascii=False) + "\n")


def clip_asset(name):
    return {"type": "AudioClip", "fields": {"file": "Sounds/Clips/%s.wav" % name}}


def mixer():
    groups = [("Master", None), ("Music", "Master"), ("SFX", "Master"), ("UI_Hangar", "SFX"),
              ("UI_Battle", "SFX"), ("Battle", "SFX"), ("Voice", "SFX")]
    for name, parent in groups:
        fields = {"parent": "DeepReign/Audio/Mixer/" + parent} if parent else {}
        write_json(os.path.join(AUDIO, "Mixer", name + ".asset.json"), {"type": "AudioMixerGroup", "fields": fields})
    write_json(os.path.join(AUDIO, "GameMixer.asset.json"), {"type": "AudioMixer", "fields": {
        "groups": ["DeepReign/Audio/Mixer/" + name for name, _ in groups],
        "exposedParameters": [{"name": "musicVolume", "group": "DeepReign/Audio/Mixer/Music"},
                              {"name": "sfxVolume", "group": "DeepReign/Audio/Mixer/SFX"}]}})
    # The audio template of the battle's sound events: placed in the world, heard through the Battle group.
    write_json(os.path.join(AUDIO, "BattleSound.json"), {"name": "BattleSound", "components": [
        {"type": "AudioSource", "fields": {"outputAudioMixerGroup": "DeepReign/Audio/Mixer/Battle",
                                           "spatialBlend": 1, "minDistance": 10, "maxDistance": 1500}}]})
    # The ships' own loops (engine, waves): heard from the battle camera behind the own ship, fading out
    # linearly before the next ship's.
    write_json(os.path.join(AUDIO, "ShipLoopSound.json"), {"name": "ShipLoopSound", "components": [
        {"type": "AudioSource", "fields": {"outputAudioMixerGroup": "DeepReign/Audio/Mixer/Battle",
                                           "spatialBlend": 1, "loop": True, "rolloffMode": 1, "minDistance": 10,
                                           "maxDistance": 150, "dopplerLevel": 0}}]})


def main():
    os.makedirs(CLIPS, exist_ok=True)
    clips = {}
    clips.update(hangar_clips())
    ids = consumable_ids()
    clips.update(battle_interface_clips(ids))
    for name, shape in clips.items():
        write_wav(name, shape())
        write_json(os.path.join(AUDIO, "Clips", name + ".asset.json"), clip_asset(name))
    for name, (asset, shape) in BATTLE_EVENTS.items():
        write_wav(name, shape())
        path = os.path.join(RESOURCES, "DeepReign", "Sounds", asset + ".asset.json")
        write_json(path, clip_asset(name))
    for name, (title, asset, shape) in TITLE_CLIPS.items():
        write_wav(name, shape())
        write_json(os.path.join(RESOURCES, title, "Sounds", asset + ".asset.json"), clip_asset(name))
    mixer()
    tables(ids)


def tables(ids):
    clip = "DeepReign/Audio/Clips/"
    write_json(os.path.join(AUDIO, "UIHangarSoundData.asset.json"), {"type": "UIHangarSoundData", "fields": {
        "audioMixerGroup": "DeepReign/Audio/Mixer/UI_Hangar",
        "uiHangarSoundGroups": [{"soundType": value, "audioClip": clip + "ui_" + kind}
                                for kind, value in HANGAR_KINDS]}})
    groups = [{"soundType": value, "audioClip": clip + "bui_" + kind, "isLoop": looped, "data": ""}
              for kind, value, looped in BATTLE_KINDS]
    groups[1:1] = [{"soundType": CONSUMABLE, "audioClip": clip + "bui_consumable_%d" % cid, "isLoop": False,
                    "data": str(cid)} for cid in ids]
    write_json(os.path.join(AUDIO, "UIBattleSoundData.asset.json"), {"type": "UIBattleSoundData", "fields": {
        "audioMixerGroup": "DeepReign/Audio/Mixer/UI_Battle", "uiBattleSoundGroups": groups}})
    write_json(os.path.join(AUDIO, "GameSoundData.asset.json"), {"type": "GameSoundData", "fields": {
        "audioMixer": "DeepReign/Audio/GameMixer",
        "hangarData": "DeepReign/Audio/UIHangarSoundData",
        "battleData": "DeepReign/Audio/UIBattleSoundData",
        "voiceAMG": "DeepReign/Audio/Mixer/Voice",
        "musicAMG": "DeepReign/Audio/Mixer/Music",
        "battleAMG": "DeepReign/Audio/Mixer/Battle",
        "logUI": False, "logVoice": False, "log3d": False, "log3dType": 9999, "logVolume": False}})


if __name__ == "__main__":
    main()
