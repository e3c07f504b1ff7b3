// How long the page takes to ask its first question, measured in headless
// Chromium: on a slow link (1.6 Mbit/s down, 750 kbit/s up, 150 ms latency)
// with the processor slowed four times (the DevTools Protocol's network and
// CPU throttling), and with neither. Each load starts with an empty cache;
// the median of three loads is held to its target.
//
//   node web/test/load-speed.mjs     (after make web)
import assert from 'node:assert/strict';
import { run, session } from './support.mjs';

const CONDITIONS = [
  { name: 'throttled: 1.6 Mbit/s, 150 ms, CPU x4', targetMs: 3000,
    network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 }, cpu: 4 },
  { name: 'unthrottled', targetMs: 1000, network: null, cpu: 1 },
];
const LOADS = 3;

async function firstQuestion(browser, url, condition) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    if (condition.network) await cdp.send('Network.emulateNetworkConditions', condition.network);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: condition.cpu });
    const start = Date.now();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(
      () => window.keldrim && window.keldrim.waiting() && window.keldrim.screen().includes('READ MATERIAL PROPERTIES'),
      { timeout: 60000, polling: 10 });
    return { ms: Date.now() - start, bytes };
  } finally {
    await context.close();
  }
}

async function main() {
  const failures = [];
  await session(async ({ browser, origin }) => {
    const url = origin + '/';
    // One load first, so that the browser's own start-up is not measured.
    await firstQuestion(browser, url, CONDITIONS[1]);
    for (const condition of CONDITIONS) {
      const loads = [];
      for (let k = 0; k < LOADS; k++) loads.push(await firstQuestion(browser, url, condition));
      const times = loads.map((l) => l.ms).sort((p, q) => p - q);
      const median = times[Math.floor(LOADS / 2)];
      console.log(`${condition.name}: first question after ${times.join(', ')} ms (median ${median} ms, ` +
                  `target ${condition.targetMs} ms); ${Math.round(loads[0].bytes / 1024)} KiB transferred`);
      if (median > condition.targetMs) failures.push(`${condition.name}: ${median} ms > ${condition.targetMs} ms`);
    }
  }, { what: 'measured' });
  assert.deepEqual(failures, [], 'the first question comes within its target');
}

run(main);
