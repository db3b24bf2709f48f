#!/usr/bin/env bash
# The main job: builds everything, then writes the built-in colour table to
# out/ and prints its summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p out
./build/src/cli/tessellora-cli table emergency out/EmergencySet.xml
./build/src/cli/tessellora-cli table info out/EmergencySet.xml
