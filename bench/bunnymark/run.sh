#!/usr/bin/env bash
# Runs the bunnymark for every renderer and sprite count, with llvmpipe's default thread count
# and with two threads (what a 2-core machine gives). Uses xvfb-run when there is no display.
# Usage: bench/bunnymark/run.sh [build-dir]
set -euo pipefail
build=${1:-build}
run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1024x768x24" "$@"; fi
}
for threads in default 2; do
  echo "== llvmpipe threads: $threads"
  for n in 1000 5000 20000 50000; do
    for impl in raw engine; do
      if [ "$threads" = default ]; then run "$build/bench/bunnymark/bunnymark" --impl "$impl" --n "$n"
      else LP_NUM_THREADS=2 run "$build/bench/bunnymark/bunnymark" --impl "$impl" --n "$n"; fi
    done
    if [ -x "$build/bench/bunnymark/bunnymark_sfml" ]; then
      if [ "$threads" = default ]; then run "$build/bench/bunnymark/bunnymark_sfml" --n "$n"
      else LP_NUM_THREADS=2 run "$build/bench/bunnymark/bunnymark_sfml" --n "$n"; fi
    fi
  done
done
