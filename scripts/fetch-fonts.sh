#!/bin/bash
# Fetches the bundled fonts (pinned npm packages, checked by digest) and
# unpacks the files the build compiles into the program.
# The cache is VERODESK_FONT_CACHE, or .cache/fonts/ in the source tree;
# the font files end up in its files/ folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
list="$here/resources/fonts/npm-packages.txt"
cache="${VERODESK_FONT_CACHE:-$here/.cache/fonts}"
files="$cache/files"
# Weights the interface draws: ordinary and bold.
wanted=(
    Nunito_400Regular.ttf Nunito_700Bold.ttf
    SourceCodePro_400Regular.ttf SourceCodePro_700Bold.ttf
)

integrity() { printf 'sha512-%s' "$(openssl dgst -sha512 -binary "$1" | base64 -w0)"; }

mkdir -p "$cache" "$files"
while read -r pkg digest; do
    [ -z "$pkg" ] || [ "${pkg#\#}" != "$pkg" ] && continue
    name="${pkg%@*}"; version="${pkg##*@}"
    short="${name##*/}"
    # npm pack's name for a scoped package: scope and name joined by a dash.
    tarball="$cache/$(printf '%s' "${name#@}" | tr / -)-$version.tgz"
    if [ ! -f "$tarball" ] || [ "$(integrity "$tarball")" != "$digest" ]; then
        rm -f "$tarball"
        command -v npm >/dev/null || { echo "fetch-fonts: npm is not installed" >&2; exit 1; }
        (cd "$cache" && npm pack --silent "$pkg" >/dev/null)
    fi
    if [ "$(integrity "$tarball")" != "$digest" ]; then
        rm -f "$tarball"
        echo "fetch-fonts: $pkg does not match its digest in $list" >&2
        exit 1
    fi
    unpack="$(mktemp -d)"
    tar -xzf "$tarball" -C "$unpack" --wildcards package/LICENSE_FONT 'package/*/*.ttf'
    for f in "${wanted[@]}"; do
        found=("$unpack"/package/*/"$f")
        [ -f "${found[0]}" ] && cp "${found[0]}" "$files/$f"
    done
    cp "$unpack/package/LICENSE_FONT" "$files/$short-LICENSE"
    rm -rf "$unpack"
done <"$list"

for f in "${wanted[@]}"; do
    [ -f "$files/$f" ] || { echo "fetch-fonts: $f is in none of the packages" >&2; exit 1; }
done
