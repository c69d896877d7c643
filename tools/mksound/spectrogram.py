#!/usr/bin/env python3
"""Draws a 16-bit PCM WAV file as a PNG: its waveform over a spectrogram.

    python3 tools/mksound/spectrogram.py IN.wav OUT.png [--width PX] [--height PX]

The spectrogram's frequency axis is logarithmic from 40 Hz to 20 kHz (grid lines at
100 Hz, 1 kHz and 10 kHz), its level a colour ramp over 80 dB; the waveform strip
shows the peak of the left channel per column. Standard library only, so that the
sounds can be looked at on any machine the tools build on.
"""
import argparse
import cmath
import math
import struct
import sys
import wave
import zlib


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            sys.exit(f"{path}: only 16-bit PCM is drawn")
        channels, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw)
    return [s / 32768.0 for s in samples[::channels]], rate


def fft(x):
    n = len(x)
    if n == 1:
        return x
    even, odd = fft(x[0::2]), fft(x[1::2])
    out = [0] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def colour(v):
    """0..1 -> black, blue, red, yellow, white."""
    stops = [(0, (0, 0, 0)), (0.3, (20, 20, 140)), (0.6, (200, 30, 30)), (0.85, (250, 220, 40)), (1, (255, 255, 255))]
    for (a, ca), (b, cb) in zip(stops, stops[1:]):
        if v <= b:
            u = (v - a) / (b - a)
            return tuple(int(ca[i] + (cb[i] - ca[i]) * u) for i in range(3))
    return stops[-1][1]


def write_png(path, width, height, rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("wav")
    p.add_argument("png")
    p.add_argument("--width", type=int, default=480)
    p.add_argument("--height", type=int, default=200)
    a = p.parse_args()
    x, rate = read_wav(a.wav)
    size = 1024
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    wave_h = 60
    rows = [[0] * (a.width * 3) for _ in range(wave_h + a.height)]
    lo, hi = math.log(40), math.log(20000)
    for col in range(a.width):
        centre = int(col * len(x) / a.width)
        seg = x[max(0, centre - size // 2):centre + size // 2]
        seg = seg + [0.0] * (size - len(seg))
        spectrum = fft([complex(seg[i] * window[i]) for i in range(size)])
        mags = [abs(c) / (size / 4) for c in spectrum[: size // 2]]
        for row in range(a.height):
            f = math.exp(lo + (hi - lo) * (a.height - 1 - row) / (a.height - 1))
            m = mags[min(size // 2 - 1, int(f * size / rate))]
            db = 20 * math.log10(m + 1e-9)
            r, g, b = colour(max(0.0, min(1.0, (db + 80) / 80)))
            rows[wave_h + row][col * 3:col * 3 + 3] = [r, g, b]
        start, end = int(col * len(x) / a.width), int((col + 1) * len(x) / a.width)
        peak = max((abs(v) for v in x[start:max(end, start + 1)]), default=0)
        bar = int(peak * (wave_h // 2 - 1))
        for row in range(wave_h // 2 - bar, wave_h // 2 + bar + 1):
            rows[row][col * 3:col * 3 + 3] = [120, 220, 120]
    for f in (100, 1000, 10000):
        row = wave_h + int((a.height - 1) * (1 - (math.log(f) - lo) / (hi - lo)))
        for col in range(0, a.width, 4):
            rows[row][col * 3:col * 3 + 3] = [90, 90, 90]
    write_png(a.png, a.width, wave_h + a.height, rows)


if __name__ == "__main__":
    main()
