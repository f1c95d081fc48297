#!/usr/bin/env bash
# Wall and CPU time (user + system of the lab and every session) of a full ad-pacing study:
# 4 profiles x 20 sessions x 15 minutes on 4 cores, against the goal of 45 s wall. On a shared
# machine compare the CPU time, or walls measured back to back.
# Usage: bench/pacing_lab.sh [build dir]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
OUT="$(mktemp -d /tmp/rickshaw-pacing-bench-XXXXXX)"
trap 'rm -rf "$OUT"' EXIT
python3 - "$BUILD/rickshaw" "$ROOT/config/remote-config.json" "$OUT" <<'PY'
import resource, subprocess, sys, time
game, config, out = sys.argv[1:4]
start = time.monotonic()
with open(f"{out}/tables.txt", "w") as tables:
    subprocess.run([game, "pacing", "--remote-config", config, "--sessions", "20", "--minutes", "15",
                    "--jobs", "4", "--seed", "1", "--out", f"{out}/report.html"], stdout=tables, check=True)
wall = time.monotonic() - start
used = resource.getrusage(resource.RUSAGE_CHILDREN)
cpu = used.ru_utime + used.ru_stime
print(f"pacing lab: 80 sessions x 15 min on 4 jobs in {wall:.1f} s wall ({wall / 45:.2f} x the 45 s goal), "
      f"{cpu:.0f} s CPU")
PY
