#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when any is missing.
# Quiet and quick when everything is already there. `deps.sh bench` also installs what the
# benchmarks compare against (the general-purpose engine bench/startup runs beside the game).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libsqlite3-dev sqlite3
  libglm-dev nlohmann-json3-dev libfmt-dev libstb-dev libtinygltf-dev
  libbullet-dev
  libfreetype-dev libharfbuzz-dev
  libfribidi-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
  libcurl4-openssl-dev libssl-dev
  libcpp-httplib-dev
  libpng-dev libjpeg62-turbo-dev
  clang libclang-rt-14-dev llvm
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core fonts-wqy-zenhei
  xvfb xauth libgl1-mesa-dri
  python3
)
if [[ "${1:-}" == "bench" ]]; then
  packages+=(godot3-server)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "deps: installing ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
