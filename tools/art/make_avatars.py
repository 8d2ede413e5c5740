#!/usr/bin/env python3
"""Draws the network pictures of the stand-in social service's users (content/social/avatars), one
portrait per user of content/social/network.json: a head and shoulders on a ground of the user's own
colour, so that pictures of different players tell apart at a glance."""

import json
import os

from make_art import CONTENT, Canvas, ellipse

SOCIAL = os.path.join(CONTENT, "social")

GROUNDS = [(46, 94, 150), (150, 72, 58), (62, 128, 84), (122, 80, 150), (170, 128, 40), (50, 130, 140),
           (140, 60, 110), (90, 100, 60), (70, 70, 90)]
SKINS = [(238, 200, 170), (200, 150, 110), (150, 100, 70)]
HAIRS = [(60, 40, 25), (200, 160, 80), (25, 25, 25), (130, 60, 30)]


def portrait(size, index):
    s = size / 50.0
    ground = GROUNDS[index % len(GROUNDS)]
    c = Canvas(size, size, background=ground + (255,))
    shirt = tuple(min(255, v + 70) for v in ground) + (255,)
    skin = SKINS[index % len(SKINS)] + (255,)
    hair = HAIRS[(index // 2) % len(HAIRS)] + (255,)
    c.polygon(ellipse(25 * s, 52 * s, 20 * s, 16 * s), shirt)
    c.rect(21 * s, 29 * s, 29 * s, 38 * s, skin)
    c.polygon(ellipse(25 * s, 19 * s, 11 * s, 14 * s), hair)
    c.polygon(ellipse(25 * s, 22 * s, 10 * s, 12 * s), skin)
    c.circle(21 * s, 21 * s, 1.3 * s, (30, 30, 30, 255), 12)
    c.circle(29 * s, 21 * s, 1.3 * s, (30, 30, 30, 255), 12)
    c.rect(22 * s, 28 * s, 28 * s, 29.2 * s, (150, 70, 60, 255))
    return c


def main():
    with open(os.path.join(SOCIAL, "network.json")) as f:
        seed = json.load(f)
    for index, user in enumerate(seed["users"]):
        size = user.get("avatar_size", 50)
        portrait(size, index).png(os.path.join(SOCIAL, "avatars", user["network"] + "_" + user["id"] + ".png"))


if __name__ == "__main__":
    main()
