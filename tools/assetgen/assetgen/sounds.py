"""Voices, effects and the music, made with espeak-ng, sox and a little synthesis of our own,
and encoded to MP3 with lame.

Every recipe writes a WAV file; `make` encodes it. sox runs with -R (the same random numbers
on every run) so that noise-based effects come out identical each time.
"""

import array
import math
import os
import random
import subprocess
import wave

RATE = 22050

# espeak-ng voice, pitch, words a minute, then sox effects that make the speaker
SPEAKERS = {
    "mother": (["-v", "en-us+f3", "-p", "55", "-s", "150"], ["pitch", "50"]),
    "boy": (["-v", "en-us+f4", "-p", "90", "-s", "165"], ["pitch", "250"]),
    "robot": (["-v", "en-us+m1", "-p", "25", "-s", "140"], ["flanger", "0", "2", "0", "71", "0.5", "sine",
                                                            "tremolo", "40", "40"]),
    "praise": (["-v", "en-us+f2", "-p", "75", "-s", "140"], ["pitch", "120"]),
}


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def sox(out, *effects, inputs=("-n",), rate=RATE):
    run(["sox", "-R", *inputs, "-r", str(rate), "-c", "1", "-b", "16", out, *effects])


def encode(wav, mp3):
    run(["lame", "--quiet", "--noreplaygain", "-b", "96", "-m", "m", wav, mp3])


def duration(wav):
    with wave.open(wav) as f:
        return f.getnframes() / float(f.getframerate())


# The story lines play on the music channel at 0.4 (-8 dB) and the praise lines as effects at
# full volume, where they come out at about -16.5 dB (their active level, `active_level`): a story
# line is squeezed (compressed, then limited) until it reaches -8.5 dB, so that it is heard as
# loud as a praise line.
STORY_LEVEL_DB = -8.5
SQUEEZE = ["compand", "0.0005,0.02", "-90,-90,-60,-6,-30,-3,0,-1", "-3", "-90", "0.0005"]


