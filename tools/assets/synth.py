"""Velvet Crawl's own little synthesiser, used by make_sfx.py and make_music.py.

Everything is additive or filtered noise, rendered with numpy at 44100 Hz:
  * band-limited oscillators (pulse, triangle, saw, sine) built from their harmonics, so nothing
    aliases and a "filter" is just a roll-off on the harmonic amplitudes;
  * ADSR envelopes, vibrato that fades in, pitch glides;
  * drums: sine kick with a pitch drop, noise snare, high-passed noise hats, shaker, toms;
  * a loop buffer that wraps every note's release tail round to the start, with reverb and echo
    done circularly, so the end of a loop runs seamlessly into its beginning;
  * writers for 16-bit WAV and for looping MP3 through Debian's `lame`, checked by decoding with
    `mpg123` (the decoder the game's SDL2_mixer uses).

Randomness (noise, small velocity changes) always comes from generators with fixed seeds, so every
run writes the same files.
"""

import os
import re
import struct
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
TWO_PI = 2.0 * np.pi

# --------------------------------------------------------------------------------------------
# Pitches and note lists

_NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
_NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")


def midi_of(name):
    """'A4' -> 69, 'C#5' -> 73, 'Bb3' -> 58."""
    m = _NOTE_RE.match(name)
    if not m:
        raise ValueError(f"bad note name {name!r}")
    letter, acc, octave = m.groups()
    n = _NOTE_INDEX[letter] + {"": 0, "#": 1, "b": -1}[acc]
    return 12 * (int(octave) + 1) + n


