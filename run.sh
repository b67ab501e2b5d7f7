#!/usr/bin/env bash
# Installs what is missing, makes a release build and starts the game. Options go to longshot.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target longshot
exec "$build/longshot" "$@"
