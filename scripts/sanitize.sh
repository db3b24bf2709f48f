#!/usr/bin/env bash
# The test suite under sanitizers, built with clang:
#  - build-asan/: AddressSanitizer and UndefinedBehaviorSanitizer, the whole
#    suite with the windows (offscreen), the fuzz targets replaying their seeds;
#  - build-tsan/: ThreadSanitizer, the window tests only (the worker thread
#    is where threads meet); with TESSELLORA_TSAN=1, as Qt itself is not
#    built with the sanitizer and CI's time is short.
# Any finding fails the run. Expects the packages of scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizers/tsan.supp
export QT_QPA_PLATFORM=offscreen

configure() {
  local dir=$1 sanitizers=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DTESSELLORA_SANITIZE="$sanitizers" -DTESSELLORA_BENCH=OFF "$@" >/dev/null
}

started=$SECONDS
echo "sanitize: ASan + UBSan build of the whole suite"
configure build-asan address,undefined
cmake --build build-asan --parallel "$jobs"
ctest --test-dir build-asan --output-on-failure --timeout 1500 -j "$jobs"
echo "sanitize: ASan + UBSan done in $((SECONDS - started)) s"

if [[ ${TESSELLORA_TSAN:-0} == 1 ]]; then
  started=$SECONDS
  echo "sanitize: ThreadSanitizer build of the window tests"
  configure build-tsan thread
  gui_tests=$(sed -n 's/^add_executable(\(tessellora_[a-z_]*tests\).*/\1/p' tests/gui/CMakeLists.txt)
  cmake --build build-tsan --parallel "$jobs" --target $gui_tests
  ctest --test-dir build-tsan --output-on-failure --timeout 1500 -j "$jobs" -R '^tessellora_.*tests$' \
    -E '^tessellora_tests$'
  echo "sanitize: ThreadSanitizer done in $((SECONDS - started)) s"
fi
