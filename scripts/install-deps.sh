#!/bin/bash
# install-deps.sh [--arch ARCH]
# Installs the Debian packages that building, running and testing need,
# only those that are missing. Needs root (or sudo) when something is missing.
# With --arch (arm64, armhf) also what a cross build for that Debian
# architecture and its emulated test run need: the cross compilers, the
# architecture's development packages (multiarch) and qemu-user.
set -euo pipefail
arch=""
if [ "${1:-}" = "--arch" ]; then
    arch="${2:?install-deps.sh --arch ARCH}"
    shift 2
fi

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
    # The desktops the program is tried under: X11 with a window manager and
    # a panel, and a Wayland compositor with XWayland.
    openbox lxpanel weston xwayland
    # How the X11 session runs autostart entries (openbox-xdg-autostart).
    python3-xdg
    # Qt programs as native Wayland clients.
    qtwayland5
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

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
native="$(dpkg --print-architecture)"
if [ -n "$arch" ] && [ "$arch" != "$native" ]; then
    case "$arch" in
        arm64|armhf) ;;
        *) echo "install-deps: no cross build for $arch (arm64 or armhf)" >&2; exit 2 ;;
    esac
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        $sudo dpkg --add-architecture "$arch"
    fi
    packages+=(crossbuild-essential-"$arch" qemu-user-static binfmt-support
               qtbase5-dev:"$arch" libqt5svg5-dev:"$arch" libqt5sql5-sqlite:"$arch"
               qttools5-dev:"$arch" libargon2-dev:"$arch"
               # The sanitizer run-time libraries the fuzz replay loads.
               libasan8:"$arch" libubsan1:"$arch"
               # The Wayland platform of the emulated Wayland tests.
               qtwayland5:"$arch")
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Installing qemu-user-static may register its interpreters for the whole
# machine; emulated programs run only through scripts/emulate.sh, which
# switches the one it needs on for its own run.
if [ -n "$arch" ] && [ -e /proc/sys/fs/binfmt_misc/status ]; then
    for name in qemu-aarch64 qemu-arm; do
        [ -e /proc/sys/fs/binfmt_misc/$name ] || continue
        # Not while an emulated run holds the entry (see scripts/emulate.sh).
        exec 9>"/run/lock/verodesk-$name.lock"
        if flock -x -n 9; then
            $sudo update-binfmts --disable $name || true
        fi
        exec 9>&-
    done
fi
exit 0
