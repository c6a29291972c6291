#!/usr/bin/env bash
# Runs fuzz targets for a while each: run.sh BINARY_DIR SECONDS [TARGET...] (every target when none is named).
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

failed=0
for name in "${targets[@]}"; do
  program="$bin/fuzz_$name"
  if [ ! -x "$program" ]; then
    echo "$name: no such target (built: $(tr '\n' ' ' < "$bin/targets.txt"))"
    failed=1
    continue
  fi
  work="$bin/corpus/$name"
  findings="$bin/findings/$name"
  log="$bin/logs/$name.log"
  mkdir -p "$work" "$findings" "$bin/logs"
  # shellcheck disable=SC2086
  (cd "$bin" && "$program" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-30}" -print_final_stats=1 \
      -artifact_prefix="$findings/" $(flags "$name") ${FUZZ_FLAGS:-} "$work" $(seeds "$name")) > "$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  stats=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' || true)
  found=$(ls -t "$findings" 2>/dev/null | head -1)
  if [ $status -eq 0 ]; then
    printf '%-16s %10s runs in %ss, %s, nothing found\n' "$name" "${runs:-?}" "$seconds" "${stats:-no stats}"
  else
    failed=1
    printf '%-16s %10s runs, %s, FOUND: %s (log %s)\n' "$name" "${runs:-?}" "${stats:-no stats}" \
      "${found:+$findings/$found}" "$log"
  fi
done
exit $failed
