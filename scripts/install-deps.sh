#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need; quick when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libtweeny-dev libglm-dev
  libcurl4-openssl-dev libcpp-httplib-dev libcli11-dev libutf8proc-dev
  libgtest-dev libgmock-dev libbenchmark-dev time
  clang libclang-rt-14-dev
  fonts-noto-color-emoji
  libplplot-dev clickhouse-server
  # The web build: the compiler, what fetching and building Debian's sources for it needs, and the
  # browser its tests run in.
  emscripten dpkg-dev tcl chromium
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
# npm brings the web tests' browser driver; a machine with a Node.js of its own has its own npm.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and no root rights or sudo to install them" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
