#!/bin/sh
# Runs every end-to-end script at several hours of the day (Beijing time), at both widths, through run.sh with the
# clock of the client and its sandbox moved there (MULAN_CLOCK_SHIFT): the demo data's times are relative to the
# sandbox's start, and the client's sheets open at times relative to now, so a script may agree with the data at
# one hour and not at another (near midnight above all).
# usage: hours.sh [-j JOBS] [-l LOGS] MULAN [SCRIPT...]
#   HOURS (environment): the hours, "HH:MM" words (default "23:45 23:55 00:05 08:55 20:50");
#   WIDTHS: the screens (default "375x667 320x568"); MULAN_WAIT_SCALE: as for run.sh (default 2).
# Without SCRIPT, every tests/e2e/*.txt and the two-launch pair of restart/. JOBS runs at once (default 4). The
# output of a failed run is kept in LOGS (default: a folder under TMPDIR, named at the end); one line per run.
# Exits 1 when a run failed.
set -u
jobs=4
logs=
while [ $# -ge 1 ]; do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    -l) logs=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ]; then
  echo "usage: $0 [-j JOBS] [-l LOGS] MULAN [SCRIPT...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
mulan=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
if [ $# -eq 0 ]; then
  set -- "$here"/*.txt "$here/restart/book.txt+$here/restart/find.txt"
fi
: "${HOURS:=23:45 23:55 00:05 08:55 20:50}"
: "${WIDTHS:=375x667 320x568}"
: "${MULAN_WAIT_SCALE:=2}"
export MULAN_WAIT_SCALE
[ -n "$logs" ] || logs=$(mktemp -d "${TMPDIR:-/tmp}/mulan-hours.XXXXXX") || exit 2
results=$logs/results

# One run: HOUR WIDTH SCRIPT (the pair of restart/ as FIRST+SECOND). The shift is taken when the run starts, so
# that it begins at HOUR however long the runs before it took.
one() {
  hour=$1 width=$2 script=$3
  name=$(basename "${script%%+*}" .txt)
  case $script in *+*) name=restart ;; esac
  log=$logs/$(echo "$hour" | tr -d :)-${width%%x*}-$name.log
  moved=$(( $(TZ=Asia/Shanghai date -d "$hour" +%s) - $(date +%s) ))
  started=$(date +%s)
  # On the default screen a script keeps the screen its "# args:" line asks for, as in `make test`.
  screen="--screen $width"
  [ "$width" = 375x667 ] && screen=
  # shellcheck disable=SC2046,SC2086 # the pair's two scripts are two words, and so is the screen option
  if MULAN_CLOCK_SHIFT=$moved "$here/run.sh" $screen "$mulan" $(echo "$script" | tr + ' ') > "$log" 2>&1
  then
    line="ok   $hour $width $name ($(( $(date +%s) - started )) s)"
    rm -f "$log"
  else
    line="FAIL $hour $width $name ($(( $(date +%s) - started )) s): $(grep -m 1 '\.txt:[0-9]*:' "$log")"
  fi
  echo "$line"
  echo "$line" >> "$results"
}

# The runs, one a line, fed to JOBS workers of this same script.
if [ "${MULAN_HOURS_RUN:-}" = 1 ]; then
  one "$@"
  exit 0
fi
mkdir -p "$logs" || exit 2
: > "$results"
for hour in $HOURS; do
  for width in $WIDTHS; do
    for script in "$@"; do
      printf '%s %s %s\n' "$hour" "$width" "$script"
    done
  done
done | MULAN_HOURS_RUN=1 xargs -P "$jobs" -L 1 "$0" -l "$logs" "$mulan"
failed=$(grep -c '^FAIL' "$results")
total=$(wc -l < "$results")
echo "$total runs, $failed failed; the failed runs' output: $logs"
[ "$failed" -eq 0 ]
