# Cross build for 64-bit Windows against the static libraries scripts/build-windows-deps made:
# the prefix (REELNEST_WINDOWS_PREFIX) is searched before mingw-w64's own folder, and only
# static libraries are taken (mingw's import libraries, libz.dll.a and the like, would tie the
# program to DLLs Windows does not have).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-posix.cmake)
if(NOT REELNEST_WINDOWS_PREFIX AND DEFINED ENV{REELNEST_WINDOWS_PREFIX})
  set(REELNEST_WINDOWS_PREFIX $ENV{REELNEST_WINDOWS_PREFIX})
endif()
set(REELNEST_WINDOWS_PREFIX ${REELNEST_WINDOWS_PREFIX} CACHE PATH "The Windows libraries' prefix")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REELNEST_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${REELNEST_WINDOWS_PREFIX} /usr/x86_64-w64-mingw32)
set(CMAKE_PREFIX_PATH ${REELNEST_WINDOWS_PREFIX})
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ENV{PKG_CONFIG_LIBDIR} ${REELNEST_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
set(OPENSSL_USE_STATIC_LIBS ON)
set(OPENSSL_ROOT_DIR ${REELNEST_WINDOWS_PREFIX})
