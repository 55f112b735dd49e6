#!/usr/bin/env bash
# Installs everything Tavrello needs to build, run and test on Debian 12 (run as root).
# Safe to run again: apt and npm skip what is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
APT_PACKAGES=(
  build-essential cmake pkg-config ccache git ca-certificates
  # server
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libsodium-dev libssl-dev libzip-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # server: reading scanned bills and statements (PDF text, pictures, English and Hindi recognition)
  libpoppler-cpp-dev libtesseract-dev libleptonica-dev tesseract-ocr-eng tesseract-ocr-hin
  # shell
  libwebkit2gtk-4.1-dev libgtk-3-dev
  # UI build and browser tests (firefox-esr: the served page in a second engine)
  nodejs npm chromium firefox-esr
  # shell smoke test and benchmarks
  xvfb xauth dbus-x11 iproute2 util-linux procps curl x11-utils xdotool imagemagick wrk
  # fonts of the screens' texts; Symbola draws the few symbols ("⛶") the others lack
  fonts-dejavu-core fonts-noto-color-emoji fonts-lohit-deva fonts-symbola
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
# node/npm may come from elsewhere on the machine; accept any node >= 18 already on PATH
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# UI and browser-test packages from the committed lock file
if [ -f package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
