#!/usr/bin/env bash
# Builds everything and runs every test (core tests headless, window tests on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j2
