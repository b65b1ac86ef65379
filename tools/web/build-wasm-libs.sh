#!/usr/bin/env bash
# Builds the C libraries the game links (zlib, libpng, FreeType, SQLite, libplist, jsoncpp) for
# WebAssembly from Debian's source packages, once, into a cache outside the clone:
#   ${ZB_WEB_CACHE:-~/.cache/zunbaro-web}/<key>/{include,lib,lib/pkgconfig}
# The key is made of the versions in wasm-libs.txt, this script and the compiler, so a warm cache
# costs nothing and any change to them builds a fresh prefix beside the old one. Prints the prefix.
#
# Emscripten's own "ports" would download these from the internet; Debian's sources come through
# apt, which is the one archive this project relies on. Each library is compiled file by file
# with emcc: their configure scripts probe the build machine, which is not the target.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
versions_file=$here/wasm-libs.txt
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Debian's emcc finds its JS optimiser's modules here

compiler=$(emcc --version)
key=$( { grep -v "^#" "$versions_file"; cat "$0"; echo "${compiler%%$'\n'*}"; } | sha256sum | cut -c1-16)
cache=${ZB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zunbaro-web}
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "build-wasm-libs: $*" >&2; }

# apt-get source needs deb-src entries; add them beside Debian's own list, once.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/zunbaro-deb-src.sources
  [ -f "$list" ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$list" >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee "${list%.sources}.list" >/dev/null
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

work=$(mktemp -d "${TMPDIR:-/tmp}/zunbaro-wasm-libs.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/prefix
mkdir -p "$stage/include" "$stage/lib/pkgconfig"
started=$(date +%s)

log "fetching sources into $work"
ensure_deb_src
specs=()
while read -r name version; do
  [ -n "$name" ] && [ "${name:0:1}" != "#" ] && specs+=("$name=$version")
done <"$versions_file"
(cd "$work" && apt-get source -qq "${specs[@]}" >"$work/apt-source.log" 2>&1) || {
  cat "$work/apt-source.log" >&2
  log "apt-get source failed (are the versions in $versions_file still in the archive?)"
  exit 1
}
src() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -1; }

CFLAGS=(-O2 -ffp-contract=off)
jobs=$(nproc)

# compile LIB DIR FLAGS... -- FILES...: each file to an object, all into lib/libLIB.a.
compile() {
  local lib=$1 dir=$2
  shift 2
  local flags=() files=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  files=("$@")
  mkdir -p "$work/obj/$lib"
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'f="$1"; shift; o="$0/$(echo "$f" | tr / _).o"; emcc "$@" -c "$f" -o "$o"' \
    "$work/obj/$lib" {} "${CFLAGS[@]}" "${flags[@]}"
  emar rcs "$stage/lib/lib$lib.a" "$work/obj/$lib"/*.o
}

pc() {  # pc NAME VERSION LIBS [REQUIRES]
  cat >"$stage/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
Name: $1
Description: $1 built for WebAssembly by Zunbaro's build-wasm-libs.sh
Version: $2
Requires: ${4:-}
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib $3
EOF
}

log "zlib"
d=$(src zlib)
(cd "$d" && compile z "$d" -DHAVE_UNISTD_H -DHAVE_STDARG_H -- adler32.c compress.c crc32.c deflate.c \
  gzclose.c gzlib.c gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
cp "$d/zlib.h" "$stage/include/"
# As zlib's configure would: everyone who includes zconf.h must see the z_off_t (off_t, 64 bits)
# the library was built with above, or calls such as crc32_combine get the wrong signature.
sed 's|^#ifdef HAVE_UNISTD_H .*|#if 1|' "$d/zconf.h" > "$stage/include/zconf.h"
pc zlib 1.2.13 -lz

log "libpng"
d=$(src libpng1.6)
cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
(cd "$d" && compile png16 "$d" -I"$stage/include" -DPNG_ARM_NEON_OPT=0 -- png.c pngerror.c pngget.c \
  pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c \
  pngwrite.c pngwtran.c pngwutil.c)
cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$stage/include/"
pc libpng 1.6.39 -lpng16 zlib

log "FreeType"
d=$(src freetype)
# The modules a TrueType font needs; gzip (WOFF tables) through the zlib above, not its own copy.
# ftinit registers exactly these modules (our list, not the full one in ftmodule.h).
mkdir -p "$work/ftconfig"
cat >"$work/ftconfig/zb_ftmodule.h" <<'EOF2'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF2
(cd "$d" && compile freetype "$d" -I"$d/include" -I"$work/ftconfig" -I"$stage/include" -DFT2_BUILD_LIBRARY -DFT_CONFIG_OPTION_SYSTEM_ZLIB \
  '-DFT_CONFIG_MODULES_H=<zb_ftmodule.h>' -- \
  src/base/ftsystem.c src/base/ftinit.c src/base/ftdebug.c src/base/ftbase.c src/base/ftbbox.c \
  src/base/ftbitmap.c src/base/ftglyph.c src/base/ftmm.c src/base/ftsynth.c src/base/ftstroke.c \
  src/truetype/truetype.c src/sfnt/sfnt.c src/smooth/smooth.c src/raster/raster.c \
  src/psnames/psnames.c src/autofit/autofit.c src/pshinter/pshinter.c src/cff/cff.c \
  src/psaux/psaux.c src/gzip/ftgzip.c)
mkdir -p "$stage/include/freetype2"
cp -r "$d/include/ft2build.h" "$d/include/freetype" "$stage/include/freetype2/"
pc freetype2 24.1.18 -lfreetype
sed -i 's|^Cflags: .*|Cflags: -I${prefix}/include/freetype2|' "$stage/lib/pkgconfig/freetype2.pc"

log "SQLite (amalgamation generated with the host's tclsh)"
d=$(src sqlite3)
mkdir -p "$work/sqlite-gen"
(cd "$work/sqlite-gen" && "$d/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) || {
  tail -20 "$work/sqlite-gen/make.log" >&2 2>/dev/null || tail -20 "$work/sqlite-gen/configure.log" >&2
  log "could not generate sqlite3.c"
  exit 1
}
# The browser keeps the store in memory and copies whole files to IndexedDB after a commit: the
# rollback journal leaves one plain database file between transactions, and no shared memory.
(cd "$work/sqlite-gen" && compile sqlite3 . -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL -- sqlite3.c)
cp "$work/sqlite-gen/sqlite3.h" "$stage/include/"
pc sqlite3 3.40.1 -lsqlite3

log "libplist"
d=$(src libplist)
(cd "$d" && compile plist-2.0 "$d" -I"$d/include" -I"$d/libcnary/include" -I"$d/src" \
  -DHAVE_STRPTIME -DHAVE_TM_TM_GMTOFF -DHAVE_TM_TM_ZONE -DHAVE_LOCALTIME_R -DHAVE_GMTIME_R \
  -DHAVE_MEMMEM -D_GNU_SOURCE -- src/plist.c src/bplist.c src/xplist.c src/base64.c \
  src/bytearray.c src/hashtable.c src/ptrarray.c src/time64.c libcnary/node.c libcnary/node_list.c)
cp -r "$d/include/plist" "$stage/include/"
pc libplist-2.0 2.2.0 -lplist-2.0

log "jsoncpp"
d=$(src libjsoncpp)
(cd "$d" && compile jsoncpp "$d" -I"$d/include" -x c++ -std=c++17 -fexceptions -- src/lib_json/json_reader.cpp \
  src/lib_json/json_value.cpp src/lib_json/json_writer.cpp)
cp -r "$d/include/json" "$stage/include/"
pc jsoncpp 1.9.5 -ljsoncpp
sed -i 's|^Cflags: .*|Cflags: -I${prefix}/include -I${prefix}/include/json|' "$stage/lib/pkgconfig/jsoncpp.pc"

# GL ES 2 and EGL come with the toolchain (WebGL through emscripten's GL layer).
pc glesv2 2.0 ""
pc egl 1.4 ""

grep -v '^#' "$versions_file" >"$stage/VERSIONS"
touch "$stage/.complete"
mkdir -p "$cache"
rm -rf "$prefix"
mv "$stage" "$prefix"
log "built in $(($(date +%s) - started)) s into $prefix"
echo "$prefix"
