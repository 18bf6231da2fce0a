#!/usr/bin/env bash
# Installs the Debian packages that are missing: deps.sh game for what
# building and running the game needs, deps.sh (or deps.sh all) for the tests'
# tools and libraries as well.
set -euo pipefail
GAME_PKGS=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libvorbis-dev libogg-dev libjpeg62-turbo-dev zlib1g-dev libcurl4-openssl-dev
  libstb-dev libimgui-dev libgl-dev libegl-dev libgl1-mesa-dri
  fonts-dejavu-core
)
TEST_PKGS=(
  git python3
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
  xvfb xauth
  clang libclang-rt-14-dev
)
case "${1:-all}" in
  game) PKGS=("${GAME_PKGS[@]}") ;;
  all) PKGS=("${GAME_PKGS[@]}" "${TEST_PKGS[@]}") ;;
  *)
    echo "usage: deps.sh [game|all]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  # As root apt-get runs as it is; otherwise through sudo when there is one.
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      SUDO=(sudo)
    else
      echo "deps.sh: these Debian packages are missing: ${missing[*]}" >&2
      echo "Installing them needs root, and sudo is not available." >&2
      echo "Run this as root, then start again:" >&2
      echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  "${SUDO[@]}" apt-get update -q
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
