#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: does nothing when all are
# present, so `make run` and `make test` can call it every time.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev
  libgl-dev libglx-dev libxcb1-dev libfontconfig-dev nettle-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libhunspell-dev hunspell-en-us libmythes-dev mythes-en-us
  pxlib-dev tango-icon-theme
  fonts-dejavu-core fonts-dejavu-extra xdg-utils ripgrep
  clang libclang-rt-14-dev lld llvm
  xvfb openbox xdotool x11-utils imagemagick poppler-utils python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
