#!/usr/bin/env bash
# Builds the release archives into dist/, one per machine:
#
#   dist/lettertide-<version>-linux-<machine>.tar.gz
#
#   scripts/release.sh                   x86_64, aarch64 and armhf
#   scripts/release.sh x86_64            only the machines named
#
# Each archive holds one folder, lettertide/, ready to be unpacked as (or
# over) a door directory: the programs, the screen library, the starting data
# in starter/ (copied into place only where the door directory has none, so
# that an upgrade never touches the live quote file or a sysop's pictures),
# the screen and quote sources (sources/), README.txt, FILE_ID.DIZ and SHA256SUMS.
#
# The programs are built with the compilers and libraries of an older Debian
# release (a build root made with debootstrap from Debian's mirror; below), with
# ncursesw and the C++ runtime linked in: they need nothing on the board but
# the C library, of that release's age or newer. The build root is made once
# and kept in LT_BUILDROOT (default ~/.cache/lettertide/buildroot-bullseye,
# about 2.5 GB; delete it to start afresh). Making it needs root (debootstrap,
# chroot), network access to the mirror, debootstrap, cmake and make.
#
# The version is the project's (project(... VERSION) in CMakeLists.txt), the
# one the door's --version prints.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

# What goes into lettertide/ from a build: the door's programs and the sysop's
# tools, as paths in the build directory. A new program is one more line.
programs=(
  bin/LETRTIDE
  bin/LT_SETUP
  bin/LT_EDIT
  bin/LT_LEAGUE
  tools/slbc/slbc
  tools/quotes/quotes
)
# Starting data: copied into the door directory only where it is missing.
starter=(LETRTIDE.QTS LETRTIDE.ANS LETRTIDE.ASC)

machines=("$@")
[ ${#machines[@]} -gt 0 ] || machines=(x86_64 aarch64 armhf)
for m in "${machines[@]}"; do
  case $m in x86_64 | aarch64 | armhf) ;; *) echo "release: no such machine: $m (x86_64, aarch64, armhf)" >&2; exit 2 ;; esac
done

suite=bullseye
mirror=${LT_DEBIAN_MIRROR:-http://deb.debian.org/debian}
root=${LT_BUILDROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/lettertide/buildroot-$suite}
jobs=${RELEASE_JOBS:-$(nproc)}
step() { printf 'release: [%4d s] %s\n' "$SECONDS" "$1"; }
quiet() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

[ "$(id -u)" -eq 0 ] || { echo "release: run as root (the build root is made with debootstrap and used through chroot)" >&2; exit 1; }
for tool in debootstrap cmake make chroot tar gzip sha256sum; do
  command -v "$tool" >/dev/null || { echo "release: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

# ---------------------------------------------------------------- build root
# Debian 11's compilers (GCC 10) for the three machines, its glibc 2.31 and its
# static ncursesw (with the terminal database read from /etc/terminfo,
# /lib/terminfo and /usr/share/terminfo). The host's cmake and make drive the
# build; the compiler runs inside the root through chroot, so it sees only the
# root's headers and libraries. For that the root holds a link from its own
# path to its top (so every path under the root names the same file inside
# and out) and a copy of the host cmake's modules (its compiler checks).
cmake_root=$(cmake --system-information 2>/dev/null | sed -n 's/^CMAKE_ROOT "\(.*\)"$/\1/p' | head -n 1)
recipe="$suite g++ libncurses-dev g++-aarch64-linux-gnu g++-arm-linux-gnueabihf libncurses-dev:arm64 libncurses-dev:armhf $cmake_root"
make_root() {
  local new="$root.new"
  rm -rf "$new"
  mkdir -p "$(dirname "$root")"
  step "making the $suite build root in $root (debootstrap; a few minutes)..."
  quiet debootstrap --variant=minbase --arch=amd64 \
    --include=g++,libncurses-dev,g++-aarch64-linux-gnu,g++-arm-linux-gnueabihf "$suite" "$new" "$mirror"
  cp /etc/resolv.conf "$new/etc/resolv.conf"
  step "adding the arm64 and armhf ncursesw to the build root..."
  quiet chroot "$new" dpkg --add-architecture arm64
  quiet chroot "$new" dpkg --add-architecture armhf
  quiet chroot "$new" apt-get update
  quiet chroot "$new" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    libncurses-dev:arm64 libncurses-dev:armhf
  chroot "$new" apt-get clean
  # Links that name an absolute path would lead the host's cmake (which looks
  # for the libraries from outside) to the host's own files: make them relative.
  find "$new" -xdev -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$new$(readlink "$link")")" "$link"
  done
  mkdir -p "$new$cmake_root"
  cp -a "$cmake_root/Modules" "$new$cmake_root/"
  mv "$new" "$root"
  mkdir -p "$root$(dirname "$root")"
  ln -sfn / "$root$root"
  echo "$recipe" >"$root/.lettertide-root"
}
mkdir -p "$(dirname "$root")"
exec 8>"$root.lock"
flock 8
if [ ! -f "$root/.lettertide-root" ] || [ "$(cat "$root/.lettertide-root")" != "$recipe" ]; then
  rm -rf "$root"
  make_root
fi

# ------------------------------------------------------------- the sources
# The checkout's tracked files, copied into the root (under a folder of this
# checkout's own, so that two checkouts never share a build).
work="$root/lt/$(printf '%s' "$top" | sha256sum | cut -c1-12)"
src="$work/src"
mkdir -p "$src"
git ls-files -z | LC_ALL=C sort -z >"$work/files.new"
if [ -f "$work/files" ]; then
  # Files no longer tracked go; the others keep their times, so that the
  # build redoes only what changed.
  LC_ALL=C comm -z -23 "$work/files" "$work/files.new" | (cd "$src" && xargs -0 -r rm -f)
fi
mv "$work/files.new" "$work/files"
tar -cf - --null -T "$work/files" | tar -xpf - -C "$src"
version=$(sed -n 's/^project(Lettertide VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt's project()" >&2; exit 1; }
epoch=$(git log -1 --format=%ct 2>/dev/null || date +%s)

# --------------------------------------------------------------- the builds
triplet_of() {
  case $1 in
    x86_64) echo x86_64-linux-gnu ;;
    aarch64) echo aarch64-linux-gnu ;;
    armhf) echo arm-linux-gnueabihf ;;
  esac
}
build_machine() {
  local m=$1 triplet build wrapper targets=()
  triplet=$(triplet_of "$m")
  build="$work/build/$m"
  wrapper="$work/cxx-$m"
  printf '#!/bin/sh\n# %s-g++-10 inside the build root, in the same directory.\nexec chroot "%s" /bin/sh -c '\''cd "$0" && exec "$@"'\'' "$PWD" /usr/bin/%s-g++-10 "$@"\n' \
    "$triplet" "$root" "$triplet" >"$wrapper"
  chmod +x "$wrapper"
  local cross=()
  if [ "$m" != x86_64 ]; then
    local processor=$m
    [ "$m" = armhf ] && processor=arm
    cross=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$processor" -DCMAKE_LIBRARY_ARCHITECTURE="$triplet")
  fi
  step "building for $m (GCC 10 of the build root)..."
  quiet cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLT_TESTS=OFF -DLT_BENCH=OFF \
    -DLT_WERROR=OFF -DLT_STATIC_RUNTIME=ON -DCMAKE_CXX_COMPILER="$wrapper" -DCMAKE_SYSROOT="$root" \
    -DCMAKE_EXE_LINKER_FLAGS=-s -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY "${cross[@]}"
  for p in "${programs[@]}"; do targets+=("$(basename "$p")"); done
  # The shipped data are the same bytes on every machine: the x86_64 build,
  # whose tools run here, makes them.
  [ "$m" = x86_64 ] && targets+=(screen_library quote_library opening_pictures)
  quiet cmake --build "$build" -j"$jobs" --target "${targets[@]}"
}