def freq_of_midi(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def freq(name):
    return freq_of_midi(midi_of(name))


def parse_voice(text, beats_per_bar=4, what="voice"):
    """Parses a note list: bars separated by '|', tokens 'NOTE:BEATS' ('r' is a rest, 'C4+E4' a
    chord).  Returns [(start_beat, beats, [midi, ...]), ...] for the sounding notes and the total
    length in beats.  Every bar must add up to beats_per_bar, which catches typing slips."""
    events = []
    beat = 0.0
    bars = [b for b in text.replace("\n", " ").split("|") if b.strip()]
    for i, bar in enumerate(bars):
        bar_start = beat
        for tok in bar.split():
            name, _, length = tok.partition(":")
            beats = float(length)
            if name != "r":
                events.append((beat, beats, [midi_of(p) for p in name.split("+")]))
            beat += beats
        if abs(beat - bar_start - beats_per_bar) > 1e-9:
            raise ValueError(f"{what}: bar {i + 1} has {beat - bar_start} beats: {bar.strip()!r}")
    return events, beat


_CHORD_RE = re.compile(r"^([A-G][#b]?)(maj7|m7|m|7|sus4|dim)?$")
_CHORD_SHAPES = {None: [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10],
                 "maj7": [0, 4, 7, 11], "sus4": [0, 5, 7], "dim": [0, 3, 6]}


def parse_chords(text, beats_per_bar=4):
    """Parses a chord line like 'F:4 | Am:2 D:2 | ...' into [(start_beat, beats, root_pc,
    [interval, ...]), ...] and the total length in beats."""
    out = []
    beat = 0.0
    bars = [b for b in text.replace("\n", " ").split("|") if b.strip()]
    for i, bar in enumerate(bars):
        bar_start = beat
        for tok in bar.split():
            name, _, length = tok.partition(":")
            m = _CHORD_RE.match(name)
            if not m:
                raise ValueError(f"bad chord {name!r}")
            root = midi_of(m.group(1) + "0") % 12
            out.append((beat, float(length), root, _CHORD_SHAPES[m.group(2)]))
            beat += float(length)
        if abs(beat - bar_start - beats_per_bar) > 1e-9:
            raise ValueError(f"chords: bar {i + 1} has {beat - bar_start} beats")
    return out, beat


def voice_chord(root_pc, shape, low=53):
    """Close voicing of a chord with every tone in [low, low + 12): smooth enough from chord to
    chord for pads and stabs."""
    notes = []
    for iv in shape:
        pc = (root_pc + iv) % 12
        m = low + ((pc - low) % 12)
        notes.append(m)
    return sorted(notes)


# --------------------------------------------------------------------------------------------
# Envelopes and oscillators


def adsr(gate_s, a=0.01, d=0.1, s=0.7, r=0.1, peak=1.0):
    """Envelope for a note held gate_s seconds, then released over r seconds."""
    n_gate = max(1, int(round(gate_s * SR)))
    n_rel = max(1, int(round(r * SR)))
    t = np.arange(n_gate) / SR
    env = np.empty(n_gate)
    att = t < a
    env[att] = t[att] / max(a, 1e-9)
    dec = ~att
    td = t[dec] - a
    env[dec] = s + (1.0 - s) * np.exp(-td / max(d, 1e-9) * 3.0)
    last = env[-1]
    rel = last * np.exp(-np.arange(n_rel) / n_rel * 5.0) * (1.0 - np.arange(n_rel) / n_rel)
    return peak * np.concatenate([env, rel])


def phase_of(f):
    """Phase (radians) of an oscillator following the frequency array f (Hz)."""
    return TWO_PI * np.cumsum(f) / SR


def freq_track(f0, n, vib_rate=0.0, vib_depth=0.0, vib_delay=0.0, glide_from=None,
               glide_time=0.03, drift=0.0):
    """Frequency per sample: an optional glide from glide_from to f0, a vibrato of vib_depth
    semitones that fades in after vib_delay seconds, and a slow exponential drift (semitones per
    second) for falling or rising effects."""
    t = np.arange(n) / SR
    f = np.full(n, float(f0))
    if glide_from is not None:
        k = np.exp(-t / max(glide_time, 1e-4))
        f = f0 * (glide_from / f0) ** k
    if drift:
        f = f * 2.0 ** (drift * t / 12.0)
    if vib_depth:
        ramp = np.clip((t - vib_delay) / 0.25, 0.0, 1.0)
        f = f * 2.0 ** (vib_depth / 12.0 * ramp * np.sin(TWO_PI * vib_rate * t))
    return f


def harmonics(f, coeffs, cutoff=None, slope=2.0, bright_decay=0.0, max_k=64):
    """Sums sin(k * phase) * coeffs(k) for the harmonics that stay below Nyquist.
    cutoff (Hz) rolls the harmonics off like a gentle low-pass of 6*slope dB/octave;
    bright_decay (1/s) makes higher harmonics die away faster, as on a plucked string."""
    ph = phase_of(f)
    fmax = float(np.max(f))
    n = len(f)
    t = np.arange(n) / SR
    out = np.zeros(n)
    for k in range(1, max_k + 1):
        if k * fmax >= SR * 0.45:
            break
        c = coeffs(k)
        if c == 0.0:
            continue
        if cutoff:
            c = c / np.sqrt(1.0 + (k * fmax / cutoff) ** (2 * slope))
        if abs(c) < 1e-5:
            continue
        w = np.sin(k * ph)
        if bright_decay:
            w = w * np.exp(-t * bright_decay * (k - 1))
        out += c * w
    return out


def pulse_coeffs(duty):
    return lambda k: (2.0 / (k * np.pi)) * np.sin(k * np.pi * duty)


def triangle_coeffs(k):
    if k % 2 == 0:
        return 0.0
    return (8.0 / np.pi ** 2) * (1.0 if (k // 2) % 2 == 0 else -1.0) / (k * k)


def saw_coeffs(k):
    return (2.0 / np.pi) * (1.0 if k % 2 else -1.0) / k


def sine_coeffs(k):
    return 1.0 if k == 1 else 0.0


# --------------------------------------------------------------------------------------------
# Noise and filters


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, n)


def band(x, lo=None, hi=None, order=2):
    """Zero-phase band-pass (either edge optional) of a short signal, done in the frequency
    domain with zero padding so nothing wraps."""
    n = len(x)
    size = 1 << int(np.ceil(np.log2(2 * n + 1)))
    spectrum = np.fft.rfft(x, size)
    fr = np.fft.rfftfreq(size, 1.0 / SR)
    gain = np.ones_like(fr)
    with np.errstate(divide="ignore"):
        if lo:
            gain *= 1.0 / np.sqrt(1.0 + (lo / np.maximum(fr, 1e-6)) ** (2 * order))
        if hi:
            gain *= 1.0 / np.sqrt(1.0 + (fr / hi) ** (2 * order))
    return np.fft.irfft(spectrum * gain, size)[:n]


# --------------------------------------------------------------------------------------------
# Instruments (each returns a mono float array; the caller places and pans it)


def lead(f0, gate_s, vel=1.0, duty=0.3, cutoff=2400.0, vib_rate=5.5, vib_depth=0.18,
         vib_delay=0.18, a=0.012, d=0.12, s=0.72, r=0.09, glide_from=None):
    env = adsr(gate_s, a, d, s, r)
    f = freq_track(f0, len(env), vib_rate, vib_depth, vib_delay, glide_from, 0.025)
    return vel * env * harmonics(f, pulse_coeffs(duty), cutoff=cutoff)


def bass(f0, gate_s, vel=1.0, a=0.004, d=0.18, s=0.75, r=0.05, cutoff=1200.0, sub=0.35):
    env = adsr(gate_s, a, d, s, r)
    f = np.full(len(env), f0)
    tri = harmonics(f, triangle_coeffs, cutoff=cutoff)
    return vel * env * (tri + sub * np.sin(phase_of(f)))


def pad(f0, gate_s, vel=1.0, detune_cents=7.0, cutoff=1400.0, a=0.25, d=0.4, s=0.8, r=0.6):
    """Two slightly detuned soft saws: returns (left, right) for a gentle stereo width."""
    env = adsr(gate_s, a, d, s, r)
    n = len(env)
    out = []
    for sign, vib in ((-1, 0.21), (1, 0.27)):
        f = freq_track(f0 * 2.0 ** (sign * detune_cents / 1200.0), n, vib, 0.04)
        out.append(vel * env * harmonics(f, saw_coeffs, cutoff=cutoff, slope=1.5))
    return out[0], out[1]


def pluck(f0, gate_s, vel=1.0, duty=0.45, cutoff=4000.0, decay=4.0, bright=9.0, r=0.06):
    """A plucked tone: instant attack, exponential decay, higher harmonics fading faster."""
    n_gate = max(1, int(round(gate_s * SR)))
    n = n_gate + int(r * SR)
    t = np.arange(n) / SR
    env = np.exp(-t * decay) * np.minimum(1.0, t / 0.002)
    tail = np.ones(n)
    tail[n_gate:] = np.linspace(1.0, 0.0, n - n_gate)
    f = np.full(n, f0)
    return vel * env * tail * harmonics(f, pulse_coeffs(duty), cutoff=cutoff, bright_decay=bright)


def bell(f0, dur_s, vel=1.0, decay=6.0):
    """A glassy sine bell with a slightly inharmonic overtone, for sparkles."""
    n = int(dur_s * SR)
    t = np.arange(n) / SR
    env = np.exp(-t * decay) * np.minimum(1.0, t / 0.003)
    x = np.sin(TWO_PI * f0 * t) + 0.35 * np.sin(TWO_PI * f0 * 2.76 * t) * np.exp(-t * decay * 2)
    x += 0.15 * np.sin(TWO_PI * f0 * 5.4 * t) * np.exp(-t * decay * 4)
    return vel * env * x


def kick(vel=1.0, f_hi=150.0, f_lo=46.0, drop=0.035, decay=0.28, click=0.25, seed=11):
    n = int((decay * 1.6) * SR)
    t = np.arange(n) / SR
    f = f_lo + (f_hi - f_lo) * np.exp(-t / drop)
    body = np.sin(phase_of(f)) * np.exp(-t / decay * 2.3) * np.minimum(1.0, t / 0.0015)
    c = band(noise(n, seed), 800.0, 5000.0) * np.exp(-t / 0.004) * click
    fade = np.ones(n)
    fade[-400:] = np.linspace(1.0, 0.0, 400)
    return vel * (body + c) * fade


def snare(vel=1.0, tone=190.0, decay=0.14, seed=23, snappy=0.8):
    n = int(decay * 2.2 * SR)
    t = np.arange(n) / SR
    body = np.sin(phase_of(tone * (1.0 + 0.4 * np.exp(-t / 0.01)))) * np.exp(-t / 0.05)
    nz = band(noise(n, seed), 1500.0, 9000.0) * np.exp(-t / decay * 2.0) * snappy * 1.6
    x = (0.6 * body + nz) * np.minimum(1.0, t / 0.001)
    x[-300:] *= np.linspace(1.0, 0.0, 300)
    return vel * x


def hat(vel=1.0, decay=0.035, seed=31, lo=7000.0):
    n = int(max(decay * 6, 0.03) * SR)
    t = np.arange(n) / SR
    x = band(noise(n, seed), lo, 15000.0, order=3) * np.exp(-t / decay) * np.minimum(1.0, t / 0.0006)
    x[-200:] *= np.linspace(1.0, 0.0, 200)
    return vel * x * 1.8


def shaker(vel=1.0, seed=41):
    n = int(0.12 * SR)
    t = np.arange(n) / SR
    env = np.minimum(1.0, t / 0.012) * np.exp(-np.maximum(0.0, t - 0.012) / 0.03)
    x = band(noise(n, seed), 4500.0, 11000.0) * env
    x[-200:] *= np.linspace(1.0, 0.0, 200)
    return vel * x * 1.6


def tom(f0=120.0, vel=1.0, decay=0.22, seed=53):
    n = int(decay * 2.0 * SR)
    t = np.arange(n) / SR
    f = f0 * (1.0 + 0.5 * np.exp(-t / 0.02))
    x = np.sin(phase_of(f)) * np.exp(-t / decay * 2.0)
    x += 0.15 * band(noise(n, seed), 300.0, 3000.0) * np.exp(-t / 0.02)
    x *= np.minimum(1.0, t / 0.001)
    x[-300:] *= np.linspace(1.0, 0.0, 300)
    return vel * x


def rim(vel=1.0, seed=61):
    n = int(0.06 * SR)
    t = np.arange(n) / SR
    x = np.sin(TWO_PI * 820.0 * t) * np.exp(-t / 0.008)
    x += 0.6 * band(noise(n, seed), 1800.0, 7000.0) * np.exp(-t / 0.006)
    x *= np.minimum(1.0, t / 0.0005)
    return vel * x


# --------------------------------------------------------------------------------------------
# Stereo helpers and effects


def pan_gains(pan):
    """Constant-power pan, -1 (left) .. 1 (right)."""
    a = (pan + 1.0) * np.pi / 4.0
    return np.cos(a), np.sin(a)


def reverb_ir(seconds=1.6, rt60=1.3, predelay=0.018, seed=97, hi=5500.0):
    """A stereo impulse response: decaying filtered noise, a different seed for each side."""
    n = int(seconds * SR)
    t = np.arange(n) / SR
    chans = []
    for side in range(2):
        x = band(noise(n, seed + side), 200.0, hi)
        x *= np.exp(-t * 6.9 / rt60)
        x *= np.minimum(1.0, t / 0.03)
        x = np.concatenate([np.zeros(int(predelay * SR)), x])[:n]
        x /= np.sqrt(np.sum(x * x))
        chans.append(x)
    return np.stack(chans, axis=1)


def circular_convolve(x, ir):
    """Convolution of a loop (n, 2) with a stereo IR, wrapped round the loop's end."""
    n = len(x)
    out = np.empty_like(x)
    for c in range(2):
        out[:, c] = np.fft.irfft(np.fft.rfft(x[:, c]) * np.fft.rfft(ir[:, c], n), n)
    return out


def linear_convolve(x, ir):
    """Convolution of a mono signal with a mono IR, the result as long as x plus the IR."""
    n = len(x) + len(ir) - 1
    size = 1 << int(np.ceil(np.log2(n)))
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:n]


class Loop:
    """A stereo loop buffer.  Sounds are added at sample positions modulo its length, so a note
    that rings past the end comes back in at the start, exactly as it does when the loop
    repeats.  Two sends feed a circular reverb and a ping-pong echo."""

    def __init__(self, length):
        self.n = int(length)
        self.dry = np.zeros((self.n, 2))
        self.verb = np.zeros((self.n, 2))
        self.echo = np.zeros((self.n, 2))

    def _add(self, bus, start, left, right):
        m = len(left)
        idx = (int(start) + np.arange(m)) % self.n
        np.add.at(bus[:, 0], idx, left)
        np.add.at(bus[:, 1], idx, right)

    def add(self, start, mono, gain=1.0, pan=0.0, verb=0.0, echo=0.0):
        gl, gr = pan_gains(pan)
        left, right = mono * gain * gl, mono * gain * gr
        self._add(self.dry, start, left, right)
        if verb:
            self._add(self.verb, start, left * verb, right * verb)
        if echo:
            self._add(self.echo, start, left * echo, right * echo)

    def add_stereo(self, start, left, right, gain=1.0, spread=0.6, verb=0.0):
        """A two-channel sound, its sides panned +-spread."""
        a_l, a_r = pan_gains(-spread)
        b_l, b_r = pan_gains(spread)
        ll = gain * (left * a_l + right * b_l)
        rr = gain * (left * a_r + right * b_r)
        self._add(self.dry, start, ll, rr)
        if verb:
            self._add(self.verb, start, ll * verb, rr * verb)

    def mix(self, ir, echo_delay_s=0.0, echo_feedback=0.35, echo_taps=6, echo_hi=3500.0):
        out = self.dry.copy()
        if np.any(self.echo) and echo_delay_s:
            dly = int(round(echo_delay_s * SR))
            e = np.zeros_like(self.echo)
            src = self.echo
            for tap in range(1, echo_taps + 1):
                shifted = np.roll(src, tap * dly, axis=0)
                g = echo_feedback ** tap
                if tap % 2:  # ping-pong: odd repeats swap sides
                    shifted = shifted[:, ::-1]
                e += g * shifted
            # darken the repeats a little (circular, so the loop stays seamless)
            freqs = np.fft.rfftfreq(self.n, 1.0 / SR)
            gain = 1.0 / np.sqrt(1.0 + (freqs / echo_hi) ** 2)
            for c in range(2):
                e[:, c] = np.fft.irfft(np.fft.rfft(e[:, c]) * gain, self.n)
            out += e
            self.verb += 0.5 * e
        if np.any(self.verb):
            out += circular_convolve(self.verb, ir)
        return out


# --------------------------------------------------------------------------------------------
# Level and file writing


def db(x):
    return 20.0 * np.log10(max(x, 1e-12))


def normalise(x, peak_dbfs=-3.0):
    peak = np.max(np.abs(x))
    return x * (10.0 ** (peak_dbfs / 20.0) / peak)


def soft_limit(x, drive_db=4.0, knee=0.6):
    """Raises the level by drive_db after normalising the peak to 1, bending only the few
    peaks above `knee` smoothly under 1 (a memoryless soft clipper, harmless to a loop)."""
    y = x * (10.0 ** (drive_db / 20.0) / np.max(np.abs(x)))
    a = np.abs(y)
    over = a > knee
    a[over] = knee + (1.0 - knee) * np.tanh((a[over] - knee) / (1.0 - knee))
    return np.sign(y) * a


def to_int16(x):
    return np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")


def write_wav(path, x):
    """Writes a float signal (n,) mono or (n, 2) stereo as 16-bit PCM at 44100 Hz."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    chans = 1 if x.ndim == 1 else x.shape[1]
    with wave.open(path, "wb") as w:
        w.setnchannels(chans)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(to_int16(x).tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        chans = w.getnchannels()
        assert w.getsampwidth() == 2 and w.getframerate() == SR
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32768.0
    return data.reshape(-1, chans) if chans > 1 else data


# MP3 loops ---------------------------------------------------------------------------------
#
# An MP3 cannot start or end on an arbitrary sample by itself: lame puts 576 samples of priming
# in front and pads the last frame, and writes both counts into the "LAME" tag of its first frame
# so that gapless decoders (mpg123, and so SDL2_mixer) cut them off again.  Encoding just one
# loop would make the codec see silence before the first and after the last sample, smearing
# the joint.  So we encode the loop with a piece of its own end in front and a piece of its
# start behind, and add those lengths to the tag's delay and padding: the decoder returns exactly
# the loop, and both edges were coded with the real music on either side.

PREROLL = 2304   # two MP3 frames; the tag's 12-bit fields allow up to 4095 in all
POSTROLL = 2304


def _crc16(data):
    """CRC-16 (polynomial 0x8005, reflected, initial value 0), as the LAME tag uses."""
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def _lame_tag(data):
    """(frame_start, offset of the 'LAME' field) in an MP3 written by lame."""
    start = 0
    if data[:3] == b"ID3":
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        start = 10 + size
    if data[start] != 0xFF or (data[start + 1] & 0xE0) != 0xE0:
        raise RuntimeError("no MP3 frame at the start of the file")
    for key in (b"Info", b"Xing"):
        x = data.find(key, start, start + 64)
        if x >= 0:
            break
    else:
        raise RuntimeError("lame wrote no Info tag")
    lame = x + 120
    if data[lame:lame + 4] != b"LAME":
        raise RuntimeError("no LAME field after the Info tag")
    if lame + 34 - start != 190:
        raise RuntimeError("unexpected LAME tag layout")
    return start, lame


def lame_gapless(path):
    data = open(path, "rb").read()
    _, lame = _lame_tag(data)
    b0, b1, b2 = data[lame + 21:lame + 24]
    return (b0 << 4) | (b1 >> 4), ((b1 & 0x0F) << 8) | b2


def _patch_gapless(path, extra_delay, extra_pad):
    data = bytearray(open(path, "rb").read())
    start, lame = _lame_tag(data)
    stored = struct.unpack(">H", data[lame + 34:lame + 36])[0]
    if _crc16(data[start:lame + 34]) != stored:
        raise RuntimeError("LAME tag checksum does not match before patching")
    delay, pad = lame_gapless(path)
    delay += extra_delay
    pad += extra_pad
    if delay > 0xFFF or pad > 0xFFF:
        raise RuntimeError("pre/post-roll too long for the LAME tag")
    data[lame + 21:lame + 24] = bytes([delay >> 4, ((delay & 0x0F) << 4) | (pad >> 8), pad & 0xFF])
    data[lame + 34:lame + 36] = struct.pack(">H", _crc16(data[start:lame + 34]))
    open(path, "wb").write(bytes(data))


def decode_mp3(path):
    """Decodes with mpg123 (gapless, as the game does) into a float (n, 2) array."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "dec.wav")
        subprocess.run(["mpg123", "-q", "-w", out, path], check=True)
        return read_wav(out)


def _encode(path, x, bitrate):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, x)
        subprocess.run(["lame", "--silent", "--cbr", "-b", str(bitrate), "-q", "0", "-m", "j",
                        "--noreplaygain", src, path], check=True)


