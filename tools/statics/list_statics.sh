#!/usr/bin/env bash
# Lists the objects with static storage that the game and the engine can change while running:
# every writable data symbol (.data/.bss, class statics, function-local statics, file-scope
# globals) that the compiler emitted into the built libraries. Reading the symbol tables instead
# of the sources catches what a grep misses (anonymous namespaces, function-local statics,
# inline class members) and skips what is only written in the sources.
#
#   tools/statics/list_statics.sh [BUILD_DIR]      one line per static: library, symbol
#   tools/statics/list_statics.sh --count [BUILD_DIR]
#
# Left out: constants (named kSomething, initialised at start-up and never written again),
# vtables, type info, guard variables, the standard library's own tables, and the code of the
# tools and the harness (libzb_game_tools, libzb_testing), which never ships.
set -euo pipefail
count=0
if [[ "${1:-}" == "--count" ]]; then count=1; shift; fi
build="${1:-build}"
for lib in "$build/libzb_game_runtime.a" "$build/libzb_engine.a"; do
  [[ -f "$lib" ]] || { echo "list_statics: $lib is not built" >&2; exit 1; }
done
# What the symbol table cannot tell from variables: function-local constants (built once, never
# written) and references bound once to a field of the game state (the field is the state).
constants=(
  "tickKey()::key"
  "ScreenMetrics::design()::designWindow"
  "ScreenMetrics::FACTOR"
  "ScreenMetrics::FACTOR_X"
  "ScreenMetrics::HALF_WIDTH"
  "ScreenMetrics::HALF_HEIGHT"
  "ScreenMetrics::DELTA_X"
  "ScreenMetrics::DEATH_ZOOM"
)
list() {
  for lib in "$build/libzb_game_runtime.a" "$build/libzb_engine.a"; do
    nm -C --defined-only "$lib" 2>/dev/null |
      awk -v lib="$(basename "$lib" .a)" '$2 ~ /^[bBdDu]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print lib "\t" $0 }'
  done |
    grep -vE $'\t''(vtable|typeinfo|VTT|guard variable|DW\.ref\.|std::)' |
    grep -vE $'(::|\t)k[A-Z][A-Za-z0-9_]*(\\[abi:cxx11\\])?$' |
    sed -E 's/\[abi:cxx11\]//g' |
    grep -vFf <(printf '%s\n' "${constants[@]}") | sort -u
}
if (( count )); then list | wc -l; else list; fi
