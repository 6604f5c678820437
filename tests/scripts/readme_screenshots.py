#!/usr/bin/env python3
"""Every screenshot the README shows is what its script writes now, pixel for pixel.

    readme_screenshots.py [--refresh] -- PEBBLEWICK [ARGS...]

Each picture of docs/screenshots that README.md shows has a row below: the runner script that
writes it and the name it writes it under. Every script is played once, headless, in a folder of
its own with a fresh settings file; a picture that differs from what its script wrote fails (its
name and how many pixels differ are printed), as does a README picture with no row. --refresh
copies what the scripts wrote over the README's pictures instead.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPTS = os.path.join(ROOT, "tests", "scripts")
SHOTS = os.path.join(ROOT, "docs", "screenshots")

# README picture: (script in tests/scripts, the picture it writes)
SOURCES = {
    "title.png": ("screens_screenshots.txt", "screens_title.png"),
    "level_selection.png": ("screens_screenshots.txt", "screens_level_selection.png"),
    "level1_scolding.png": ("level1_storyboard.txt", "level1_02_scolding.png"),
    "level1_in_the_tub.png": ("level1_storyboard.txt", "level1_13_in_the_tub.png"),
    "level1_towel.png": ("level1_storyboard.txt", "level1_16_towel.png"),
    "level2_bookshelf.png": ("level2_storyboard.txt", "level2_03_bookshelf.png"),
    "level3_germs.png": ("level3_storyboard.txt", "level3_04_germs.png"),
    "level4_decorated.png": ("level4_storyboard.txt", "level4_19_carrier_and_next.png"),
    "level5_painted.png": ("level5_storyboard.txt", "level5_03_painted.png"),
    "level6_board.png": ("level6_storyboard.txt", "level6_07_board.png"),
    "level7_swing.png": ("level7_storyboard.txt", "level7_41_ride_1_swing.png"),
    "grown_ups_page.png": ("grownups_storyboard.txt", "grownups_03_choices.png"),
}


def readme_pictures():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        return sorted(set(re.findall(r"docs/screenshots/([\w.-]+\.png)", f.read())))


def play(script, runner, folder):
    """Plays one script in `folder` (where its screenshots land) with a settings file of its own."""
    cmd = runner + ["--script", os.path.join(SCRIPTS, script), "--trace", os.devnull,
                    "--settings", os.path.join(folder, "settings.json"), "--shots", folder]
    done = subprocess.run(cmd, cwd=folder, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit("%s ended with status %d: %s" % (script, done.returncode, done.stderr.strip()[-400:]))


def differing_pixels(a, b):
    from PIL import Image, ImageChops

    with Image.open(a) as x, Image.open(b) as y:
        x, y = x.convert("RGBA"), y.convert("RGBA")
        if x.size != y.size:
            return x.size[0] * x.size[1]
        diff = ImageChops.difference(x, y).convert("L").point(lambda v: 255 if v else 0)
        return diff.histogram()[-1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--refresh", action="store_true")
    parser.add_argument("runner", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    runner = args.runner[1:] if args.runner[:1] == ["--"] else args.runner
    faults = ["%s: no script writes it (add a row to SOURCES)" % n for n in readme_pictures() if n not in SOURCES]
    with tempfile.TemporaryDirectory(prefix="pw-readme-shots-") as tmp:
        folders = {}
        for script in sorted({SOURCES[n][0] for n in readme_pictures() if n in SOURCES}):
            folders[script] = os.path.join(tmp, os.path.splitext(script)[0])
            os.makedirs(folders[script])
            play(script, runner, folders[script])
        for name in readme_pictures():
            if name not in SOURCES:
                continue
            script, written = SOURCES[name]
            made = os.path.join(folders[script], written)
            if not os.path.exists(made):
                faults.append("%s: %s wrote no %s" % (name, script, written))
                continue
            if args.refresh:
                shutil.copyfile(made, os.path.join(SHOTS, name))
                continue
            shown = os.path.join(SHOTS, name)
            n = differing_pixels(shown, made) if os.path.exists(shown) else -1
            if n:
                faults.append("%s: %s from what %s writes as %s" % (
                    name, "missing" if n < 0 else "%d pixels differ" % n, script, written))
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
