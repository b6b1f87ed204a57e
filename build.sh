#!/usr/bin/env bash
# Installs what the build needs, configures, builds, and then starts the
# program or runs every test.
#
#   ./build.sh start   build the program and start it (further arguments go
#                      to the program, e.g. -splashtime5000 or a design file)
#   ./build.sh test    build with sanitizers and run every test
#   ./build.sh release build what `start` builds (in build/release), with the
#                      suites and the benchmarks, run every suite, then the
#                      suites that start threads again, repeated and shuffled
#   ./build.sh tsan    build the suites that start threads with ThreadSanitizer
#                      (in build/tsan, by clang, with the fuzz targets as
#                      replayers) and run them
#   ./build.sh shuffled [DIR]  run every suite of DIR (build/test) once more,
#                      twice over in a shuffled order; prints the seed (SEED=n
#                      repeats one)
#
# Environment: CI=true turns warnings into errors; JOBS sets the parallelism.
set -euo pipefail
cd "$(dirname "$0")"

# libdxflib-dev: the benchmarks' reference DXF reader only; the program never
# links it. python3-ezdxf: the tests read every DXF written back through it.
# lld: the faster linker, used when present. clang and its sanitizer
# runtimes: the ThreadSanitizer build, and the fuzzing build.
# desktop-file-utils: the install test validates the desktop entry with it.
# openbox: the road suite starts it on its virtual display, since which
# window is active, which lies in front and where a new one stands are a
# window manager's to give, as on a user's desktop; libx11-dev: the suite
# asks the display whether a window manager holds it. libxcb1-dev: the
# program asks the X server where the keyboard focus is. xvfb, xauth: the
# display suites' virtual X server and the cookie that lets only the suite
# reach it (tests/on-virtual-display.sh).
readonly PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev ccache lld libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev poppler-utils
  libdxflib-dev libqt6opengl6-dev xvfb xauth libgl1-mesa-dri openbox libx11-dev libxcb1-dev
  python3-ezdxf desktop-file-utils)
# The test suites that start threads: they run again under ThreadSanitizer.
# A suite named a_b lives in tests/a/b (engine_weld: the weld task's suite
# in tests/engine/weld).
readonly THREAD_SUITES=(foundation drawing engine dxf platform views views_gl engine_weld)
# The suites that need a display: each run gets a virtual X server of its
# own (tests/on-virtual-display.sh: the server picks a free display itself,
# so runs started at one moment never share one) with the xcb platform (the
# GL suite on Mesa's software renderer; the road suite looks at what the
# screen shows, under a window manager it starts there); leaks found inside
# the GL driver are suppressed by its library names.
readonly DISPLAY_SUITES=(views_gl road)
# How often the thread suites run again in the release build, shuffled: a
# test that leans on a build's speed fails there.
readonly THREAD_REPEAT=${THREAD_REPEAT:-20}
readonly REPEAT_ROUND=5
JOBS=${JOBS:-$(nproc)}

# run_suite NAME COMMAND...: runs a suite's executable on the platform it
# needs (every other suite draws offscreen).
run_suite() {
  local name=$1 gl
  shift
  for gl in "${DISPLAY_SUITES[@]}"; do
    if [ "$name" = "$gl" ]; then
      QT_QPA_PLATFORM=xcb LSAN_OPTIONS="suppressions=$PWD/tests/views/gl/gl-driver.lsan.supp ${LSAN_OPTIONS:-}" \
        tests/on-virtual-display.sh "$@"
      return
    fi
  done
  QT_QPA_PLATFORM=offscreen "$@"
}

install_packages() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$JOBS"
}

