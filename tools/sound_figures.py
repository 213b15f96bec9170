#!/usr/bin/env python3
"""Sound figures of a 16-bit mono WAV, as the game's --audio-wav writes it:

  sound_figures.py level FILE [FROM TO]
      peak level (dBFS), samples at full scale, RMS, over the whole file or FROM..TO seconds
  sound_figures.py repeat FILE [--step S] [--window W] [--span T] [--from F]
      the music's shortest repeat: the strongest correlation of the W seconds from F with the same
      length at every later offset on a grid of S seconds up to T; a loop shows as a correlation near
      1 at its length. Prints the best offset and its correlation.
  sound_figures.py corr FILE FILE...
      the pairwise waveform correlation of clips (the strongest over offsets of up to 10 ms)

Works on the signal downsampled to 2 kHz for the repeat search, so that a 2-minute capture takes
seconds in plain Python."""
import argparse
import math
import struct
import sys
import wave


def read(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            sys.exit(f"{path}: not a 16-bit mono WAV")
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    return list(struct.unpack(f"<{len(raw) // 2}h", raw)), rate


def correlation(a, i, b, j, n):
    sa = sb = saa = sbb = sab = 0.0
    for k in range(n):
        x = a[i + k] if i + k < len(a) else 0
        y = b[j + k] if j + k < len(b) else 0
        sa += x
        sb += y
        saa += x * x
        sbb += y * y
        sab += x * y
    va, vb = saa - sa * sa / n, sbb - sb * sb / n
    return (sab - sa * sb / n) / math.sqrt(va * vb) if va > 1e-9 and vb > 1e-9 else 0.0


def level(args):
    s, rate = read(args.file)
    a = int(args.range[0] * rate) if args.range else 0
    b = int(args.range[1] * rate) if args.range else len(s)
    part = s[a:b]
    peak = max((abs(v) for v in part), default=0)
    full = sum(1 for v in part if abs(v) >= 32767)
    rms = math.sqrt(sum(v * v for v in part) / max(1, len(part))) / 32767
    db = 20 * math.log10(peak / 32767) if peak else float("-inf")
    print(f"{args.file}: {len(s) / rate:.1f} s, peak {peak / 32767:.3f} ({db:.1f} dBFS), "
          f"{full} samples at full scale, RMS {rms:.4f}")


def repeat(args):
    s, rate = read(args.file)
    factor = max(1, rate // 2000)
    # Averaging before decimating keeps what the ear hears of the rhythm and the bass.
    low = [sum(s[i:i + factor]) / factor for i in range(0, len(s) - factor + 1, factor)]
    r = rate / factor
    start, n = int(args.start * r), int(args.window * r)
    best, at = -1.0, 0.0
    lag = args.step
    while lag <= args.span and start + int(lag * r) + n <= len(low):
        c = correlation(low, start, low, start + int(round(lag * r)), n)
        if c > best:
            best, at = c, lag
        lag += args.step
    print(f"{args.file}: the {args.window:.0f} s from {args.start:.0f} s correlate at most {best:.3f} with any "
          f"later {args.window:.0f} s up to {args.span:.0f} s (at {at:.2f} s later)")


def corr(args):
    clips = [read(f)[0] for f in args.files]
    lag_max = 441
    for i in range(len(clips)):
        for j in range(i + 1, len(clips)):
            a, b = clips[i], clips[j]
            n = max(len(a), len(b))
            c = max(max(abs(correlation(a, lag, b, 0, n)), abs(correlation(a, 0, b, lag, n)))
                    for lag in range(0, lag_max + 1, 21))
            print(f"{args.files[i]} / {args.files[j]}: {c:.3f}")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="what", required=True)
    q = sub.add_parser("level")
    q.add_argument("file")
    q.add_argument("range", nargs="*", type=float)
    q.set_defaults(run=level)
    q = sub.add_parser("repeat")
    q.add_argument("file")
    q.add_argument("--step", type=float, default=1 / 9)
    q.add_argument("--window", type=float, default=10)
    q.add_argument("--span", type=float, default=90)
    q.add_argument("--from", dest="start", type=float, default=0)
    q.set_defaults(run=repeat)
    q = sub.add_parser("corr")
    q.add_argument("files", nargs="+")
    q.set_defaults(run=corr)
    args = p.parse_args()
    if args.what == "level" and len(args.range) not in (0, 2):
        p.error("level takes FROM and TO together")
    args.run(args)


if __name__ == "__main__":
    main()
