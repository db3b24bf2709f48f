#!/usr/bin/env bash
# Installs the dependencies and builds everything into build/ (warnings are
# errors). Shared by the two set-up commands of the README.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELLORA_WERROR=ON
cmake --build build --parallel "$(nproc)"
