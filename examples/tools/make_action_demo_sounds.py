#!/usr/bin/env python3
"""Writes the action demo's two short sounds as WAV files (mono, 8-bit,
22050 Hz), from formulas, so they are the same on every run:
python3 examples/tools/make_action_demo_sounds.py
"""
import math
import os
import wave

PROJECT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "actions", "sounds")
RATE = 22050


def write(name, seconds, pitch):
    """A tone sliding by `pitch(t)` Hz, fading out."""
    frames = bytearray()
    phase = 0.0
    count = int(RATE * seconds)
    for i in range(count):
        t = i / RATE
        phase += 2 * math.pi * pitch(t) / RATE
        level = 1 - i / count
        frames.append(int(128 + 90 * level * math.sin(phase)))
    with wave.open(os.path.join(PROJECT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


os.makedirs(PROJECT, exist_ok=True)
write("0_snd_gem.wav", 0.15, lambda t: 880 + 2000 * t)
write("1_snd_hit.wav", 0.25, lambda t: 220 - 400 * t)
