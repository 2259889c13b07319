#!/usr/bin/env bash
# Puts the web build's files together into a static site: BUILD/site/ (the game) and BUILD/bare-site/
# (the bare SDL2 page the budgets compare with). The service worker gets the site's file list and a
# version made from the files' contents, so every change ships as a new version.
set -euo pipefail
build=${1:?usage: make-web-site.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
site="$build/site"
rm -rf "$site" "$build/bare-site"
mkdir -p "$site/icons" "$build/bare-site"
cp "$build/pantrylab.js" "$build/pantrylab.wasm" "$build/pantrylab.data" "$root/web/index.html" \
  "$root/web/manifest.webmanifest" "$site/"
cp "$root/web/icons/icon-192.png" "$root/web/icons/icon-512.png" "$site/icons/"

files=$(cd "$site" && find . -type f | sed 's|^\./||' | sort)
version=$(cd "$site" && sha256sum $files | sha256sum | cut -c1-16)
list=$(printf '"./"'; for file in $files; do printf ', "%s"' "$file"; done)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[$list]|" "$root/web/sw.js" > "$site/sw.js"

cp "$build/bare_sdl_page.js" "$build/bare_sdl_page.wasm" "$build/bare-site/"
cp "$root/web/bare/index.html" "$build/bare-site/"
echo "make-web-site: $site (version $version)"
