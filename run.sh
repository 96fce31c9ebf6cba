#!/usr/bin/env bash
# Installs what is missing, builds the Release build in build/ and starts the show.
# With --web: builds the web page instead (build-web/page/) and serves it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
if [ "${1:-}" = "--web" ]; then
  tools/web.sh build
  exec tools/web.sh serve
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target vesk
exec build/bin/vesk
