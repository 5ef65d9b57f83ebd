#!/usr/bin/env python3
"""Writes the pooled effect sounds of content/bundles/poolmanager.utility/sounds (run from the repository root).

Short synthesised clips: filtered noise with an envelope for impacts and blasts, a ringing tone for ricochets,
two metallic clicks for the shell being rammed home. 22050 Hz mono, 16 bit.
"""
import math
import random
import struct
import wave

RATE = 22050
OUT = "content/bundles/poolmanager.utility/sounds/"


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    with wave.open(OUT + name + ".wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s / peak * 26000)) for s in samples))
    print(OUT + name + ".wav")


def noise_burst(seconds, decay, lowpass, seed, tone=0.0, tone_hz=0.0):
    rnd = random.Random(seed)
    out, y = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        y += lowpass * (rnd.uniform(-1, 1) - y)
        s = y + tone * math.sin(2 * math.pi * tone_hz * t)
        out.append(s * math.exp(-t * decay) * min(1.0, t * 400))
    return out


def ricochet(seconds, seed):
    rnd = random.Random(seed)
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        hz = 2400 - 1500 * t / seconds
        out.append((math.sin(2 * math.pi * hz * t) * 0.8 + rnd.uniform(-0.2, 0.2)) * math.exp(-t * 6))
    return out


def clicks():
    out = [0.0] * int(0.5 * RATE)
    for start in (0.0, 0.28):
        for i in range(int(0.08 * RATE)):
            t = i / RATE
            out[int(start * RATE) + i] += math.sin(2 * math.pi * 1800 * t) * math.exp(-t * 60)
    return out


write("hit_small", noise_burst(0.35, 14, 0.5, 1, 0.3, 900))
write("hit_medium", noise_burst(0.5, 10, 0.35, 2, 0.4, 600))
write("hit_huge", noise_burst(0.8, 6, 0.2, 3, 0.5, 300))
write("not_pierced", noise_burst(0.45, 12, 0.6, 4, 0.7, 1300))
write("ricochet", ricochet(0.6, 5))
write("blast", noise_burst(1.2, 4, 0.08, 6))
write("reload", clicks())