def write_loop_mp3(path, loop, bitrate=128, peak_dbfs=-3.0):
    """Encodes a stereo loop (n, 2) as a seamlessly looping MP3 and returns the decoded loop.
    The level is set so that the decoded peak lands at peak_dbfs."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    n = len(loop)
    gain = 10.0 ** (peak_dbfs / 20.0) / np.max(np.abs(loop))
    for _ in range(5):
        x = loop * gain
        wrapped = np.concatenate([x[-PREROLL:], x, x[:POSTROLL]])
        _encode(path, wrapped, bitrate)
        _patch_gapless(path, PREROLL, POSTROLL)
        dec = decode_mp3(path)
        if len(dec) != n:
            raise RuntimeError(f"{path}: decoded {len(dec)} samples, the loop has {n}")
        over = np.max(np.abs(dec)) / 10.0 ** (peak_dbfs / 20.0)
        if abs(db(over)) < 0.15:
            break
        gain /= over
    return dec, x


def joint_report(x):
    """How the loop's joint (last sample -> first) compares with the music's ordinary
    sample-to-sample changes."""
    steps = np.abs(np.diff(x, axis=0)).max(axis=1)
    joint = np.abs(x[0] - x[-1]).max()
    return {
        "joint_step": float(joint),
        "median_step": float(np.median(steps)),
        "p99_step": float(np.percentile(steps, 99)),
        "max_step": float(steps.max()),
        "joint_percentile": float(100.0 * np.mean(steps < joint)),
    }
