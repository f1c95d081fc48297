# Shared set-up for scripts/run and scripts/test: packages, configure, build.
# Sourced, not run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PRESET="${RICKSHAW_PRESET:-release}"
BUILD_DIR="$ROOT/build/$PRESET"

PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libgl-dev libegl-dev libbullet-dev librecast-dev libsqlite3-dev
          libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libpng-dev libjpeg62-turbo-dev
          fonts-dejavu-core
          xvfb xauth python3 chromium clang-format clang libclang-rt-dev)
# The browser build: Debian's Emscripten (its optimiser needs acorn), the tools that unpack
# Debian's source packages.
WEB_PACKAGES=(emscripten node-acorn dpkg-dev tcl)

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "setup: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build_jobs() {
    echo "${RICKSHAW_JOBS:-$(nproc)}"
}

build_project() {
    cmake --preset "$PRESET" -S "$ROOT" >/dev/null
    # One compiler job per core unless RICKSHAW_JOBS says otherwise (several builds at once).
    cmake --build "$BUILD_DIR" -j "$(build_jobs)" "$@"
    ln -sf "$BUILD_DIR/compile_commands.json" "$ROOT/compile_commands.json"
}

# The browser build into build/web/: the libraries from Debian's sources first (cached by
# version, compiler and flags under build/web-deps/), then the game with Emscripten.
build_web() {
    source "$ROOT/scripts/web-deps"
    local prefixes
    prefixes="$(web_deps | paste -sd ';')"
    cmake --preset web -S "$ROOT" -DRICKSHAW_WEB_DEPS="$prefixes" >/dev/null
    cmake --build "$ROOT/build/web" -j "$(build_jobs)" "$@"
}
