#!/usr/bin/env python3
"""Time from starting the game to its first frame on screen, in a window.

Runs `pebblewick --frames 1` REPS times (fresh settings in a temporary folder each time) and
prints the median milliseconds from the launch to each startup stage the game reports, with the
spread (min and max): loaded (the dynamic loader and the libraries' own set-up are done), main
(our code starts), window, video (SDL's video up), driver (the GL driver, loading on a thread of
its own since `window`, is loaded), created (the window), context (the GL context), renderer
(shaders linked), launched (the game's launch done, first scene made), drawn, first-frame (the
first swap returned). The lines "startup-span NAME MS COUNT" the game prints at its first frame
are the time spent, all threads together, in each kind of work (pictures decoded and uploaded,
shaders linked, font faces, sounds ...) before it.

--cold alternates a cold start with a warm one, REPS of each: before each cold start the page
cache drops every file the game opened in a probe run (the program, its libraries, the GL
driver, the asset pack; posix_fadvise DONTNEED, which needs no privileges and leaves other
people's files alone) and the Mesa shader cache is a new empty folder. Warm starts keep a shader
cache of their own, filled by the probe run. Pages that other running programs have mapped (the
C library, say) cannot be dropped; the part that stayed is printed.
--files prints what the probe run (under strace) opened before the first frame: calls, files
found, files looked for and missing, by kind. --cold implies it.
--cores A,B pins the game and llvmpipe's threads to two cores (taskset, LP_NUM_THREADS=2).
Needs a display; under none it reruns itself through xvfb-run (1024x768x24).
Usage: bench/first_frame.py [build-dir] [reps] [--cold] [--files] [--cores A,B]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_game(exe, env, prefix=()):
    """One start; the stage times and spans it reported, or exits when it showed no frame."""
    with tempfile.TemporaryDirectory(prefix="pw-first-frame-") as tmp:
        env = dict(env)
        env["PEBBLEWICK_STARTUP_T0"] = str(time.monotonic_ns())
        out = subprocess.run(list(prefix) + [exe, "--frames", "1", "--settings",
                                             os.path.join(tmp, "s.json")],
                             env=env, capture_output=True, text=True)
    stages, spans = {}, {}
    for line in out.stderr.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "startup":
            stages[parts[1]] = float(parts[2])
        elif len(parts) == 4 and parts[0] == "startup-span":
            spans[parts[1]] = (float(parts[2]), int(parts[3]))
    if "first-frame" not in stages:
        sys.exit(f"first_frame: a run reported no first frame (exit {out.returncode}):\n"
                 + out.stderr)
    return stages, spans


OPEN = re.compile(r'^(\d+)\s+(?:openat\(\w+, |open\()"([^"]*)".*?(?:= (-?\d+)|<unfinished \.\.\.>)')
RESUMED = re.compile(r'^(\d+)\s+<\.\.\. open(?:at)? resumed>.*= (-?\d+)')


def probe_files(exe, env, prefix):
    """Runs the game once under strace; the files it opened before its first frame shown, as
    (path, found) in order, and every regular file it opened at all (what a cold start drops)."""
    with tempfile.TemporaryDirectory(prefix="pw-first-frame-probe-") as tmp:
        log = os.path.join(tmp, "strace")
        env = dict(env)
        env["PEBBLEWICK_STARTUP_T0"] = str(time.monotonic_ns())
        cmd = list(prefix) + ["strace", "-f", "-qq", "-e", "signal=none", "-e",
                              "trace=open,openat,write", "-s", "64", "-o", log,
                              exe, "--frames", "1", "--settings", os.path.join(tmp, "s.json")]
        out = subprocess.run(cmd, env=env, capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"first_frame: the probe run under strace failed:\n{out.stderr}")
        before, every, pending, shown = [], set(), {}, False
        with open(log, errors="replace") as f:
            for line in f:
                if " write(2, " in line and "startup first-frame" in line:
                    shown = True
                    continue
                m = OPEN.match(line)
                path, result = None, None
                if m:
                    if m.group(3) is None:
                        pending[m.group(1)] = m.group(2)
                        continue
                    path, result = m.group(2), int(m.group(3))
                else:
                    r = RESUMED.match(line)
                    if r and r.group(1) in pending:
                        path, result = pending.pop(r.group(1)), int(r.group(2))
                if path is None:
                    continue
                if result >= 0 and os.path.isfile(path):
                    every.add(os.path.realpath(path))
                if not shown:
                    before.append((path, result >= 0))
    return before, every


def kind_of(path, pack):
    if path.startswith(pack + os.sep):
        return "asset pack"
    if "mesa_shader_cache" in path or "shader-cache" in path:
        return "shader cache"
    if re.search(r"\.so(\.\d+)*$", path) or "/ld.so" in path:
        return "libraries"
    if path.startswith(("/proc", "/sys", "/dev")):
        return "proc, sys, dev"
    if "/locale" in path or "/gconv" in path:
        return "locale"
    return "other"


def print_files(before, pack):
    kinds = {}
    for path, found in before:
        k = kinds.setdefault(kind_of(path, pack), [0, set(), 0])
        k[0] += 1
        if found:
            k[1].add(path)
        else:
            k[2] += 1
    found = {p for p, ok in before if ok}
    print(f"files opened before the first frame: {len(before)} calls, {len(found)} distinct "
          f"files found, {sum(1 for _, ok in before if not ok)} looked for and missing")
    print(f"{'kind':>16} {'calls':>6} {'found':>6} {'missing':>8}")
    for name in sorted(kinds, key=lambda n: -kinds[n][0]):
        calls, files, missing = kinds[name]
        print(f"{name:>16} {calls:>6} {len(files):>6} {missing:>8}")


def drop_from_page_cache(paths):
    for p in paths:
        try:
            fd = os.open(p, os.O_RDONLY)
        except OSError:
            continue
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


def resident_bytes(paths):
    """Bytes of these files in the page cache (fincore), or None without it."""
    if not shutil.which("fincore") or not paths:
        return None
    out = subprocess.run(["fincore", "--bytes", "--noheadings", "--raw", "--output", "RES"]
                         + sorted(paths), capture_output=True, text=True)
    return sum(int(v) for v in out.stdout.split() if v.isdigit())


def print_table(title, runs):
    print(title)
    # The stages in the order they came (by their median time, then as the game printed them).
    seen = []
    for r in runs:
        seen += [s for s in r[0] if s not in seen]
    order = sorted(seen, key=lambda s: (statistics.median(r[0][s] for r in runs if s in r[0]),
                                        seen.index(s)))
    for stage in order:
        values = [r[0][stage] for r in runs if stage in r[0]]
        if values:
            print(f"{stage:>12} {statistics.median(values):8.1f}   (min {min(values):.1f}, "
                  f"max {max(values):.1f})")
    names = []
    for r in runs:
        names += [n for n in r[1] if n not in names]
    for name in names:
        ms = [r[1][name][0] for r in runs if name in r[1]]
        count = [r[1][name][1] for r in runs if name in r[1]]
        print(f"{'span ' + name:>24} {statistics.median(ms):8.1f} ms  (min {min(ms):.1f}, "
              f"max {max(ms):.1f}) x{statistics.median(count):g}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("reps", nargs="?", type=int, default=7)
    ap.add_argument("--cold", action="store_true", help="cold starts alternated with warm ones")
    ap.add_argument("--files", action="store_true", help="count the files opened (strace)")
    ap.add_argument("--cores", help="two cores to pin to, such as 8,9")
    args = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                               sys.executable] + sys.argv)
    exe = os.path.abspath(os.path.join(args.build, "pebblewick"))
    env = dict(os.environ)
    prefix = []
    if args.cores:
        prefix = ["taskset", "-c", args.cores]
        env["LP_NUM_THREADS"] = str(len(args.cores.split(",")))
    pack = env.get("PEBBLEWICK_ASSETS")
    if not pack:
        cache = os.path.join(args.build, "CMakeCache.txt")
        m = re.search(r"^PEBBLEWICK_ASSET_DIR_OVERRIDE:\w+=(.+)$",
                      open(cache).read(), re.M) if os.path.exists(cache) else None
        pack = m.group(1) if m and m.group(1) else os.path.join(args.build, "assets")
    pack = os.path.realpath(pack)

    with tempfile.TemporaryDirectory(prefix="pw-shader-cache-warm-") as warm_cache:
        # Warm starts read a shader cache of their own, never the user's.
        env["MESA_SHADER_CACHE_DIR"] = warm_cache
        env["MESA_GLSL_CACHE_DIR"] = warm_cache
        if args.cold or args.files:
            before, every = probe_files(exe, env, prefix)
            print_files(before, pack)
            print()
        if not args.cold:
            run_game(exe, env, prefix)  # fills the shader cache
            runs = [run_game(exe, env, prefix) for _ in range(args.reps)]
            print_table(f"ms from launch, median of {args.reps} runs", runs)
            return
        files = set(every) | {exe}
        files |= {os.path.join(pack, n) for n in os.listdir(pack)}
        files = {f for f in files if os.path.isfile(f)}
        cold, warm, stayed = [], [], []
        for _ in range(args.reps):
            drop_from_page_cache(files)
            stayed.append(resident_bytes(files))
            with tempfile.TemporaryDirectory(prefix="pw-shader-cache-cold-") as empty:
                cold_env = dict(env, MESA_SHADER_CACHE_DIR=empty, MESA_GLSL_CACHE_DIR=empty)
                cold.append(run_game(exe, cold_env, prefix))
            warm.append(run_game(exe, env, prefix))
        total = sum(os.path.getsize(f) for f in files)
        print(f"cold: {len(files)} files ({total / 2**20:.1f} MiB) dropped from the page cache "
              f"before each cold start", end="")
        if stayed and stayed[0] is not None:
            print(f"; {statistics.median(stayed) / 2**20:.1f} MiB stayed (mapped by running "
                  f"programs)")
        else:
            print()
        print_table(f"cold start, ms from launch, median of {args.reps} runs", cold)
        print()
        print_table(f"warm start, ms from launch, median of {args.reps} runs (alternated)", warm)


if __name__ == "__main__":
    main()
