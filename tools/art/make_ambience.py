#!/usr/bin/env python3
"""Writes each battle map's atmosphere: the reflection cube textures of the bundle deepreign/cubemaps (one per
map and a default), the skybox and water materials and the ambience objects of the map scenes (the scene's skybox,
the sky's rotator, the water plane that follows the camera, the map's particle holder, the lighthouse lamp and
each map's weather). A map scene is rewritten only where these objects go, so running it again
changes nothing. Run from the repository's root after changing a map's weather:
python3 tools/art/make_ambience.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "content", "resources")
BUNDLES = os.path.join(ROOT, "content", "bundles", "Android")
GAME_BUNDLES = os.path.join(BUNDLES, "deepreign")
MANIFEST = os.path.join(BUNDLES, "Android", "AssetBundleManifest.json")
CUBEMAPS = os.path.join(GAME_BUNDLES, "cubemaps")
SKY_MATERIALS = "DeepReign/Materials/Sky"
WATER_MATERIALS = "DeepReign/Materials/Water"
WATER_SHADER = "Water/WaterPlane"
SKY_SHADER = "Skybox/Cubemap"
# As wide as the map's sea, which takes the same colour where the plane, following the camera, leaves it bare.
WATER_SIZE = 1500

# Each map's sky (the skybox's tint and the reflection's upper faces), sea, horizon and weather.
MAPS = {
    "scnb_dr_map_01": {"sky": [0.46, 0.68, 0.9], "sea": [0.1, 0.34, 0.58], "horizon": [0.8, 0.88, 0.95],
                       "weather": "clear"},
    "scnb_dr_map_02": {"sky": [0.14, 0.16, 0.26], "sea": [0.05, 0.12, 0.2], "horizon": [0.26, 0.28, 0.36],
                       "weather": "storm"},
    "scnb_dr_map_03": {"sky": [0.58, 0.62, 0.66], "sea": [0.16, 0.26, 0.3], "horizon": [0.72, 0.74, 0.76],
                       "weather": "overcast"},
    "scnb_dr_map_04": {"sky": [0.86, 0.55, 0.36], "sea": [0.2, 0.28, 0.42], "horizon": [0.95, 0.75, 0.5],
                       "weather": "dusk"},
    "scnb_dr_map_05": {"sky": [0.38, 0.78, 0.92], "sea": [0.05, 0.5, 0.56], "horizon": [0.85, 0.95, 0.95],
                       "weather": "clear"},
    "scnb_dr_map_06": {"sky": [0.78, 0.84, 0.9], "sea": [0.22, 0.36, 0.46], "horizon": [0.92, 0.94, 0.96],
                       "weather": "snow"},
}
DEFAULT_SKY = {"sky": [0.5, 0.6, 0.7], "sea": [0.12, 0.32, 0.55], "horizon": [0.8, 0.85, 0.9]}
# The objects this script owns in a map scene; everything else of the scene stays as it is.
OWNED = ("RenderSettings", "Ambience")


def rgba(color, alpha=1.0):
    return [round(c, 3) for c in color] + [alpha]


def write_json(path, document, pretty=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        if pretty:
            out.write(json.dumps(document, indent=2, ensure_ascii=False) + "\n")
        else:
            out.write(json.dumps(document) + "\n")


def cubemap(look):
    """Six faces side by side, as a cube texture lays them out (+x, -x, +y, -y, +z, -z), each two pixels wide:
    the sides show the horizon over the sea, the top the sky, the bottom the sea."""
    palette = {"h": rgba(look["horizon"]), "s": rgba(look["sky"]), "w": rgba(look["sea"])}
    rows = ["hhhhsshhhhhh", "hhhhsshhhhhh", "wwwwsswwwwww", "wwwwwwwwwwww"]
    return {"texture": {"width": 12, "height": 4, "palette": palette, "rows": rows}}


def cubemaps():
    for name, look in list(MAPS.items()) + [("Default", DEFAULT_SKY)]:
        write_json(os.path.join(CUBEMAPS, name + ".json"), cubemap(look))
    with open(MANIFEST, encoding="utf-8") as source:
        text = source.read()
    if '"deepreign/cubemaps"' not in text:
        entry = '  {"name": "deepreign/cubemaps", "hash": "c0be3a9f5e7d21b84a6c0d9e1f2b3c4d", "dependencies": []},\n'
        marker = '  {"name": "deepreign/materials"'
        text = text.replace(marker, entry + marker, 1)
        with open(MANIFEST, "w", encoding="utf-8") as out:
            out.write(text)


def material(shader, colors, floats=()):
    return {"type": "Material", "fields": {
        "shader": shader,
        "colors": [{"name": key, "value": value} for key, value in colors],
        "floats": [{"name": key, "value": value} for key, value in floats]}}


def materials():
    for name, look in MAPS.items():
        write_json(os.path.join(RESOURCES, SKY_MATERIALS, "Skybox_" + name + ".asset.json"),
                   material(SKY_SHADER, [("_Tint", rgba(look["sky"]))], [("_Rotation", 0)]))
        write_json(os.path.join(RESOURCES, WATER_MATERIALS, "Water_" + name + ".asset.json"),
                   material(WATER_SHADER, [("_Color", rgba(look["sea"])), ("_HorizonColor", rgba(look["horizon"]))]))


def weather_objects(name, look):
    weather = look["weather"]
    if weather == "storm":
        return [
            {"name": "Storm", "position": [0, 60, 0], "components": [
                {"type": "ParticleSystem", "fields": {"loop": True, "duration": 4, "startLifetime": 2,
                                                      "startColor": [0.7, 0.75, 0.85, 0.6]}},
                {"type": "ParticleSystemEvents"}]},
            {"name": "ThunderLight", "position": [0, 200, 0], "rotation": [60, 30, 0], "components": [
                {"type": "Light", "fields": {"intensity": 0.4, "range": 2000, "color": [0.8, 0.85, 1, 1]}},
                {"type": "ThunderLight", "fields": {"maxIntensity": 3.5, "interval": 14.97, "duration": 0.1,
                                                    "particleSystem": "Ambience/Storm"}}]},
        ]
    if weather == "snow":
        return [
            {"name": "SnowDirection", "position": [0, 0, 100]},
            {"name": "Snowfall", "components": [
                {"type": "ParticleSystem", "fields": {"loop": True, "duration": 5, "startLifetime": 4,
                                                      "startColor": [1, 1, 1, 0.8], "shapeScale": [60, 1, 60]}},
                {"type": "CV_Environment_White_poligon_Snow", "fields": {
                    "boxShape": 5, "maxScale": [80, 1, 80], "minScale": [40, 1, 40]}},
                {"type": "SnowMover", "fields": {
                    "targetTransform": "BattleCamera", "effectDirectTransform": "Ambience/SnowDirection",
                    "yDistance": 5, "maxShiftDistance": 10, "angleFrame": [30, 90]}}]},
        ]
    return []


def ambience(name, look):
    children = [
        {"name": "Sky", "components": [{"type": "SkyboxRotator", "fields": {"rotationSpeed": 1}}]},
        {"name": "WaterPlane", "layer": 4, "position": [0, 0.05, 0], "components": [
            {"type": "WaterSystem.WaterPlane", "fields": {"quantizeValue": 6.25, "forwards": 10,
                                                          "waterShader": WATER_SHADER}},
            {"type": "MeshRenderer", "fields": {
                "meshCenter": [0, -0.05, 0], "meshSize": [WATER_SIZE, 0.1, WATER_SIZE],
                "material": WATER_MATERIALS + "/Water_" + name}}]},
    ]
    children += weather_objects(name, look)
    return {"name": "Ambience", "components": [
        {"type": "MapParticles", "fields": {"cloudsColor": rgba(look["horizon"])}}], "children": children}


def lighthouse_lamp(objects):
    for root in objects:
        if root["name"] != "Props":
            continue
        for prop in root.get("children", []):
            if prop["name"] != "Lighthouse":
                continue
            for part in prop.get("children", []):
                if part["name"] != "Lamp":
                    continue
                kept = [c for c in part["components"]
                        if c["type"] not in ("Light", "PulsingRangeLight", "LensFlare", "LensScale")]
                part["components"] = kept + [
                    {"type": "Light", "fields": {"intensity": 1.5, "range": 30, "color": [1, 0.9, 0.6, 1]}},
                    {"type": "PulsingRangeLight", "fields": {"minRange": 20, "maxRange": 40, "speed": 4}},
                    {"type": "LensFlare", "fields": {"brightness": 0.4}},
                    {"type": "LensScale", "fields": {"nearSize": 0.4, "farSize": 0.085, "maxDistance": 70}}]


def sea_colour(objects, look):
    for root in objects:
        if root["name"].startswith("Level_"):
            for component in root["components"]:
                if component["type"] == "MeshRenderer":
                    component["fields"]["color"] = rgba(look["sea"])


def scenes():
    for name, look in MAPS.items():
        path = os.path.join(GAME_BUNDLES, name, name + ".scene.json")
        with open(path, encoding="utf-8") as source:
            scene = json.load(source)
        objects = [o for o in scene["objects"] if o["name"] not in OWNED]
        camera = next(i for i, o in enumerate(objects) if o["name"] == "BattleCamera")
        settings = {"name": "RenderSettings", "components": [
            {"type": "SceneRenderSettings", "fields": {"skybox": SKY_MATERIALS + "/Skybox_" + name}}]}
        objects[camera + 1:camera + 1] = [settings, ambience(name, look)]
        lighthouse_lamp(objects)
        sea_colour(objects, look)
        scene["objects"] = objects
        write_json(path, scene, pretty=True)


# The hull materials that reflect the map, and the ships whose hull takes the map's cube texture.
REFLECTIVE_HULLS = [os.path.join(RESOURCES, "DeepReign", "Materials", "Ships", name + ".asset.json")
                    for name in ("ShipHull", "ShipHull_max")] + [
                       os.path.join(GAME_BUNDLES, "materials", "ShipHull_max.json")]
SHIP_HULL = ["Animator_Jiggle", "Body", "Mesh_Body"]


def reflective_hulls():
    for path in REFLECTIVE_HULLS:
        with open(path, encoding="utf-8") as source:
            asset = json.load(source)
        textures = asset["fields"].setdefault("textures", [])
        if not any(t["name"] == "_Cube" for t in textures):
            textures.append({"name": "_Cube", "value": ""})
        write_json(path, asset)
    for path in sorted(os.listdir(os.path.join(GAME_BUNDLES, "vehicles"))):
        if not (path.endswith("_DR_battle.json") or path.endswith("_DR_bot.json")):
            continue
        full = os.path.join(GAME_BUNDLES, "vehicles", path)
        with open(full, encoding="utf-8") as source:
            ship = json.load(source)
        part = ship
        for name in SHIP_HULL:
            part = next(child for child in part.get("children", []) if child["name"] == name)
        if not any(c["type"] == "CubemapByMapSwitcher" for c in part["components"]):
            part["components"].append({"type": "CubemapByMapSwitcher"})
        write_json(full, ship, pretty=True)


def main():
    cubemaps()
    materials()
    reflective_hulls()
    scenes()


if __name__ == "__main__":
    main()
