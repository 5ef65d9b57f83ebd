#!/usr/bin/env python3
"""Writes the scene of the battle map "Desert" (content/bundles/desert.client/bundle.json); run from the
repository root after changing its layout. make_heightmaps.py writes its ground picture.

Layout (x east, z north, metres, the map 500 m square around the origin):
- red start points in a row at z = -200, blue ones at z = +200, 30 m apart;
- a village on the flat middle: houses that fall to shells or a ram by swapping to their ruins, and sheds, a
  barn and a water tower that a ram brings down with their collapse; streets run north-south (|x| < 15) and
  east-west (|z| < 12);
- the ammunition yard in the west (-140, 0), the repair yard in the east (140, 0), the capture square in the
  village's middle;
- patrol points for the bots spread over the map.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_heightmaps import desert_ground  # noqa: E402

BUILDING_LAYER = 10
TERRAIN_LAYER = 8
REPLACE, COLLAPSE = 1, 0      # BuildingDestroyType
EFFECT = 2                    # BuildingDestroyEffectType.BuildingDestroy


def v3(x, y, z):
    return {"x": x, "y": y, "z": z}


def color(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def box(name, position, scale, material):
    return {"name": name, "position": v3(*position), "scale": v3(*scale),
            "components": [{"type": "MeshFilter", "fields": {"mesh": "DS_Box"}},
                           {"type": "MeshRenderer", "fields": {"sharedMaterials": [material]}}]}


def building(name, sid, kind, health, x, z, w, h, d, turn=0, walls="DS_Adobe", roof="DS_Roof"):
    main = {"name": "MainModel", "layer": BUILDING_LAYER,
            "components": [{"type": "BoxCollider", "fields": {"size": v3(w, h, d), "center": v3(0, h / 2, 0)}}],
            "children": [box("Walls", (0, h / 2, 0), (w, h, d), walls),
                         box("Roof", (0, h + 0.3, 0), (w + 0.6, 0.6, d + 0.6), roof)]}
    # The ruin: low heaps of rubble that shells fly over and vehicles drive across.
    ruin = {"name": "DestroyedModel",
            "children": [box("Rubble1", (-w / 4, 0.5, -d / 4), (w / 2, 1.0, d / 2), "DS_Rubble"),
                         box("Rubble2", (w / 4, 0.35, d / 5), (w / 2.5, 0.7, d / 2), "DS_Rubble"),
                         box("Beam", (0, 0.25, 0), (w * 0.8, 0.3, 0.4), "DS_Wood"),
                         box("Wall", (w / 2 - 0.3, 0.9, 0), (0.6, 1.8, d * 0.7), walls)]}
    # A metre around the walls, so a vehicle is in it before it touches them.
    trigger = {"name": "CollisionTrigger", "layer": BUILDING_LAYER,
               "components": [{"type": "BoxCollider",
                               "fields": {"isTrigger": True, "size": v3(w + 2, h, d + 2), "center": v3(0, h / 2, 0)}}]}
    model = {"name": "Model", "children": [main, ruin, trigger]}
    if kind == COLLAPSE:
        model["components"] = [{"type": "Animator", "fields": {"controller": "Animation/BuildingCollapse"}}]
    return {"name": name, "position": v3(x, 0, z), "rotation": v3(0, turn, 0),
            "components": [{"type": "Building",
                            "fields": {"SerializedID": sid, "DestroyType": kind, "DestroyEffectType": EFFECT,
                                       "Health": health}}],
            "children": [model]}


def zone(name, function, x, z, size, material):
    return {"name": name, "position": v3(x, 0, z),
            "components": [{"type": "BoxCollider",
                            "fields": {"isTrigger": True, "size": v3(size, 6, size), "center": v3(0, 3, 0)}},
                           {"type": "PointFunctions", "fields": {"PointFunction": function}}],
            "children": [box("Marker", (0, 0.05, 0), (size, 0.1, size), material)]}


def start_points():
    out = []
    for i, x in enumerate((-60, -30, 0, 30, 60)):
        out.append({"name": f"TeamAStartPoint_{i + 1}", "tag": "TeamAStartPoint", "position": v3(x, 0, -200)})
    for i, x in enumerate((-60, -30, 0, 30, 60)):
        out.append({"name": f"TeamBStartPoint_{i + 1}", "tag": "TeamBStartPoint", "position": v3(x, 0, 200),
                    "rotation": v3(0, 180, 0)})
    return out


PATROL = [(-110, -130), (0, -120), (115, -125), (-175, -30), (-80, 25), (80, -25), (175, 40), (-110, 125),
          (0, 115), (110, 130), (0, 0), (-40, -70), (45, 75)]


def scene():
    entities = [
        {"name": "Sun", "rotation": v3(55, -35, 0), "components": [{"type": "Light", "fields": {"type": 1, "intensity": 1.0}}]},
        {"name": "Ground", "layer": TERRAIN_LAYER, "position": v3(-250, -6.00009155, -250),
         "components": [{"type": "Terrain", "fields": {"heightmap": "DS_Heightmap", "terrainSize": v3(500, 24, 500)}},
                        {"type": "TerrainCollider"},
                        {"type": "TerrainAppearance",
                         "fields": {"layers": [{"color": color(0.66, 0.55, 0.38), "tileSize": {"x": 15, "y": 15}}]}},
                        {"type": "TerrainManager"}]},
        {"name": "Skidmarks", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["DS_Skidmark"]}},
                                             {"type": "Skidmarks"}]},
    ]
    entities += start_points()
    # On the ground, hills and all (rounded down a little, so the point never floats).
    entities += [{"name": f"PatrolPoint_{i + 1}", "tag": "PatorlPoint",
                  "position": v3(x, round(max(desert_ground(x, z) - 0.05, 0.0), 2), z)}
                 for i, (x, z) in enumerate(PATROL)]
    entities.append({"name": "Points", "children": [
        zone("SupplyAmmo", 0, -140, 0, 14, "DS_AmmoZone"),
        zone("RepairTank", 1, 140, 0, 14, "DS_RepairZone"),
        zone("CaptureArea", 2, 0, 0, 18, "DS_CaptureZone")]})
    entities.append({"name": "Village", "children": [
        building("House_1", 1, REPLACE, 300, -32, -30, 10, 6, 8),
        building("House_2", 2, REPLACE, 300, 32, -30, 12, 5, 8),
        building("House_3", 3, REPLACE, 360, -32, 30, 9, 7, 9, turn=90),
        building("House_4", 4, REPLACE, 300, 32, 30, 10, 6, 10),
        building("House_5", 5, REPLACE, 240, -45, -2, 7, 5, 12, turn=90),
        building("Shed_1", 6, COLLAPSE, 120, -22, -44, 6, 4, 6, walls="DS_Wood", roof="DS_Wood"),
        building("Barn_1", 7, COLLAPSE, 200, 46, -4, 9, 6, 7, turn=90, walls="DS_Wood"),
        building("WaterTower", 8, COLLAPSE, 150, 22, 45, 4, 9, 4, walls="DS_Wood", roof="DS_Roof"),
        building("Shed_2", 9, COLLAPSE, 120, -22, 46, 6, 4, 5, walls="DS_Wood", roof="DS_Wood")]})
    return {"settings": {"ambientLight": color(0.5, 0.46, 0.4)}, "entities": entities}


def material(name, c, gloss=0.1):
    return {"name": name, "type": "Material",
            "payload": {"shader": "Standard", "color": c, "floats": {"_Glossiness": gloss}}}


def bundle():
    return {"name": "desert.client", "assets": [
        {"name": "Desert", "type": "Scene", "payload": scene()},
        {"name": "DS_Heightmap", "type": "Texture", "file": "terrain/heightmap.png"},
        {"name": "DS_Box", "type": "Mesh", "payload": {"primitive": "box", "size": v3(1, 1, 1)}},
        material("DS_Adobe", color(0.84, 0.74, 0.56)),
        material("DS_Roof", color(0.55, 0.36, 0.26)),
        material("DS_Wood", color(0.46, 0.33, 0.21)),
        material("DS_Rubble", color(0.56, 0.5, 0.42), 0.0),
        material("DS_Skidmark", color(0.2, 0.16, 0.11, 0.5), 0.0),
        material("DS_AmmoZone", color(0.95, 0.72, 0.12, 0.6), 0.0),
        material("DS_RepairZone", color(0.2, 0.78, 0.3, 0.6), 0.0),
        material("DS_CaptureZone", color(0.22, 0.5, 0.92, 0.6), 0.0),
    ]}


if __name__ == "__main__":
    with open("content/bundles/desert.client/bundle.json", "w") as f:
        json.dump(bundle(), f, indent=2)
        f.write("\n")
    print("content/bundles/desert.client/bundle.json")