# run_parallel COMMAND ARGS...: runs COMMAND once for each argument, JOBS at
# a time; fails when any run failed, after every run has ended.
run_parallel() {
  local command=$1 failed=0 running=0
  shift
  for argument in "$@"; do
    if [ "$running" -ge "$JOBS" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    "$command" "$argument" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return "$failed"
}

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

case "${1:-}" in
  start)
    install_packages
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARCLUME_WERROR="$werror" \
      -DARCLUME_TESTS=OFF -DARCLUME_BENCHMARKS=OFF
    shift
    exec build/release/program/ArclumePro "$@"
    ;;
  test)
    install_packages
    # The benchmarks are built (and so checked) by `release`, where they mean something.
    configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DARCLUME_SANITIZE=ON -DARCLUME_WERROR="$werror" \
      -DARCLUME_BENCHMARKS=OFF
    # Windows and dialogs are built and driven without a display; the
    # display suites start a virtual one of their own.
    QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$JOBS"
    ;;
  release)
    install_packages
    # The same configuration as `start`, with the suites and benchmarks.
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARCLUME_WERROR="$werror" \
      -DARCLUME_TESTS=ON -DARCLUME_BENCHMARKS=ON
    QT_QPA_PLATFORM=offscreen ctest --test-dir build/release --output-on-failure -j "$JOBS"
    # Each suite's repeats in rounds of REPEAT_ROUND, JOBS rounds at a time,
    # round-major so that a suite's rounds spread over the run; the rounds
    # take consecutive seeds from a random base (printed). A display suite's
    # rounds may run at one moment: each has a display of its own.
    base_seed=${SEED:-$(( (RANDOM << 15 | RANDOM) % 90000 + 1 ))}
    echo "Repeating the thread suites from seed $base_seed (SEED=$base_seed repeats them)"
    rounds=()
    for ((round = 0; round * REPEAT_ROUND < THREAD_REPEAT; round++)); do
      for suite in "${THREAD_SUITES[@]}"; do
        rounds+=("$suite:$round:$REPEAT_ROUND")
      done
    done
    run_repeated() {
      local suite round repeat seed log
      IFS=: read -r suite round repeat <<<"$1"
      seed=$((base_seed + round * REPEAT_ROUND))
      log="build/release/${suite}.repeated.$round.log"
      run_suite "$suite" "build/release/tests/${suite//_//}/${suite}_tests" --gtest_brief=1 --gtest_shuffle \
        --gtest_random_seed="$seed" --gtest_repeat="$repeat" >"$log" 2>&1 ||
        { echo "Failed repeated in the release build: $suite (seed $seed)"; cat "$log"; return 1; }
    }
    run_parallel run_repeated "${rounds[@]}"
    echo "The thread suites passed $THREAD_REPEAT times shuffled in the release build"
    ;;
  tsan)
    install_packages
    # Built by clang, the fuzzing build's compiler: the fuzz targets are
    # built too (as replayers of their inputs), so that nothing the fuzzing
    # build compiles goes unbuilt in CI.
    cmake -S . -B build/tsan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DARCLUME_TSAN=ON \
      -DARCLUME_WERROR="$werror" -DARCLUME_BENCHMARKS=OFF
    cmake --build build/tsan -j "$JOBS" --target "${THREAD_SUITES[@]/%/_tests}" arclume_fuzz_targets
    run_tsan() {
      local log="build/tsan/$1.log"
      TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp ${TSAN_OPTIONS:-}" \
        run_suite "$1" "build/tsan/tests/${1//_//}/${1}_tests" --gtest_brief=1 >"$log" 2>&1 ||
        { echo "Failed under ThreadSanitizer: $1"; cat "$log"; return 1; }
    }
    run_parallel run_tsan "${THREAD_SUITES[@]}"
    echo "The thread suites passed under ThreadSanitizer"
    ;;
  shuffled)
    # Tests that lean on one another's leftovers fail here. Whole suites, not
    # shards, so that any test may follow any other; JOBS suites at a time.
    # GoogleTest takes the next seed for the second round.
    dir=${2:-build/test}
    seed=${SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}
    echo "Shuffled runs of $dir with seed $seed (SEED=$seed ./build.sh shuffled $dir repeats them)"
    mapfile -t suites < <(find "$dir/tests" -name '*_tests' -type f -perm -u+x | sort)
    [ ${#suites[@]} -gt 0 ] || { echo "No suites in $dir: build them first (./build.sh test)" >&2; exit 1; }
    run_shuffled() {
      local name
      name=$(basename "$1")
      run_suite "${name%_tests}" "$1" --gtest_shuffle --gtest_repeat=2 --gtest_random_seed="$seed" --gtest_brief=1 \
        >"$1.shuffled.log" 2>&1 || { echo "Failed shuffled with seed $seed: $1"; cat "$1.shuffled.log"; return 1; }
    }
    failed=0
    run_parallel run_shuffled "${suites[@]}" || failed=1
    [ "$failed" -eq 0 ] && echo "Every suite passed shuffled twice (seed $seed)"
    exit "$failed"
    ;;
  *)
    echo "usage: $0 start|test|release|tsan|shuffled [DIR]" >&2
    exit 2
    ;;
esac
