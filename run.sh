#!/usr/bin/env bash
# Builds, starts a simulated device on a pseudo-terminal and the program against it.
#   ./run.sh [PROGRAM [SIMULATOR OPTIONS]]
#                          PROGRAM: Quarvel (default), Brindor, LQ20_Install, LQ25_Install,
#                          HRM2_Install, LQ25_AppLoader; options after it replace the simulator's
#                          defaults (./run.sh Brindor --type 176 --firmware 0x83)
# Without a display the program runs under Xvfb; a screenshot is written after a few seconds.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
PACKAGES+=(imagemagick xdotool)
install_packages
build_project >/dev/null

program="${1:-Quarvel}"
shift || true
sim_options=("$@")
program_args=()
case "$program" in
  Quarvel) sim_args=(sensor --identity LQ11 --type 1); connect_steps=quarvel_open_port ;;
  # A capacitance in place of the probe: the one Brindor's offset searches and length estimate use.
  # With a filling tank (--fill STEP/SECONDS) it stays on the information page, whose level follows it.
  Brindor) sim_args=(sensor --identity LQ11 --type 1 --firmware 0x54 --probe-pf 7.6); program_args=(--demo)
           [[ " $* " == *" --fill "*/* ]] && program_args=(--demo-information) ;;
  LQ20_Install|LQ25_Install) sim_args=(lq${program:2:2}); settings_file="build/bin/$program.ini"
                              connect_steps=press_default_button ;;
  # Three sensors of 10, 12 and 16 bits, the first two one group; their tanks fill over 15 minutes.
  HRM2_Install) sim_args=(hrm2 --sensor 2:10:1 --sensor 3:12:1 --sensor 4:16 --fill-seconds 900)
                settings_file="build/bin/$program.ini"; connect_steps=press_default_button ;;
  LQ25_AppLoader) sim_args=(boot); build/bin/devsim boot --make-module build/LQ25_demo.q25
                  program_args=("$PWD/build/LQ25_demo.q25") ;;
  *) echo "unknown program: $program" >&2; exit 2 ;;
esac

# Options given after the program replace the defaults of the same name; the rest are added.
with_options() {
  local kind="$1"; shift
  local out=("$kind") i=0 defaults=("$@")
  while [ $i -lt ${#defaults[@]} ]; do
    local name="${defaults[$i]}" value="${defaults[$((i + 1))]}"
    [[ " ${sim_options[*]} " == *" $name "* ]] || out+=("$name" "$value")
    i=$((i + 2))
  done
  sim_args=("${out[@]}" "${sim_options[@]}")
}
if [ ${#sim_options[@]} -gt 0 ]; then with_options "${sim_args[0]}" "${sim_args[@]:1}"; fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
sim_out=$(mktemp)
build/bin/devsim "${sim_args[@]}" >"$sim_out" &
sim_pid=$!
cleanup() {
  kill "$sim_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "${config_home:-}" ] && rm -rf "$config_home"
  rm -f "$sim_out"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$sim_out" ] && break; sleep 0.1; done
port=$(head -n 1 "$sim_out")
echo "Simulated device ($program): $port"
# A program that keeps its port in a settings file beside it starts with the simulator's port.
[ -n "${settings_file:-}" ] && printf '[UART]\nNUM=%s\nBAUD=19200\nADDR=1\n' "$port" >"$settings_file"
export SERIAL_EXTRA_PORTS="$port${SERIAL_EXTRA_PORTS:+:$SERIAL_EXTRA_PORTS}"

if [ ! -x "build/bin/$program" ]; then
  echo "build/bin/$program is not built yet; the simulator serves $port until Ctrl-C."
  wait "$sim_pid"
  exit 0
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "build/bin/$program" "${program_args[@]}"
  exit 0
fi

# No display: run under Xvfb, take a screenshot after a few seconds and stop.
# Quarvel runs with a settings store of its own, maximised in its engineering view.
if [ "$program" = Quarvel ]; then
  config_home=$(mktemp -d)
  mkdir -p "$config_home/Norvik"
  printf '[FormMainMenu]\nView1=1\nView2=0\n[FormSize]\nWindowState=2\n' >"$config_home/Norvik/Quarvel.ini"
  export XDG_CONFIG_HOME="$config_home"
fi
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$display_file")"
rm -f "$display_file"
QT_QPA_PLATFORM=xcb "build/bin/$program" "${program_args[@]}" &
app_pid=$!
# A program that connects on the fitter's word gets it, typed into its window.
press_default_button() { xdotool windowfocus --sync "$1" key Return; }
# The simulator's port goes into the port field, then Tab leads to "Open port".
quarvel_open_port() {
  xdotool windowfocus --sync "$1" mousemove --window "$1" 60 95 click 1
  xdotool key ctrl+a type --delay 20 "$port"
  xdotool key --delay 50 Tab Tab Tab Tab space
}
if [ -n "${connect_steps:-}" ]; then
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1 || true)
  [ -n "$window" ] && sleep 1 && "$connect_steps" "$window"
fi
sleep "${RUN_SCREENSHOT_DELAY:-5}"
shot="$PWD/build/screenshot-$program.png"
import -window root "$shot"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
echo "Screenshot: $shot"
