#!/usr/bin/env bash
# The web page: `tools/web.sh build` builds it into build-web/page/ (index.html, vesk.js, vesk.wasm);
# `tools/web.sh serve [PORT]` serves that folder on 127.0.0.1 (port 8080 or the next free one).
# The song comes from the native build (build/data/song.xm), as the Windows build takes it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build() {
  # The generator is a host program: the native build writes the song first.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target song_xm
  # Debian's emscripten runs its JavaScript tools with node, which finds Debian's packages here.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF -DVESK_BENCH=OFF \
    -DVESK_SONG_FILE="$root/build/data/song.xm" >/dev/null
  cmake --build build-web --target vesk_page
  echo "web: the page is in build-web/page/"
}

serve() {
  local port=${1:-8080}
  [ -f build-web/page/index.html ] || { echo "web: no page yet; run tools/web.sh build" >&2; exit 1; }
  # The first free port from the one asked for.
  port=$(python3 - "$port" <<'PY'
import socket, sys
port = int(sys.argv[1])
while True:
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
            break
        except OSError:
            port += 1
print(port)
PY
)
  echo "web: serving the page at http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/page
}

case "${1:-}" in
  build) build ;;
  serve) shift; serve "$@" ;;
  *) echo "usage: tools/web.sh build | serve [PORT]" >&2; exit 2 ;;
esac
