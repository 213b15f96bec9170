#!/usr/bin/env python3
"""Plays the game on mutated copies of its content and counts what went wrong: sanitizer reports,
crashes, hangs, exit codes and the highest memory use. Each run copies content/ to a scratch folder, damages one file of one
kind, and plays a level headless with the built-in player (sprites need the window, so their runs
use SDL's offscreen driver). Kinds:

  bake      byte flips and overwritten words in a level's navigation mesh bake, header kept, so the
            geometry hash still matches and only the tile data is wrong
  template  a template or level scene with a child or component removed, or a number, string or
            list replaced by an extreme or a wrong type
  sprite    a PNG planted under sprites/ for a sprite the game draws: flipped bytes, cut short, a
            header claiming a huge image, or a link out of the content folder

Usage: tools/mutate_content.py [--binary build-asan/spellkeep] [--runs 1000] [--kinds bake,template,sprite]
                               [--jobs N] [--seed S] [--frames F] [--max-memory-mb M] [--keep DIR]
Failing runs (sanitizer report, signal, hang, more memory than --max-memory-mb) are kept in --keep (default build-asan/mutate-failures)."""
import argparse
import collections
import concurrent.futures
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")
SANITIZER = re.compile(rb"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
EXTREMES = [0, -1, 1, 2147483647, -2147483648, 4294967296, 1e30, -1e30, 1e-30, 0.5, 65536, 1000000]


def levels():
    return sorted(f[: -len(".scene.json")] for f in os.listdir(os.path.join(CONTENT, "scenes"))
                  if f.startswith("level") and f.endswith(".scene.json"))


def mutate_bake(rng, work, level):
    path = os.path.join(work, "scenes", level + ".navmesh")
    data = bytearray(open(path, "rb").read())
    header = 24
    for _ in range(rng.randint(1, 8)):
        at = rng.randrange(header, len(data) - 4)
        if rng.random() < 0.5:
            data[at] ^= 1 << rng.randrange(8)
        else:
            word = rng.choice([0, 1, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, rng.getrandbits(32)])
            data[at:at + 4] = struct.pack("<I", word)
    open(path, "wb").write(bytes(data))
    return f"{level}.navmesh"


def json_nodes(node, path=""):
    """Every (container, key) pair of a JSON document, depth first."""
    if isinstance(node, dict):
        for k, v in node.items():
            yield node, k, f"{path}/{k}"
            yield from json_nodes(v, f"{path}/{k}")
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield node, i, f"{path}/{i}"
            yield from json_nodes(v, f"{path}/{i}")


def mutate_json_value(rng, doc):
    nodes = list(json_nodes(doc))
    if not nodes:
        return "empty"
    container, key, where = rng.choice(nodes)
    value = container[key]
    roll = rng.random()
    if isinstance(container, list) and roll < 0.3:
        del container[key]
        return f"removed {where}"
    if isinstance(container, dict) and roll < 0.2:
        del container[key]
        return f"removed {where}"
    if isinstance(value, bool):
        container[key] = not value
    elif isinstance(value, (int, float)):
        container[key] = rng.choice(EXTREMES)
    elif isinstance(value, str):
        container[key] = rng.choice(["", "x", value + "x", "../" + value, value * 3, 7])
    elif isinstance(value, list):
        container[key] = rng.choice([[], value * 3, {}, 0])
    elif isinstance(value, dict):
        container[key] = rng.choice([{}, [], None])
    return f"changed {where}"


def mutate_template(rng, work, level):
    candidates = [os.path.join("scenes", level + ".scene.json")]
    for folder in ("templates/enemies", "templates/battlefield", "templates/weapons", "templates/projectiles",
                   "templates/player"):
        full = os.path.join(work, folder)
        if os.path.isdir(full):
            candidates += [os.path.join(folder, f) for f in sorted(os.listdir(full)) if f.endswith(".json")]
    rel = rng.choice(candidates)
    path = os.path.join(work, rel)
    doc = json.load(open(path))
    what = [mutate_json_value(rng, doc) for _ in range(rng.randint(1, 3))]
    json.dump(doc, open(path, "w"))
    return f"{rel}: {'; '.join(what)}"


_BIG_PNG = None
_BIG_LOCK = threading.Lock()


def big_png():
    """A small file that decodes to 16000x16000 pixels: its rows of zeros compress to about 1 MB."""
    global _BIG_PNG
    with _BIG_LOCK:
        if _BIG_PNG is None:
            width = height = 16000
            packer = zlib.compressobj(9)
            row = b"\0" * (1 + 4 * width)
            stream = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
            _BIG_PNG = png(width, height, compressed=stream)
        return _BIG_PNG


def png(width, height, pixels=None, compressed=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    if pixels is None:
        pixels = b"".join(b"\0" + bytes([200, 80, 40, 255]) * width for _ in range(min(height, 64)))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", compressed if compressed is not None else zlib.compress(pixels)) + chunk(b"IEND", b""))


SPRITES = ["icons/ice", "icons/fire", "icons/lightning", "icons/earth", "ui/coin"]


def mutate_sprite(rng, work, outside):
    name = rng.choice(SPRITES)
    path = os.path.join(work, "sprites", name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    roll = rng.random()
    if roll < 0.15:
        target = os.path.join(outside, "outside.png")
        open(target, "wb").write(png(16, 16))
        os.symlink(target, path)
        return f"sprites/{name}.png: link out of the folder"
    if roll < 0.25:
        open(path, "wb").write(big_png())
        return f"sprites/{name}.png: a real 16000x16000 image of about 1 MB"
    if roll < 0.35:
        w, h = rng.choice([(16000, 16000), (65535, 65535), (1, 100000000), (0, 16), (2147483647, 1)])
        open(path, "wb").write(png(w, h, b"\0" * 64))
        return f"sprites/{name}.png: header {w}x{h}"
    data = bytearray(png(rng.choice([1, 16, 64]), rng.choice([1, 16, 64])))
    if roll < 0.5:
        data = data[: rng.randrange(8, len(data))]
        what = "cut short"
    else:
        for _ in range(rng.randint(1, 6)):
            data[rng.randrange(8, len(data))] = rng.getrandbits(8)
        what = "bytes changed"
    open(path, "wb").write(bytes(data))
    return f"sprites/{name}.png: {what}"


def one_run(args, index):
    rng = random.Random(args.seed * 1000003 + index)
    kind = args.kinds[index % len(args.kinds)]
    level = rng.choice(levels())
    scratch = tempfile.mkdtemp(prefix="spellkeep-mutate-")
    try:
        work = os.path.join(scratch, "content")
        shutil.copytree(CONTENT, work, symlinks=True)
        if kind == "bake":
            what = mutate_bake(rng, work, level)
        elif kind == "template":
            what = mutate_template(rng, work, level)
        else:
            what = mutate_sprite(rng, work, scratch)
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        command = [args.binary, "--content", work, "--scene", level, "--autoplay", "--seed", str(index),
                   "--data-dir", os.path.join(scratch, "data"), "--frames", str(args.frames)]
        if kind == "sprite":
            env["SDL_VIDEODRIVER"] = "offscreen"
            command[1:1] = ["--screen", "360x640", "--dt", "0.0166667"]
        else:
            command.insert(1, "--headless")
        log_path = os.path.join(scratch, "output.log")
        with open(log_path, "wb") as log:
            child = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
        status, peak_kb, waited = None, 0, 0.0
        while status is None:
            pid, code, usage = os.wait4(child.pid, os.WNOHANG)
            if pid:
                status = os.waitstatus_to_exitcode(code)
                peak_kb = usage.ru_maxrss
            elif waited > args.timeout:
                child.kill()
                os.wait4(child.pid, 0)
                status = "hang"
            else:
                time.sleep(0.05)
                waited += 0.05
        child.returncode = 0  # reaped above
        output = open(log_path, "rb").read()
        sanitizer = bool(SANITIZER.search(output))
        if peak_kb > args.max_memory_mb * 1024 and status not in ("hang",) and not sanitizer:
            status = "memory"
        bad = sanitizer or status in ("hang", "memory") or (isinstance(status, int) and status < 0)
        if bad:
            keep = os.path.join(args.keep, f"{kind}-{index}")
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(scratch, keep, symlinks=True, ignore=shutil.ignore_patterns("data"))
            open(os.path.join(keep, "output.log"), "wb").write(output)
            open(os.path.join(keep, "command.txt"), "w").write(" ".join(command) + "\n" + what + "\n")
        return kind, status, sanitizer, what, peak_kb
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--binary", default=os.path.join(ROOT, "build-asan", "spellkeep"))
    p.add_argument("--runs", type=int, default=1000)
    p.add_argument("--kinds", default="bake,template,sprite")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--frames", type=int, default=1800)
    p.add_argument("--timeout", type=int, default=300)
    p.add_argument("--max-memory-mb", type=int, default=1024, help="a run using more fails")
    p.add_argument("--keep", default=os.path.join(ROOT, "build-asan", "mutate-failures"))
    args = p.parse_args()
    args.kinds = args.kinds.split(",")
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"mutate: no game binary at {args.binary} (build it first, e.g. tools/soak.sh builds build-asan)")
    by_kind = collections.defaultdict(collections.Counter)
    reports = 0
    peak = collections.Counter()
    failures = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(one_run, args, i) for i in range(args.runs)]
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            kind, status, sanitizer, what, peak_kb = future.result()
            peak[kind] = max(peak[kind], peak_kb)
            by_kind[kind][status] += 1
            if sanitizer or status in ("hang", "memory") or (isinstance(status, int) and status < 0):
                reports += sanitizer
                failures.append(f"{kind} ({status}{', sanitizer report' if sanitizer else ''}): {what}")
            if done % 50 == 0 or done == args.runs:
                print(f"mutate: {done}/{args.runs} runs, {len(failures)} failing", file=sys.stderr, flush=True)
    for kind, statuses in sorted(by_kind.items()):
        shown = ", ".join(f"exit {s}: {n}" for s, n in sorted(statuses.items(), key=lambda kv: str(kv[0])))
        print(f"mutate: {kind}: {sum(statuses.values())} runs ({shown}), peak memory {peak[kind] // 1024} MB")
    print(f"mutate: {reports} sanitizer reports, {len(failures)} failing runs")
    for f in failures[:50]:
        print("  " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
