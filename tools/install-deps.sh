#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vesk need.
# Does nothing when every package is already there; uses sudo when not root.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config ninja-build
  # a compiler cache: the release's clean clone reuses the suite's objects
  ccache
  # platform layer, GL and the setup dialog
  libsdl2-dev libimgui-dev libgl-dev libglu1-mesa-dev libegl-dev
  libgl1-mesa-dri libegl-mesa0 libpng-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xfonts-base xdotool x11-utils x11-apps imagemagick sox fonts-dejavu-core
  # vesk-capture's MP4 output (ffmpeg, ffprobe) and GL call traces of the scenes
  ffmpeg apitrace
  # vesk-capture's PNG frames, deflated by libdeflate (tools/flash-report.sh's plot and
  # bench/capture/capture_speed.sh's frame comparison use python3-pil and fonts-dejavu-core, below)
  libdeflate-dev
  # sanitizers and fuzzing, and the fuzz targets' line coverage (llvm-profdata-14, llvm-cov-14)
  clang libclang-rt-14-dev llvm-14
  # a CPU load for running the suite on a busy machine (tests/under_load.sh)
  stress-ng
  # outside XM players, run as references
  xmp openmpt123
  # the Windows build and its tests
  g++-mingw-w64-x86-64 mingw-w64-tools wine wine64 googletest
  # the release archives (tools/release.sh)
  zip unzip
  # the web build and its tests in headless Chromium
  emscripten chromium chromium-driver python3-selenium python3-pil
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
