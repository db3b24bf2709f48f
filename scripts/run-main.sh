#!/usr/bin/env bash
# The main job: builds everything, then makes a mosaic of the bundled sample
# picture with the built-in colour table and writes every output to out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p out
cli=./build/src/cli/tessellora-cli
"$cli" table emergency out/EmergencySet.xml
"$cli" create resources/samples/chelsea.png --width 96 \
  --png out/chelsea_Result.png --project out/chelsea_Project.xml \
  --pdf out/chelsea_Blueprint.pdf --xlsx out/chelsea_Blueprint.xlsx \
  --wanted out/chelsea_WantedList.xml --wanted-csv out/chelsea_WantedList.csv
"$cli" poster out/chelsea_Project.xml --pages 2x2 --paper A4 out/chelsea_Poster.pdf
"$cli" table info out/chelsea_Project.xml | tail -n 1
echo "Outputs in out/: chelsea_Result.png (the mosaic), chelsea_Project.xml (project)," \
  "chelsea_Blueprint.pdf and chelsea_Blueprint.xlsx (blueprints)," \
  "chelsea_WantedList.xml and .csv (the BrickLink wanted list)," \
  "chelsea_Poster.pdf (a poster of 2 x 2 A4 sheets), EmergencySet.xml"
