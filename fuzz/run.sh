#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ and runs each for SECONDS (default 60), one after the other.
#   fuzz/run.sh [SECONDS] [TARGET...]     TARGET: a name of the table below; all when none
# Each target grows its corpus in build-fuzz/corpus/TARGET from the seeds in fuzz/corpus/TARGET;
# a finding is kept as build-fuzz/findings/TARGET-crash-... (replay: build-fuzz/bin/TARGET FILE)
# and the run ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
# libFuzzer's and the sanitizers' runtimes for clang come with libclang-rt-dev; clang itself
# only recommends it.
PACKAGES+=(clang libclang-rt-dev)
install_packages

seconds="${1:-60}"
shift || true

# name, longest input, seed folders beside fuzz/corpus/NAME
targets=(
  "fuzz_sensor_reply     512"
  "fuzz_hub_data         512"
  "fuzz_boot_frame       2074"
  "fuzz_ini_file         4096"
  "fuzz_protocol_file    24200"
  "fuzz_module_file      49500"
  "fuzz_lq_replies       160"
  "fuzz_hub_file         4156"
  "fuzz_brindor_receiver 512"
  "fuzz_brindor_protocol 4096"
  "fuzz_brindor_documents 4096"
  "fuzz_spreadsheet      65536 tests/platform/spreadsheet/fixtures"
  "fuzz_grid_workbook    4096"
  "fuzz_grid_sheet       65536"
)

selected=()
for entry in "${targets[@]}"; do
  read -r name _ <<<"$entry"
  wanted=$(($# == 0))
  for arg in "$@"; do [ "$arg" = "$name" ] && wanted=1; done
  [ "$wanted" -eq 1 ] && selected+=("$entry")
done
[ ${#selected[@]} -gt 0 ] || { echo "no such target: $*" >&2; exit 2; }

# Every library carries libFuzzer's coverage hooks; -O1 keeps assertions and runs many times faster
# than the debug build's -O0.
flags="-fsanitize=fuzzer-no-link -O1"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DORSANA_SANITIZE=ON -DORSANA_WERROR=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target fuzzers

mkdir -p build-fuzz/findings build-fuzz/logs build-fuzz/tmp
export TMPDIR="$PWD/build-fuzz/tmp" QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
status=0
for entry in "${selected[@]}"; do
  read -r name max_len seeds <<<"$entry"
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "fuzz/corpus/$name" ] && dirs+=("fuzz/corpus/$name")
  for seed in $seeds; do dirs+=("$seed"); done
  log="build-fuzz/logs/$name.log"
  printf '%-22s %ss ... ' "$name" "$seconds"
  if "build-fuzz/bin/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" "${dirs[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
    echo "nothing found ($runs runs, $cov, corpus $(ls "$corpus" | wc -l))"
  else
    echo "FINDING, see $log"
    grep -m 3 -E 'ERROR|runtime error|property broken|Test unit written' "$log" | sed 's/^/    /' || true
    status=1
  fi
done
exit "$status"