def active_level(samples, rate=RATE):
    """The level of the spoken part of a clip in dB below full scale: the mean power of its 50 ms
    windows that are within 30 dB of the loudest one (pauses and the padding do not count)."""
    n = max(1, rate // 20)
    powers = [sum(v * v for v in samples[i:i + n]) / float(n) for i in range(0, len(samples) - n + 1, n)]
    loudest = max(powers) if powers else 0
    spoken = [p for p in powers if p > loudest / 1000.0]
    if not spoken or loudest == 0:
        return -120.0
    return 10 * math.log10(sum(spoken) / len(spoken) / 32768.0 ** 2)


def wav_level(wav):
    with wave.open(wav) as f:
        return active_level(array.array("h", f.readframes(f.getnframes())), f.getframerate())


def louder(wav, tmp):
    """Squeezes a story line up to STORY_LEVEL_DB, a limiter's gain at a time."""
    if wav_level(wav) >= STORY_LEVEL_DB:
        return
    quiet = tmp + ".quiet.wav"
    os.replace(wav, quiet)
    for gain in (3, 4, 5, 6, 7, 8, 9, 10):
        sox(wav, *SQUEEZE, "gain", "-l", str(gain), "norm", "-1", inputs=(quiet,))
        if wav_level(wav) >= STORY_LEVEL_DB:
            break
    os.remove(quiet)


def voice(out_wav, speaker, words, longest, tmp):
    """Speaks the words; a clip longer than `longest` seconds is sped up to fit; a story line is
    made as loud as a praise line (`louder`)."""
    args, fx = SPEAKERS[speaker]
    raw = tmp + ".raw.wav"
    run(["espeak-ng", *args, "-w", raw, words])
    sox(out_wav, *fx, "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
        "pad", "0.05", "0.1", "norm", "-1", inputs=(raw,))
    d = duration(out_wav)
    if longest and d > longest:
        fast = tmp + ".fast.wav"
        os.replace(out_wav, fast)
        sox(out_wav, "tempo", "-s", "%.3f" % (d / (longest * 0.97)), inputs=(fast,))
        os.remove(fast)
    if speaker != "praise":
        louder(out_wav, tmp)
    os.remove(raw)


# -- effects -----------------------------------------------------------------------------------
def note_hz(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + (int(name[-1]) - 4) * 12
    return 440.0 * 2 ** (semis / 12.0)


def concat(out, parts, tmp):
    run(["sox", "-R", *parts, out])
    for p in parts:
        os.remove(p)


def notes(out, names, tmp, length=0.28, kind="pluck", gain=-6):
    parts = []
    for i, n in enumerate(names):
        part = "%s.n%d.wav" % (tmp, i)
        sox(part, "synth", str(length), kind, "%.2f" % note_hz(n), "fade", "0", str(length), str(length * 0.8),
            "gain", str(gain))
        parts.append(part)
    concat(out, parts, tmp)


def recipe_pop(out, o, tmp):
    p = float(o.get("pitch", 1))
    sox(out, "synth", "0.14", "sine", "%d-%d" % (900 * p, 300 * p), "fade", "0", "0.14", "0.1", "gain", "-4")


def recipe_click(out, o, tmp):
    p = float(o.get("pitch", 1))
    sox(out, "synth", "0.05", "square", "%d" % (1400 * p), "fade", "0", "0.05", "0.045", "gain", "-10")


def recipe_chime(out, o, tmp):
    notes(out, o.get("notes", "C5,E5,G5").split(","), tmp, 0.22)


def recipe_sparkle(out, o, tmp):
    names = o.get("notes", "E6,G6,B6,E7").split(",")
    notes(out, names * 2, tmp, 0.09, "sine", gain=-10)


def recipe_sweep(out, o, tmp):
    span = "300-1000" if o.get("up") == "1" else "1000-300"
    sox(out, "synth", "0.35", "sine", span, "fade", "0.02", "0.35", "0.15", "gain", "-6")


def recipe_woosh(out, o, tmp):
    centre = "500" if o.get("low") == "1" else "1200"
    sox(out, "synth", "0.45", "pinknoise", "bandpass", centre, "1.2", "fade", "q", "0.2", "0.45", "0.25", "norm",
        "-3")


def recipe_crash(out, o, tmp):
    a, b = tmp + ".a.wav", tmp + ".b.wav"
    sox(a, "synth", "0.8", "brownnoise", "fade", "0", "0.8", "0.75", "norm", "-4")
    sox(b, "synth", "0.8", "sine", "90-40", "fade", "0", "0.8", "0.7", "gain", "-3")
    run(["sox", "-R", "-m", a, b, out, "norm", "-1"])
    os.remove(a)
    os.remove(b)


def recipe_clapping(out, o, tmp):
    rng = random.Random(7)
    parts = []
    for i in range(14):
        part = "%s.c%d.wav" % (tmp, i)
        sox(part, "synth", "0.03", "whitenoise", "highpass", "900", "fade", "0", "0.03", "0.025", "pad", "0",
            "%.3f" % (0.09 + rng.random() * 0.08))
        parts.append(part)
    concat(out, parts, tmp)


def recipe_cheer(out, o, tmp):
    crowd = tmp + ".crowd.wav"
    sox(crowd, "synth", "2.2", "pinknoise", "bandpass", "900", "0.8", "tremolo", "6", "40", "fade", "0.2", "2.2",
        "0.8", "gain", "-14")
    voices = [crowd]
    for i, (v, p) in enumerate((("en-us+f3", "80"), ("en-us+m3", "60"), ("en-us+f4", "95"))):
        raw = "%s.v%d.raw.wav" % (tmp, i)
        run(["espeak-ng", "-v", v, "-p", p, "-s", "170", "-w", raw, "Yay! Hooray!"])
        padded = "%s.v%d.wav" % (tmp, i)
        sox(padded, "pad", "%.2f" % (0.1 + i * 0.15), "0", "gain", "-5", inputs=(raw,))
        os.remove(raw)
        voices.append(padded)
    run(["sox", "-R", "-m", *voices, out, "trim", "0", "2.4", "fade", "0", "2.4", "0.5", "norm", "-1"])
    for v in voices:
        os.remove(v)


def recipe_laugh(out, o, tmp):
    raw = tmp + ".raw.wav"
    run(["espeak-ng", "-v", "en-us+f4", "-p", "99", "-s", "190", "-w", raw, "ha ha ha ha, hee hee"])
    sox(out, "pitch", "300", "tremolo", "8", "30", "norm", "-3", inputs=(raw,))
    os.remove(raw)


def recipe_water(out, o, tmp):
    kind = o.get("kind", "shower")
    if kind == "shower":
        sox(out, "synth", "2.0", "whitenoise", "highpass", "1500", "lowpass", "7000", "fade", "0.05", "2.0", "0.05",
            "norm", "-8")
    elif kind == "pour":
        sox(out, "synth", "2.0", "brownnoise", "bandpass", "700", "1", "tremolo", "11", "50", "fade", "0.05", "2.0",
            "0.05", "norm", "-6")
    else:
        sox(out, "synth", "1.6", "sine", "180", "tremolo", "5", "90", "synth", "1.6", "brownnoise", "mix",
            "fade", "0.05", "1.6", "0.05", "norm", "-6")


def recipe_splash(out, o, tmp):
    sox(out, "synth", "0.7", "whitenoise", "lowpass", "3000", "fade", "0", "0.7", "0.6", "norm", "-2")


def recipe_bubbles(out, o, tmp):
    rng = random.Random(3)
    parts = []
    for i in range(8):
        part = "%s.b%d.wav" % (tmp, i)
        f = 500 + rng.random() * 700
        sox(part, "synth", "0.07", "sine", "%d-%d" % (f, f * 1.8), "fade", "0", "0.07", "0.05", "pad", "0",
            "%.3f" % (0.03 + rng.random() * 0.08), "gain", "-8")
        parts.append(part)
    concat(out, parts, tmp)


def recipe_rub(out, o, tmp):
    rates = {"towel": ("5", "900"), "scrub": ("8", "2500"), "brush": ("10", "3500"), "puff": ("3", "4500")}
    rate, centre = rates.get(o.get("kind"), ("6", "2000"))
    sox(out, "synth", "1.5", "pinknoise", "bandpass", centre, "1.5", "tremolo", rate, "85", "fade", "0.03", "1.5",
        "0.03", "norm", "-8")


def recipe_pump(out, o, tmp):
    sox(out, "synth", "0.7", "pinknoise", "bandpass", "600", "2", "fade", "q", "0.3", "0.7", "0.3", "norm", "-4")


def recipe_tick(out, o, tmp):
    tick, tock = tmp + ".t.wav", tmp + ".k.wav"
    sox(tick, "synth", "0.02", "square", "3000", "fade", "0", "0.02", "0.015", "pad", "0", "0.48", "gain", "-10")
    sox(tock, "synth", "0.02", "square", "2200", "fade", "0", "0.02", "0.015", "pad", "0", "0.48", "gain", "-10")
    concat(out, [tick, tock], tmp)


def recipe_drawer(out, o, tmp):
    a, b = tmp + ".a.wav", tmp + ".b.wav"
    sox(a, "synth", "0.35", "brownnoise", "bandpass", "300", "1", "fade", "0.05", "0.35", "0.05", "gain", "-4")
    sox(b, "synth", "0.1", "sine", "120-60", "fade", "0", "0.1", "0.08")
    concat(out, [a, b], tmp)


def recipe_zap(out, o, tmp):
    length = "1.5" if o.get("kind") == "weld" else "0.5"
    sox(out, "synth", length, "sawtooth", "110", "synth", length, "whitenoise", "amod", "tremolo", "30", "80",
        "fade", "0.01", length, "0.05", "norm", "-6")


def recipe_hammer(out, o, tmp):
    parts = []
    for i in range(int(o.get("hits", "1"))):
        part = "%s.h%d.wav" % (tmp, i)
        sox(part, "synth", "0.12", "sine", "220-80", "synth", "0.12", "brownnoise", "mix", "fade", "0", "0.12",
            "0.1", "pad", "0", "0.18", "norm", "-2")
        parts.append(part)
    concat(out, parts, tmp)


def recipe_squish(out, o, tmp):
    p = float(o.get("pitch", 1))
    sox(out, "synth", "0.25", "sine", "%d-%d" % (700 * p, 150 * p), "synth", "0.25", "brownnoise", "mix", "fade",
        "0", "0.25", "0.2", "norm", "-3")


def recipe_creak(out, o, tmp):
    sox(out, "synth", "1.2", "sawtooth", "160-110", "tremolo", "9", "60", "lowpass", "1500", "fade", "0.1", "1.2",
        "0.3", "gain", "-12")


def recipe_footsteps(out, o, tmp):
    parts = []
    for i in range(4):
        part = "%s.f%d.wav" % (tmp, i)
        sox(part, "synth", "0.08", "brownnoise", "lowpass", "500", "fade", "0", "0.08", "0.07", "pad", "0", "0.17",
            "norm", "-4")
        parts.append(part)
    concat(out, parts, tmp)


# -- the music ---------------------------------------------------------------------------------
TEMPO = 120.0
CHORDS = [("C4", "E4", "G4"), ("G3", "B3", "D4"), ("A3", "C4", "E4"), ("F3", "A3", "C4")]
MELODY = [  # (note or None, beats) per bar: a four-bar tune played four times
    [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1)],
    [("D5", 1), ("G5", 1), ("B5", 1.5), ("A5", 0.5)],
    [("C5", 1), ("E5", 1), ("A5", 1), ("E5", 1)],
    [("F5", 1), ("A5", 0.5), ("G5", 0.5), ("F5", 1), ("E5", 1)],
]


def recipe_music(out, o, tmp):
    """A cheerful loop of 32 s: chords, a bass and a bell melody; it starts and ends on
    silence-free beat boundaries with the same chord, so the loop joins without a click."""
    beat = 60.0 / TEMPO
    bars = 16
    n = int(RATE * beat * 4 * bars)
    mix = [0.0] * n

    def add_tone(start, length, hz, amp, bright=0.3):
        s0 = int(start * RATE)
        count = int(length * RATE)
        w = 2 * math.pi * hz / RATE
        for i in range(count):
            j = s0 + i
            if j >= n:
                j -= n  # a tail that passes the end wraps round, which keeps the loop seamless
            env = min(1.0, i / 200.0) * math.exp(-3.0 * i / count) * min(1.0, (count - i) / 300.0)
            mix[j] += amp * env * (math.sin(w * i) + bright * math.sin(2 * w * i))

    for bar in range(bars):
        t0 = bar * 4 * beat
        chord = CHORDS[bar % 4]
        for b in range(4):
            for hz in chord:
                add_tone(t0 + b * beat, beat * 0.9, note_hz(hz), 0.05)
        add_tone(t0, beat * 1.8, note_hz(chord[0]) / 2, 0.14, 0.1)
        add_tone(t0 + 2 * beat, beat * 1.8, note_hz(chord[0]) / 2, 0.12, 0.1)
        if bar >= 4:  # the melody joins after the first round
            t = t0
            for name, beats in MELODY[bar % 4]:
                add_tone(t, beats * beat, note_hz(name), 0.12, 0.5)
                t += beats * beat
    peak = max(abs(v) for v in mix) or 1.0
    data = array.array("h", (int(v / peak * 26000) for v in mix))
    with wave.open(out, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(data.tobytes())


RECIPES = {name[len("recipe_"):]: fn for name, fn in globals().items() if name.startswith("recipe_")}


def make_effect(mp3, recipe, o, tmp):
    wav = tmp + ".wav"
    RECIPES[recipe](wav, o, tmp)
    encode(wav, mp3)
    os.remove(wav)


def make_voice(mp3, speaker, words, longest, tmp):
    wav = tmp + ".wav"
    voice(wav, speaker, words, longest, tmp)
    encode(wav, mp3)
    d = duration(wav)
    os.remove(wav)
    return d
