#!/usr/bin/env python3
"""Writes the battle maps' height map pictures (run from the repository root after changing a map's layout).

Each map is a square terrain on the "Terrian" layer whose ground level (where the start points, the buildings
and the scene pieces stand) is the flat base height, so craters have earth to dig into; rolling ground lies
between them, gentle enough for every vehicle and for the bots' navigation. The pictures carry the height's
high byte in red and its low byte in green (see engine/physics/Terrain.h). Needs ImageMagick's convert.
"""
import math
import os
import subprocess
import sys
import tempfile

RES = 257                    # samples per side
HEIGHT = 16.0                # metres from the lowest to the highest possible ground
BASE = 16384                 # the ground level as a 16-bit height: 4.0001 m above the terrain's own position


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def rect_distance(x, z, r):
    """Distance from (x, z) to the rectangle r = (cx, cz, half_x, half_z); 0 inside."""
    dx = max(abs(x - r[0]) - r[2], 0.0)
    dz = max(abs(z - r[1]) - r[3], 0.0)
    return math.hypot(dx, dz)


def write(path, size, shape, flats, edge_margin, height=HEIGHT):
    """shape(x, z) -> metres above the base; flats: rectangles kept at the base, with a 12 m blend around.
    height: the terrain's terrainSize.y (its ground level then lies BASE / 65535 of it above its floor)."""
    half = size / 2.0
    step = size / (RES - 1)
    raw = bytearray()
    for row in range(RES):
        z = half - row * step      # the picture's top row is the far (+Z) edge
        for col in range(RES):
            x = -half + col * step
            near = min([rect_distance(x, z, r) for r in flats] + [half - max(abs(x), abs(z)) - edge_margin])
            keep = smoothstep(0.0, 12.0, near)
            h = BASE + round(shape(x, z) * keep / height * 65535)
            h = min(max(h, 0), 65535)
            raw += bytes((h >> 8, h & 255, 0))
    with tempfile.NamedTemporaryFile(suffix=".rgb", delete=False) as f:
        f.write(raw)
        tmp = f.name
    try:
        subprocess.run(["/usr/bin/convert", "-size", f"{RES}x{RES}", "-depth", "8", f"rgb:{tmp}",
                        "-define", "png:color-type=2", path], check=True)
    finally:
        os.unlink(tmp)
    print(path)


def bumps(hills):
    def shape(x, z):
        return sum(h * math.exp(-((x - cx) ** 2 + (z - cz) ** 2) / (2 * s * s)) for cx, cz, s, h in hills)
    return shape


def proving_grounds():
    flats = [(0, -165, 125, 18), (0, 165, 125, 18),                      # the two rows of start points
             (0, 0, 38, 20), (-95, 0, 33, 18), (95, 0, 33, 18),          # depot and warehouses
             (-45, -70, 16, 13), (60, -85, 14, 14), (45, 70, 16, 13), (-60, 85, 14, 14),  # bunkers
             (155, -40, 13, 13), (-155, 40, 13, 13)]                     # towers
    hills = [(-110, -75, 22, 1.6), (120, -60, 20, 1.3), (-20, -110, 18, -1.0), (20, 110, 18, -1.0),
             (110, 75, 22, 1.6), (-120, 60, 20, 1.3), (0, -45, 16, 0.8), (0, 45, 16, 0.8),
             (-160, -120, 25, 2.0), (160, 120, 25, 2.0)]
    write("content/bundles/provinggrounds.client/terrain/heightmap.png", 400.0, bumps(hills), flats, 8.0)


def riverside():
    hills = [(-80, -110, 30, 2.2), (-90, 120, 28, 1.8), (80, 110, 30, 2.4), (90, -120, 26, 1.6),
             (-150, -40, 22, 1.4), (150, 40, 22, 1.4)]
    hill = bumps(hills)

    def shape(x, z):
        # A shallow river along the Z axis, a ford for every vehicle: 1.5 m deep, its banks 20 m wide.
        river = -1.5 * (1.0 - smoothstep(8.0, 28.0, abs(x + 6.0 * math.sin(z / 40.0))))
        return hill(x, z) + river
    flats = [(-120, 0, 16, 16), (120, 0, 16, 16), (-60, 40, 18, 16)]    # start points, farmhouse
    write("content/bundles/riverside.client/terrain/heightmap.png", 400.0, shape, flats, 6.0)


def harbour():
    hills = [(-110, 60, 26, 2.0), (-60, -120, 24, 1.5), (110, -100, 26, 1.8), (-120, -40, 18, 1.2),
             (40, -70, 16, 0.9)]
    flats = [(-80, -80, 14, 14), (80, 80, 14, 14),                       # start points
             (20, 40, 22, 22), (-30, 10, 24, 20), (90, -20, 14, 14), (0, 70, 22, 26)]  # the streamed pieces
    write("content/halvorn_Data/Resources/Maps/HarbourHeightmap.png", 300.0, bumps(hills), flats, 6.0)


# Dunes and rocky hills up to 9 m between the two start rows, the village in the middle and the supply yards;
# the terrain is 24 m high, so its ground level lies 6.0001 m above its floor. make_desert.py stands the
# patrol points on this ground.
DESERT_SIZE = 500.0
DESERT_HILLS = [(-150, -110, 30, 6.0), (160, -90, 26, 5.0), (-170, 100, 28, 7.0), (150, 120, 32, 9.0),
                (-70, 140, 22, 4.0), (80, -150, 20, 3.5), (-200, 10, 24, 5.5), (205, 30, 22, 4.5),
                (90, 70, 18, 3.0), (-95, -55, 16, 2.5), (30, -75, 14, 2.0), (-35, 95, 14, 2.5)]
DESERT_FLATS = [(0, -200, 80, 14), (0, 200, 80, 14),                   # the two rows of start points
                (0, 0, 55, 50),                                        # the village
                (-140, 0, 16, 16), (140, 0, 16, 16)]                   # ammunition and repair yards
DESERT_EDGE = 8.0


def desert_ground(x, z):
    """Metres above the ground level at (x, z), as the desert's picture has it (to within a sample)."""
    half = DESERT_SIZE / 2.0
    near = min([rect_distance(x, z, r) for r in DESERT_FLATS] + [half - max(abs(x), abs(z)) - DESERT_EDGE])
    return bumps(DESERT_HILLS)(x, z) * smoothstep(0.0, 12.0, near)


def desert():
    write("content/bundles/desert.client/terrain/heightmap.png", DESERT_SIZE, bumps(DESERT_HILLS), DESERT_FLATS,
          DESERT_EDGE, 24.0)


if __name__ == "__main__":
    os.makedirs("content/bundles/provinggrounds.client/terrain", exist_ok=True)
    os.makedirs("content/bundles/riverside.client/terrain", exist_ok=True)
    os.makedirs("content/halvorn_Data/Resources/Maps", exist_ok=True)
    os.makedirs("content/bundles/desert.client/terrain", exist_ok=True)
    proving_grounds()
    riverside()
    harbour()
    desert()
    sys.exit(0)
