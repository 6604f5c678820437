#!/usr/bin/env python3
"""scripts/web-build fails on a tree with a fault, naming the step that failed.

Each run builds a copy of the tree with planted faults into a cache folder of the test's own and
must exit non-zero with the failing step's line and the fault's message in its output:

- a library whose build fails (zlib's configure given an option it does not know);
- a level folder the pack's split names that is not there;
- a library recipe step that is missing (pugixml's: the prefix has not got it);
- a game source that Emscripten's libc++ cannot compile (std::jthread).

The libraries come from the suite's own web cache (--cache, read only: the runs' caches link to
its sources, its apt state and the files of its Emscripten cache, and copy its small prefix and
Emscripten's config). Where it has
no libraries yet they are built first into the test's folder (a few minutes).
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

TREE = ["CMakeLists.txt", "cmake", "engine", "app", "ads", "screens", "levels", "game",
        "platform/web", "platform/desktop", "scripts/web-build", "scripts/deps.sh"]

# (what, [(file in the copy, text appended or (old, new) replaced, or None: removed)],
#  the library the copied prefix lacks (name, its files) or None, [texts the output must hold])
RUNS = [
    ("a library that fails to build",
     [("scripts/web-build", ("--static --prefix", "--static --no-such-option --prefix"))],
     ("zlib", []),
     ["web-build: zlib failed", "no-such-option"]),
    ("a level folder missing from the tree",
     [("levels/doctor", None)],
     None,
     ["web-build: splitting the asset pack into parts failed", "levels/doctor"]),
    ("a library recipe step missing (pugixml's; the prefix has not got it)",
     [("scripts/web-build", ('cmake_lib pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF\n',
                             ""))],
     ("pugixml", ["include/pugi*", "lib/libpugixml.a", "lib/cmake/pugixml"]),
     ["web-build: building the game failed", "libpugixml.a', needed by 'index.html', missing"]),
    ("a source Emscripten's libc++ cannot compile",
     [("platform/web/main.cpp",
       "\n#include <thread>\nnamespace {\n[[maybe_unused]] void probeThread() {\n"
       "  std::jthread t([] {});\n}\n}  // namespace\n")],
     None,
     ["web-build: building the game failed", "no member named 'jthread' in namespace 'std'"]),
]


def copy_tree(src, dst, native):
    for part in TREE:
        s, d = os.path.join(src, part), os.path.join(dst, part)
        os.makedirs(os.path.dirname(d), exist_ok=True)
        if os.path.isdir(s):
            shutil.copytree(s, d, ignore=shutil.ignore_patterns("__pycache__"))
        else:
            shutil.copy2(s, d)
    # The native game, which the script runs to find the title screen's files.
    os.makedirs(os.path.join(dst, "build"))
    os.symlink(native, os.path.join(dst, "build", "pebblewick"))


def plant(tree, faults):
    for path, change in faults:
        full = os.path.join(tree, path)
        if change is None:
            shutil.rmtree(full)
            continue
        with open(full, encoding="utf-8") as f:
            text = f.read()
        if isinstance(change, tuple):
            assert change[0] in text, f"{path} no longer has {change[0]!r}"
            text = text.replace(change[0], change[1])
        else:
            text += change
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def libraries(cache):
    """The suite cache's library folders whose every library is built."""
    return [d for d in glob.glob(os.path.join(cache, "libs-*"))
            if os.path.exists(os.path.join(d, "prefix", ".built-sdl2-mixer"))]


def mirror_emscripten(suite_em, mine):
    """Emscripten's cache of the run's own: its folders made anew, the suite's files linked into
    them, its few top-level files copied and the config pointed at it, so that Emscripten's lock
    and anything it writes land in the run's folder, never in the suite's."""
    cache = os.path.join(mine, "cache")
    os.makedirs(cache)
    for entry in os.listdir(os.path.join(suite_em, "cache")):
        s, d = os.path.join(suite_em, "cache", entry), os.path.join(cache, entry)
        if os.path.isdir(s):
            shutil.copytree(s, d, symlinks=True, copy_function=os.symlink)
        elif entry != "cache.lock":
            shutil.copy2(s, d)
    with open(os.path.join(suite_em, "config"), encoding="utf-8") as f:
        config = [line for line in f if not line.startswith("CACHE = ")]
    config.append(f"CACHE = '{cache}'\n")
    with open(os.path.join(mine, "config"), "w", encoding="utf-8") as f:
        f.writelines(config)


def mirror(suite, cache, lacking):
    """A cache of the run's own on the suite's: links to what the script only reads, a copy of
    the prefix (without the `lacking` library) and of zlib's sources (built where they lie)."""
    os.makedirs(cache)
    os.symlink(os.path.join(suite, "apt"), os.path.join(cache, "apt"))
    for em in glob.glob(os.path.join(suite, "emscripten-*")):
        mirror_emscripten(em, os.path.join(cache, os.path.basename(em)))
    for libs in libraries(suite):
        mine = os.path.join(cache, os.path.basename(libs))
        shutil.copytree(os.path.join(libs, "prefix"), os.path.join(mine, "prefix"), symlinks=True)
        os.makedirs(os.path.join(mine, "src"))
        for entry in os.listdir(os.path.join(libs, "src")):
            s, d = os.path.join(libs, "src", entry), os.path.join(mine, "src", entry)
            if entry.startswith("zlib-") and os.path.isdir(s):
                shutil.copytree(s, d, symlinks=True)
            else:
                os.symlink(s, d)
        if lacking:
            prefix = os.path.join(mine, "prefix")
            for pattern in [".built-" + lacking[0]] + lacking[1]:
                for f in glob.glob(os.path.join(prefix, pattern)):
                    shutil.rmtree(f) if os.path.isdir(f) else os.remove(f)


def web_build(tree, cache, assets, out):
    env = dict(os.environ, PEBBLEWICK_WEB_CACHE=cache, PEBBLEWICK_WEB_ASSETS=assets,
               PEBBLEWICK_WEB_JOBS=os.environ.get("PEBBLEWICK_WEB_JOBS", "6"))
    return subprocess.run([os.path.join(tree, "scripts/web-build"), out], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--cache", required=True, help="the suite's web cache (read only)")
    ap.add_argument("--assets", required=True)
    ap.add_argument("--native", required=True)
    args = ap.parse_args()
    failed = []
    with tempfile.TemporaryDirectory(prefix="pebblewick-web-fails-") as tmp:
        suite = os.path.realpath(args.cache)
        if not libraries(suite):
            print("no web libraries in the suite's cache: building them first")
            tree = os.path.join(tmp, "clean")
            copy_tree(args.source, tree, args.native)
            suite = os.path.join(tmp, "cache")
            run = web_build(tree, suite, args.assets, os.path.join(tmp, "clean-out"))
            if run.returncode != 0:
                print(run.stdout[-3000:])
                return 1
        for i, (what, faults, lacking, expected) in enumerate(RUNS):
            tree = os.path.join(tmp, f"tree{i}")
            copy_tree(args.source, tree, args.native)
            plant(tree, faults)
            cache = os.path.join(tmp, f"cache{i}")
            mirror(suite, cache, lacking)
            run = web_build(tree, cache, args.assets, os.path.join(tmp, f"out{i}"))
            missing = [e for e in expected if e not in run.stdout]
            if run.returncode == 0 or missing:
                failed.append(f"{what}: exit {run.returncode}, "
                              f"not in the output: {missing}\n{run.stdout[-3000:]}")
            else:
                print(f"{what}: failed as it should")
    for f in failed:
        print(f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
