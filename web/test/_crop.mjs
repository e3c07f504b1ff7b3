import fs from 'node:fs'; import os from 'node:os'; import path from 'node:path';
import { launchBrowser } from './support.mjs';
const [file, outPrefix, chunk = '1000'] = process.argv.slice(2);
const browser = await launchBrowser(fs.mkdtempSync(path.join(os.tmpdir(), 'c-')));
const page = await browser.newPage();
await page.goto('file://' + path.resolve(file));
const { w, h } = await page.evaluate(() => { const i = document.querySelector('img'); return { w: i.naturalWidth, h: i.naturalHeight }; });
await page.setViewport({ width: w, height: Math.min(h, 16000) });
await page.evaluate(() => { document.body.style.margin = '0'; });
let n = 0;
for (let y = 0; y < h; y += Number(chunk)) {
  await page.screenshot({ path: `${outPrefix}-${n++}.png`, clip: { x: 0, y, width: w, height: Math.min(Number(chunk), h - y) }, captureBeyondViewport: true });
}
console.log(w, h, n);
await browser.close();
