#!/usr/bin/env python3
"""Runs every pebblewick command the documentation shows, as written, and fails on any that
does not exit 0.

    run_doc_commands.py --source CHECKOUT --exe PEBBLEWICK

Commands are the lines of README.md's and docs/*.md's fenced blocks that start with
`pebblewick`, `build/pebblewick` or `xvfb-run ... pebblewick`, and the "by hand" lines
(`#   build/pebblewick ...`, continued with a backslash) at the top of tests/scripts/*.txt. Fenced
blocks tagged `script` in docs/ are example scripts: each is played with
`pebblewick --headless --script FILE`, so it must say the flags it needs on its `#!` line.

Each command runs in a fresh folder of its own. The checkout's relative paths are made absolute,
a temporary folder the example makes (`dir=$(mktemp -d)` then `$dir/...`, or `$(mktemp -d)/...`
in one word) is that folder, and the default settings folder ($XDG_DATA_HOME) is inside it too,
so nothing outside is written. An example that a reader copies must not touch the player's own
settings or a shared file either: every command that plays passes `--settings` in a temporary
folder (the monkey plays on a fresh file of its own), and writes its trace to standard output,
/dev/null or a temporary folder; one that does not is a failure. A command that opens a window runs under xvfb-run and is
closed after a few frames (skipped when xvfb-run is not installed); the leak check of the
sanitizer build is off for it, as the window system's libraries keep memory to the end. `./play` and `./run-tests`
are the build itself and are not run here.
"""

import argparse
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

WINDOW_FRAMES = "30"
TIMEOUT = 300


def fenced_blocks(path):
    """(tag, [lines]) of every fenced block of a Markdown file."""
    blocks, tag, lines = [], None, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            text = line.rstrip("\n")
            if text.startswith("```"):
                if lines is None:
                    tag, lines = text[3:].strip(), []
                else:
                    blocks.append((tag, lines))
                    lines = None
            elif lines is not None:
                lines.append(text)
    return blocks


def is_command(words):
    if words and words[0] == "xvfb-run":
        words = [w for w in words[1:] if not w.startswith("-")]
    return bool(words) and os.path.basename(words[0]) == "pebblewick"


def command_words(line):
    """The words of a command line, or None for any other line (prose, a script command)."""
    if not is_command(line.split()):
        return None
    words = shlex.split(line, comments=True)
    return words if is_command(words) else None


def join_continued(lines):
    out, pending = [], ""
    for line in lines:
        if line.endswith("\\"):
            pending += line[:-1] + " "
            continue
        out.append(pending + line)
        pending = ""
    return out


def doc_commands(source):
    found, scripts = [], []
    docs = [os.path.join(source, "README.md")] + sorted(glob.glob(os.path.join(source, "docs", "*.md")))
    for doc in docs:
        for tag, lines in fenced_blocks(doc):
            if tag == "script":
                scripts.append((os.path.relpath(doc, source), "\n".join(lines) + "\n"))
                continue
            for line in join_continued(lines):
                words = command_words(line)
                if words:
                    found.append((os.path.relpath(doc, source), words))
    for script in sorted(glob.glob(os.path.join(source, "tests", "scripts", "*.txt"))):
        with open(script, encoding="utf-8") as f:
            header = []
            for line in f:
                if not line.startswith("#"):
                    break
                header.append(line[1:].strip())
        for line in join_continued(header):
            words = command_words(line)
            if words:
                found.append((os.path.relpath(script, source), words))
    return found, scripts


TEMP_FOLDERS = ("$dir/", "$(mktemp -d)/")
NOT_PLAYING = ("--help", "--list-scenes", "--check-assets", "--monkey")


def in_temp_folder(path):
    return path.startswith(TEMP_FOLDERS)


def stays_private(words):
    """Why a documented command would touch the player's settings or a shared file, or None."""
    value = {w: words[i + 1] for i, w in enumerate(words[:-1]) if w.startswith("--")}
    if not any(f in words for f in NOT_PLAYING):
        if "--settings" not in value:
            return "plays on the player's own settings (no --settings)"
        if not in_temp_folder(value["--settings"]):
            return "keeps its settings outside a temporary folder"
    trace = value.get("--trace")
    if trace is not None and trace not in ("-", "/dev/null") and not in_temp_folder(trace):
        return "writes its trace outside a temporary folder"
    return None


def localise(words, source, exe, folder):
    out, seen_exe = [], False
    for w in words:
        if os.path.basename(w) == "pebblewick" and not seen_exe:
            out.append(exe)
            seen_exe = True
        elif in_temp_folder(w):
            out.append(os.path.join(folder, w.split("/", 1)[1]))
        elif not w.startswith("-") and os.path.exists(os.path.join(source, w)):
            out.append(os.path.join(source, w))
        else:
            out.append(w)
    return out


def run(where, words, source, exe, script_text=None):
    if script_text is None and (why := stays_private(words)):
        print(f"FAILED ({why}): {where}: {shlex.join(words)}")
        return False
    folder = tempfile.mkdtemp(prefix="pw-doc-")
    try:
        if script_text is not None:
            with open(os.path.join(folder, "example.txt"), "w", encoding="utf-8") as f:
                f.write(script_text)
        command = localise(words, source, exe, folder)
        windowed = "--headless" not in command and not any(
            f in command for f in ("--help", "--check-assets", "--list-scenes"))
        if windowed:
            if not shutil.which("xvfb-run"):
                print(f"skipped (no xvfb-run): {where}: {shlex.join(words)}")
                return True
            if command[0] != "xvfb-run":
                command = ["xvfb-run", "-a"] + command
            if "--frames" not in command:
                command += ["--frames", WINDOW_FRAMES]
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "data"), HOME=folder)
        if windowed:
            # The X server's client libraries and the GL driver keep a few allocations to the
            # end; the sanitizer build checks the game's own leaks in the headless runs.
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        try:
            done = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            print(f"FAILED (no end after {TIMEOUT} s): {where}: {shlex.join(words)}")
            return False
        if done.returncode != 0:
            print(f"FAILED (exit {done.returncode}): {where}: {shlex.join(words)}")
            print(done.stderr[-2000:])
            return False
        print(f"ok: {where}: {shlex.join(words)}")
        return True
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--exe", required=True)
    args = ap.parse_args()
    args.source, args.exe = os.path.abspath(args.source), os.path.abspath(args.exe)
    commands, scripts = doc_commands(args.source)
    if not commands:
        print("no pebblewick command found in the documentation")
        return 1
    ok = True
    for where, words in commands:
        ok = run(where, words, args.source, args.exe) and ok
    for where, text in scripts:
        ok = run(where + " (example script)", ["pebblewick", "--headless", "--script", "example.txt"],
                 args.source, args.exe, text) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
