#!/usr/bin/env bash
# scripts/windows/build-third-party.sh [BUILD_DIR]: the libraries of the Windows build,
# cross-compiled with MinGW-w64 into BUILD_DIR/third-party/prefix (default build-windows).
#
# yaml-cpp, brotli, libcurl (Windows' own TLS, Schannel) and ICU's common library are built
# from Debian's source packages, fetched with `apt-get source` through a deb-src entry for Debian's archive.
# GoogleTest is built from the sources that Debian's libgtest-dev installs; nlohmann-json and
# fmt (header-only mode) come from the headers of their Debian packages. Nothing else is
# fetched. Each library is built once: a stamp per library keeps the result until the folder
# is removed or the library's version changes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
build_dir="$(realpath -m "${1:-build-windows}")"
top="$build_dir/third-party"
src="$top/src"
work="$top/build"
prefix="$top/prefix"
toolchain="$root/backend/cmake/mingw-w64-x86_64.cmake"
suite=bookworm
mkdir -p "$src" "$work" "$prefix/include" "$prefix/lib"

log() { printf '[third-party] %s\n' "$*" >&2; }

# --- sources -----------------------------------------------------------------------------

deb_src_file=/etc/apt/sources.list.d/orvane-debian-src.sources
ensure_deb_src() {
  if [ -n "$(apt-cache showsrc yaml-cpp 2>/dev/null | head -1)" ]; then return; fi
  log "adding a deb-src entry for Debian's archive ($deb_src_file)"
  cat >"$deb_src_file" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -qq
}

# The unpacked source folder of a Debian source package, fetched when it is not there yet.
source_of() {
  local package="$1" found
  found="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -1)"
  if [ -z "$found" ]; then
    ensure_deb_src
    log "apt-get source $package"
    # Only the archive's own suite: what the deb-src entry above lists.
    (cd "$src" && apt-get source -qq "$package/$suite" >/dev/null 2>"$src/$package.log") ||
      { cat "$src/$package.log" >&2; exit 1; }
    found="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -1)"
  fi
  printf '%s\n' "$found"
}

# --- builds ------------------------------------------------------------------------------

jobs="$(nproc)"
cmake_build() {  # NAME SOURCE_DIR [CMAKE ARGS...]
  local name="$1" source="$2"
  shift 2
  local stamp="$prefix/.built-$name" id
  id="$(basename "$source") $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$id" ]; then return; fi
  log "building $name from $(basename "$source")"
  rm -rf "$work/$name"
  cmake -S "$source" -B "$work/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DORVANE_THIRD_PARTY="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
  printf '%s' "$id" >"$stamp"
}

headers() {
  # Header-only libraries: the Debian packages' headers, with small package configs of our own.
  rm -rf "$prefix/include/nlohmann" "$prefix/include/fmt"
  cp -r /usr/include/nlohmann /usr/include/fmt "$prefix/include/"
  mkdir -p "$prefix/lib/cmake/nlohmann_json" "$prefix/lib/cmake/fmt"
  cat >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<'EOF'
get_filename_component(_nlohmann_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_nlohmann_prefix}/include")
endif()
EOF
  local json_version
  json_version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev | sed 's/-.*//')"
  printf 'set(PACKAGE_VERSION "%s")\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' "$json_version" \
    >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake"
  cat >"$prefix/lib/cmake/fmt/fmt-config.cmake" <<'EOF'
# fmt in header-only mode: no library to link.
get_filename_component(_fmt_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
foreach(_fmt_target fmt::fmt fmt::fmt-header-only)
  if(NOT TARGET ${_fmt_target})
    add_library(${_fmt_target} INTERFACE IMPORTED)
    set_target_properties(${_fmt_target} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${_fmt_prefix}/include"
      INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1")
  endif()
endforeach()
EOF
}

brotli_fixup() {
  # brotli installs its static libraries as lib*-static.a next to DLL import libraries, while
  # its pkg-config files name -lbrotlienc/-lbrotlidec; keep only the static ones under those
  # names, and let the two name the common library they need.
  local lib
  for lib in brotlicommon brotlidec brotlienc; do
    if [ -f "$prefix/lib/lib$lib-static.a" ]; then mv -f "$prefix/lib/lib$lib-static.a" "$prefix/lib/lib$lib.a"; fi
    rm -f "$prefix/lib/lib$lib.dll.a" "$prefix/bin/lib$lib.dll"
  done
  sed -i -E '/^Libs:/{/brotlicommon/!s/$/ -lbrotlicommon/}' "$prefix/lib/pkgconfig/libbrotlienc.pc" \
    "$prefix/lib/pkgconfig/libbrotlidec.pc"
}

start=$SECONDS
headers
cmake_build googletest /usr/src/googletest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
cmake_build yaml-cpp "$(source_of yaml-cpp)" \
  -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF
cmake_build brotli "$(source_of brotli)" -DBROTLI_DISABLE_TESTS=ON
brotli_fixup
cmake_build curl "$(source_of curl)" \
  -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF \
  -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_DISABLE_LDAP=ON -DHTTP_ONLY=ON -DENABLE_UNICODE=ON \
  -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DPICKY_COMPILER=OFF
icu_source="$(source_of icu)/source"
cmake_build icu-uc "$root/backend/cmake/icu-uc" -DICU_SOURCE="$icu_source"
log "ready in $((SECONDS - start)) s: $prefix"
