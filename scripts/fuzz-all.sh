#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset for a long run: SECONDS each (default 1800) or 10 M
# executions, JOBS at a time (default 3), each single-process; FUZZ_TARGETS="a b" picks targets.
# See docs/fuzzing.md.
set -euo pipefail
seconds=${1:-1800}
jobs=${2:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/fuzz/tests
runs=$root/build/fuzz/runs
# The slow ones first, so that the quick ones fill the slots they leave.
read -r -a targets <<<"${FUZZ_TARGETS:-scene item_template navcache preferences ogg save texture obj gltf wav animator input mixer automation dialog text_table trader}"

# The suite's leak suppressions: the system's glTF importer leaks on some damaged files.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

run_one() {
  local name=$1 dir=$runs/$1
  mkdir -p "$dir/corpus"
  if [ "$name" = save ]; then seeds=$root/tests/fuzz/corpus; else seeds=$root/tests/fuzz/corpora/$name; fi
  cp -n "$seeds"/* "$dir/corpus/"
  # What earlier long runs found, minimised, so a run starts where the last one stopped.
  if [ -d "$root/tests/fuzz/grown/$name" ]; then cp -n "$root/tests/fuzz/grown/$name"/* "$dir/corpus/"; fi
  (cd "$dir" && "$bin/${name}_fuzz" corpus -max_total_time="$seconds" -runs=10000000 -max_len=65536 \
     -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 >log 2>&1) || echo "$name: stopped with a finding, see $dir" >&2
}

for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
done
wait
for name in "${targets[@]}"; do
  if [ "$name" = save ]; then seeds=$root/tests/fuzz/corpus; else seeds=$root/tests/fuzz/corpora/$name; fi
  printf '%-15s seeds %3d, corpus now %5d: %s\n' "$name" "$(ls "$seeds" | wc -l)" "$(ls "$runs/$name/corpus" | wc -l)" \
    "$(grep -E '^#[0-9]+' "$runs/$name/log" | tail -n1)"
done
