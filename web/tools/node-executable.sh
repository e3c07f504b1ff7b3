#!/bin/sh
# node-executable.sh IN.js OUT: OUT is IN.js made an executable Node script.
set -e
{ echo '#!/usr/bin/env node'; cat "$1"; } > "$2.tmp"
chmod +x "$2.tmp"
mv "$2.tmp" "$2"
