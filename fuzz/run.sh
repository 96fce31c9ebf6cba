#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/, replays the seeds and every past finding, then
# fuzzes each target for SECONDS seconds (both at once, one core each) and prints the executions.
# Usage: fuzz/run.sh SECONDS   (0: replay only). Exits non-zero on any crash, leak, timeout or OOM;
# the input that caused it is left in build-fuzz/artifacts/. VESK_FUZZ_BUILD names another build
# tree, so that a long run can go on while the test script uses build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS}
out=${VESK_FUZZ_BUILD:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_FUZZ=ON \
  -DVESK_SANITIZE=address,undefined >/dev/null
cmake --build "$out" -j 2 --target module_fuzzer texture_fuzzer make_seeds

# Seeds: modules written with the XM writer, the generated song when one has been built, and the
# tracker-behaviour suite beside the source tree (or at $VESK_XM_CASES) when present, read in place,
# never copied. Texture
# programs: the four embedded ones, once at the presentation's layer size (first byte 0) and at the
# small sizes the fuzzer mostly runs.
seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/module" "$seeds/texture" "$seeds/texture-full" "$out/corpus/module" "$out/corpus/texture" \
  "$out/artifacts" fuzz/findings/module fuzz/findings/texture
"$out/bin/make_seeds" "$seeds/module"
if [ -f build/data/song.xm ]; then cp build/data/song.xm "$seeds/module/song.xm"; fi
module_extra=()
cases=${VESK_XM_CASES:-../shared/xm-cases}
for dir in "$cases/openmpt" "$cases/libxmp" "$cases/hostile"; do
  if [ -d "$dir" ]; then module_extra+=("$dir"); fi
done
for program in data/texture_programs/program*.bin; do
  name=$(basename "$program" .bin)
  { printf '\0'; cat "$program"; } >"$seeds/texture-full/$name"
  for size in 1 2 3; do { printf "\\x0$size"; cat "$program"; } >"$seeds/texture/${name}_$size"; done
done

# Every finding so far must stay fixed, and every seed must run cleanly.
common=(-print_final_stats=1 -timeout=25 -rss_limit_mb=2048 -artifact_prefix="$out/artifacts/")
echo "fuzz: replaying seeds and past findings"
"$out/bin/module_fuzzer" "${common[@]}" -runs=0 "$seeds/module" fuzz/findings/module "${module_extra[@]}" \
  >"$out/replay-module.log" 2>&1 || { tail -40 "$out/replay-module.log"; exit 1; }
"$out/bin/texture_fuzzer" "${common[@]}" -runs=0 "$seeds/texture-full" "$seeds/texture" fuzz/findings/texture \
  >"$out/replay-texture.log" 2>&1 || { tail -40 "$out/replay-texture.log"; exit 1; }
[ "$seconds" -gt 0 ] || exit 0

echo "fuzz: $seconds s per target"
"$out/bin/module_fuzzer" "${common[@]}" -max_total_time="$seconds" -max_len=4096 -dict=fuzz/xm.dict \
  "$out/corpus/module" "$seeds/module" fuzz/findings/module "${module_extra[@]}" >"$out/module.log" 2>&1 &
module_pid=$!
"$out/bin/texture_fuzzer" "${common[@]}" -max_total_time="$seconds" -max_len=256 \
  "$out/corpus/texture" "$seeds/texture" fuzz/findings/texture >"$out/texture.log" 2>&1 &
texture_pid=$!
status=0
wait "$module_pid" || { status=1; tail -60 "$out/module.log"; }
wait "$texture_pid" || { status=1; tail -60 "$out/texture.log"; }
for target in module texture; do
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$target.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $target target: $runs executions"
done
exit "$status"
