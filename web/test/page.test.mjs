// The page in headless Chromium: serves build-web/ on 127.0.0.1, types whole
// dialogues into the terminal and compares what the page shows and keeps with
// what the console program (build/keldrim) gives for the same answers.
//
//   node web/test/page.test.mjs     (after make build and make web)
//
// Chromium is Debian's (/usr/bin/chromium, or $CHROMIUM); nothing is downloaded.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from './serve.mjs';
import {
  FILES, answersOf, assertDialogue, assertPrinted, launchBrowser, nativeProgram, openPage, paste,
  runNative, shotDir, tableDeflections, top, typeAnswer, waitFor, webDir,
} from './support.mjs';

async function main() {
  for (const need of [nativeProgram, path.join(webDir, 'index.html'), path.join(webDir, 'keldrim.wasm')]) {
    assert.ok(fs.existsSync(need), `${need} is missing: make build web first`);
  }
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'keldrim-web-profile-'));
  const browser = await launchBrowser(profile);
  const requests = [];
  let passed = 0;
  const check = async (name, body) => {
    await body();
    passed++;
    console.log(`ok ${passed} - ${name}`);
  };
  try {
    // A first visit: the whole dialogue typed key by key (a Tab between two values).
    const first = answersOf('dialogue-first.txt');
    const firstNative = runNative(first);
    assert.equal(firstNative.status, 0, firstNative.stderr);
    let { page, errors } = await openPage(browser, origin + '/', requests);
    await check('a typed dialogue gives the console program\'s screen and files', async () => {
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), {}, 'a new browser keeps no files');
      // Line editing: a line typed past the terminal's width and erased again.
      await waitFor(page, () => window.keldrim.waiting(), 'the program to ask');
      await page.keyboard.type('x'.repeat(95));
      for (let k = 0; k < 95; k++) await page.keyboard.press('Backspace');
      for (const answer of first) await typeAnswer(page, answer);
      await waitFor(page, () => window.keldrim.runs() === 1, 'the run to end');
      assertDialogue(await page.evaluate(() => window.keldrim.screen()), firstNative.stdout, first);
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), firstNative.files);
    });
    await check('the convergence study is drawn from the run\'s values', async () => {
      const drawn = await page.evaluate(() => ({
        result: window.keldrim.result(),
        plies: [...document.querySelectorAll('#result rect.ply')].map((r) => [Number(r.dataset.material), Number(r.dataset.angle)]),
        terms: [...document.querySelectorAll('#result svg.convergence circle.term')].map((c) => Number(c.dataset.w)),
        centre: Number(document.querySelector('#result svg.convergence').dataset.centerDeflection),
      }));
      assert.equal(drawn.result.kind, 7);  // the patch load
      assert.deepEqual(drawn.plies, [[1, 0], [2, 45], [1, 90], [1, 90], [2, 45], [1, 0]]);
      const printed = tableDeflections(firstNative.files['answer.txt']);
      assert.equal(printed.length, 12);
      assert.deepEqual(drawn.terms, drawn.result.centerDeflection);
      printed.forEach((p, j) => assertPrinted(drawn.terms[j], p, `deflection ${j + 1}`));
      assert.equal(drawn.centre, drawn.result.centerDeflection[11]);
    });
    await page.screenshot({ path: path.join(shotDir, 'first-run.png') });
    assert.deepEqual(errors, []);

    // The next visit: the stored files are there before any run, and read.
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, () => window.keldrim.waiting() && window.keldrim.runs() === 0, 'the first question after the reload');
    await page.click('#terminal');
    const stored = answersOf('dialogue-stored.txt');
    const storedNative = runNative(stored, firstNative.files);
    assert.equal(storedNative.status, 0, storedNative.stderr);
    await check('after a reload the stored files are offered and read', async () => {
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), firstNative.files);
      await typeAnswer(page, stored[0]);
      // The rest pasted at once: each line is taken when the program asks.
      await waitFor(page, () => window.keldrim.waiting(), 'the confirmation');
      await paste(page, stored.slice(1).join('\r') + '\r');
      await waitFor(page, () => window.keldrim.runs() === 1, 'the run to end');
      const screen = await page.evaluate(() => window.keldrim.screen());
      assert.ok(screen.includes('THE   2 MATERIALS PROPERTIES INPUT'), 'the stored materials are echoed');
      assertDialogue(screen, storedNative.stdout, stored);
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), storedNative.files);
    });
    await check('the buckling mode is drawn from the run\'s values', async () => {
      const drawn = await page.evaluate(() => {
        const svg = document.querySelector('#result svg.mode-shape');
        const plate = svg.querySelector('rect.plate');
        return { result: window.keldrim.result(), m: Number(svg.dataset.m), n: Number(svg.dataset.n),
                 critical: Number(svg.dataset.critical),
                 width: Number(plate.getAttribute('width')), height: Number(plate.getAttribute('height')) };
      });
      assert.equal(drawn.result.kind, 5);
      const report = storedNative.files['answer.txt'];
      const mode = report.match(/BUCKLING WILL OCCUR IN MODE \[ *(\d+), *(\d+)\]/);
      assert.deepEqual([drawn.m, drawn.n], [Number(mode[1]), Number(mode[2])]);
      assert.deepEqual([drawn.m, drawn.n], [drawn.result.modeM1, drawn.result.modeN1]);
      assert.equal(drawn.critical, drawn.result.criticalLoad1);
      assertPrinted(drawn.critical, Number(report.match(/CRITICAL BUCKLING LOAD Nxx = *(-?\d*\.\d+E[+-]\d+)/)[1]), 'critical load');
      assert.ok(Math.abs(drawn.width / drawn.height - 0.4 / 0.3) < 1e-6, 'the plate is drawn to its proportions');
    });
    await check('Enter starts the next run', async () => {
      await page.keyboard.press('Enter');
      await waitFor(page, () => window.keldrim.waiting() &&
                    window.keldrim.screen().split('***PROGRAM KELDRIM***').length === 3, 'the second banner');
    });
    // Whole answer scripts pasted at once, one loading case after another.
    const pasted = async (name) => {
      const answers = answersOf(name);
      const before = await page.evaluate(() => window.keldrim.files());
      const expected = runNative(answers, before);
      assert.equal(expected.status, 0, expected.stderr);
      const runs = await page.evaluate(() => window.keldrim.runs());
      await waitFor(page, () => window.keldrim.waiting(), 'the first question');
      await paste(page, answers.join('\r') + '\r');
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the run to end', runs + 1);
      const screen = await page.evaluate(() => window.keldrim.screen());
      const start = screen.lastIndexOf('\n', screen.lastIndexOf('***PROGRAM KELDRIM***')) + 1;
      assertDialogue(screen.slice(start), expected.stdout, answers);
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), expected.files);
      const drawn = await page.evaluate(() => ({
        result: window.keldrim.result(),
        shapes: [...document.querySelectorAll('#result svg.mode-shape')].map((svg) => ({ ...svg.dataset })),
      }));
      await page.screenshot({ path: path.join(shotDir, name.replace(/^dialogue-|\.txt$/g, '') + '.png') });
      await page.keyboard.press('Enter');
      return { report: expected.files['answer.txt'], ...drawn };
    };
    await check('a pasted sinusoidal case draws its deflected shape', async () => {
      const { report, result, shapes } = await pasted('dialogue-sinusoidal.txt');
      assert.equal(result.kind, 1);
      assert.equal(shapes.length, 1);
      assert.deepEqual([shapes[0].m, shapes[0].n], ['1', '1']);
      assert.equal(Number(shapes[0].centerDeflection), result.centerDeflection[0]);
      assertPrinted(result.centerDeflection[0], Number(report.match(/MAXIMUM TRANSVERSE DISPLACEMENT = *(-?\d*\.\d+E[+-]\d+)/)[1]), 'deflection');
    });
    await check('a pasted thermal buckling case draws its mode and temperature', async () => {
      const { report, result, shapes } = await pasted('dialogue-thermal.txt');
      assert.equal(result.kind, 6);
      const mode = report.match(/THERMAL BUCKLING WILL OCCUR IN MODE \[ *(\d+), *(\d+)\]/);
      assert.deepEqual(shapes.map((s) => [s.m, s.n]), [[mode[1], mode[2]]]);
      assert.equal(Number(shapes[0].critical), result.criticalTemperature);
      assertPrinted(result.criticalTemperature, Number(report.match(/AT A TEMPERATURE OF *(-?\d*\.\d+E[+-]\d+)/)[1]), 'temperature');
    });
    await check('a pasted buckling case with two conditions draws both modes', async () => {
      const { report, result, shapes } = await pasted('dialogue-two-conditions.txt');
      assert.equal(result.kind, 5);
      const modes = [...report.matchAll(/BUCKLING WILL OCCUR IN MODE \[ *(\d+), *(\d+)\]/g)].map((m) => [m[1], m[2]]);
      const loads = [...report.matchAll(/Nxx = *(-?\d*\.\d+E[+-]\d+)/g)].map((m) => Number(m[1]));
      assert.equal(modes.length, 2);
      assert.deepEqual(shapes.map((s) => [s.m, s.n]), modes);
      assert.deepEqual(shapes.map((s) => Number(s.critical)), [result.criticalLoad1, result.criticalLoad2]);
      assertPrinted(result.criticalLoad1, loads[loads.length - 2], 'first critical load');
      assertPrinted(result.criticalLoad2, loads[loads.length - 1], 'second critical load');
    });
    await check('each file downloads byte for byte', async () => {
      const stored = await page.evaluate(() => window.keldrim.files());
      const downloads = await page.evaluate(async () => {
        const out = {};
        for (const link of document.querySelectorAll('#files a[download]')) {
          const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
          out[link.download] = String.fromCharCode(...bytes);
        }
        return out;
      });
      assert.deepEqual(Object.keys(downloads).sort(), [...FILES].sort());
      assert.deepEqual(downloads, stored);
      assert.ok(downloads['answer.txt'].includes('\r\n'));
    });
    await check('an uploaded PPROPS is read; Ctrl-D ends the input', async () => {
      const upload = path.join(os.tmpdir(), `keldrim-web-test-${process.pid}`, 'PPROPS');
      fs.mkdirSync(path.dirname(upload), { recursive: true });
      fs.writeFileSync(upload, firstNative.files.PPROPS, 'latin1');
      const input = await page.$('#files input[data-file="PPROPS"]');
      await input.uploadFile(upload);
      // The browser reads the file after the change event: it stays until then.
      await waitFor(page, (text) => window.keldrim.files().PPROPS === text, 'the upload', firstNative.files.PPROPS);
      fs.rmSync(path.dirname(upload), { recursive: true, force: true });
      await page.click('#terminal');
      const runs = await page.evaluate(() => window.keldrim.runs());
      await typeAnswer(page, 'Y');
      await waitFor(page, () => window.keldrim.waiting(), 'the confirmation');
      const screen = await page.evaluate(() => window.keldrim.screen());
      assert.ok(screen.slice(screen.lastIndexOf('***PROGRAM KELDRIM***')).includes('THE   2 MATERIALS PROPERTIES INPUT'));
      await page.keyboard.down('Control');
      await page.keyboard.press('d');
      await page.keyboard.up('Control');
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the run to end', runs + 1);
      const after = await page.evaluate(() => ({ screen: window.keldrim.screen(), result: window.keldrim.result(),
                                                 status: document.getElementById('run-status').textContent }));
      assert.match(after.screen, /\nkeldrim: the input ended while waiting for the answer to IS THIS CORRECT\? \(Y\/N\) after the materials$/);
      assert.equal(after.result, null);
      assert.match(after.status, /status 1/);
    });
    await page.screenshot({ path: path.join(shotDir, 'stored-run.png') });
    assert.deepEqual(errors, []);
    await page.close();

    await check('the clear control empties the store for good', async () => {
      const page2 = (await openPage(browser, origin + '/', requests)).page;
      assert.notDeepEqual(await page2.evaluate(() => window.keldrim.files()), {});
      await page2.click('#clear-files');
      await waitFor(page2, () => Object.keys(window.keldrim.files()).length === 0, 'the files to go');
      await page2.reload({ waitUntil: 'load' });
      await waitFor(page2, () => window.keldrim.waiting(), 'the first question after the reload');
      assert.deepEqual(await page2.evaluate(() => window.keldrim.files()), {});
      await page2.close();
    });
    await check('nothing is fetched from elsewhere', async () => {
      const foreign = requests.filter((u) => !u.startsWith(origin + '/') && !u.startsWith('blob:') && !u.startsWith('data:'));
      assert.deepEqual(foreign, []);
    });

    await check('the page opened from disk runs the program', async () => {
      const diskRequests = [];
      const opened = await openPage(browser, pathToFileURL(path.join(webDir, 'index.html')).href, diskRequests);
      assert.deepEqual(opened.errors, []);
      await opened.page.close();
    });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed; screenshots in ${path.relative(top, shotDir)}/`);
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
