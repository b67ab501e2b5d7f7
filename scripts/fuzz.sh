#!/usr/bin/env bash
# Runs the fuzz targets of a LONGSHOT_FUZZ build: each on its seeds, then on new inputs for a while,
# all at once. A crash, a leak, a timeout or running out of memory fails the run, and the input that
# did it is printed.
#   scripts/fuzz.sh [BUILD_DIR] [SECONDS] [TARGET...]
# BUILD_DIR defaults to build-asan, SECONDS (of new inputs per target) to 60, TARGETs to all of
# them. FUZZ_JOBS caps how many run at once (default: the number of cores). Inputs found along the
# way are kept in BUILD_DIR/fuzz-run/<target>/corpus for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
seconds=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
list="$build/fuzz/targets.txt"
[[ -f "$list" ]] || { echo "fuzz: no $list (configure with -DLONGSHOT_FUZZ=ON and build first)"; exit 2; }
grep -q LONGSHOT_FUZZ:BOOL=ON "$build/CMakeCache.txt" || { echo "fuzz: $build is not a LONGSHOT_FUZZ build"; exit 2; }
jobs=${FUZZ_JOBS:-$(nproc)}
run="$build/fuzz-run"
mkdir -p "$run"
# The targets' data folders (settings, stores, database copies) live in memory when they can: the
# disk would be most of the time of an input.
if [[ -w /dev/shm ]]; then
  TMPDIR=$(mktemp -d /dev/shm/longshot-fuzz.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi

# One target: its seeds once (every one must pass), then new inputs for $seconds.
fuzz_one() {
  local name=$1; shift
  local dir="$run/$name" bin="$build/fuzz/fuzz_$name"
  mkdir -p "$dir/corpus" "$dir/crashes"
  rm -f "$dir"/crashes/* "$dir/log" "$dir/report"
  local start=$SECONDS
  # Seed runs and fuzzing share the limits: 20 s per input, 2 GB of memory.
  local common=(-timeout=20 -rss_limit_mb=2048 -artifact_prefix="$dir/crashes/" -print_final_stats=1)
  if LONGSHOT_QUIET=1 "$bin" "${common[@]}" -runs=0 "$@" >"$dir/log" 2>&1 &&
     LONGSHOT_QUIET=1 "$bin" "${common[@]}" -max_total_time="$seconds" "$dir/corpus" "$@" >>"$dir/log" 2>&1; then
    echo "fuzz: $name passed in $((SECONDS - start)) s ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2) inputs)"
    return 0
  fi
  echo "fuzz: $name FAILED after $((SECONDS - start)) s"
  # The details are printed once every target has finished, so they do not interleave.
  {
    echo "==== fuzz: $name failed"
    grep -E '(==[0-9]+==ERROR|SUMMARY|runtime error|ALARM|libFuzzer: |Test unit written)' "$dir/log" | head -8 || true
    for input in "$dir"/crashes/*; do
      [[ -f "$input" ]] || continue
      echo "---- the input: $input ($(stat -c %s "$input") bytes; first 2 KB shown)"
      head -c 2048 "$input" | od -A d -c | head -60
    done
    echo "---- the end of its log ($dir/log)"
    tail -60 "$dir/log"
  } >"$dir/report"
  return 1
}
export -f fuzz_one
export build run seconds

selected=("$@")
lines=()
while read -r name seeds; do
  [[ -z "$name" ]] && continue
  if [[ ${#selected[@]} -gt 0 && ! " ${selected[*]} " == *" $name "* ]]; then continue; fi
  lines+=("$name $seeds")
done <"$list"
[[ ${#lines[@]} -gt 0 ]] || { echo "fuzz: no such target: ${selected[*]}"; exit 2; }

start=$SECONDS
status=0
printf '%s\n' "${lines[@]}" | xargs -P "$jobs" -L 1 bash -c 'fuzz_one "$@"' fuzz || status=1
for line in "${lines[@]}"; do
  report="$run/${line%% *}/report"
  [[ -f "$report" ]] && cat "$report"
done
echo "fuzz: ${#lines[@]} targets in $((SECONDS - start)) s"
exit $status
