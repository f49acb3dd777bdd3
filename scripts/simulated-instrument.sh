# Sourced by scripts/demo and tests/acceptance/run_ui_script.sh: the detector table that suits the
# simulated instrument (serial 212345, a NaI 2x2 at 800 V with a two-point calibration of one
# channel per keV), and the simulated instrument itself on a pseudo-terminal.

# write_simulated_detectors HOME: MCA 1's detector table in HOME/CalFiles, unless one is there.
write_simulated_detectors() {
  local home=$1
  mkdir -p "$home/CalFiles"
  [ -e "$home/CalFiles/212345Dets.dat" ] && return 0
  local fields=("NaI(Tl) 2x2 (simulated)" "SIM-0001" "Demo detector" 36 in. 1 800 1200 2 127 3 20 0
                661.657 1460.82)
  local line="" f
  for f in "${fields[@]}"; do line+="$f,"; done
  for _ in $(seq 15 26); do line+='"",'; done
  line+='661.657,1460.82,'
  for _ in $(seq 29 41); do line+='"",'; done
  line+='0,"",1.8,2.35,0,6,0,1'
  printf '%s\r\n' "$line" >"$home/CalFiles/212345Dets.dat"
}

# start_simulated_instrument MCA_SIM HOME SOURCES: starts the instrument with those sources and
# sets SIM_PID and SIM_PTY (the pseudo-terminal to give as COM1); fails when it does not start.
start_simulated_instrument() {
  local program=$1 home=$2 sources=$3
  "$program" --sources "$sources" --rate 3000 --serial 212345 --link "$home/instrument" >"$home/sim.out" &
  SIM_PID=$!
  for _ in $(seq 100); do
    [ -s "$home/sim.out" ] && break
    sleep 0.05
  done
  SIM_PTY=$(head -n 1 "$home/sim.out")
  [ -n "$SIM_PTY" ] && return 0
  kill "$SIM_PID" 2>/dev/null || true
  return 1
}
