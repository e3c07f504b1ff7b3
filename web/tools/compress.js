// compress.js DIR FILE...: FILE.gz and FILE.br beside each FILE in DIR, for a
// server that sends a precompressed copy to a browser that accepts it.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const [dir, ...names] = process.argv.slice(2);
for (const name of names) {
  const file = path.join(dir, name);
  const data = fs.readFileSync(file);
  const gzip = zlib.gzipSync(data, { level: 9 });
  const brotli = zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
  for (const [suffix, bytes] of [['.gz', gzip], ['.br', brotli]]) {
    fs.writeFileSync(file + suffix + '.tmp', bytes);
    fs.renameSync(file + suffix + '.tmp', file + suffix);
  }
}
