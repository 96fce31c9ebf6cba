#!/bin/sh
# Builds the WebGL layer's test page with emscripten: build_cases.sh SOURCE_DIR BUILD_DIR
set -eu
source_dir=$1
build_dir=$2
for tool in emcmake emcc chromium chromedriver; do
  command -v "$tool" >/dev/null || { echo "build_cases: $tool not found (tools/install-deps.sh installs it)" >&2; exit 1; }
done
# Emscripten's JS optimiser needs Debian's node modules (node-acorn); a node from elsewhere does not
# look in Debian's module folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# A tree configured from another source folder (the page's sources once lived elsewhere) starts afresh.
if [ -f "$build_dir/CMakeCache.txt" ] &&
   ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$source_dir" "$build_dir/CMakeCache.txt"; then
  rm -rf "$build_dir"
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  emcmake cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build_dir" -j2
