#!/usr/bin/env bash
# Runs fuzz targets for a while each: run.sh BINARY_DIR SECONDS [TARGET...] (every target when none is named),
# FUZZ_JOBS of them at once (default 1; each takes one core).
# Each target starts from its seed corpus in fuzz/corpus/<name>/ and the examples named below (read, never
# written), and from the inputs earlier runs found in BINARY_DIR/corpus/<name>/. A crash, a broken property, a leak
# or an input slower than FUZZ_TIMEOUT seconds (default 30; wall time, so generous on a busy machine) stops the
# target and leaves the input in BINARY_DIR/findings/<name>/. Prints one line per target and fails when any target
# found something. Extra libFuzzer flags: FUZZ_FLAGS.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$1" && pwd)"
seconds="$2"
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < "$bin/targets.txt"
fi

# Real examples the repository keeps elsewhere are seeds too, read where they are: the sandbox's fixed answers, the
# pages of its web folder (not the pictures) and the end-to-end scripts.
root="$(cd "$here/.." && pwd)"
seeds() {
  [ -d "$here/corpus/$1" ] && echo "$here/corpus/$1"
  case "$1" in
    answer) echo "$root/sandbox/api" ;;
    web_page) find "$root/sandbox/web" -mindepth 1 -maxdepth 1 -type d ! -name upload ;;
    shell_line) echo "$root/tests/e2e" ;;
  esac
}

# The answer target's inputs reach tens of thousands of coverage features; libFuzzer's entropic schedule then spends
# most of the time on its own bookkeeping (a tenth of the runs), so that target uses the plain schedule.
flags() {
  case "$1" in
    answer) echo "-entropic=0" ;;
  esac
}

# Runs one target and writes its line to $bin/logs/NAME.line.
run_one() {
  local name="$1" program="$bin/fuzz_$1"
  local work="$bin/corpus/$name" findings="$bin/findings/$name" log="$bin/logs/$name.log" line="$bin/logs/$name.line"
  if [ ! -x "$program" ]; then
    echo "$name: no such target (built: $(tr '\n' ' ' < "$bin/targets.txt"))" > "$line"
    return
  fi
  mkdir -p "$work" "$findings"
  # shellcheck disable=SC2086
  (cd "$bin" && "$program" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-30}" -print_final_stats=1 \
      -artifact_prefix="$findings/" $(flags "$name") ${FUZZ_FLAGS:-} "$work" $(seeds "$name")) > "$log" 2>&1
  local status=$?
  local runs stats found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  stats=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' || true)
  found=$(ls -t "$findings" 2>/dev/null | head -1)
  if [ $status -eq 0 ]; then
    printf '%-16s %10s runs in %ss, %s, nothing found\n' "$name" "${runs:-?}" "$seconds" "${stats:-no stats}" > "$line.tmp"
    mv "$line.tmp" "$line"
    return
  fi
  printf '%-16s %10s runs, %s, FOUND: %s (log %s)\n' "$name" "${runs:-?}" "${stats:-no stats}" \
    "${found:+$findings/$found}" "$log" > "$line.tmp"
  mv "$line.tmp" "$line"
}

mkdir -p "$bin/logs"
jobs_at_once="${FUZZ_JOBS:-1}"
pending=()
# Prints the lines of finished targets in the order they were named.
report() {
  while [ ${#pending[@]} -gt 0 ] && [ -f "$bin/logs/${pending[0]}.line" ]; do
    cat "$bin/logs/${pending[0]}.line"
    pending=("${pending[@]:1}")
  done
}
for name in "${targets[@]}"; do
  rm -f "$bin/logs/$name.line"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do
    wait -n
    report
  done
  pending+=("$name")
  run_one "$name" &
done
wait
report
# A target that found something, or does not exist, has no "nothing found" line.
failed=0
for name in "${targets[@]}"; do
  grep -q ', nothing found$' "$bin/logs/$name.line" 2>/dev/null || failed=1
done
exit $failed
