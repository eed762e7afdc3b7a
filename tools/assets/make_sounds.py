"""Synthesises the effects and the two looping music tracks, and writes sround/config/music.xml.

Usage: make_sounds.py ASSET_ROOT
Samples are computed here (plain Python, fixed seeds) and written as WAV; sox encodes them to OGG
in repeatable mode, so two runs give the same bytes. Music loops are seamless: every voice is
written modulo the loop length, so a note that rings past the end continues at the start.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"
RATE = 22050


def note_hz(n):
    """MIDI note number to frequency."""
    return 440.0 * 2 ** ((n - 69) / 12)


def env(t, dur, a=0.005, r=0.08):
    if t < a:
        return t / a
    if t > dur - r:
        return max(0.0, (dur - t) / r)
    return 1.0


def tone(buf, start, dur, freq, vol, shape="square", slide=0.0, a=0.005, r=0.08, vib=0.0):
    """Adds one note into `buf` (floats) from `start` seconds; wraps around for loops."""
    n = int(dur * RATE)
    s0 = int(start * RATE)
    phase = 0.0
    L = len(buf)
    for i in range(n):
        t = i / RATE
        f = freq * (1 + slide * t / dur) * (1 + vib * math.sin(2 * math.pi * 6 * t))
        phase += f / RATE
        ph = phase % 1.0
        if shape == "square":
            v = 1.0 if ph < 0.5 else -1.0
        elif shape == "pulse":
            v = 1.0 if ph < 0.25 else -1.0
        elif shape == "tri":
            v = 4 * abs(ph - 0.5) - 1
        elif shape == "saw":
            v = 2 * ph - 1
        else:
            v = math.sin(2 * math.pi * ph)
        buf[(s0 + i) % L] += v * vol * env(t, dur, a, r)


def noise(buf, start, dur, vol, seed, decay=30.0, lowpass=0.3):
    rnd = random.Random(seed)
    s0 = int(start * RATE)
    prev = 0.0
    L = len(buf)
    for i in range(int(dur * RATE)):
        t = i / RATE
        prev += (rnd.uniform(-1, 1) - prev) * lowpass
        buf[(s0 + i) % L] += prev * vol * math.exp(-decay * t)


# Levels in dB of full scale. Effects share one loudness so none jumps out, and the music sits
# under them; the peaks leave room for one effect over the music, and the mixer's limiter keeps
# larger sums in range.
EFFECT_RMS_DB = -16.0
EFFECT_PEAK_DB = -4.0
MUSIC_RMS_DB = -20.0
MUSIC_PEAK_DB = -8.0
FADE_IN_S = 0.003   # an effect starts and ends at silence, so it never clicks
FADE_OUT_S = 0.010


def db(level):
    return 10 ** (level / 20)


def faded(buf):
    """The effect with a short ramp up at its start and down at its end."""
    n_in, n_out = int(FADE_IN_S * RATE), int(FADE_OUT_S * RATE)
    out = list(buf)
    for i in range(min(n_in, len(out))):
        out[i] *= i / n_in
    for i in range(min(n_out, len(out))):
        out[-1 - i] *= i / n_out
    return out


def mastered(buf, rms_db, peak_db):
    """`buf` scaled to the loudness `rms_db`, or lower where its peak would pass `peak_db`."""
    peak = max(1e-9, max(abs(v) for v in buf))
    rms = max(1e-9, math.sqrt(sum(v * v for v in buf) / len(buf)))
    gain = min(db(rms_db) / rms, db(peak_db) / peak)
    return [v * gain for v in buf]


def write_ogg(buf, path, quality=3):
    data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in buf)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "s.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(data)
        subprocess.run(["sox", "-R", "-q", wav, "-C", str(quality), path], check=True)


def effect(dur):
    return [0.0] * int(dur * RATE)


def effects():
    out = {}
    b = effect(0.12)
    tone(b, 0, 0.06, note_hz(84), 0.4, "pulse", r=0.02)
    tone(b, 0.05, 0.07, note_hz(91), 0.4, "pulse", r=0.04)
    out["buy"] = b
    b = effect(0.5)
    for k, n in enumerate((72, 76, 79, 84)):
        tone(b, k * 0.07, 0.2, note_hz(n), 0.3, "square", r=0.1)
    tone(b, 0.1, 0.4, note_hz(60), 0.25, "saw", slide=1.0, r=0.2)
    out["by"] = b
    b = effect(0.25)
    tone(b, 0, 0.22, note_hz(81), 0.4, "tri", r=0.12)
    out["continue"] = b
    b = effect(0.3)
    noise(b, 0, 0.3, 0.5, 5, decay=8.0, lowpass=0.15)
    tone(b, 0, 0.3, note_hz(67), 0.15, "sine", slide=0.5, r=0.1)
    out["fly1"] = b
    b = effect(0.3)
    tone(b, 0, 0.07, note_hz(88), 0.35, "square", r=0.02)
    tone(b, 0.06, 0.22, note_hz(95), 0.35, "square", r=0.15)
    out["gold"] = b
    b = effect(0.22)
    tone(b, 0, 0.22, note_hz(62), 0.4, "square", slide=1.0, r=0.08)
    out["jump1"] = b
    b = effect(0.26)
    tone(b, 0, 0.26, note_hz(69), 0.4, "square", slide=1.2, r=0.1)
    out["jump2"] = b
    b = effect(0.6)
    for k in range(6):
        noise(b, k * 0.08, 0.12, 0.35, 20 + k, decay=40.0, lowpass=0.5)
        tone(b, k * 0.08, 0.08, note_hz(55 + k * 2), 0.25, "tri", r=0.04)
    out["pit"] = b
    b = effect(0.15)
    tone(b, 0, 0.15, note_hz(50), 0.5, "tri", slide=-0.6, r=0.06)
    noise(b, 0, 0.08, 0.3, 31, decay=60.0)
    out["step"] = b
    b = effect(0.9)
    for k, n in enumerate((67, 63, 60, 55)):
        tone(b, k * 0.16, 0.3, note_hz(n), 0.35, "square", r=0.15, vib=0.02)
    out["sw"] = b
    b = effect(0.7)
    for k, n in enumerate((60, 64, 67, 72, 76, 79)):
        tone(b, k * 0.06, 0.3, note_hz(n), 0.25, "pulse", r=0.15)
    out["up"] = b
    b = effect(1.4)
    for k, (n, d) in enumerate(((72, 0.15), (72, 0.15), (72, 0.15), (76, 0.5))):
        tone(b, [0, 0.15, 0.3, 0.45][k], d, note_hz(n), 0.3, "square", r=0.08)
        tone(b, [0, 0.15, 0.3, 0.45][k], d, note_hz(n - 12), 0.2, "tri", r=0.08)
    for n in (79, 84):
        tone(b, 0.95, 0.42, note_hz(n), 0.22, "square", r=0.3)
    out["win"] = b
    return out


def song(bpm, bars, chords, melody_seed, lead_shape, bass_shape, drums=True):
    """A loop of `bars` 4/4 bars over a chord cycle; every note ends inside the loop."""
    beat = 60.0 / bpm
    length = bars * 4 * beat
    buf = [0.0] * int(round(length * RATE))
    rnd = random.Random(melody_seed)
    for bar_i in range(bars):
        root = chords[bar_i % len(chords)]
        t0 = bar_i * 4 * beat
        # bass: root and fifth on the beats
        for k in range(4):
            n = root - 24 + (7 if k % 2 else 0)
            tone(buf, t0 + k * beat, beat * 0.9, note_hz(n), 0.22, bass_shape, r=0.05)
        # arpeggio on eighths
        for k in range(8):
            n = root + (0, 4, 7, 12, 7, 4, 0, 4)[k] - (0 if root % 12 in (0, 5, 7) else 1 if k in (1, 5, 7) else 0)
            tone(buf, t0 + k * beat / 2, beat / 2 * 0.8, note_hz(n), 0.07, "tri", r=0.03)
        # melody: pentatonic steps, one phrase per bar
        scale = [0, 2, 4, 7, 9, 12, 14, 16]
        k = 0
        while k < 8:
            d = rnd.choice((1, 1, 2, 2, 3)) if k < 6 else 8 - k
            d = min(d, 8 - k)
            if rnd.random() < 0.85:
                n = root + 12 + rnd.choice(scale)
                tone(buf, t0 + k * beat / 2, d * beat / 2 * 0.92, note_hz(n), 0.13, lead_shape, r=0.05, vib=0.004)
            k += d
        if drums:
            for k in range(4):
                noise(buf, t0 + k * beat, 0.12, 0.35 if k % 2 == 0 else 0.2, bar_i * 10 + k,
                      decay=35.0, lowpass=0.08 if k % 2 == 0 else 0.6)
                noise(buf, t0 + k * beat + beat / 2, 0.05, 0.08, bar_i * 10 + k + 5, decay=80.0, lowpass=0.9)
    return buf


def main():
    names = {}
    for name, buf in effects().items():
        path = f"sround/effect/{name}.ogg"
        write_ogg(mastered(faded(buf), EFFECT_RMS_DB, EFFECT_PEAK_DB), f"{ROOT}/{path}")
        names[name] = path
    # menus: relaxed, 112 bpm, 16 bars ≈ 34 s; run: driving, 150 bpm, 20 bars = 32 s
    # The loops join seamlessly, so they get no fade: the game's audio fades a track in when it starts.
    menu = song(112, 16, [60, 57, 65, 67], 1, "tri", "sine", drums=True)
    run = song(150, 20, [62, 62, 67, 69, 65], 2, "pulse", "tri", drums=True)
    write_ogg(mastered(menu, MUSIC_RMS_DB, MUSIC_PEAK_DB), f"{ROOT}/sround/music/musicZJM.ogg", 2)
    write_ogg(mastered(run, MUSIC_RMS_DB, MUSIC_PEAK_DB), f"{ROOT}/sround/music/music1.ogg", 2)
    names["musicZJM"] = "sround/music/musicZJM.ogg"
    names["music1"] = "sround/music/music1.ogg"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<music>"]
    for n in ("musicZJM", "music1"):
        lines.append(f'    <sound name="{n}" path="{names[n]}"/>')
    for n in sorted(k for k in names if k not in ("musicZJM", "music1")):
        lines.append(f'    <sound name="{n}" path="{names[n]}"/>')
    lines += ["</music>", ""]
    os.makedirs(f"{ROOT}/sround/config", exist_ok=True)
    with open(f"{ROOT}/sround/config/music.xml", "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
