#!/usr/bin/env bash
# The race detector's run: the test programs of the threaded layers (marked THREADED in their
# CMakeLists.txt) built with ThreadSanitizer into build-tsan/ and run. Any report fails its test.
# Qt's libraries are not built for the detector; tsan.supp names them and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DORSANA_TSAN=ON -DORSANA_WERROR="$werror" >/dev/null
cmake --build build-tsan -j"$(nproc)" --target threaded_tests
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$PWD/.ci/tsan.supp halt_on_error=1 second_deadlock_stack=1"
ctest --test-dir build-tsan -L threads --output-on-failure -j"$(nproc)" --timeout 300
