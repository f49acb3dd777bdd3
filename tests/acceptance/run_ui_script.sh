#!/usr/bin/env bash
# Runs `mca` from a UI script on the offscreen platform, in a fresh application folder holding the
# shipped libraries, and checks what the settings file holds after the close sequence. The
# expectations live in the script itself, as comment lines:
#   # expect-setting Key=Value      the settings file has this line after the close
#   # expect-file NAME              the application folder holds this file after the close
#   # expect-text NAME | TEXT       that file holds a line containing TEXT
#   # args -Offline                 the program's switches
#   # sim cs137,k40                 a simulated instrument with these sources as COM1, and the
#                                   detector table that suits it
# Usage: run_ui_script.sh MCA_PROGRAM SCRIPT
set -euo pipefail
program=$(realpath "$1")
script=$(realpath "$2")
home=$(mktemp -d)
# MCA_UI_KEEP=1 keeps the folder (pictures, transcript, settings) for a look afterwards.
if [ "${MCA_UI_KEEP:-0}" = 1 ]; then echo "ui script: application folder $home"; else trap 'rm -rf "$home"' EXIT; fi
mkdir -p "$home/Library"
cp "$(dirname "$program")"/Library/*.lib "$home/Library/"
# A stand-in for the library editor of each edition: it only notes that it was started.
for editor in nuclida TREL_nuclida OSKA_nuclida; do
  printf '#!/bin/sh\ntouch "%s/editor-started"\n' "$home" >"$home/$editor"
  chmod +x "$home/$editor"
done

sources=$(sed -n 's/^# sim //p' "$script" | head -n 1)
if [ -n "$sources" ]; then
  . "$(dirname "$0")/../../scripts/simulated-instrument.sh"
  write_simulated_detectors "$home"
  start_simulated_instrument "$(dirname "$program")/mca-sim" "$home" "$sources" ||
    { echo "ui script: the simulated instrument did not start" >&2; exit 1; }
  trap 'kill "$SIM_PID" 2>/dev/null || true; [ "${MCA_UI_KEEP:-0}" = 1 ] || rm -rf "$home"' EXIT
  export MCA_PORTS="COM1=$SIM_PTY"
fi

read -r -a args <<<"$(sed -n 's/^# args //p' "$script" | head -n 1)"
(cd "$home" && MCA_HOME="$home" MCA_UI_SCRIPT="$script" MCA_TRANSCRIPT="$home/transcript.txt" \
  QT_QPA_PLATFORM=offscreen timeout 120 "$program" "${args[@]}") || {
  echo "ui script: $program ended with status $?" >&2
  cat "$home/transcript.txt" >&2 2>/dev/null || true
  exit 1
}

settings="$home/mca.ini"
[ -s "$settings" ] || { echo "ui script: no settings file was written" >&2; exit 1; }
failed=0
while IFS= read -r expected; do
  if ! tr -d '\r' <"$settings" | grep -xF "$expected" >/dev/null; then
    echo "ui script: the settings file lacks '$expected' (it has: $(tr -d '\r' <"$settings" | grep -F "${expected%%=*}=" | tr '\n' ' '))" >&2
    failed=1
  fi
done < <(sed -n 's/^# expect-setting //p' "$script")
while IFS= read -r name; do
  [ -e "$home/$name" ] || { echo "ui script: the application folder lacks '$name'" >&2; failed=1; }
done < <(sed -n 's/^# expect-file //p' "$script")
while IFS= read -r expectation; do
  name=${expectation%% | *}
  text=${expectation#* | }
  if [ ! -f "$home/$name" ] || ! tr -d '\r' <"$home/$name" | grep -F -- "$text" >/dev/null; then
    echo "ui script: '$name' lacks the text '$text'" >&2
    failed=1
  fi
done < <(sed -n 's/^# expect-text //p' "$script")
if grep -q '^script |' "$home/transcript.txt" 2>/dev/null; then
  echo "ui script: the script reported a problem:" >&2
  grep '^script |' "$home/transcript.txt" >&2
  failed=1
fi
exit "$failed"
