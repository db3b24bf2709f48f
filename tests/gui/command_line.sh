#!/usr/bin/env bash
# tessellora's own command line: --help and --version answer without any
# display, and a wrong command line is refused with the usage and a
# non-zero exit. Arguments: the tessellora program and its version.
set -uo pipefail
program="$1"
version="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSELLORA_HOME="$work/home"
fail() { echo "FAIL: $*"; exit 1; }

# Runs the program as on a machine without a window system; sets `status`.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= timeout 30 "$program" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

for option in --version -v; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option exits with $status: $(cat "$work/err")"
  [ "$(cat "$work/out")" = "Tessellora $version" ] || fail "$option prints: $(cat "$work/out")"
done

for line in "--help" "-h" "-platform offscreen --help"; do
  # shellcheck disable=SC2086  # the line is split into its words on purpose
  run $line
  [ "$status" -eq 0 ] || fail "$line exits with $status: $(cat "$work/err")"
  grep -q "^Usage: tessellora" "$work/out" || fail "$line prints no usage"
  grep -q -- "--screenshot OUT.png" "$work/out" || fail "$line does not name --screenshot"
  [ ! -s "$work/err" ] || fail "$line complains: $(cat "$work/err")"
done

# Each wrong line with what the complaint must say.
while IFS='|' read -r line complaint; do
  # shellcheck disable=SC2086
  run $line
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "'$line' exits with $status"
  grep -q -- "$complaint" "$work/err" || fail "'$line' says: $(cat "$work/err")"
  grep -q "^Usage: tessellora" "$work/err" || fail "'$line' shows no usage"
  [ ! -s "$work/out" ] || fail "'$line' writes to standard output"
done <<'CASES'
--frobnicate|unknown option --frobnicate
-x|unknown option -x
--screenshot shot.png|--screenshot needs --picture
--screenshot shot.png --picture|--picture needs a file name
--width many --screenshot shot.png --picture cat.png|--width needs a number
CASES
echo "command line: ok"
