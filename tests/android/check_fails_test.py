#!/usr/bin/env python3
"""scripts/android-check must fail on a tree with faults that only the Android build shows.

A copy of the tree gets one fault of each kind the check looks for; the check runs over the
copy (every fault is reported, as ninja goes on past a failed source), and each fault's message
must be in the step's log. The package step needs compiled Java, so its faults are checked in a
second run, with the Java sources as they were; so is a second fault of the Gradle step, which
stops at its first. The downloads are taken from the suite's own check run when
it has made them (read only), or made in this test's temporary folder."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# (what, file in the copy, text appended or (old, new) replaced, step log, message expected)
FAULTS = [
    ("std::jthread, which the NDK's libc++ lacks",
     "platform/android/jni/android_main.cpp",
     "\n#include <thread>\nnamespace {\n[[maybe_unused]] void probeThread() {\n"
     "  std::jthread t([] {});\n}\n}  // namespace\n",
     "compile-arm64-v8a", "no member named 'jthread' in namespace 'std'"),
    ("a floating-point std::from_chars, which libc++ 14 has not",
     "platform/android/jni/android_assets.cpp",
     "\n#include <charconv>\nnamespace {\n[[maybe_unused]] double probeNumber(const char* s) {\n"
     "  double v = 0;\n  std::from_chars(s, s + 1, v);\n  return v;\n}\n}  // namespace\n",
     "compile-arm64-v8a", "call to deleted function 'from_chars'"),
    ("mkostemp, which bionic has from API 23 only",
     "engine/storage/regular_file.cpp",
     "\n#include <fcntl.h>\n#include <stdlib.h>\nnamespace {\n"
     "[[maybe_unused]] int probeTemp(char* t) {\n  return mkostemp(t, O_CLOEXEC);\n}\n"
     "}  // namespace\n",
     "compile-arm64-v8a", "'mkostemp' is only available on Android 23 or newer"),
    ("a CMake minimum above Gradle's CMake",
     "CMakeLists.txt", ("cmake_minimum_required(VERSION 3.22)", "cmake_minimum_required(VERSION 3.25)"),
     "static", "is newer than Gradle's CMake 3.22.1"),
    ("a generated folder wired by hand",
     "platform/android/app/build.gradle", "\npreBuild.dependsOn 'generatePack'\n",
     "gradle", "wires a generated folder by hand"),
    ("a Gradle file that does not parse",
     "platform/android/settings.gradle", "\ninclude ':app'\n}\n",
     "gradle2", "unexpected token"),
    ("no launcher icon",
     "platform/android/app/src/main/AndroidManifest.xml",
     ('android:icon="@drawable/ic_launcher"', ""),
     "package", "badging shows no a launcher icon"),
    ("the advertising-id permission an ad SDK merges in, not removed",
     "platform/android/app/src/main/AndroidManifest.xml",
     (' tools:node="remove"', ""),
     "package", "badging shows the advertising-id permission"),
    ("a Java warning",
     "platform/android/app/src/main/java/org/pebblewick/PebblewickActivity.java",
     ("super.onCreate(savedInstanceState);",
      "super.onCreate(savedInstanceState);\n    java.util.List raw = new java.util.ArrayList();\n"
      "    raw.size();"),
     "java", "warning: [rawtypes]"),
    ("an Android API above level 23",
     "platform/android/app/src/main/java/org/pebblewick/PebblewickActivity.java",
     ("super.onCreate(savedInstanceState);",
      "super.onCreate(savedInstanceState);\n    getWindow().getInsetsController();"),
     "java", "cannot find symbol"),
]

TREE = ["CMakeLists.txt", "cmake", "engine", "app", "ads", "screens", "levels", "game",
        "platform/android", "scripts/android-check"]


def copy_tree(src, dst):
    for part in TREE:
        s, d = os.path.join(src, part), os.path.join(dst, part)
        if not os.path.exists(s):
            continue
        os.makedirs(os.path.dirname(d), exist_ok=True)
        if os.path.isdir(s):
            shutil.copytree(s, d, ignore=shutil.ignore_patterns("build", ".gradle", "__pycache__"))
        else:
            shutil.copy2(s, d)


def inject(root, path, change):
    p = os.path.join(root, path)
    text = open(p).read()
    if isinstance(change, tuple):
        old, new = change
        if old not in text:
            sys.exit("%s no longer holds %r: update the fault table" % (path, old))
        text = text.replace(old, new, 1)
    else:
        text += change
    open(p, "w").write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--cache", required=True)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="android_check_fails_") as tmp:
        tree, out = os.path.join(tmp, "tree"), os.path.join(tmp, "out")
        copy_tree(args.source, tree)
        second_run = ("package", "gradle2")
        first = [f for f in FAULTS if f[3] not in second_run]
        for _, path, change, _, _ in first:
            inject(tree, path, change)
        pack = os.path.join(tmp, "pack")
        os.makedirs(pack)
        for name in ("a.txt", "b.txt"):
            open(os.path.join(pack, name), "w").write(name)
        cache = args.cache
        if not all(os.path.exists(os.path.join(cache, f))
                   for f in ("fetched.stamp", "standin", "debug.keystore")):
            cache = os.path.join(tmp, "cache")
        cmd = [os.path.join(tree, "scripts/android-check"), tree, out, "--abis", "arm64-v8a",
               "--pack", pack, "--cache", cache]
        run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(run.stdout)
        # The packaging faults, over Java that compiles.
        for _, path, _, step, _ in first:
            if step == "java":
                shutil.copy2(os.path.join(args.source, path), os.path.join(tree, path))
        for _, path, change, step, _ in FAULTS:
            if step in second_run:
                inject(tree, path, change)
        out2 = out + "-package"
        cmd[2] = out2
        second = subprocess.run(cmd + ["--steps", "gradle,java,package"], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        print(second.stdout)
        missing = []
        for what, _, _, step, message in FAULTS:
            log = os.path.join(out2 if step in second_run else out, "logs",
                               step.rstrip("2") + ".log")
            text = open(log, errors="replace").read() if os.path.exists(log) else ""
            if message not in text:
                missing.append("%s: the %s step did not report %r" % (what, step, message))
        if run.returncode == 0 or second.returncode == 0:
            missing.append("the check passed a tree with faults")
        if "java       ok" not in second.stdout:
            missing.append("the Java sources as they are should compile")
        if "configure-arm64-v8a ok" not in run.stdout:
            missing.append("the faulty copy should still configure")
        for m in missing:
            print("FAIL " + m)
        print("%d passed, %d failed" % (len(FAULTS) + 3 - len(missing), len(missing)))
        return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
