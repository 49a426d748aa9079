# Sanitizer and fuzzing instrumentation for the whole build tree. The core then runs its tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the same objects link into the
# libFuzzer targets of tests/fuzz (which need clang).
option(REELNEST_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(REELNEST_FUZZ "Build the libFuzzer targets of tests/fuzz (clang)" OFF)

if(REELNEST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

if(REELNEST_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets (REELNEST_FUZZ) need clang")
  endif()
  # Coverage instrumentation for every object; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
