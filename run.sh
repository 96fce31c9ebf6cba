#!/usr/bin/env bash
# Installs what is missing, builds the Release build in build/ and starts the show.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target vesk
exec build/bin/vesk
