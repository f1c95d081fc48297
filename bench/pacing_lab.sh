#!/usr/bin/env bash
# Wall time of a full ad-pacing study: 4 profiles x 20 sessions x 15 minutes on 4 cores,
# against the goal of 45 s. Usage: bench/pacing_lab.sh [build dir]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
OUT="$(mktemp -d /tmp/rickshaw-pacing-bench-XXXXXX)"
trap 'rm -rf "$OUT"' EXIT
start=$(date +%s.%N)
"$BUILD/rickshaw" pacing --remote-config "$ROOT/config/remote-config.json" --sessions 20 --minutes 15 \
    --jobs 4 --seed 1 --out "$OUT/report.html" >"$OUT/tables.txt"
end=$(date +%s.%N)
python3 - "$start" "$end" <<'PY'
import sys
wall = float(sys.argv[2]) - float(sys.argv[1])
print(f"pacing lab: 80 sessions x 15 min on 4 jobs in {wall:.1f} s wall ({wall / 45:.2f} x the 45 s goal)")
PY
