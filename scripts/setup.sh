# Shared by test.sh and run.sh: installs what the build needs, then configures and builds into build/.
# shellcheck shell=bash

PACKAGES=(
  g++ cmake make pkg-config libgtest-dev libgmock-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev poppler-utils
  libxlsxwriter-dev liborcus-dev libixion-dev libboost-dev libfreexl-dev qt6-translations-l10n
  fonts-dejavu-core xvfb xauth x11-apps unzip locales
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_project() {
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DORSANA_SANITIZE=ON -DORSANA_WERROR="$werror" >/dev/null
  cmake --build build -j"$(nproc)"
}
