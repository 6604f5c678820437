#!/usr/bin/env python3
"""The web page's split of the asset pack leaves out no file a level opens.

    pack_parts_check.py GAME ASSETS CHECKOUT WORKDIR

Splits the pack as scripts/web-build does (platform/web/pack_parts.py, with no title part, the
strictest split), then plays every level's walkthrough headless under strace and checks each
file the game opens, and each sound its trace names, against the parts that are in at that
moment on the page: the common part, the part of the scene that runs, and that of the scene
being made next (a scene opens its files before it starts). A file found wanting is named with
the scene, the part it is in, and the walkthrough.
"""
import glob
import json
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../platform/web"))
import pack_parts  # noqa: E402

WRITE_SCENE = re.compile(r'\\"ev\\":\\"scene\\",\\"name\\":\\"([^"\\]+)\\"')
WRITE_SOUND = re.compile(r'\\"file\\":\\"([^"\\]+)\\"')


def events(strace_log, assets):
    """('scene', name) and ('file', name) in the order the game did them."""
    opened = re.compile(r'openat\([^"]*"' + re.escape(assets) + r'/([^"]+)"')
    out = []
    with open(strace_log, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "openat(" in line:
                m = opened.search(line)
                if m and "ENOENT" not in line:
                    out.append(("file", m.group(1)))
            elif "write(" in line:
                m = WRITE_SCENE.search(line)
                if m:
                    out.append(("scene", m.group(1)))
                else:
                    out.extend(("file", s) for s in WRITE_SOUND.findall(line))
    return out


def wanting(evs, part_of, parts):
    """(file, scene before, scene after) for each file that is not in the parts then in."""
    scenes = [None] + [name for kind, name in evs if kind == "scene"] + [None]
    common = set(parts["common"])
    problems, at = [], 0
    for kind, name in evs:
        if kind == "scene":
            at += 1
            continue
        here = common.copy()
        for scene in (scenes[at], scenes[at + 1]):
            here |= set(parts.get(part_of.get(scene, ""), []))
        if name not in here:
            problems.append((name, scenes[at], scenes[at + 1]))
    return problems


def flags(script):
    with open(script, encoding="utf-8") as f:
        return [w for line in f if line.startswith("#!") for w in shlex.split(line[2:])]


def main(argv):
    game, assets, checkout, work = argv[1:]
    assets = os.path.realpath(assets)
    parts, part_of = pack_parts.split(assets, checkout, set())
    where = {f: p for p, names in parts.items() for f in names}
    os.makedirs(work, exist_ok=True)
    failed = []
    scripts = sorted(glob.glob(os.path.join(checkout, "tests/scripts/level*_walkthrough.txt")))
    assert scripts, "no level walkthroughs"
    for script in scripts:
        name = os.path.basename(script)
        log = os.path.join(work, name + ".strace")
        cmd = ["strace", "-f", "-qq", "-e", "trace=openat,write", "-s", "1000", "-o", log, game,
               "--headless", "--assets", assets, "--settings", os.path.join(work, name + ".json"),
               "--trace", os.path.join(work, name + ".trace"), "--script", script] + flags(script)
        # LeakSanitizer cannot run under strace (the sanitizer build's leaks are checked elsewhere).
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             env=env)
        if run.returncode != 0:
            failed.append(f"{name}: the game exited with {run.returncode}: {run.stderr[-500:]}")
            continue
        evs = events(log, assets)
        if not any(kind == "scene" and name in part_of for kind, name in evs):
            failed.append(f"{name}: no level scene ran")
        for f, before, after in wanting(evs, part_of, parts):
            failed.append(f'{name}: "{f}" is opened in {before} (before {after}) but is in part '
                          f'"{where.get(f, "none")}"')
    for line in failed:
        print(line)
    print(json.dumps({p: len(n) for p, n in parts.items()}))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
