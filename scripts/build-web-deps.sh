#!/usr/bin/env bash
# Builds the libraries of the WebAssembly build (SDL2, SDL2_image, SDL2_ttf with FreeType, SDL2_mixer,
# SQLite, utf8proc) from Debian's source packages, once, into a prefix cached outside the checkout. Prints the
# prefix on its last line. The cache key is the versions below plus this script's own hash, so a change
# to either builds afresh; a finished prefix is reused as it is.
# The machine's apt configuration is left alone: the deb-src entries and their lists live in a private
# folder beside the cache.
set -euo pipefail

# Debian 12 source package versions (apt verifies each download against its .dsc).
SOURCES=(
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "sqlite3=3.40.1-2+deb12u2"
  "utf8proc=2.8.0-1"
)

script_hash=$(sha256sum "$0" | cut -c1-12)
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/pantrylab/web-deps"
prefix="$cache_root/$script_hash"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

export NODE_PATH=/usr/share/nodejs  # Debian's emcc looks for its acorn there
jobs=$(nproc)
work="$cache_root/work-$script_hash"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources" "$work/src"

# deb-src twins of the system's deb822 entries.
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  sed 's/^Types: deb$/Types: deb-src/' "$file" > "$work/apt/sources/$(basename "$file")"
done
apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources"
  -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o APT::Get::Only-Source=true)
# apt's download user cannot write into a private folder under root's home.
[ "$(id -u)" -eq 0 ] && apt_private+=(-o APT::Sandbox::User=root)
echo "build-web-deps: fetching ${SOURCES[*]}" >&2
apt-get "${apt_private[@]}" update -qq >&2
(cd "$work/src" && apt-get "${apt_private[@]}" source -qq "${SOURCES[@]}" >&2)

source_dir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }
log() { echo "build-web-deps: $*" >&2; }

cmake_lib() {  # name source-dir cmake-options...
  local name=$1 dir=$2
  shift 2
  log "building $name"
  emcmake cmake -S "$dir" -B "$work/build-$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$work/build-$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >> "$work/build-$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >> "$work/build-$name.log" 2>&1 ||
    { tail -n 40 "$work/build-$name.log" >&2; log "$name failed (log: $work/build-$name.log)"; return 1; }
}

build_sdl2() {
  cmake_lib sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_freetype() {
  cmake_lib freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sqlite() {
  log "building sqlite"
  local dir
  dir=$(source_dir sqlite3)
  # Debian ships the full tree: make the one-file amalgamation on the host, then compile it for wasm.
  (mkdir -p "$work/build-sqlite" && cd "$work/build-sqlite" && "$dir/configure" > ../build-sqlite.log 2>&1 &&
    make sqlite3.c >> ../build-sqlite.log 2>&1 &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
      -c sqlite3.c -o sqlite3.o >> ../build-sqlite.log 2>&1 &&
    emar rcs libsqlite3.a sqlite3.o &&
    mkdir -p "$prefix/include" "$prefix/lib" && cp sqlite3.h sqlite3ext.h "$prefix/include/" &&
    cp libsqlite3.a "$prefix/lib/") ||
    { tail -n 40 "$work/build-sqlite.log" >&2; log "sqlite failed"; return 1; }
}

build_utf8proc() {
  log "building utf8proc"
  local dir
  dir=$(source_dir utf8proc)
  # One file (its tables are included from utf8proc_data.c).
  (mkdir -p "$work/build-utf8proc" && cd "$work/build-utf8proc" &&
    emcc -O2 -DUTF8PROC_STATIC -I"$dir" -c "$dir/utf8proc.c" -o utf8proc.o > ../build-utf8proc.log 2>&1 &&
    emar rcs libutf8proc.a utf8proc.o &&
    mkdir -p "$prefix/include" "$prefix/lib" && cp "$dir/utf8proc.h" "$prefix/include/" &&
    cp libutf8proc.a "$prefix/lib/") ||
    { tail -n 40 "$work/build-utf8proc.log" >&2; log "utf8proc failed"; return 1; }
}

build_image() {
  cmake_lib sdl2-image "$(source_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_ttf() {
  cmake_lib sdl2-ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_FREETYPE=ON
}

build_mixer() {
  cmake_lib sdl2-mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_CMD=OFF
}

# SDL2 first (the other three build on it), FreeType, SQLite and utf8proc beside it. A failure stops the rest.
trap 'jobs -p | xargs -r kill 2>/dev/null' EXIT
start=$SECONDS
pids=()
build_sqlite & pids+=($!)
build_utf8proc & pids+=($!)
build_freetype & freetype_pid=$!
build_sdl2
wait "$freetype_pid"
build_image & pids+=($!)
build_mixer & pids+=($!)
build_ttf
for pid in "${pids[@]}"; do wait "$pid"; done

touch "$prefix/.complete"
rm -rf "$work"
log "built in $((SECONDS - start)) s into $prefix"
echo "$prefix"
