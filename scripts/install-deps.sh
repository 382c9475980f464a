#!/bin/bash
# Installs the Debian packages that building, running and testing need,
# only those that are missing. Needs root (or sudo) when something is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5sql5-sqlite
    qttools5-dev qttools5-dev-tools
    libargon2-dev
    # The keyboard road runs under a real window manager.
    xvfb xauth x11-utils xdotool imagemagick openbox
    # The progress page test renders it in a real browser.
    chromium
    unzip python3 psmisc openssl
    fontconfig fonts-dejavu-core fonts-noto-cjk fonts-roboto-unhinted
    # The package test builds the package: dpkg-shlibdeps and file.
    dpkg-dev file
)
# The bundled fonts come from the npm registry (scripts/fetch-fonts.sh).
command -v npm >/dev/null || packages+=(npm)
# Checking the Debian package.
if [ "${VERODESK_PACKAGING:-0}" = 1 ]; then
    packages+=(lintian)
fi
if [ "${VERODESK_FUZZ:-0}" = 1 ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
