// How long the page's sweep takes: 91 angles of a [±θ]2s plate in buckling,
// each with the closed form and the general solution (18 terms per
// direction), in the page's WebAssembly on the desk's processor; three sweeps,
// the median held to its target.
//
//   node web/test/sweep-speed.mjs     (after make web)
import assert from 'node:assert/strict';
import { run, session, waitFor } from './support.mjs';

const TARGET_MS = 3000;
const SWEEPS = 3;
// T300/5208, [±45]2s, 0.3 m x 0.2 m, buckling under Nxx with Nyy = 0 held.
const SCRIPT = ['N', '1', '181E9 10.3E9 0.28 7.17E9', '0.02E-6 22.5E-6', '0.000125', 'Y', 'N', '4', '1 45', '1 -45',
  '1 45', '1 -45', 'Y', '0.3', '0.2', 'Y', 'N', '5', '1', '0', 'Y', 'N', 'N', 'N', 'N', ''];

async function main() {
  let median = 0;
  await session(async ({ browser, origin }) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const code = Buffer.from(SCRIPT.map((l) => l + '\n').join('')).toString('base64url');
    await page.goto(`${origin}/#script=${code}`, { waitUntil: 'load' });
    await waitFor(page, () => window.keldrim && window.keldrim.bench(), 'the run and the general solution beside it');
    const times = [];
    for (let k = 0; k < SWEEPS; k++) {
      await page.evaluate(() => {
        document.querySelector('#sweep-parameter').value = '2';
        document.querySelector('#sweep-from').value = '0';
        document.querySelector('#sweep-to').value = '90';
        document.querySelector('#sweep-count').value = '91';
        window.sweepStarted = performance.now();
        document.querySelector('#sweep-run').click();
      });
      await waitFor(page, (k) => window.keldrim.sweepsDone() > k, 'the sweep', k);
      times.push(await page.evaluate(() => {
        const points = window.keldrim.sweep().points.filter((p) => p.result.lines).length;
        if (points !== 91) throw new Error(`${points} points computed`);
        return { wasm: window.keldrim.sweepTime(), drawn: performance.now() - window.sweepStarted };
      }));
    }
    const sorted = times.map((t) => Math.round(t.drawn)).sort((p, q) => p - q);
    median = sorted[1];
    console.log(`91-point angle sweep with the general buckling solution: ${times.map((t) => Math.round(t.wasm)).join(', ')} ms ` +
                `in the WebAssembly, ${times.map((t) => Math.round(t.drawn)).join(', ')} ms from the click to the curve drawn (median ${median} ms, target ${TARGET_MS} ms)`);
  }, { what: 'measured' });
  assert.ok(median <= TARGET_MS, `the sweep takes ${median} ms > ${TARGET_MS} ms`);
}

run(main);
