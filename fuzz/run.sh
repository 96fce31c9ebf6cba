#!/usr/bin/env bash
# The fuzz targets (module path, texture programs), built with clang.
#
#   fuzz/run.sh SECONDS
#       Builds them with ASan and UBSan in build-fuzz/, replays the seeds and every past finding, then
#       fuzzes each target for SECONDS seconds (both at once, one core each) and prints the
#       executions. 0: replay only. The corpus grows in build-fuzz/corpus/.
#   fuzz/run.sh --long CORPUS_DIR SECONDS
#       The same, keeping each target's corpus in CORPUS_DIR/module and CORPUS_DIR/texture (a folder
#       outside the build, kept between runs): the run resumes from it, and at its end the corpus is
#       merged and minimised (libFuzzer's -merge=1: the fewest, smallest inputs that reach what the
#       whole did) and the executions of every run so far (CORPUS_DIR/executions) are printed.
#   fuzz/run.sh --coverage EXTRA_MODULES_DIR OUT_DIR
#       Builds the targets with clang's source-based coverage (no sanitizers) in build-fuzz-coverage/,
#       runs each once over its seeds, the past findings and the kept corpus (build-fuzz/corpus/ and,
#       when VESK_FUZZ_CORPUS names it, a --long run's CORPUS_DIR), the module target also over every
#       file in EXTRA_MODULES_DIR, and writes OUT_DIR/report.txt (llvm-cov report: one row per
#       source file of music/ and texgen/) and OUT_DIR/unreached.txt (every line not reached, as
#       FILE:LINE: SOURCE, from llvm-cov show).
#
# Exits non-zero on any crash, leak, timeout or OOM; the input that caused it is left in
# BUILD/artifacts/. VESK_FUZZ_BUILD names another build tree than build-fuzz/, so that a long run
# can go on while the test script uses build-fuzz/. Module seeds also take the tracker-behaviour
# suite beside the source tree (or at $VESK_XM_CASES) when present, read in place, never copied.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    grep '^#   fuzz/run.sh' "$0" | sed 's/^# */usage: /' >&2
    exit 2
}
mode=plain
case ${1:-} in
--long)
    [ $# -eq 3 ] || usage
    mode=long corpus=$2 seconds=$3 ;;
--coverage)
    [ $# -eq 3 ] || usage
    mode=coverage extra_modules=$2 report_dir=$3
    [ -d "$extra_modules" ] || { echo "fuzz: no folder $extra_modules" >&2; exit 2; } ;;
*)
    [ $# -eq 1 ] || usage
    seconds=$1 ;;
esac
[ "$mode" = coverage ] || [[ "$seconds" =~ ^[0-9]+$ ]] || usage

out=${VESK_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_FUZZ=ON \
  -DVESK_SANITIZE=address,undefined >/dev/null
tree=$out
if [ "$mode" = coverage ]; then
    # The coverage build: instrumented for llvm-cov, without the sanitizers (each input runs once).
    # The seed writer comes from the sanitized tree, whose runtime serves the libraries' fuzzer hooks.
    cmake --build "$out" -j 2 --target make_seeds
    tree=${out}-coverage
    flags="-fprofile-instr-generate -fcoverage-mapping"
    CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_FUZZ=ON \
      -DVESK_SANITIZE= -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate >/dev/null
    cmake --build "$tree" -j 2 --target module_fuzzer texture_fuzzer
else
    cmake --build "$out" -j 2 --target module_fuzzer texture_fuzzer make_seeds
fi

# Seeds: modules written with the XM writer, the generated song when one has been built, and the
# tracker-behaviour suite when present. Texture programs: the four embedded ones, once at the
# presentation's layer size (first byte 0) and at the small sizes the fuzzer mostly runs.
seeds="$tree/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/module" "$seeds/texture" "$seeds/texture-full" "$out/corpus/module" "$out/corpus/texture" \
  "$tree/artifacts" fuzz/findings/module fuzz/findings/texture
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

common=(-print_final_stats=1 -timeout=25 -rss_limit_mb=2048 -artifact_prefix="$tree/artifacts/")
module_options=(-max_len=4096 -dict=fuzz/xm.dict)
texture_options=(-max_len=256)

# --- Coverage ---------------------------------------------------------------------------------------
if [ "$mode" = coverage ]; then
    mkdir -p "$report_dir"
    profiles="$tree/profiles"
    rm -rf "$profiles"
    mkdir -p "$profiles"
    kept=()
    if [ -n "${VESK_FUZZ_CORPUS:-}" ]; then
        [ -d "$VESK_FUZZ_CORPUS" ] || { echo "fuzz: VESK_FUZZ_CORPUS: no folder $VESK_FUZZ_CORPUS" >&2; exit 2; }
        kept=("$VESK_FUZZ_CORPUS")
    fi
    module_inputs=("$seeds/module" fuzz/findings/module "$out/corpus/module" "$extra_modules")
    texture_inputs=("$seeds/texture-full" "$seeds/texture" fuzz/findings/texture "$out/corpus/texture")
    for k in "${kept[@]}"; do
        [ -d "$k/module" ] && module_inputs+=("$k/module")
        [ -d "$k/texture" ] && texture_inputs+=("$k/texture")
    done
    echo "fuzz: coverage over ${module_inputs[*]} and ${texture_inputs[*]}"
    LLVM_PROFILE_FILE="$profiles/module-%p.profraw" "$tree/bin/module_fuzzer" "${common[@]}" -runs=0 \
      "${module_inputs[@]}" >"$tree/coverage-module.log" 2>&1 || { tail -40 "$tree/coverage-module.log"; exit 1; }
    LLVM_PROFILE_FILE="$profiles/texture-%p.profraw" "$tree/bin/texture_fuzzer" "${common[@]}" -runs=0 \
      "${texture_inputs[@]}" >"$tree/coverage-texture.log" 2>&1 || { tail -40 "$tree/coverage-texture.log"; exit 1; }
    llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$tree/fuzz.profdata"
    objects=("$tree/bin/module_fuzzer" -object "$tree/bin/texture_fuzzer")
    sources=("$PWD/music" "$PWD/texgen")
    llvm-cov-14 report "${objects[@]}" -instr-profile="$tree/fuzz.profdata" "${sources[@]}" >"$report_dir/report.txt"
    # The lines with a count of 0 (llvm-cov show's columns: line | count | source).
    llvm-cov-14 show "${objects[@]}" -instr-profile="$tree/fuzz.profdata" -show-line-counts "${sources[@]}" |
      awk -v root="$PWD/" '
        /^\/.*:$/ { file = substr($0, 1, length($0) - 1); sub(root, "", file); next }
        { split($0, columns, "|") }
        length(columns) >= 3 && columns[2] ~ /^ *0 *$/ {
            line = columns[1]; gsub(/ /, "", line)
            text = $0; sub(/^[^|]*\|[^|]*\|/, "", text)
            print file ":" line ": " text
        }' >"$report_dir/unreached.txt"
    cat "$report_dir/report.txt"
    echo "fuzz: $(wc -l <"$report_dir/unreached.txt") lines not reached, listed in $report_dir/unreached.txt"
    exit 0
fi

# --- Replay, then fuzzing ---------------------------------------------------------------------------
# Every finding so far must stay fixed, and every seed must run cleanly.
echo "fuzz: replaying seeds and past findings"
"$tree/bin/module_fuzzer" "${common[@]}" -runs=0 "$seeds/module" fuzz/findings/module "${module_extra[@]}" \
  >"$tree/replay-module.log" 2>&1 || { tail -40 "$tree/replay-module.log"; exit 1; }
"$tree/bin/texture_fuzzer" "${common[@]}" -runs=0 "$seeds/texture-full" "$seeds/texture" fuzz/findings/texture \
  >"$tree/replay-texture.log" 2>&1 || { tail -40 "$tree/replay-texture.log"; exit 1; }
[ "$seconds" -gt 0 ] || exit 0

# Where each target's corpus grows: the build's, or the kept folder of a long run.
module_corpus="$out/corpus/module"
texture_corpus="$out/corpus/texture"
if [ "$mode" = long ]; then
    module_corpus="$corpus/module"
    texture_corpus="$corpus/texture"
    mkdir -p "$module_corpus" "$texture_corpus"
    echo "fuzz: resuming from $(ls "$module_corpus" | wc -l) module and $(ls "$texture_corpus" | wc -l) texture inputs in $corpus"
fi

echo "fuzz: $seconds s per target"
"$tree/bin/module_fuzzer" "${common[@]}" -max_total_time="$seconds" "${module_options[@]}" \
  "$module_corpus" "$seeds/module" fuzz/findings/module "${module_extra[@]}" >"$tree/module.log" 2>&1 &
module_pid=$!
"$tree/bin/texture_fuzzer" "${common[@]}" -max_total_time="$seconds" "${texture_options[@]}" \
  "$texture_corpus" "$seeds/texture" fuzz/findings/texture >"$tree/texture.log" 2>&1 &
texture_pid=$!
status=0
wait "$module_pid" || { status=1; tail -60 "$tree/module.log"; }
wait "$texture_pid" || { status=1; tail -60 "$tree/texture.log"; }
declare -A runs
for target in module texture; do
  runs[$target]=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$tree/$target.log" | grep -o '[0-9]*$' || echo 0)
  echo "fuzz: $target target: ${runs[$target]} executions"
done
[ "$mode" = long ] || exit "$status"

# A long run: the executions of every run so far, then the corpus merged and minimised (only after
# a clean run: a crash leaves the corpus as it was, beside the artifact).
totals="$corpus/executions"
touch "$totals"
for target in module texture; do
  before=$(awk -v t="$target" '$1 == t { print $2 }' "$totals")
  awk -v t="$target" -v n="$(( ${before:-0} + ${runs[$target]} ))" '$1 != t { print } END { print t, n }' "$totals" \
    >"$totals.new"
  mv "$totals.new" "$totals"
done
if [ "$status" -eq 0 ]; then
  for target in module texture; do
    options_name=${target}_options[@]
    rm -rf "$corpus/$target.merged"
    mkdir "$corpus/$target.merged"
    "$tree/bin/${target}_fuzzer" "${common[@]}" "${!options_name}" -merge=1 "$corpus/$target.merged" "$corpus/$target" \
      >"$tree/merge-$target.log" 2>&1 || { status=1; tail -20 "$tree/merge-$target.log"; continue; }
    echo "fuzz: $target corpus merged: $(ls "$corpus/$target" | wc -l) inputs kept as $(ls "$corpus/$target.merged" | wc -l)"
    rm -rf "$corpus/$target"
    mv "$corpus/$target.merged" "$corpus/$target"
  done
fi
while read -r target total; do echo "fuzz: $target target: $total executions so far in $corpus"; done <"$totals"
exit "$status"
