#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/deps.sh [extra packages...]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config file
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libvorbisidec-dev vorbis-tools
  libassimp-dev
  libstb-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libx11-dev
  libfreetype-dev fonts-dejavu-core
  python3
  clang libclang-rt-14-dev llvm-14
  "$@"
)

# Only a copy for this machine's architecture (or an architecture-independent one)
# counts: the ARM lane installs ":armhf" copies of the same packages, which the
# native build cannot use. An unqualified name makes apt install the native copy.
native=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  arch="$native|all"
  [[ "$p" == *:* ]] && arch="${p##*:}"  # a name given with its architecture
  if ! dpkg-query -W -f='${Architecture} ${Status}\n' "$p" 2>/dev/null |
      grep -Eq "^($arch) install ok installed$"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq </dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
