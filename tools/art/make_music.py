#!/usr/bin/env python3
"""Writes the music bundle: short chord loops as mono 16-bit 22,050 Hz WAV files into
content/resources/Sounds/Music, the clip assets that name them in the bundle deepreign/music, and the music
box's track table. Every track is drawn from its own seeded generator, so a run writes the same bytes each
time. Run from the repository's root after changing a track:
python3 tools/art/make_music.py
"""
import json
import math
import os
import random

from make_sounds import RATE, write_json, write_wav_file

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "content", "resources")
MUSIC = os.path.join(RESOURCES, "Sounds", "Music")
BUNDLE = os.path.join(ROOT, "content", "bundles", "Android", "deepreign", "music")
MUSIC_BOX = os.path.join(RESOURCES, "DeepReign", "Other", "MusicBox.json")
# Seconds per chord; four chords make a track, short enough to hear the music box move on in a battle.
CHORD_SECONDS = 2.0

# The title's interface value and the map ids of its hangars and battle maps, as the track table keys them.
INTERFACE = 10
HANGARS = [31, 32, 35, 36]
MAPS = [1001, 1002, 1003, 1004, 1005, 1006]


def note(semitones):
    """The frequency of a note that many semitones from A 220 Hz."""
    return 220.0 * 2 ** (semitones / 12.0)


# Chords as semitones from A: a calm minor walk for the hangars, brighter and busier ones for battles.
TRACKS = {
    "hangar_01": ([[0, 3, 7], [-4, 0, 3], [-7, -3, 0], [-5, -1, 2]], 1),
    "hangar_02": ([[-2, 2, 5], [0, 3, 7], [-4, 0, 3], [-5, -2, 2]], 1),
    "battle_01": ([[0, 4, 7], [5, 9, 12], [7, 11, 14], [5, 9, 12]], 4),
    "battle_02": ([[-3, 0, 4], [2, 5, 9], [0, 4, 7], [-1, 2, 7]], 4),
    "battle_03": ([[2, 5, 9], [0, 3, 7], [-2, 2, 5], [0, 4, 7]], 8),
}


def chord_loop(chords, pulses, rng):
    """Each chord held with a soft swell, a bass an octave down and `pulses` beats a chord; the track starts and
    ends quiet, so it follows itself without a step."""
    step = int(CHORD_SECONDS * RATE)
    detune = [rng.uniform(-0.6, 0.6) for _ in range(3)]
    out = []
    for chord in chords:
        freqs = [note(s) * (1 + d / 1200.0) for s, d in zip(chord, detune)]
        bass = note(chord[0] - 12)
        beat = step // pulses
        for i in range(step):
            t = i / RATE
            fade = min(1.0, i / (0.05 * RATE), (step - i) / (0.05 * RATE))
            pulse = 0.55 + 0.45 * math.exp(-(i % beat) / (0.12 * RATE))
            pad = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
            out.append((0.45 * pad * pulse + 0.3 * math.sin(2 * math.pi * bass * t)) * fade)
    return out


def write_wav(name, samples):
    write_wav_file(os.path.join(MUSIC, name + ".wav"), samples, level=0.7, lift=True)


def track_table():
    hangars = [name for name in TRACKS if name.startswith("hangar_")]
    battles = [name for name in TRACKS if name.startswith("battle_")]
    entries = {str(map_id): {"LoopMode": "Random", "ListTracks": hangars} for map_id in HANGARS}
    entries.update({str(map_id): {"LoopMode": "List", "ListTracks": battles} for map_id in MAPS})
    return {str(INTERFACE): entries}


def main():
    os.makedirs(MUSIC, exist_ok=True)
    for name, (chords, pulses) in TRACKS.items():
        write_wav(name, chord_loop(chords, pulses, random.Random(name)))
        write_json(os.path.join(BUNDLE, name + ".json"),
                   {"type": "AudioClip", "fields": {"file": "Sounds/Music/%s.wav" % name}})
    write_json(MUSIC_BOX, {"name": "MusicBox", "components": [
        {"type": "MusicBox", "fields": {"allTracksJson": json.dumps(track_table(), separators=(",", ":"))}}]})


if __name__ == "__main__":
    main()
