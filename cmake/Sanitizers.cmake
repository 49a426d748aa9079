# Sanitizer and fuzzing instrumentation for the whole build tree. The core then runs its tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the same objects link into the
# libFuzzer targets of tests/fuzz (which need clang).
option(REELNEST_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(REELNEST_FUZZ "Build the libFuzzer targets of tests/fuzz (clang)" OFF)
# ThreadSanitizer cannot share a build with AddressSanitizer, so it has a build tree of its own
# (preset ci-tsan) that builds and runs only the tests labelled "threads".
option(REELNEST_TSAN "Build with ThreadSanitizer" OFF)

if(REELNEST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

if(REELNEST_TSAN)
  if(REELNEST_SANITIZE)
    message(FATAL_ERROR "REELNEST_TSAN and REELNEST_SANITIZE cannot be on in one build")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # Lets a timing test loosen a bound that the sanitizer's slowdown would break.
  add_compile_definitions(REELNEST_TSAN)
endif()

if(REELNEST_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets (REELNEST_FUZZ) need clang")
  endif()
  # Coverage instrumentation for every object; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
