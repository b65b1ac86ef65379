#!/usr/bin/env bash
# The game on an ARM CPU: builds for TARGET with Debian's cross compiler into build-TARGET/, runs
# the test suites that need no GPU under qemu-user, then plays every kept replay with the
# cross-built level runner and with this tree's x86-64 runner (build/tools/zb-level, built by
# `./zb cross` first). It prints the target's JSON line per replay, in replay name order, and
# fails when a suite fails or any line differs from x86-64.
#   tools/cross/cross.sh aarch64|armhf [--suites all|ci] [--clang]
# --suites ci runs the suites that decide a run's outcome (the floating-point rules and the game's
# suite: gameplay, record, readers of level files); all adds the engine's (store, readers, scene)
# and the level tools'. --clang builds with clang --target instead of g++ (build-TARGET-clang/).
set -euo pipefail
cd "$(dirname "$0")/../.."

target=${1:-}
shift || true
suites=all
compiler=gcc
while (($#)); do
  case $1 in
    --suites) suites=${2:-}; shift 2 || shift ;;
    --clang) compiler=clang; shift ;;
    *) echo "zb cross: unknown option $1" >&2; exit 2 ;;
  esac
done
case $target in
  aarch64) triplet=aarch64-linux-gnu; qemu=qemu-aarch64 ;;
  armhf) triplet=arm-linux-gnueabihf; qemu=qemu-arm ;;
  *) echo "zb cross: the target is aarch64 or armhf, not '$target'" >&2; exit 2 ;;
esac
case $suites in
  ci) test_targets=(tests_floatingpoint tests_game) ;;
  all) test_targets=(tests_floatingpoint tests_game tests_engine tests_levels) ;;
  *) echo "zb cross: --suites is all or ci, not '$suites'" >&2; exit 2 ;;
esac

dir=build-$target
cmake_args=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triplet.cmake)
if [ "$compiler" = clang ]; then
  dir=build-$target-clang
  cmake_args+=(-DZB_CROSS_CLANG=ON)
fi
native_runner=build/tools/zb-level
jobs=$(nproc)
started=$SECONDS
say() { echo "zb cross $target: $*" >&2; }

# Only what runs without a GPU, a window or a JVM: the game headless on the null renderer.
build_targets=(zb-level "${test_targets[@]}")
# Every 64-bit ARM CPU fuses, so there the contracted copy of the test must fail (see below).
if [ "$target" = aarch64 ]; then build_targets+=(tests_floatingpoint_contracted); fi
[ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${cmake_args[@]}" >/dev/null
cmake --build "$dir" --target "${build_targets[@]}"
say "built in $((SECONDS - started)) s"

# The target's programs, on the cross compiler's C library; EGL is given no vendor (the host's
# would hang under the emulator), so the harness draws with the null renderer. A program still
# running after 20 minutes has hung: it is killed (the emulator passes a plain TERM to the guest,
# which may not be listening) and fails.
run_target() {
  __EGL_VENDOR_LIBRARY_DIRS=/dev/null/no-vendors timeout -s KILL 1200 \
    "$qemu" -L "/usr/$triplet" "$@"
}

# These test the operating system around the store and the decoders, not the CPU: a child killed
# mid-save, a record started in a child against a held lock or an unreadable store, a lock held by
# another process, a full disk, a read-only file, the address space a bad picture takes. Under
# qemu-user a forked child, its signals and the address space are the emulator's, so they hang,
# crash in the emulator or measure qemu; the native suite runs them. The banded PNG writer's test
# starts threads, and this emulator spins forever in the guest's first thread start.
emulator_excluded='KeyValueStoreCrash.*:KeyValueStoreTrouble.*:RecordKill.*:RecordStartFailure.*:BadInput.PicturesThatClaimMoreThanTheyHoldCostNothing:ImageSave.FastFileDecodesToTheSamePixelsAsTheSmallOne'

logs=$dir/cross-logs
rm -rf "$logs"
mkdir -p "$logs"
failed=0

# run_suite PROGRAM: the suite in one shard per core, each shard a qemu process of its own.
run_suite() {
  local program=$1 name
  name=$(basename "$program")
  local suite_started=$SECONDS pids=() shard
  for ((shard = 0; shard < jobs; shard++)); do
    GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard \
      run_target "$program" --gtest_filter="-$emulator_excluded" \
      >"$logs/$name.$shard.log" 2>&1 &
    pids+=($!)
  done
  local shard_failed=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || shard_failed=1; done
  local passed
  passed=$(cat "$logs/$name".*.log | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' |
    awk '{n += $1} END {print n + 0}')
  if ((shard_failed)); then
    say "$name FAILED ($passed passed; logs in $logs/$name.*.log):"
    sed -n 's/^\[  FAILED  \] \([A-Za-z_][^ ]*\).*/  \1/p' "$logs/$name".*.log | sort -u >&2
    failed=1
  else
    say "$name: $passed passed in $((SECONDS - suite_started)) s"
  fi
}

suites_started=$SECONDS
for name in "${test_targets[@]}"; do
  run_suite "$(find "$dir/tests" -name "$name" -type f -perm -u+x | head -1)"
done
if [ "$target" = aarch64 ]; then
  # The same test built with contraction on must fail here, or its passing above shows nothing.
  if run_target "$(find "$dir/tests" -name tests_floatingpoint_contracted -type f | head -1)" \
    >"$logs/tests_floatingpoint_contracted.log" 2>&1; then
    say "tests_floatingpoint built with -ffp-contract=fast passed: the test no longer sees a fused multiply-add"
    failed=1
  else
    say "tests_floatingpoint built with -ffp-contract=fast fails, as it must"
  fi
fi
say "suites in $((SECONDS - suites_started)) s"

# Every kept replay, on both CPUs. The outcome of each is its line and its exit status.
replays_started=$SECONDS
replays=(assets-src/levels/replays/*.replay)
play() {  # play OUT FILE RUNNER...
  local out=$1 file=$2 status=0
  shift 2
  "$@" --replay "$file" >"$out" 2>"$out.err" || status=$?
  ((status == 0)) || echo "exit status $status: $(head -1 "$out.err")" >>"$out"
}
pids=()
for file in "${replays[@]}"; do
  name=$(basename "$file" .replay)
  play "$logs/$name.x86_64" "$file" "$native_runner" &
  pids+=($!)
  play "$logs/$name.$target" "$file" run_target "$dir/tools/zb-level" &
  pids+=($!)
  # At most one pair per core at a time.
  if ((${#pids[@]} >= 2 * jobs)); then
    for pid in "${pids[@]}"; do wait "$pid"; done
    pids=()
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done

differing=()
for file in "${replays[@]}"; do
  name=$(basename "$file" .replay)
  cat "$logs/$name.$target"
  if ! cmp -s "$logs/$name.x86_64" "$logs/$name.$target"; then
    differing+=("$name")
  fi
done
say "${#replays[@]} replays played in $((SECONDS - replays_started)) s"
for name in "${differing[@]}"; do
  say "$name.replay differs from x86-64:"
  sed 's/^/  x86-64:  /' "$logs/$name.x86_64" >&2
  sed "s/^/  $target: /" "$logs/$name.$target" >&2
done
if ((${#differing[@]})); then
  say "${#differing[@]} of ${#replays[@]} replay lines differ from x86-64"
  failed=1
else
  say "all ${#replays[@]} replay lines are the x86-64 lines"
fi
say "done in $((SECONDS - started)) s"
exit $failed
