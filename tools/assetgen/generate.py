#!/usr/bin/python3
"""Builds the whole asset pack into a folder: pictures, skeletons, particles, sounds, font.

    /usr/bin/python3 tools/assetgen/generate.py --out build/assets [--jobs N] [--only GLOB]

The pack is written to a fresh folder beside --out and renamed over it at the end, so a
reader never sees half a pack. The same sources give byte-identical files. A contact sheet
of every picture (for review, not part of the pack) is written to --sheet.
"""

import argparse
import fnmatch
import json
import multiprocessing
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import constraints  # noqa: E402
import manifest  # noqa: E402
from assetgen import figures, particles, props, registry, scenes, skeletons, sounds, ui  # noqa: E402,F401

# Liberation Sans 2 (SIL OFL) is metric-compatible with Arial; the older GPL release of
# fonts-liberation stands in where fonts-liberation2 is not installed.
FONTS = [("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "/usr/share/doc/fonts-liberation2/copyright"),
         ("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "/usr/share/doc/fonts-liberation/copyright")]
FONT, FONT_LICENCE = next((f, c) for f, c in FONTS if os.path.exists(f)) if any(os.path.exists(f) for f, _ in FONTS) \
    else FONTS[0]


def tasks():
    out = []
    for name, w, h, painter, o in manifest.pictures():
        out.append(("picture", name, (w, h, painter, o)))
    for name in manifest.SKELETONS:
        out.append(("skeleton", name, None))
    for name in manifest.PARTICLES:
        out.append(("particle", name, None))
    limits = constraints.voice_limits()
    for name, speaker, words in manifest.voices():
        out.append(("voice", name, (speaker, words, limits.get(name))))
    for name, recipe, o in manifest.effects():
        out.append(("effect", name, (recipe, o)))
    out.append(("font", "arial.ttf", None))
    # the slow ones first, so that the pool ends together
    weight = {"effect": 0, "voice": 1, "skeleton": 2, "picture": 3, "particle": 4, "font": 5}
    out.sort(key=lambda t: (weight[t[0]], -(t[2][0] * t[2][1]) if t[0] == "picture" else 0, t[1]))
    music = [t for t in out if t[1] == "background2_2final.mp3"]
    return music + [t for t in out if t[1] != "background2_2final.mp3"]


def save_png(im, path):
    im.save(path, "PNG", optimize=False, compress_level=6)


def run_task(task, folder):
    kind, name, args = task
    path = os.path.join(folder, name)
    tmp = os.path.join(folder, ".work-" + name.replace(" ", "_"))
    if kind == "picture":
        w, h, painter, o = args
        im = registry.PAINTERS[painter](w, h, o)
        if (w, h) != (0, 0) and im.size != (w, h):
            raise RuntimeError("%s: painter %s gave %s, not %dx%d" % (name, painter, im.size, w, h))
        save_png(im.convert("RGBA"), path)
    elif kind == "skeleton":
        sk = skeletons.build(name)
        page_name = manifest.page_name(name)
        page, places = sk.pack()
        save_png(page, os.path.join(folder, page_name))
        with open(os.path.join(folder, name + ".atlas"), "w") as f:
            f.write(sk.atlas_text(page_name, page, places))
        with open(path + ".json", "w") as f:
            f.write(sk.json_text())
    elif kind == "particle":
        with open(path, "w") as f:
            f.write(particles.effect(name))
    elif kind == "voice":
        speaker, words, longest = args
        sounds.make_voice(path, speaker, words, longest, tmp)
    elif kind == "effect":
        recipe, o = args
        sounds.make_effect(path, recipe, o, tmp)
    elif kind == "font":
        shutil.copyfile(FONT, path)
        shutil.copyfile(FONT_LICENCE, path + "-LICENSE.txt")
    return name


def _worker(job):
    task, folder = job
    try:
        return run_task(task, folder), None
    except Exception as e:  # the report names the file and goes on, so that one fault shows all
        return task[1], "%s: %s" % (type(e).__name__, e)


def contact_sheet(folder, path):
    from PIL import Image, ImageDraw, ImageFont

    names = [p[0] for p in manifest.pictures()] + [manifest.page_name(s) for s in manifest.SKELETONS]
    cell, cols = 150, 12
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * (cell + 20)), (235, 235, 235, 255))
    font = ImageFont.truetype(FONT, 10)
    d = ImageDraw.Draw(sheet)
    for i, n in enumerate(names):
        x, y = (i % cols) * cell, (i // cols) * (cell + 20)
        for cx in range(0, cell, 16):  # a checkerboard shows the transparent parts
            for cy in range(0, cell, 16):
                if (cx + cy) // 16 % 2:
                    d.rectangle([x + cx, y + cy, x + cx + 15, y + cy + 15], fill=(210, 210, 210, 255))
        im = Image.open(os.path.join(folder, n)).convert("RGBA")
        im.thumbnail((cell - 6, cell - 6))
        sheet.alpha_composite(im, (x + (cell - im.width) // 2, y + (cell - im.height) // 2))
        d.text((x + 3, y + cell + 3), n[:26], fill=(0, 0, 0, 255), font=font)
    sheet.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 2))
    ap.add_argument("--only", default="", help="make only the files matching this glob (into --out directly)")
    ap.add_argument("--sheet", default="", help="where to write the contact sheet")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()

    out = os.path.abspath(a.out)
    todo = tasks()
    if a.only:
        todo = [t for t in todo if fnmatch.fnmatch(t[1], a.only)]
        folder = out
        os.makedirs(folder, exist_ok=True)
    else:
        folder = out + ".partial"
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)

    start = time.monotonic()
    errors = []
    with multiprocessing.get_context("fork").Pool(a.jobs) as pool:
        for i, (name, err) in enumerate(pool.imap_unordered(_worker, [(t, folder) for t in todo]), 1):
            if err:
                errors.append("%s: %s" % (name, err))
            # --quiet (the build) reports every tenth of the way; otherwise every file
            if not a.quiet or err or i * 10 // len(todo) != (i - 1) * 10 // len(todo):
                print("[%d/%d] %s%s" % (i, len(todo), name, "  FAILED" if err else ""), flush=True)
    for e in errors:
        print("assetgen: " + e, file=sys.stderr)
    for leftover in os.listdir(folder):
        if leftover.startswith(".work-"):
            os.remove(os.path.join(folder, leftover))
    if errors:
        return 1
    if not a.only:
        with open(os.path.join(folder, "manifest.json"), "w") as f:
            json.dump(sorted(manifest.all_files()), f, indent=0)
            f.write("\n")
        old = out + ".old"
        shutil.rmtree(old, ignore_errors=True)
        if os.path.exists(out):
            os.rename(out, old)
        os.rename(folder, out)
        shutil.rmtree(old, ignore_errors=True)
        if a.sheet:
            contact_sheet(out, a.sheet)
    print("assetgen: %d files in %.1f s" % (len(todo), time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
