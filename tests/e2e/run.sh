#!/bin/sh
# Runs end-to-end scripts through the client shell with a fresh home, then removes the home. Several scripts run one
# after another, each in a new mulan process over the same home, as a phone quits the client and opens it again.
# usage: run.sh [--pictures FOLDER] [--screen WxH] [--until LINE] MULAN SCRIPT [SCRIPT...]
# A line "# args: ..." in a script gives further options of mulan (such as --force-update).
# With --pictures, a picture of every screen a script reaches goes into FOLDER/NAME (NAME: the script's name
# without .txt), emptied first. With --screen, every script runs on a screen of that size. With --until, a script
# runs up to the first line that reads LINE, without it (a script that goes on by places of a larger screen).
# What a script writes for itself (`shot $TMP/NAME.svg`) goes into the run's own folder, removed afterwards:
# TMPDIR points there, and the shell's $TMP stands for it.
set -u
usage="usage: $0 [--pictures FOLDER] [--screen WxH] [--until LINE] MULAN SCRIPT [SCRIPT...]"
pictures=
screen=
until=
while [ $# -ge 1 ]; do
  case $1 in
    --pictures|--screen|--until)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      case $1 in
        --pictures) pictures=$2 ;;
        --screen) screen=$2 ;;
        *) until=$2 ;;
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
  run_script=$script
  if [ -n "$until" ]; then
    run_script=$run/$(basename "$script")
    awk -v until="$until" '$0 == until { found = 1; exit } { print } END { exit !found }' "$script" > "$run_script" ||
      { echo "$script: no line reads \"$until\"" >&2; exit 2; }
  fi
  # shellcheck disable=SC2086 # the options are words
  "$mulan" --home "$home" --script "$run_script" $args || exit $?
done
exit 0
