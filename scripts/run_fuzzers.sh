#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each one for FUZZ_SECONDS (default 60), FUZZ_JOBS at a time (default 2), from
# seed corpora made of the shipped content and fuzz/corpus/. Inputs reach 4 MiB, so the readers' size
# and nesting limits are exercised. A crash input is saved under fuzz/crashes/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-2}
build=build-fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DPANTRYLAB_FUZZ=ON -DPANTRYLAB_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}"

# Seeds: the shipped files of each kind, plus the small committed corpus of fuzz/corpus/<target>/.
# Plus two inputs nested far past any reader's limit (bare, and as a member's value), in every corpus.
deep="$build/corpus/deep_nesting"
mkdir -p "$deep"
brackets() { head -c 100000 /dev/zero | tr '\0' "$1"; }
{ brackets '['; brackets ']'; } >"$deep/array"
{ printf '{"group_id": '; brackets '['; brackets ']'; printf '}'; } >"$deep/member"
seed() {
  local target=$1
  shift
  mkdir -p "$build/corpus/$target"
  cp "$deep"/* "$build/corpus/$target/"
  if [ $# -gt 0 ]; then cp "$@" "$build/corpus/$target/"; fi
  if [ -d "fuzz/corpus/$target" ]; then cp fuzz/corpus/"$target"/* "$build/corpus/$target/"; fi
}
seed catalog_fuzzer content/catalog/*.json
seed remote_records_fuzzer content/remote/*.json
seed service_settings_fuzzer content/services.json content/ads/*.json
seed scene_fuzzer content/scenes/*.json content/templates/*.json
seed stored_values_fuzzer
seed remote_settings_answer_fuzzer

mkdir -p fuzz/crashes
targets=()
for source in fuzz/*_fuzzer.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

run() {
  local target=$1
  "$build/$target" -max_total_time="$seconds" -max_len=4194304 -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="fuzz/crashes/$target-" "$build/corpus/$target" \
    >"$build/$target.log" 2>&1
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
declare -A pids=()
failed=()
wait_one() {
  local finished name
  wait -n -p finished || true
  for name in "${!pids[@]}"; do
    if [ "${pids[$name]}" = "$finished" ]; then
      unset "pids[$name]"
      report "$name"
    fi
  done
}
report() {
  local target=$1 runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' | tail -1 || true)
  if grep -q -e '^==[0-9]*==ERROR' -e 'deadly signal' -e 'undocumented failure' -e 'runtime error' \
       -e 'Test unit written' "$build/$target.log"; then
    failed+=("$target")
    echo "fuzz: $target FOUND A CRASH (log: $build/$target.log; inputs: fuzz/crashes/$target-*)"
    grep -m 3 -e 'ERROR' -e 'runtime error' -e 'undocumented failure' "$build/$target.log" | sed 's/^/  /'
  else
    echo "fuzz: $target ok, ${runs:-?} inputs"
  fi
}
for target in "${targets[@]}"; do
  while [ ${#pids[@]} -ge "$jobs" ]; do wait_one; done
  run "$target" &
  pids[$target]=$!
done
while [ ${#pids[@]} -gt 0 ]; do wait_one; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes in ${failed[*]}" >&2
  exit 1
fi
