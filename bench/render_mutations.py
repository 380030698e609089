#!/usr/bin/env python3
"""Renders damaged copies of a mix through `zelo --render` and tells what each did.

Usage: bench/render_mutations.py ZELO MIX N [SEED]

Each copy is the mix with one damage: bits flipped, the file cut short, or a length, count or
position field set to -1, 0, a huge value or a value past the end. Each render runs with a
deadline of two minutes. The table gives the exit codes, the renders that did not end (hangs),
the ones that ended by a signal (crashes), the files left beside the output other than the
output itself (leftovers) and the longest render.
"""
import collections
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

DEADLINE = int(os.environ.get("DEADLINE", "120"))


def mutate(data: bytes, rng: random.Random) -> (bytes, str):
    kind = rng.choice(["flip", "flip", "cut", "field16", "field32"])
    b = bytearray(data)
    if kind == "flip":
        n = rng.randint(1, 8)
        for _ in range(n):
            i = rng.randrange(len(b))
            b[i] ^= 1 << rng.randrange(8)
        return bytes(b), f"{n} bits flipped"
    if kind == "cut":
        at = rng.randrange(len(b))
        return bytes(b[:at]), f"cut at {at}"
    width = 2 if kind == "field16" else 4
    # Fields lie on the layout's own offsets; any offset is tried, as damage falls anywhere.
    at = rng.randrange(0, max(1, len(b) - width))
    lo, hi = (-32768, 32767) if width == 2 else (-2**31, 2**31 - 1)
    value = rng.choice([-1, 0, hi, lo, len(b) + rng.randint(1, 1000), rng.randint(lo, hi)])
    value = max(lo, min(hi, value))
    b[at:at + width] = struct.pack("<h" if width == 2 else "<i", value)
    return bytes(b), f"{width * 8}-bit at {at} = {value}"


def main() -> int:
    zelo, mix, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    data = open(mix, "rb").read()
    codes = collections.Counter()
    hangs, crashes, leftovers = [], [], []  # one line each
    longest = (0.0, "")
    work = tempfile.mkdtemp(prefix="zelo-mutations-")
    # The mixes that hung or crashed stay for the one who looks into them.
    keep = tempfile.mkdtemp(prefix="zelo-mutations-kept-")
    try:
        for i in range(n):
            mutated, what = mutate(data, rng)
            folder = os.path.join(work, str(i))
            os.makedirs(folder)
            src = os.path.join(folder, "m.zub")
            open(src, "wb").write(mutated)
            out = os.path.join(folder, "out.wav")
            start = time.monotonic()
            try:
                p = subprocess.run([zelo, "--render", src, out], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, timeout=DEADLINE)
                rc = p.returncode
            except subprocess.TimeoutExpired:
                rc = None
                hangs.append(what)
            took = time.monotonic() - start
            if took > longest[0]:
                longest = (took, what)
            if rc is not None:
                codes[rc] += 1
                if rc < 0 or rc >= 128:
                    crashes.append(f"{what}: exit {rc}")
            left = sorted(set(os.listdir(folder)) - {"m.zub", "out.wav"})
            # A render that was stopped at its deadline leaves what it was writing: that is the
            # hang, not a leftover of its own.
            if left and rc is not None:
                leftovers.append(f"{what}: {left}")
            if rc is None or rc < 0 or rc >= 128:
                kept = os.path.join(keep, f"{i}.zub")
                shutil.copy(src, kept)
                (hangs if rc is None else crashes)[-1] += f" (kept as {kept})"
            shutil.rmtree(folder, ignore_errors=True)
            if (i + 1) % 50 == 0:
                print(f"{i + 1} of {n} rendered", file=sys.stderr, flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"| damaged mixes | {n} |")
    print(f"| exit codes | {', '.join(f'{c}: {k}' for c, k in sorted(codes.items()))} |")
    print(f"| hangs (no end within {DEADLINE} s) | {len(hangs)} |")
    print(f"| crashes (ended by a signal) | {len(crashes)} |")
    print(f"| leftovers beside the output | {len(leftovers)} |")
    print(f"| longest render | {longest[0]:.1f} s ({longest[1]}) |")
    for line in hangs + crashes + leftovers:
        print("  " + line)
    return 1 if hangs or crashes or leftovers else 0


if __name__ == "__main__":
    sys.exit(main())
