#!/bin/sh
# Runs one end-to-end script through the client shell with a fresh home, then removes the home.
# usage: run.sh [--pictures FOLDER] MULAN SCRIPT
# A line "# args: ..." in the script gives further options of mulan (such as --force-update).
# With --pictures, a picture of every screen the script reaches goes into FOLDER/NAME (NAME: the script's name
# without .txt), emptied first.
set -u
pictures=
if [ $# -ge 1 ] && [ "$1" = "--pictures" ]; then
  [ $# -ge 2 ] || { echo "usage: $0 [--pictures FOLDER] MULAN SCRIPT" >&2; exit 2; }
  pictures=$2
  shift 2
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 [--pictures FOLDER] MULAN SCRIPT" >&2
  exit 2
fi
mulan=$1
script=$2
run=$(mktemp -d "${TMPDIR:-/tmp}/mulan-e2e.XXXXXX") || exit 2
trap 'rm -rf "$run"' EXIT INT TERM
home=$run/home
args=$(sed -n 's/^#[[:space:]]*args:[[:space:]]*//p' "$script" | head -n 1)
# The secret store's key goes to the user's configuration folder: a fresh one beside the home, not the user's own.
export XDG_CONFIG_HOME="$run/config"
unset DBUS_SESSION_BUS_ADDRESS
if [ -n "$pictures" ]; then
  MULAN_PICTURES=$pictures/$(basename "$script" .txt)
  rm -rf "$MULAN_PICTURES"
  export MULAN_PICTURES
fi
# shellcheck disable=SC2086 # the options are words
"$mulan" --home "$home" --script "$script" $args
status=$?
exit $status
