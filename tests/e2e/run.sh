#!/bin/sh
# Runs end-to-end scripts through the client shell with a fresh home, then removes the home. Several scripts run one
# after another, each in a new mulan process over the same home, as a phone quits the client and opens it again.
# usage: run.sh [--pictures FOLDER] [--screen WxH] MULAN SCRIPT [SCRIPT...]
# A line "# args: ..." in a script gives further options of mulan (such as --force-update).
# With --pictures, a picture of every screen a script reaches goes into FOLDER/NAME (NAME: the script's name
# without .txt), emptied first. With --screen, every script runs on a screen of that size (default 375x667).
# A line "[W] COMMAND" runs COMMAND only on a screen W points wide: "[320] tap @160,500" beside
# "[375] tap @187,547" taps a place that differs with the width. The other widths' lines become blank comments, so
# that mulan's messages still name the script's own line numbers.
# What a script writes for itself (`shot $TMP/NAME.svg`) goes into the run's own folder, removed afterwards:
# TMPDIR points there, and the shell's $TMP stands for it.
set -u
usage="usage: $0 [--pictures FOLDER] [--screen WxH] MULAN SCRIPT [SCRIPT...]"
pictures=
screen=
while [ $# -ge 1 ]; do
  case $1 in
    --pictures|--screen)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      case $1 in
        --pictures) pictures=$2 ;;
        *) screen=$2 ;;
      esac
      shift 2
      ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  echo "$usage" >&2
  exit 2
fi
width=${screen:-375x667}
width=${width%%x*}
mulan=$1
shift
run=$(mktemp -d "${TMPDIR:-/tmp}/mulan-e2e.XXXXXX") || exit 2
trap 'rm -rf "$run"' EXIT INT TERM
home=$run/home
mkdir "$run/tmp" || exit 2
export TMPDIR="$run/tmp"
# The secret store's key goes to the user's configuration folder: a fresh one beside the home, not the user's own.
export XDG_CONFIG_HOME="$run/config"
unset DBUS_SESSION_BUS_ADDRESS
for script in "$@"; do
  args=$(sed -n 's/^#[[:space:]]*args:[[:space:]]*//p' "$script" | head -n 1)
  if [ -n "$screen" ]; then
    args="$args --screen $screen"
  fi
  if [ -n "$pictures" ]; then
    MULAN_PICTURES=$pictures/$(basename "$script" .txt)
    rm -rf "$MULAN_PICTURES"
    export MULAN_PICTURES
  fi
  run_script=$run/$(basename "$script")
  awk -v width="$width" '
    match($0, /^\[[0-9]+\][[:space:]]+/) {
      if (substr($0, 2, index($0, "]") - 2) != width) { print "#"; next }
      $0 = substr($0, RLENGTH + 1)
    }
    { print }' "$script" > "$run_script" || exit 2
  # shellcheck disable=SC2086 # the options are words
  "$mulan" --home "$home" --script "$run_script" $args || exit $?
done
exit 0
