# The recipe of each library of the Windows build: build_<name> unpacks its Debian source
# package and builds and installs it into ${prefix}, with ${host}'s compilers. Sourced by
# scripts/build-windows-deps; a change here changes the cache key, so every library is built anew.
# shellcheck shell=bash

# In the order they are built: each after those it needs.
WINDOWS_DEPS_STEPS=(zlib libjpeg_turbo libpng libwebp libdeflate fribidi freetype expat fontconfig
  libzip gumbo uchardet openssl curl nlohmann_json iconv qt)

cross_env() {
  export CC=${host}-gcc-posix CXX=${host}-g++-posix AR=${host}-ar RANLIB=${host}-ranlib
  export RC=${host}-windres WINDRES=${host}-windres STRIP=${host}-strip
  export PKG_CONFIG_LIBDIR=${prefix}/lib/pkgconfig PKG_CONFIG_PATH=
  export CPPFLAGS="-I${prefix}/include" LDFLAGS="-L${prefix}/lib -static"
}

cmake_configure() {
  cmake -S "${1:-.}" -B build-windows -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="${here}/../cmake/windows-deps-toolchain.cmake" \
    -DREELNEST_WINDOWS_PREFIX="${prefix}" -DCMAKE_INSTALL_PREFIX="${prefix}" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Wno-dev "${@:2}"
}

cmake_make() {
  cmake --build build-windows -j "${jobs}"
  cmake --install build-windows
}

cmake_build() {
  cmake_configure "$@"
  cmake_make
}

autotools_build() {
  [ -x ./configure ] || autoreconf -fi
  ./configure --host="${host}" --prefix="${prefix}" --enable-static --disable-shared "$@"
  make -j "${jobs}"
  make install
}

build_zlib() {
  unpack zlib
  CHOST=${host} ./configure --static --prefix="${prefix}"
  make -j "${jobs}" libz.a
  make install
}

build_libjpeg_turbo() {
  unpack libjpeg-turbo
  cmake_build . -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=ON
}

build_libpng() {
  unpack libpng1.6
  cmake_build . -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}

build_libwebp() {
  unpack libwebp
  cmake_build . -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
}

build_libdeflate() {
  unpack libdeflate
  make -j "${jobs}" DISABLE_SHARED=1 STATIC_LIB_SUFFIX=.a
  make PREFIX="${prefix}" DISABLE_SHARED=1 STATIC_LIB_SUFFIX=.a install
}

build_fribidi() {
  unpack fribidi
  autotools_build --disable-docs
}

build_freetype() {
  unpack freetype
  cmake_build . -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}

build_expat() {
  unpack expat
  cd expat
  cmake_configure . -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
  # Debian's patches test "#if XML_DTD == 1", which the autotools header defines and CMake's
  # leaves empty.
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' build-windows/expat_config.h
  cmake_make
}

build_fontconfig() {
  unpack fontconfig
  autotools_build --disable-docs --disable-nls --disable-cache-build \
    --with-default-fonts=WINDOWSFONTDIR --with-baseconfigdir=./fonts
}

build_libzip() {
  unpack libzip
  cmake_build . -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=ON -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

# gumbo is plain C without dependencies; its autotools need libtool, so it is compiled here.
build_gumbo() {
  unpack gumbo-parser
  mkdir -p objects
  for source in src/*.c; do
    ${CC} -O2 -std=c99 -Isrc -c "${source}" -o "objects/$(basename "${source%.c}").o"
  done
  ${AR} rcs "${prefix}/lib/libgumbo.a" objects/*.o
  install -m644 src/gumbo.h src/tag_enum.h "${prefix}/include/"
  cat >"${prefix}/lib/pkgconfig/gumbo.pc" <<EOF
prefix=${prefix}
Name: gumbo
Description: HTML5 parsing library
Version: 0.10.1
Libs: -L\${prefix}/lib -lgumbo
Cflags: -I\${prefix}/include
EOF
}

build_uchardet() {
  unpack uchardet
  cmake_build . -DBUILD_BINARY=OFF -DBUILD_STATIC=ON
}

build_openssl() {
  unpack openssl
  ./Configure mingw64 no-shared no-tests \
    --prefix="${prefix}" --libdir=lib
  make -j "${jobs}" build_sw
  make install_sw
}

build_curl() {
  unpack curl
  cmake_build . -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF \
    -DCURL_USE_LIBPSL=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF \
    -DENABLE_WINDOWS_SSPI=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DCURL_DISABLE_LDAP=ON \
    -DCURL_STATICLIB=ON
}

build_nlohmann_json() {
  unpack nlohmann-json3
  cmake_build . -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# iconv: the one file glib carries for Windows (the Windows code-page API behind iconv's calls).
build_iconv() {
  unpack glib2.0
  ${CC} -O2 -c glib/win_iconv.c -o win_iconv.o
  ${AR} rcs "${prefix}/lib/libiconv.a" win_iconv.o
  cat >"${prefix}/include/iconv.h" <<'EOF'
#pragma once
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef void* iconv_t;
iconv_t iconv_open(const char* tocode, const char* fromcode);
int iconv_close(iconv_t cd);
size_t iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft);
#ifdef __cplusplus
}
#endif
EOF
}

build_qt() {
  unpack qt6-base
  for patch in "${here}"/windows-deps/qt6-base-*.patch; do
    [ -f "${patch}" ] && patch -p1 <"${patch}"
  done
  cmake_build . -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
}