# README.txt: the parts of README.md between "<!-- sysop -->" and
# "<!-- /sysop -->" as plain text (headings underlined, no Markdown marks).
readme_text() {
  awk '
    /<!-- \/sysop -->/ { on = 0; next }
    /<!-- sysop -->/ { on = 1; next }
    !on { next }
    /^#+ / {
      if (last != "") print ""
      level = index($0, " ") - 1
      title = substr($0, level + 2)
      gsub(/`/, "", title)
      print title
      line = title; gsub(/./, (level <= 2 ? "=" : "-"), line)
      print line
      last = line
      next
    }
    {
      gsub(/\*\*/, "")
      gsub(/`/, "")
      print
      last = $0
    }' README.md
}

# FILE_ID.DIZ: at most 10 lines of at most 45 characters, plain ASCII, CR LF.
file_id_diz() {
  printf '%s\r\n' \
    "Lettertide $version for Linux $1" \
    "A daily word-puzzle door: drop each column's" \
    "scrambled letters into the grid until the" \
    "hidden quotation reads. Month scores, champs," \
    "score board, ANSI and plain-text bulletins." \
    "Drop files: DOOR.SYS, DOOR32.SYS, CHAIN.TXT," \
    "DORINFOn.DEF, SFDOORS.DAT, CALLINFO.BBS." \
    "Any board: standard I/O (pty, socket), a" \
    "DOOR32.SYS socket, or a serial line. Multi-" \
    "node; ANSI, plain and UTF-8 callers."
}

package() {
  local m=$1 stage name
  stage="$top/build-release/stage/$m"
  name="lettertide-$version-linux-$m"
  rm -rf "$stage"
  mkdir -p "$stage/lettertide/starter" "$stage/lettertide/sources/screens"
  local data="$work/build/x86_64/share"
  for p in "${programs[@]}"; do cp "$work/build/$m/$p" "$stage/lettertide/"; done
  cp "$data/LETRTIDE.SLB" "$stage/lettertide/"
  for f in "${starter[@]}"; do cp "$data/$f" "$stage/lettertide/starter/"; done
  cp "$src"/data/screens/*.scr "$src/data/screens/README.md" "$stage/lettertide/sources/screens/"
  cp "$src/data/quotes/quotes.txt" "$stage/lettertide/sources/"
  readme_text >"$stage/lettertide/README.txt"
  file_id_diz "$m" >"$stage/lettertide/FILE_ID.DIZ"
  (cd "$stage/lettertide" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS)
  mkdir -p "$top/dist"
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" -C "$stage" -cf - lettertide |
    gzip -n -9 >"$top/dist/$name.tar.gz.new"
  mv "$top/dist/$name.tar.gz.new" "$top/dist/$name.tar.gz"
  step "dist/$name.tar.gz ($(du -k "$top/dist/$name.tar.gz" | cut -f1) KiB)"
}

need_x86=1
for m in "${machines[@]}"; do [ "$m" = x86_64 ] && need_x86=0; done
[ $need_x86 -eq 1 ] && build_machine x86_64   # for the shipped data
for m in "${machines[@]}"; do
  build_machine "$m"
  package "$m"
done
step "done"
