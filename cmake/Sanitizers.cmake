# Sanitizer and fuzzing builds.
#
# TESSELLORA_SANITIZE names the sanitizers for every target ("address,undefined"
# or "thread"); a finding stops the program instead of printing and going on.
#
# TESSELLORA_FUZZ (clang only) builds the libFuzzer targets of tests/fuzz with
# -fsanitize=fuzzer,address,undefined; everything they link is instrumented
# for coverage with fuzzer-no-link.
#
# TESSELLORA_TARGET_CLONES builds the matching loop for AVX2 and plain
# x86-64 with a run-time choice. The choice is an ifunc resolver, which runs
# before ThreadSanitizer is initialised and crashes such binaries, so a
# thread build switches it off.

set(TESSELLORA_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined or thread")
option(TESSELLORA_FUZZ "Build the libFuzzer targets in tests/fuzz (clang)" OFF)
option(TESSELLORA_TARGET_CLONES "Build the matching loop for AVX2 and plain x86-64 (ifunc)" ON)

set(TESSELLORA_USE_TARGET_CLONES ${TESSELLORA_TARGET_CLONES})
if(TESSELLORA_SANITIZE MATCHES "thread")
  set(TESSELLORA_USE_TARGET_CLONES OFF)
endif()
if(NOT TESSELLORA_USE_TARGET_CLONES)
  add_compile_definitions(TESSELLORA_NO_TARGET_CLONES)
endif()

set(tessellora_sanitizer_flags -fno-omit-frame-pointer -fno-sanitize-recover=all)

if(TESSELLORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESSELLORA_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(TESSELLORA_SANITIZE)
    message(FATAL_ERROR "TESSELLORA_FUZZ brings its own sanitizers: leave TESSELLORA_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined ${tessellora_sanitizer_flags})
  add_link_options(-fsanitize=address,undefined)
elseif(TESSELLORA_SANITIZE)
  add_compile_options(-fsanitize=${TESSELLORA_SANITIZE} ${tessellora_sanitizer_flags})
  add_link_options(-fsanitize=${TESSELLORA_SANITIZE})
endif()
