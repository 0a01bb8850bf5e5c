#!/usr/bin/env bash
# Builds Nociception and every test (Release, in build/) and runs them all headless.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
noci_install_missing "${NOCI_BUILD_PACKAGES[@]}" "${NOCI_RUNTIME_PACKAGES[@]}" "${NOCI_TEST_PACKAGES[@]}"
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
