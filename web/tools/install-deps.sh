#!/usr/bin/env bash
# Installs what the web edition needs to build and test, as root on Debian 12:
# Emscripten (with acorn for its optimizer), Chromium for the browser test,
# Node.js when there is none, and the page's npm packages from the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v em++ >/dev/null 2>&1 || missing+=(emscripten)
[ -f /usr/include/eigen3/Eigen/Core ] || missing+=(libeigen3-dev)
[ -f /usr/share/nodejs/acorn/package.json ] || missing+=(node-acorn)
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  ../scripts/apt-install "${missing[@]}"
fi

# puppeteer-core never downloads a browser; the test uses /usr/bin/chromium.
npm ci --no-audit --no-fund
