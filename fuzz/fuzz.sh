#!/usr/bin/env bash
# libFuzzer targets for every parser of outside input, built with clang (ASan + UBSan).
#   fuzz/fuzz.sh build              configure build/fuzz with clang and build every target
#   fuzz/fuzz.sh run NAME [RUNS [ARGS...]]
#                                   run NAME_fuzz for RUNS executions (default 10 million),
#                                   seeded from fuzz/corpus/NAME, growing build/fuzz/corpus/NAME;
#                                   ARGS go to libFuzzer (-max_len=4096 ...)
#   fuzz/fuzz.sh check              build, then run every target over its seeds and briefly
#                                   beyond (scripts/test does this, so that none can rot)
# See fuzz/README.md. Exits 77 when clang or libFuzzer is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
JOBS="${RICKSHAW_JOBS:-$(nproc)}"
TARGETS=(remote_config remote_values promo_descriptor sandbox_config device_profile build_settings
         consent_record json image options autoplay pacing_options settings_store memory_thresholds
         ads_lists)

have_clang() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local runtime
    runtime="$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null)"
    [ -f "$runtime" ] || runtime="$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a"
    [ -f "$runtime" ]
}

build() {
    if ! have_clang; then
        echo "fuzz: skipped, clang++ or its libFuzzer runtime (libclang-rt-dev) is missing" >&2
        exit 77
    fi
    # clang 14 miscompiles coroutines with the function sanitizer ("Cannot represent a difference
    # across sections"); the rest of UBSan stays on.
    local flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRICKSHAW_FUZZ=ON -DRICKSHAW_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
    cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]/%/_fuzz}"
}

# Runs NAME_fuzz in a working folder of its own (the settings target writes its scratch store
# there) with the libFuzzer arguments given.
fuzz() {
    local name="$1"
    shift
    mkdir -p "$BUILD/work/$name"
    (cd "$BUILD/work/$name" &&
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$BUILD/${name}_fuzz" -max_len=16384 -malloc_limit_mb=512 -rss_limit_mb=2048 "$@")
}

case "${1:-}" in
    build)
        build
        ;;
    run)
        name="${2:?fuzz/fuzz.sh run NAME [RUNS]}"
        runs="${3:-10000000}"
        mkdir -p "$BUILD/corpus/$name"
        fuzz "$name" -runs="$runs" -print_final_stats=1 "${@:4}" "$BUILD/corpus/$name" "$ROOT/fuzz/corpus/$name"
        ;;
    check)
        build
        for name in "${TARGETS[@]}"; do
            seeds=("$ROOT/fuzz/corpus/$name"/*)
            [ -e "${seeds[0]}" ] || { echo "fuzz: $name has no seed corpus in fuzz/corpus/$name" >&2; exit 1; }
            scratch="$(mktemp -d)"
            fuzz "$name" -runs=2000 -seed=1 "$scratch" "$ROOT/fuzz/corpus/$name" 2>"$scratch.log" ||
                { cat "$scratch.log" >&2; rm -rf "$scratch" "$scratch.log"; echo "fuzz: $name failed" >&2; exit 1; }
            rm -rf "$scratch" "$scratch.log"
            echo "fuzz: $name ran its ${#seeds[@]} seeds and 2000 inputs"
        done
        ;;
    *)
        sed -n '2,10p' "$0"
        exit 2
        ;;
esac
