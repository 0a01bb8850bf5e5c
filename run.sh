#!/usr/bin/env bash
# Builds Nociception (Release, in build/) and starts it on the shipped data/.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
noci_install_missing "${NOCI_BUILD_PACKAGES[@]}" "${NOCI_RUNTIME_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNOCI_BUILD_TESTS=OFF -DNOCI_BUILD_BENCH=OFF >/dev/null
cmake --build build --target nociception -j"$(nproc)"
cd data
exec ../build/src/app/nociception
