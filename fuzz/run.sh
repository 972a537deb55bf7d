#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and runs each for a bounded time over
# its seed corpus; any crash, sanitizer finding or broken property fails.
#   fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
# Findings are kept in BUILD_DIR/findings/<target>/; the grown corpora in
# BUILD_DIR/corpus/<target>/ (kept between runs, so every run starts further).
# The last line reads like ctest's, for the summary of scripts/test-all.sh.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]}
seconds=${2:-12}

# target, seed corpus folder, largest input, dictionary (- for none)
targets=(
  "text_decode transfer 65536 transfer.dict"
  "transfer_load transfer 16384 transfer.dict"
  "circle_run transfer 4096 transfer.dict"
  "settings settings 1024 -"
  "number_text numbers 256 -"
  "jwc_json jwc 16384 jwc.dict"
  "jwc_check transfer 16384 transfer.dict"
)

mkdir -p "$build"
if ! cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 ||
   ! cmake --build "$build" -j2 >"$build/build.log" 2>&1; then
  tail -n 40 "$build/configure.log" "$build/build.log" 2>/dev/null
  echo "0% tests passed, ${#targets[@]} tests failed out of ${#targets[@]}"
  exit 1
fi

failed=0
for entry in "${targets[@]}"; do
  read -r name seeds max_len dict <<<"$entry"
  dict_arg=()
  [ "$dict" = - ] || dict_arg=(-dict="$here/$dict")
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  log="$build/$name.log"
  # One process, no forking; the whole-run time bounds it, the per-input
  # timeout catches a hang, the RSS limit unbounded growth.
  if "$build/fuzz_$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "${dict_arg[@]}" \
      "$corpus" "$here/corpus/$seeds" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no finding"
  else
    failed=$((failed + 1))
    echo "fuzz_$name: FINDING"
    grep -E 'ERROR|property failed|runtime error|SUMMARY|Test unit written' "$log" | head -n 12
  fi
done
total=${#targets[@]}
echo "$(( (total - failed) * 100 / total ))% tests passed, $failed tests failed out of $total"
[ "$failed" -eq 0 ]
