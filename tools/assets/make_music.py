#!/usr/bin/python3
"""Writes Velvet Crawl's three music loops into assets/music/ (MP3, 44.1 kHz stereo, 128 kbit/s):

  MainTheme.mp3          the menu: calm and inviting, F major, 100 bpm, 16 bars
  GameTheme.mp3          the game: driving and playful, G major, 130 bpm, 16 bars
  CatchTheMouse-02.mp3   the mouse hunt: a tense, fast chase, A minor, 150 bpm, 16 bars

Each tune is written out below as note lists (melody, chords, drum patterns); bass lines,
arpeggios and stabs follow the chords.  Every loop is rendered with its tails wrapped round to
its start and encoded so that it decodes to exactly one loop (see synth.write_loop_mp3).
No arguments; needs numpy, lame and mpg123 (see README.md).
"""

import os
import sys

import numpy as np

sys.dont_write_bytecode = True  # keep tools/assets free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import synth as S  # noqa: E402

OUT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                        "..", "..", "assets", "music"))

VEL = {"x": 1.0, "o": 0.7, "-": 0.4, ".": 0.0}


class Song:
    def __init__(self, bpm, chords, seed, beats_per_bar=4):
        self.bpm = bpm
        self.spb = S.SR * 60.0 / bpm  # samples per beat
        self.chords, self.beats = S.parse_chords(chords, beats_per_bar)
        self.bars = int(self.beats // beats_per_bar)
        self.bpb = beats_per_bar
        self.loop = S.Loop(int(round(self.beats * self.spb)))
        self.rng = np.random.default_rng(seed)

    def pos(self, beat):
        return int(round(beat * self.spb))

    def sec(self, beats):
        return beats * 60.0 / self.bpm

    def human(self, amount=0.06):
        """A small, seeded variation of loudness so repeated notes are not machine-identical."""
        return 1.0 + amount * float(self.rng.uniform(-1.0, 1.0))

    def chord_at(self, beat):
        for start, length, root, shape in self.chords:
            if start <= beat < start + length:
                return start, length, root, shape
        return self.chords[-1]

    def voice(self, text, render, gain, pan=0.0, verb=0.0, echo=0.0, bars=None, transpose=0):
        """Places every note of a note list through render(freq, seconds, beats) -> mono."""
        events, total = S.parse_voice(text, self.bpb)
        if abs(total - self.beats) > 1e-9:
            raise ValueError(f"voice is {total} beats, the song {self.beats}")
        for start, beats, notes in events:
            bar = int(start // self.bpb)
            if bars is not None and bar not in bars:
                continue
            for m in notes:
                x = render(S.freq_of_midi(m + transpose), self.sec(beats), beats)
                self.loop.add(self.pos(start), x, gain * self.human(), pan, verb, echo)

    def drums(self, patterns, sound, gain, pan=0.0, verb=0.0, steps=16, swing=0.0):
        """patterns: one 16-step string per bar ('x' loud, 'o' medium, '-' soft, '.' none), or
        a single string used for every bar.  sound(vel) -> mono."""
        if isinstance(patterns, str):
            patterns = [patterns] * self.bars
        if len(patterns) != self.bars:
            raise ValueError("one drum pattern per bar")
        step = self.bpb / steps
        for bar, pat in enumerate(patterns):
            if len(pat) != steps:
                raise ValueError(f"drum pattern {pat!r} is not {steps} steps")
            for i, ch in enumerate(pat):
                v = VEL[ch]
                if not v:
                    continue
                beat = bar * self.bpb + i * step
                if swing and i % 2:
                    beat += swing * step
                self.loop.add(self.pos(beat), sound(v), gain * v * self.human(0.08), pan, verb)

    def render(self, rt60=1.3, echo_beats=0.75, echo_feedback=0.33):
        ir = S.reverb_ir(seconds=min(2.0, rt60 * 1.4), rt60=rt60, seed=97)
        return S.soft_limit(self.loop.mix(ir, self.sec(echo_beats), echo_feedback), 3.0)


def bar_patterns(bars, normal, fills):
    """One pattern per bar: `normal` everywhere, except the bars (0-based) given in `fills`."""
    return [fills.get(b, normal) for b in range(bars)]


# ============================================================================================
# Menu: calm, inviting.  F major, 100 bpm.

MAIN_CHORDS = """
F:4 | Am:4 | Bb:4 | C:4 | F:4 | Dm:4 | Gm7:4 | C7:4 |
Bb:4 | C:4 | Am:4 | Dm:4 | Gm7:4 | C:4 | F:4 | C7:4
"""

MAIN_MELODY = """
A4:1 C5:1 F5:1.5 E5:0.5 | E5:1 C5:1 A4:2 | D5:1.5 C5:0.5 Bb4:1 D5:1 | C5:3 r:1 |
A4:1 C5:1 F5:1.5 G5:0.5 | A5:1 G5:0.5 F5:0.5 D5:2 | Bb4:1 D5:1 F5:1 E5:0.5 D5:0.5 | C5:1 E5:1 G5:2 |
F5:1.5 D5:0.5 Bb4:1 C5:1 | D5:1 E5:1 G5:2 | E5:1.5 D5:0.5 C5:1 A4:1 | F5:1 E5:0.5 D5:0.5 A4:2 |
G4:1 Bb4:1 D5:1 F5:1 | E5:2 D5:1 C5:1 | F5:1.5 E5:0.5 C5:2 | Bb4:1 A4:0.5 G4:0.5 E4:1 G4:1
"""

# A quiet answering line for the second half, under the melody's long notes.
MAIN_COUNTER = """
r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 |
r:2 D4:1 F4:1 | G4:2 E4:1 C4:1 | r:2 E4:1 C4:1 | r:2 F4:1 A4:1 |
Bb4:2 G4:1 D4:1 | r:2 G4:1 E4:1 | A4:2 F4:1 C4:1 | r:4
"""


def main_theme():
    s = Song(100, MAIN_CHORDS, seed=1001)

    def lead(f, secs, beats):
        return S.lead(f, secs * 0.94, duty=0.3, cutoff=2100.0, vib_rate=5.2, vib_depth=0.16,
                      a=0.02, d=0.25, s=0.7, r=0.18)

    s.voice(MAIN_MELODY, lead, 0.30, pan=0.08, verb=0.35, echo=0.16)

    def bell(f, secs, beats):
        return S.bell(f * 2.0, secs + 0.8, decay=3.5)

    s.voice(MAIN_MELODY, bell, 0.085, pan=0.3, verb=0.5, bars=range(8, 16))

    def counter(f, secs, beats):
        return S.lead(f, secs * 0.9, duty=0.5, cutoff=1300.0, vib_rate=4.6, vib_depth=0.1,
                      a=0.06, d=0.3, s=0.6, r=0.25)

    s.voice(MAIN_COUNTER, counter, 0.24, pan=-0.4, verb=0.4)

    # Pad: the chord held for its length.
    for start, length, root, shape in s.chords:
        for m in S.voice_chord(root, shape[:3], low=53):
            left, right = S.pad(S.freq_of_midi(m), s.sec(length) * 0.97, a=0.35, r=0.8,
                                cutoff=1100.0)
            s.loop.add_stereo(s.pos(start), left, right, gain=0.038, spread=0.7, verb=0.5)

    # Arpeggio: broken chord in eighths, a plucked tone on the left.
    arp_order = [0, 1, 2, 3, 2, 1, 2, 3]
    for start, length, root, shape in s.chords:
        tones = S.voice_chord(root, shape[:3], low=57)
        tones = tones + [tones[0] + 12]
        for i in range(int(length * 2)):
            m = tones[arp_order[i % 8]]
            x = S.pluck(S.freq_of_midi(m), s.sec(0.5), duty=0.4, cutoff=3000.0, decay=5.0,
                        bright=7.0, r=0.12)
            accent = 1.0 if i % 2 == 0 else 0.75
            s.loop.add(s.pos(start + i * 0.5), x, 0.19 * accent * s.human(), pan=-0.35,
                       verb=0.3)

    # Bass: root, a short push, the fifth, the octave.
    for start, length, root, shape in s.chords:
        r = 38 + ((root - 38) % 12)  # D2..C#3
        fifth = r + 7
        for off, beats, m, v in ((0, 1.4, r, 1.0), (1.5, 0.45, r, 0.7), (2, 0.9, fifth, 0.85),
                                 (3, 0.9, r + 12, 0.8)):
            x = S.bass(S.freq_of_midi(m), s.sec(beats), cutoff=900.0, r=0.08)
            s.loop.add(s.pos(start + off), x, 0.14 * v * s.human(0.04))

    # Light percussion.
    s.drums(bar_patterns(16, "x.......x.-.....", {7: "x.......x.-...-.", 15: "x.......x.-.-.o."}),
            lambda v: S.kick(f_hi=120.0, f_lo=45.0, decay=0.3, click=0.1), 0.42)
    s.drums(bar_patterns(16, "....x.......x...", {15: "....x.......x.o-"}),
            lambda v: S.rim(seed=61), 0.35, pan=0.15, verb=0.35)
    s.drums("o.-.o.-.o.-.o.-.", lambda v: S.shaker(seed=41), 0.27, pan=0.35, verb=0.2,
            swing=0.12)
    return s.render(rt60=1.6, echo_beats=0.75, echo_feedback=0.3)


# ============================================================================================
# Game: driving, playful.  G major, 130 bpm.

GAME_CHORDS = """
G:4 | C:4 | G:4 | D:4 | G:4 | C:4 | Am:2 D:2 | G:4 |
Em:4 | C:4 | G:4 | D:4 | Em:4 | C:4 | A7:4 | D7:4
"""

GAME_MELODY = """
D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:1 G5:1 | E5:0.5 G5:0.5 E5:0.5 C5:0.5 D5:0.5 E5:0.5 C5:1 |
B4:0.5 D5:0.5 B4:0.5 G4:0.5 A4:0.5 B4:0.5 G4:1 | A4:1 F#4:0.5 A4:0.5 D5:1.5 r:0.5 |
D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:1 G5:1 | G5:0.5 A5:0.5 G5:0.5 E5:0.5 C5:1 E5:1 |
D5:0.5 E5:0.5 C5:0.5 A4:0.5 F#4:0.5 A4:0.5 D5:1 | G4:1 B4:0.5 D5:0.5 G5:1 r:1 |
E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 E5:1 | E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1 |
D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 | F#5:0.5 E5:0.5 D5:0.5 E5:0.5 F#5:1 A5:1 |
G5:1.5 F#5:0.5 E5:1 B4:1 | C5:0.5 D5:0.5 E5:0.5 G5:0.5 E5:1 C5:1 |
C#5:0.5 E5:0.5 A5:0.5 G5:0.5 E5:0.5 C#5:0.5 A4:1 |
D5:0.5 F#5:0.5 A5:0.5 C6:0.5 A5:0.5 F#5:0.5 E5:0.5 C5:0.5
"""


def game_theme():
    s = Song(130, GAME_CHORDS, seed=2002)

    def lead(f, secs, beats):
        gate = min(secs * 0.62, 0.32) if beats <= 0.5 else secs * 0.8
        return S.lead(f, gate, duty=0.25, cutoff=3200.0, vib_rate=6.0, vib_depth=0.12,
                      vib_delay=0.2, a=0.006, d=0.08, s=0.6, r=0.07)

    s.voice(GAME_MELODY, lead, 0.43, pan=0.05, verb=0.18, echo=0.13)

    # The second time round (bars 9-16) a soft octave-down double thickens the tune.
    def double(f, secs, beats):
        gate = min(secs * 0.6, 0.3) if beats <= 0.5 else secs * 0.75
        return S.lead(f, gate, duty=0.5, cutoff=1800.0, vib_depth=0.0, a=0.006, d=0.08,
                      s=0.55, r=0.06)

    s.voice(GAME_MELODY, double, 0.18, pan=-0.25, verb=0.15, bars=range(8, 16), transpose=-12)

    # Off-beat chord stabs.
    for start, length, root, shape in s.chords:
        tones = S.voice_chord(root, shape, low=55)
        for i in range(int(length)):
            for m in tones:
                x = S.pluck(S.freq_of_midi(m), s.sec(0.22), duty=0.35, cutoff=3500.0,
                            decay=9.0, bright=10.0, r=0.05)
                s.loop.add(s.pos(start + i + 0.5), x, 0.15 * s.human(), pan=-0.3, verb=0.2)

    # A soft pad underneath for warmth.
    for start, length, root, shape in s.chords:
        for m in S.voice_chord(root, shape[:3], low=52):
            left, right = S.pad(S.freq_of_midi(m), s.sec(length) * 0.95, a=0.08, r=0.3,
                                cutoff=1000.0)
            s.loop.add_stereo(s.pos(start), left, right, gain=0.03, spread=0.8, verb=0.3)

    # Bass: bouncing octaves in eighths.
    for start, length, root, shape in s.chords:
        r = 31 + ((root - 31) % 12)  # G1..F#2
        if r < 33:
            r += 12
        for i in range(int(length * 2)):
            m = r if i % 2 == 0 else r + 12
            x = S.bass(S.freq_of_midi(m), s.sec(0.5) * 0.7, cutoff=1300.0, d=0.1, s=0.6, r=0.04)
            s.loop.add(s.pos(start + i * 0.5), x, (0.19 if i % 2 == 0 else 0.146) * s.human(0.04))

    fills = {7: "....x.......x.-o", 15: "....x...x.-ox-ox"}
    s.drums("x...x...x...x...", lambda v: S.kick(f_hi=160.0, f_lo=48.0, decay=0.22), 0.4)
    s.drums(bar_patterns(16, "....x.......x...", fills), lambda v: S.snare(seed=23), 0.34,
            pan=0.05, verb=0.2)
    s.drums("-.o.-.o.-.o.-.o-", lambda v: S.hat(decay=0.03, seed=31), 0.24, pan=0.3)
    s.drums(bar_patterns(16, "................", {3: "..............o.", 11: "..............o."}),
            lambda v: S.hat(decay=0.16, seed=33, lo=6000.0), 0.28, pan=0.3, verb=0.2)
    return s.render(rt60=1.1, echo_beats=0.5, echo_feedback=0.28)


# ============================================================================================
# Mouse hunt: tense, fast.  A minor (harmonic), 150 bpm.

CHASE_CHORDS = """
Am:4 | Am:4 | F:4 | E:4 | Am:4 | Am:4 | Dm:4 | E:4 |
F:4 | G:4 | Em:4 | Am:4 | Dm:4 | F:4 | E:4 | E7:4
"""

CHASE_MELODY = """
A4:0.5 r:0.5 A4:0.5 C5:0.5 E5:0.5 r:0.5 D5:0.5 C5:0.5 |
B4:0.5 C5:0.5 B4:0.5 G#4:0.5 A4:1 E4:1 |
F4:0.5 A4:0.5 C5:0.5 F5:0.5 E5:0.5 D5:0.5 C5:0.5 A4:0.5 |
G#4:1 B4:0.5 E5:0.5 D5:0.5 C5:0.5 B4:1 |
A4:0.5 r:0.5 A4:0.5 C5:0.5 E5:0.5 r:0.5 A5:0.5 G#5:0.5 |
A5:1 E5:0.5 C5:0.5 A4:1 r:1 |
D5:0.5 F5:0.5 A5:0.5 F5:0.5 D5:0.5 F5:0.5 E5:0.5 D5:0.5 |
C5:0.5 B4:0.5 G#4:0.5 B4:0.5 E5:2 |
F5:0.5 E5:0.5 F5:0.5 A5:0.5 C6:1 A5:1 |
G5:0.5 F5:0.5 G5:0.5 B5:0.5 D6:1 B5:1 |
B5:0.5 A5:0.5 G5:0.5 E5:0.5 B4:1 E5:1 |
A5:0.5 G#5:0.5 A5:0.5 E5:0.5 C5:1 A4:1 |
D5:0.5 E5:0.5 F5:0.5 D5:0.5 A5:1 F5:1 |
F5:0.5 G5:0.5 A5:0.5 F5:0.5 C6:1 A5:1 |
B5:0.5 G#5:0.5 E5:0.5 B4:0.5 G#4:0.5 B4:0.5 E5:0.5 G#5:0.5 |
B5:0.5 A5:0.5 G#5:0.5 F5:0.5 E5:0.5 D5:0.5 C5:0.5 B4:0.5
"""


def chase_theme():
    s = Song(150, CHASE_CHORDS, seed=3003)

    def lead(f, secs, beats):
        gate = secs * 0.7 if beats <= 0.5 else secs * 0.85
        return S.lead(f, gate, duty=0.45, cutoff=2800.0, vib_rate=6.8, vib_depth=0.14,
                      vib_delay=0.12, a=0.005, d=0.07, s=0.65, r=0.06)

    s.voice(CHASE_MELODY, lead, 0.35, pan=0.05, verb=0.15, echo=0.12)

    # Second half: a thin high saw an octave up, for urgency.
    def high(f, secs, beats):
        env = S.adsr(secs * 0.6, 0.004, 0.06, 0.5, 0.05)
        ff = S.freq_track(f * 2.0, len(env), 6.8, 0.1, 0.1)
        return env * S.harmonics(ff, S.saw_coeffs, cutoff=3500.0)

    s.voice(CHASE_MELODY, high, 0.14, pan=0.35, verb=0.25, bars=range(8, 16))

    # Sixteenth-note arpeggio running up and down the chord.
    order = [0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1]
    for start, length, root, shape in s.chords:
        tones = S.voice_chord(root, shape[:3], low=57)
        tones = tones + [tones[0] + 12]
        for i in range(int(length * 4)):
            m = tones[order[i % 16]]
            x = S.pluck(S.freq_of_midi(m), s.sec(0.25), duty=0.3, cutoff=3000.0, decay=14.0,
                        bright=12.0, r=0.03)
            acc = 1.0 if i % 4 == 0 else 0.7
            s.loop.add(s.pos(start + i * 0.25), x, 0.19 * acc * s.human(), pan=-0.4, verb=0.2)

    # Dark pad.
    for start, length, root, shape in s.chords:
        for m in S.voice_chord(root, shape, low=52):
            left, right = S.pad(S.freq_of_midi(m), s.sec(length) * 0.96, a=0.15, r=0.4,
                                cutoff=900.0, detune_cents=9.0)
            s.loop.add_stereo(s.pos(start), left, right, gain=0.03, spread=0.8, verb=0.4)

    # Bass: pulsing eighths on the root, the last eighth of each bar leaning into the next.
    chords = s.chords
    for ci, (start, length, root, shape) in enumerate(chords):
        r = 33 + ((root - 33) % 12)  # A1..G#2
        nxt = chords[(ci + 1) % len(chords)][2]
        rn = 33 + ((nxt - 33) % 12)
        for i in range(int(length * 2)):
            m = r + (12 if i in (3, 6) else 0)
            if i == int(length * 2) - 1 and rn != r:
                m = rn - 1 if rn > r else rn + 1
            x = S.bass(S.freq_of_midi(m), s.sec(0.5) * 0.75, cutoff=1500.0, d=0.08, s=0.6,
                       r=0.03, sub=0.45)
            s.loop.add(s.pos(start + i * 0.5), x, (0.16 if i % 2 == 0 else 0.135) * s.human(0.04))

    snare_fills = {7: "....x.......x.oo", 15: "....x.......xoxx"}
    tom_fills = {7: "................", 15: "........x.o.x..."}
    s.drums(bar_patterns(16, "x.....x.x.....o.", {15: "x.....x.x......."}),
            lambda v: S.kick(f_hi=170.0, f_lo=50.0, decay=0.2), 0.42)
    s.drums(bar_patterns(16, "....x.......x...", snare_fills), lambda v: S.snare(seed=29, tone=210.0),
            0.32, pan=0.05, verb=0.18)
    s.drums("x-o-x-o-x-o-x-oo", lambda v: S.hat(decay=0.022, seed=37), 0.165, pan=0.3)
    toms = bar_patterns(16, "................", tom_fills)
    s.drums(toms, lambda v: S.tom(150.0 if v > 0.8 else 110.0), 0.35, pan=-0.2, verb=0.2)
    return s.render(rt60=0.9, echo_beats=0.75, echo_feedback=0.25)


TRACKS = (
    ("MainTheme.mp3", main_theme),
    ("GameTheme.mp3", game_theme),
    ("CatchTheMouse-02.mp3", chase_theme),
)


def main():
    for name, make in TRACKS:
        loop = make()
        path = os.path.join(OUT_DIR, name)
        dec, _ = S.write_loop_mp3(path, loop)
        j = S.joint_report(dec)
        print(f"{name}: {len(dec) / S.SR:.2f} s, {os.path.getsize(path) / 1024:.0f} KiB, "
              f"peak {S.db(np.max(np.abs(dec))):.2f} dBFS, "
              f"RMS {S.db(np.sqrt(np.mean(dec ** 2))):.1f} dBFS, "
              f"joint step {j['joint_step']:.4f} (median {j['median_step']:.4f}, "
              f"99th pct {j['p99_step']:.4f}, max {j['max_step']:.4f})")
        if j["joint_step"] > j["p99_step"]:
            raise SystemExit(f"{name}: the loop joint jumps more than the music does")


if __name__ == "__main__":
    main()
