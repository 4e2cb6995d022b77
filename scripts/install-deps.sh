#!/usr/bin/env bash
# Installs what building and testing Lettertide needs (Debian packages).
# Does nothing when everything is already there.
set -euo pipefail
# clang and libclang-rt-14-dev: libFuzzer for the fuzz targets (scripts/fuzz.sh).
# binkd and chromium: the league's end-to-end test (a hub and two boards
# polling each other over loopback; the hub's web page in a headless browser).
# debootstrap and qemu-user: the release archives (scripts/release.sh builds them
# in a Debian 11 build root; the checks run the ARM programs under qemu-user).
pkgs=(cmake g++ make pkg-config libncurses-dev ncurses-bin libgtest-dev libgmock-dev faketime tmux
      clang libclang-rt-14-dev binkd chromium debootstrap qemu-user)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
