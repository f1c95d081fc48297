#!/usr/bin/env python3
"""Writes GamePlayDecor.json: the career city's roadside decoration (trees, street lamps,
benches) and its park groves, as placement records for LevelObjectsHandler.

The layout follows content/career/CareerCity.h (road lines, road width); run it again after
changing those."""
import json
import math
import random

ROADS = [-500.0, -300.0, -100.0, 100.0, 300.0, 500.0]
HALF_ROAD = 8.0
ROAD_END = 520.0
TREE_OFFSET = 12.5   # beyond the passengers' kerbside spot (10.5)
LAMP_OFFSET = 9.2
PARKS = [(2, 2), (0, 4), (4, 1)]  # block (i, j): between ROADS[i], ROADS[i+1] in x and z

rng = random.Random(7)
records = []


def yaw(deg):
    r = math.radians(deg) / 2
    return [0.0, round(math.sin(r), 6), 0.0, round(math.cos(r), 6)]


def add(prefab, x, z, scale=1.0, heading=0.0):
    records.append({
        "position": [round(x, 2), 0.0, round(z, 2)],
        "scale": [round(scale, 3)] * 3,
        "rotation": yaw(heading),
        "prefabName": prefab,
        "objectName": f"{prefab}_{len(records)}",
    })


def near_crossing(v):
    return any(abs(v - g) < HALF_ROAD + 8 for g in ROADS)


for g in ROADS:
    t = -ROAD_END
    k = 0
    while t <= ROAD_END:
        if not near_crossing(t):
            for side in (-1, 1):
                s = rng.uniform(0.8, 1.3)
                add("Tree", g + side * TREE_OFFSET, t, s, rng.uniform(0, 360))  # along z
                add("Tree", t, g + side * TREE_OFFSET, s, rng.uniform(0, 360))  # along x
            if k % 2 == 0:
                side = 1 if (k // 2) % 2 == 0 else -1
                add("Lamp", g + side * LAMP_OFFSET, t, 1.0, 90 if side < 0 else 270)
                add("Lamp", t, g + side * LAMP_OFFSET, 1.0, 180 if side < 0 else 0)
            if k % 7 == 3:
                add("Bench", g + TREE_OFFSET + 2.0, t + 4.0, 1.0, 270)
        t += 30.0
        k += 1

for (i, j) in PARKS:
    x0, x1 = ROADS[i] + 30, ROADS[i + 1] - 30
    z0, z1 = ROADS[j] + 30, ROADS[j + 1] - 30
    for _ in range(45):
        add("Tree", rng.uniform(x0, x1), rng.uniform(z0, z1), rng.uniform(1.0, 1.8), rng.uniform(0, 360))
    for _ in range(12):
        add("Bush", rng.uniform(x0, x1), rng.uniform(z0, z1), rng.uniform(0.8, 1.5), 0)

with open("GamePlayDecor.json", "w") as f:
    json.dump({"list": records}, f, separators=(",", ":"))
    f.write("\n")
print(len(records), "records")
