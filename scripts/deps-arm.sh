#!/usr/bin/env bash
# Installs what the 32-bit ARM lane needs, only what is missing: the armhf cross
# compiler, the user-mode emulator that runs the lane's tests, and the armhf
# development packages of the module's dependencies (through Debian multiarch).
# Non-interactive. Exits non-zero, with the reason on stderr, when it cannot.
set -euo pipefail

# python3: the local statistics service that the lane's tests start runs natively.
native=(g++-arm-linux-gnueabihf qemu-user file cmake ninja-build pkg-config googletest vorbis-tools python3)
armhf=(zlib1g-dev libpng-dev libvorbisidec-dev libgtest-dev libgmock-dev libgles-dev libegl-dev
       libfreetype-dev)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${native[@]}"; do installed "$p" || missing+=("$p"); done
for p in "${armhf[@]}"; do installed "$p:armhf" || missing+=("$p:armhf"); done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null || ! command -v dpkg >/dev/null; then
  echo "deps-arm: no apt-get/dpkg here; cannot install: ${missing[*]}" >&2
  exit 1
fi
if [ -n "$SUDO" ] && ! sudo -n true 2>/dev/null; then
  echo "deps-arm: not root and no password-less sudo; cannot install: ${missing[*]}" >&2
  exit 1
fi

added_arch=0
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
  $SUDO dpkg --add-architecture armhf
  added_arch=1
fi

# Leaves the machine as it was when the architecture was added here for nothing.
undo_arch() {
  if [ "$added_arch" -eq 1 ] && [ -z "$(dpkg-query -W -f='${binary:Package}\n' '*:armhf' 2>/dev/null)" ]; then
    $SUDO dpkg --remove-architecture armhf || true
    $SUDO apt-get update -qq </dev/null >/dev/null 2>&1 || true
  fi
}

echo "deps-arm: installing ${missing[*]}"
if ! $SUDO apt-get update -qq </dev/null; then
  echo "deps-arm: apt-get update failed" >&2
  undo_arch
  exit 1
fi
# Multiarch needs the native and armhf copies of a library at the same version,
# so apt may also upgrade native libraries here.
if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null; then
  echo "deps-arm: apt-get install failed" >&2
  undo_arch
  exit 1
fi
