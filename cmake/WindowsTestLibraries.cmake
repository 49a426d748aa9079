# What the tests of the Windows build take beside the library prefix: GoogleTest built from
# Debian's source (/usr/src/googletest) with the cross compiler, and cpp-httplib for the fake
# servers as its single header. Debian installs the library split into a header and a Linux
# shared library, so the whole header is taken from Debian's source package of the same version
# as the Linux build's (downloaded once into the build folder) and handed to the tests'
# pkg_check_modules(cpp-httplib) through a pkg-config file of its own.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(httplib_dir ${CMAKE_BINARY_DIR}/windows-test-libraries)
if(NOT EXISTS ${httplib_dir}/include/httplib.h)
  execute_process(COMMAND dpkg-query -W -f=\${source:Version} libcpp-httplib-dev
                  OUTPUT_VARIABLE httplib_version RESULT_VARIABLE found)
  if(NOT found EQUAL 0)
    message(FATAL_ERROR "libcpp-httplib-dev is not installed (scripts/install-deps)")
  endif()
  set(download ${httplib_dir}/download)
  file(REMOVE_RECURSE ${download})
  file(MAKE_DIRECTORY ${download})
  execute_process(COMMAND apt-get source -qq --download-only cpp-httplib=${httplib_version}
                  WORKING_DIRECTORY ${download} RESULT_VARIABLE fetched)
  file(GLOB original ${download}/cpp-httplib_*.orig.tar.*)
  if(NOT fetched EQUAL 0 OR NOT original)
    message(FATAL_ERROR "apt-get source cpp-httplib=${httplib_version} failed: the deb-src "
                        "entry of scripts/build-windows-deps is needed")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${original} DESTINATION ${download} PATTERNS */httplib.h)
  file(GLOB header ${download}/*/httplib.h)
  file(COPY ${header} DESTINATION ${httplib_dir}/include)
endif()
# With zlib, as Debian builds it: the fake servers compress what a client accepts compressed.
file(WRITE ${httplib_dir}/pkgconfig/cpp-httplib.pc
  "Name: cpp-httplib\nDescription: the whole header, for Windows\nVersion: 0\n"
  "Requires: zlib\nCflags: -I${httplib_dir}/include -DCPPHTTPLIB_ZLIB_SUPPORT\n"
  "Libs: -lws2_32\n")
set(ENV{PKG_CONFIG_LIBDIR} "$ENV{PKG_CONFIG_LIBDIR}:${httplib_dir}/pkgconfig")
