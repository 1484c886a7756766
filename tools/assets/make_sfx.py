#!/usr/bin/python3
"""Writes Velvet Crawl's six sound effects into assets/sfx/ (16-bit PCM WAV, 44100 Hz, mono):

  Comeu.wav           a fresh fruit eaten: a bright rising blip, 0.12 s
  Comeu2.wav          a rotten fruit eaten / the mouse escaping: a dull low "bleh", 0.25 s
  BateuCobra.wav      death on the snake's own body: a rubbery wobble and hiss, 0.5 s
  BateuObstculo.wav   death on an obstacle: a heavy thud, 0.45 s
  BateuParede.wav     death on the wall: a bump and a crash, 0.55 s
  Powerup.wav         a power fruit eaten / the mouse caught: a rising sparkling arpeggio, 0.42 s

The three deaths share a falling "sad" tone of the same timbre, each from its own pitch, under an
impact of its own.  No arguments; needs numpy (see README.md).
"""

import os
import sys

import numpy as np

sys.dont_write_bytecode = True  # keep tools/assets free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import synth as S  # noqa: E402

OUT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                        "..", "..", "assets", "sfx"))
PEAK_DBFS = -3.0


def place(total_s, *layers):
    """Mixes (start_s, signal) pairs into a buffer total_s long (longer layers are cut)."""
    n = int(round(total_s * S.SR))
    out = np.zeros(n)
    for start, x in layers:
        i = int(round(start * S.SR))
        m = min(len(x), n - i)
        if m > 0:
            out[i:i + m] += x[:m]
    return out


def finish(x, fade_s=0.008):
    """Starts and ends the sound on silence, then sets its peak level."""
    fin = int(0.0015 * S.SR)
    x[:fin] *= np.linspace(0.0, 1.0, fin)
    fo = int(fade_s * S.SR)
    x[-fo:] *= np.linspace(1.0, 0.0, fo) ** 2
    return S.normalise(x, PEAK_DBFS)


def env_exp(n, decay, attack=0.002):
    t = np.arange(n) / S.SR
    return np.exp(-t * decay) * np.minimum(1.0, t / attack)


# --------------------------------------------------------------------------------------------


def eat_fresh():
    dur = 0.12
    n = int(dur * S.SR)
    # A quick upward flick from C6 to G6: bright but short, like a plucked bubble.
    f = S.freq_track(S.freq("G6"), n, glide_from=S.freq("C6"), glide_time=0.012)
    env = env_exp(n, 28.0, 0.0015)
    body = S.harmonics(f, S.pulse_coeffs(0.35), cutoff=6000.0, bright_decay=25.0)
    sparkle = np.sin(S.phase_of(2.0 * f)) * env_exp(n, 45.0, 0.001) * 0.25
    return finish(place(dur, (0.0, env * body + sparkle)))


def eat_rotten():
    dur = 0.25
    n = int(dur * S.SR)
    t = np.arange(n) / S.SR
    f0 = 150.0
    # Falling, slightly wobbly pitch, voiced through a dull "eh" vowel.
    f = S.freq_track(f0, n, vib_rate=13.0, vib_depth=0.5, vib_delay=0.0, drift=-14.0)
    mean_f = float(np.mean(f))

    def vowel(k):
        fk = k * mean_f
        f1 = 1.0 / (1.0 + ((fk - 520.0) / 160.0) ** 2)
        f2 = 0.35 / (1.0 + ((fk - 1500.0) / 300.0) ** 2)
        return S.saw_coeffs(k) * (0.25 + f1 + f2)

    voice = S.harmonics(f, vowel, cutoff=1800.0)
    env = np.minimum(1.0, t / 0.012) * np.where(t < 0.16, 1.0, np.exp(-(t - 0.16) * 28.0))
    env *= 1.0 - 0.25 * np.exp(-t / 0.03)  # a soft "b" at the start
    sub = 0.4 * np.sin(S.phase_of(f * 0.5))
    return finish(place(dur, (0.0, env * (voice + sub))))


def sad_fall(start_note, dur, cutoff=2000.0, wobble=0.0):
    """The falling tone shared by the three deaths: an octave down over the sound."""
    n = int(dur * S.SR)
    t = np.arange(n) / S.SR
    f = S.freq_track(S.freq(start_note), n, vib_rate=9.0, vib_depth=wobble, drift=-12.0 / dur)
    env = np.minimum(1.0, t / 0.01) * np.exp(-t * 3.5) * (1.0 - t / dur) ** 0.6
    return env * S.harmonics(f, S.pulse_coeffs(0.5), cutoff=cutoff)


