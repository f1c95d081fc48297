#!/usr/bin/env bash
# libFuzzer targets for every parser of outside input, built with clang (ASan + UBSan).
#   fuzz/fuzz.sh build              configure build/fuzz with clang and build every target
#   fuzz/fuzz.sh run NAME [RUNS]    run NAME_fuzz for RUNS executions (default 10 million)
#                                   on its corpus in build/fuzz/corpus/NAME
# Installs clang and its runtime (libFuzzer) with apt-get when they are missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
JOBS="${RICKSHAW_JOBS:-$(nproc)}"
TARGETS=(remote_config remote_values promo_descriptor sandbox_config device_profile build_settings
         consent_record json image)

ensure_clang() {
    local missing=()
    for p in clang libclang-rt-dev; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

case "${1:-}" in
    build)
        ensure_clang
        # clang 14 miscompiles coroutines with the function sanitizer ("Cannot represent a difference
        # across sections"); the rest of UBSan stays on.
        flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
        CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DRICKSHAW_FUZZ=ON -DRICKSHAW_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
        cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]/%/_fuzz}"
        ;;
    run)
        name="${2:?fuzz/fuzz.sh run NAME [RUNS]}"
        runs="${3:-10000000}"
        mkdir -p "$BUILD/corpus/$name"
        # Documents of the shipped configuration start the corpus where they fit the target.
        case "$name" in
            remote_config) cp -n "$ROOT"/config/remote-config.json "$BUILD/corpus/$name/" ;;
            sandbox_config) cp -n "$ROOT"/config/ads-sandbox.json "$BUILD/corpus/$name/" ;;
            device_profile) cp -n "$ROOT"/config/device-profile.json "$BUILD/corpus/$name/" ;;
            build_settings) cp -n "$ROOT"/config/build-settings.json "$BUILD/corpus/$name/" ;;
        esac
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$BUILD/${name}_fuzz" -runs="$runs" -max_len=16384 -malloc_limit_mb=512 -rss_limit_mb=2048 \
            -print_final_stats=1 "$BUILD/corpus/$name"
        ;;
    *)
        sed -n '2,7p' "$0"
        exit 2
        ;;
esac
