#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those that are missing, and generates the
# comma-decimal locale that the tests of invariant number formatting run under.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libpugixml-dev libssl-dev openssl libbullet-dev librecast-dev
  libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core
  libvorbis-dev # OGG clips: libvorbisfile decodes them
  libgtest-dev libgmock-dev libbenchmark-dev
  libassimp-dev # glTF figures and weapon models
  nlohmann-json3-dev # checks a glTF file's JSON before the importer reads it
  xvfb xauth libgl1-mesa-dri
  clang-format # the format check of scripts/test.sh
  locales # de_DE.UTF-8, a locale that writes 1,5 for one and a half
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  SUDO=(false)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "${SUDO[*]}" = false ]; then
    echo "Missing packages and neither root nor sudo: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locale is only for one test, which skips without it: no root, no locale, no failure.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  if [ "${SUDO[*]}" != false ]; then
    echo "Generating the de_DE.UTF-8 locale"
    "${SUDO[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "could not generate de_DE.UTF-8" >&2
  fi
fi
