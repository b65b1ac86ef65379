#!/usr/bin/env bash
# ./zb web [--port N]         build the browser build (build-web/) and serve it on 127.0.0.1
# ./zb web build              only build it
# ./zb web replay FILE...     play replays in the wasm build (Node) and print each run's JSON line;
#                             fails when a line differs from the native level runner's
# ./zb web test               the browser tests (Playwright driving Debian's chromium headless)
# ./zb installs the packages first (tools/debian-packages.txt and tools/web/web-packages.txt).
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs  # Debian's emcc finds its JS optimiser's modules here

build_web() {
  local libs cached
  libs=$(tools/web/build-wasm-libs.sh)
  # A new set of libraries means new include paths: configure afresh.
  cached=$(sed -n 's/^ZB_WEB_LIBS:[A-Z]*=//p' build-web/CMakeCache.txt 2>/dev/null || true)
  [ -z "$cached" ] || [ "$cached" = "$libs" ] || rm -f build-web/CMakeCache.txt
  cmake --preset web -DZB_WEB_LIBS="$libs" >/dev/null
  cmake --build --preset web
}

build_native_runner() {
  cmake --preset default >/dev/null
  cmake --build --preset default --target zb-level zb-frame-time >/dev/null
}

# Playwright's driver, at the version web/test/package-lock.json pins (npm is Node's own on most
# machines; Debian's package where it is missing).
node_modules() {
  [ -d web/test/node_modules/playwright-core ] && return 0
  if ! command -v npm >/dev/null; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends npm
  fi
  (cd web/test && npm ci --no-audit --no-fund >/dev/null)
}

# replay FILE...: the wasm line for each file, checked against the native runner of this tree.
replay() {
  local status=0 file web native
  for file in "$@"; do
    web=$(node build-web/tools/zb-level.js --replay "$file") || { status=1; continue; }
    native=$(build/tools/zb-level --replay "$file") || { status=1; continue; }
    echo "$web"
    if [ "$web" != "$native" ]; then
      echo "zb web: $file: the wasm line differs from the native one:" >&2
      echo "  native $native" >&2
      status=1
    fi
  done
  return $status
}

case "${1:-serve}" in
  build)
    build_web
    ;;
  replay)
    shift
    (($#)) || { echo "usage: ./zb web replay FILE..." >&2; exit 2; }
    build_web >/dev/null
    build_native_runner
    replay "$@"
    ;;
  test)
    shift
    build_web >/dev/null
    build_native_runner
    node_modules
    node --test --test-concurrency=1 web/test/*.test.js "$@"
    ;;
  serve | --port)
    port=8080
    [ "${1:-}" = "--port" ] && port=${2:?--port needs a number}
    build_web >/dev/null
    echo "zb web: open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build-web "$port"
    ;;
  *)
    sed -n '2,8s/^# //p' "$0" >&2
    exit 2
    ;;
esac
