#!/usr/bin/env bash
# Makes sure the Debian packages the build, the asset generator and the tests need are there.
# As root it installs what is missing with apt-get; otherwise it prints the one line to run.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libpng-dev libpugixml-dev nlohmann-json3-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pil espeak-ng sox libsox-fmt-mp3 lame fonts-liberation fonts-liberation2
  xvfb xauth clang-format
  openjdk-17-jdk-headless
  clang libclang-rt-14-dev
  emscripten dpkg-dev brotli chromium strace
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Run as root:"
  echo "  apt-get install -y ${missing[*]}"
  exit 1
fi
