#!/usr/bin/env bash
# The web page: `tools/web.sh build` builds it into build-web/page/ (index.html, vesk.js, vesk.wasm);
# `tools/web.sh serve [PORT]` serves that folder on 127.0.0.1 (port 8080 or the next free one).
# The song comes from the native build (build/data/song.xm), as the Windows build takes it.
# VESK_NATIVE_BUILD names a native build whose song is already written (the tests' own tree);
# VESK_WEB_BUILD another folder for the web build. VESK_WEB_CHECKED=1 also builds the same page with
# emscripten's assertions into page-checked/ (the page tests use it to catch a wrong ASYNCIFY list).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
native=${VESK_NATIVE_BUILD:-}
web=${VESK_WEB_BUILD:-build-web}

build() {
  # The generator is a host program: the native build writes the song first.
  if [ -z "$native" ]; then
    native=$root/build
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build --target song_xm
  fi
  [ -f "$native/data/song.xm" ] || { echo "web: no song in $native/data" >&2; exit 1; }
  # Debian's emscripten runs its JavaScript tools with node, which finds Debian's packages here.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  if [ ! -f "$web/build.ninja" ]; then
    emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF -DVESK_BENCH=OFF \
      -DVESK_SONG_FILE="$native/data/song.xm" >/dev/null
  fi
  local targets=(vesk_page)
  [ "${VESK_WEB_CHECKED:-0}" = 1 ] && targets+=(vesk_page_checked)
  cmake --build "$web" --target "${targets[@]}" -j "${VESK_WEB_JOBS:-$(nproc)}"
  echo "web: the page is in $web/page/"
}

serve() {
  local port=${1:-8080}
  [ -f "$web/page/index.html" ] || { echo "web: no page yet; run tools/web.sh build" >&2; exit 1; }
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
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web/page"
}

case "${1:-}" in
  build) build ;;
  serve) shift; serve "$@" ;;
  *) echo "usage: tools/web.sh build | serve [PORT]" >&2; exit 2 ;;
esac
