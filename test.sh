#!/usr/bin/env bash
# Installs what is missing and runs the tests in two builds: one with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the release build that ./run.sh starts (its tests' own code
# unoptimised), where a fault in Qt's own code shows that the sanitizers hide: Qt is not
# instrumented, and their quarantine keeps freed memory intact, so a widget used after it was
# deleted reads what it held. There freed memory is overwritten at once (glibc's perturb), and
# the tests run twice, so that a fault that shows only sometimes has two chances to show.
# Arguments go to both ctest runs (-L tests_app, -R ...).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
CHECKED=${MOFAN_TEST_BUILD_DIR:-build-asan}
PLAIN=${MOFAN_RUN_BUILD_DIR:-build-release}
JOBS=${MOFAN_TEST_JOBS:-$(nproc)}

cmake -S . -B "$CHECKED" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOFAN_SANITIZE=ON -DMOFAN_BUILD_TESTS=ON >/dev/null
cmake --build "$CHECKED" -j"$JOBS"
cmake -S . -B "$PLAIN" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOFAN_BUILD_TESTS=ON -DMOFAN_OPTIMIZE_TEST_CODE=OFF >/dev/null
cmake --build "$PLAIN" -j"$JOBS"

export QT_QPA_PLATFORM=offscreen
status=0
echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer ($CHECKED)"
(
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    cd "$CHECKED" && ctest --output-on-failure -j"$JOBS" "$@"
) || status=1
echo "== tests in the release build ($PLAIN), twice"
(
    export MALLOC_PERTURB_=${MALLOC_PERTURB_:-165}
    cd "$PLAIN" && ctest --output-on-failure -j"$JOBS" --repeat until-fail:2 "$@"
) || status=1
exit $status
