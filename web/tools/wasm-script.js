// wasm-script.js IN.wasm OUT.js: the module as a script that sets
// window.KELDRIM_WASM_BASE64, for a page opened from disk.
'use strict';
const fs = require('fs');
const [input, output] = process.argv.slice(2);
const base64 = fs.readFileSync(input).toString('base64');
fs.writeFileSync(output + '.tmp', 'window.KELDRIM_WASM_BASE64 = "' + base64 + '";\n');
fs.renameSync(output + '.tmp', output);