def die_body():
    dur = 0.5
    n = int(dur * S.SR)
    t = np.arange(n) / S.SR
    # A rubbery boing: a soft thump whose pitch wobbles fast and then settles.
    wob = 1.0 + 0.25 * np.sin(S.TWO_PI * 22.0 * t) * np.exp(-t * 9.0)
    boing = np.sin(S.phase_of(190.0 * wob * (1.0 + 0.6 * np.exp(-t / 0.02))))
    boing *= env_exp(n, 10.0, 0.002)
    hiss = S.band(S.noise(n, 71), 3000.0, 9000.0) * np.minimum(1.0, t / 0.03) * np.exp(-t * 13.0)
    fall = sad_fall("C5", 0.46, cutoff=2200.0, wobble=0.35)
    return finish(place(dur, (0.0, 0.9 * boing), (0.0, 0.25 * hiss), (0.04, 0.5 * fall)))


def die_obstacle():
    dur = 0.45
    n = int(dur * S.SR)
    t = np.arange(n) / S.SR
    thud = S.kick(f_hi=110.0, f_lo=38.0, drop=0.04, decay=0.26, click=0.0)
    knock = np.sin(S.TWO_PI * 330.0 * t) * env_exp(n, 40.0, 0.001)
    dust = S.band(S.noise(n, 73), 80.0, 900.0) * env_exp(n, 30.0, 0.001)
    fall = sad_fall("F4", 0.4, cutoff=1200.0)
    return finish(place(dur, (0.0, 1.0 * thud), (0.0, 0.35 * knock), (0.0, 0.6 * dust),
                        (0.05, 0.45 * fall)))


def die_wall():
    dur = 0.55
    n = int(dur * S.SR)
    t = np.arange(n) / S.SR
    bump = S.kick(f_hi=150.0, f_lo=55.0, drop=0.025, decay=0.2, click=0.4, seed=75)
    crash = S.band(S.noise(n, 77), 400.0, 7000.0) * env_exp(n, 9.0, 0.001)
    crash += 0.5 * S.band(S.noise(n, 78), 5000.0, 12000.0) * env_exp(n, 14.0, 0.001)
    rattle = np.sin(S.TWO_PI * 23.0 * t) ** 2  # the crash shivers as it dies away
    crash *= 0.6 + 0.4 * rattle
    fall = sad_fall("A4", 0.5, cutoff=2000.0)
    return finish(place(dur, (0.0, 0.9 * bump), (0.0, 0.4 * crash), (0.03, 0.45 * fall)))


def power_up():
    dur = 0.42
    # C major arpeggio rising two octaves, each note a small bell over a pluck.
    notes = ["C6", "E6", "G6", "C7", "E7"]
    layers = []
    for i, name in enumerate(notes):
        f0 = S.freq(name)
        start = i * 0.045
        ring = dur - start
        layers.append((start, 0.55 * S.bell(f0, ring, decay=9.0 + 2.0 * i)))
        layers.append((start, 0.35 * S.pluck(f0, 0.04, duty=0.3, cutoff=7000.0, decay=25.0,
                                            bright=15.0, r=0.02)))
    # A soft twinkle on top at the end.
    for j, name in enumerate(["G7", "C8"]):
        layers.append((0.22 + j * 0.05, 0.18 * S.bell(S.freq(name), 0.18, decay=16.0)))
    x = place(dur, *layers)
    # A short, dark echo for shimmer.
    d = int(0.06 * S.SR)
    echo = np.zeros_like(x)
    echo[d:] = x[:-d]
    return finish(x + 0.3 * echo, fade_s=0.03)


EFFECTS = (
    ("Comeu.wav", eat_fresh),
    ("Comeu2.wav", eat_rotten),
    ("BateuCobra.wav", die_body),
    ("BateuObstculo.wav", die_obstacle),
    ("BateuParede.wav", die_wall),
    ("Powerup.wav", power_up),
)


def main():
    for name, make in EFFECTS:
        x = make()
        path = os.path.join(OUT_DIR, name)
        S.write_wav(path, x)
        print(f"{name}: {len(x) / S.SR:.3f} s, peak {S.db(np.max(np.abs(x))):.2f} dBFS, "
              f"RMS {S.db(np.sqrt(np.mean(x ** 2))):.1f} dBFS")


if __name__ == "__main__":
    main()
