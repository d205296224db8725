#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the program on the shipped sample data.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD=${MOFAN_RUN_BUILD_DIR:-build-release}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOFAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
exec ./scripts/start-program.sh "$BUILD/mofan" "$@"
