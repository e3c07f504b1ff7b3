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
import {
  FILES, answersOf, assertDialogue, nativeProgram, openPage, paste, pressCtrl, run, runNative, runScreen,
  session, shotDir, top, typeAnswer, waitFor, webDir,
} from './support.mjs';
import { assertDrawing } from './drawing.mjs';

// Typing an answer with the line editor's keys: each entry is the answer's
// index in dialogue-sinusoidal.txt and the keys that must give that answer
// (strings are typed, names are pressed).
const EDITS = [
  [2, ['81e9 10.3e9 0.28 7.17e9', 'Home', '1', 'End'], 'Home inserts at the start, End returns'],
  [3, ['0.02e-6 99 22.5e-6', ...Array(7).fill('ArrowLeft'), ...Array(3).fill('Backspace')], 'Backspace in the middle'],
  [4, ['junk words', 'Ctrl+u', '0.000125'], 'Ctrl-U erases to the start'],
  [8, ['1 0 oops', 'Ctrl+w', 'Backspace'], 'Ctrl-W erases the word before'],
  [9, ['ArrowUp', 'Backspace', '90'], 'Up recalls the answer before'],
  [11, ['x'.repeat(85), ...Array(5).fill('ArrowLeft'), 'y', 'End', 'Ctrl+u', '0.5'],
   'a line past the terminal\'s width, edited across its wrap, then erased'],
  [12, ['0.2', 'ArrowLeft', 'ArrowLeft', 'ArrowRight', 'ArrowRight', '5'], 'Left and Right'],
  [13, ['xY', 'Home', 'Delete'], 'Delete under the cursor'],
  [16, ['1000', 'ArrowUp', 'ArrowUp', 'ArrowDown', 'ArrowDown'], 'Down returns to the line being typed'],
];

async function typeKeys(page, keys) {
  for (const k of keys) {
    if (k.startsWith('Ctrl+')) await pressCtrl(page, k.slice(5));
    else if (/^(Home|End|Delete|Backspace|Arrow\w+)$/.test(k)) await page.keyboard.press(k);
    else await page.keyboard.type(k);
  }
}

async function main() {
  assert.ok(fs.existsSync(nativeProgram), `${nativeProgram} is missing: make build first`);
  return session(async ({ browser, origin, check }) => {
    const requests = [];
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
      // The materials are confirmed by the ninth answer: PPROPS is in the
      // browser's storage while the program asks its next question.
      const confirmed = 9;
      assert.equal(first[confirmed - 1], 'Y');
      for (const answer of first.slice(0, confirmed)) await typeAnswer(page, answer);
      await waitFor(page, () => window.keldrim.waiting(), 'the question after the materials');
      assert.deepEqual(await page.evaluate(() => window.keldrim.storedFiles()), { PPROPS: firstNative.files.PPROPS },
                       'PPROPS stored as soon as the program saved it');
      for (const answer of first.slice(confirmed)) await typeAnswer(page, answer);
      await waitFor(page, () => window.keldrim.runs() === 1, 'the run to end');
      assertDialogue(await page.evaluate(() => window.keldrim.screen()), firstNative.stdout, first);
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), firstNative.files);
    });
    await check('the convergence study is drawn from the program\'s texts', async () => {
      const report = firstNative.files['answer.txt'];
      const drawn = await page.evaluate(() => ({
        result: window.keldrim.result(),
        plies: [...document.querySelectorAll('#result rect.ply')].map((r) => [Number(r.dataset.material), Number(r.dataset.angle)]),
        halfWaves: [...document.querySelectorAll('#result svg.convergence circle.term')].map((c) => Number(c.dataset.halfWave)),
        js: [...document.querySelectorAll('#result svg.convergence circle.term')].map((c) => c.dataset.j),
        last: document.querySelector('#result svg.convergence circle.last').dataset.j,
        ticks: [...document.querySelectorAll('#result svg.convergence text.j')].map((t) => t.firstChild.textContent),
        zero: [...document.querySelectorAll('#result svg.convergence text.zero')].map((t) => t.textContent),
        changes: [...document.querySelectorAll('#result svg.convergence rect.change')].map((r) => [r.dataset.j, r.getBBox().height]),
        rows: [...document.querySelectorAll('#result details.series tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent)),
        marked: document.querySelector('#result svg.convergence text.marked').textContent,
      }));
      assert.equal(drawn.result.case.drawing, 'convergence');
      assert.deepEqual(drawn.plies, [[1, 0], [2, 45], [1, 90], [1, 90], [2, 45], [1, 0]]);
      // The report's table: j, its j * j terms, the deflection. The axis and
      // the page's table show j as the report does; the largest half-wave
      // number of row j, 2j - 1, is said in the tooltips.
      const table = [...report.matchAll(/^ +(\d+) +(\d+) +(-?\d*\.\d+E[+-]\d+) *\r$/gm)];
      assert.equal(table.length, 12);
      assert.deepEqual(drawn.result.series.map((s) => [String(s.size), String(s.terms), s.deflection.text]),
                       table.map((m) => [m[1], m[2], m[3]]));
      assert.deepEqual(drawn.rows, table.map((m) => [m[1], m[2], m[3]]));
      assert.deepEqual(drawn.js, table.map((m) => m[1]));
      assert.deepEqual(drawn.halfWaves, table.map((m) => 2 * Number(m[1]) - 1));
      assert.equal(drawn.last, '12');
      assert.ok(drawn.ticks.length >= 2 && drawn.ticks.every((t) => table.some((m) => m[1] === t)) && drawn.ticks.includes('12'),
                drawn.ticks.join(' '));
      assert.deepEqual(drawn.zero, ['0'], 'the deflection axis starts at a labelled 0');
      // One bar for each row after the first; this series settles, its
      // changes from the second row on smaller than the first's.
      assert.deepEqual(drawn.changes.map((c) => c[0]), table.slice(1).map((m) => m[1]));
      assert.ok(drawn.changes.slice(1).every((c) => c[1] < drawn.changes[0][1]), JSON.stringify(drawn.changes));
      assert.ok(drawn.marked.endsWith(table[11][3]), drawn.marked);
      // Not the report's: 2j - 1 (handed over by the program) and the axis's 0.
      await assertDrawing(page, report, [...drawn.result.series.map((s) => String(s.largestHalfWave)), '0']);
    });
    await page.screenshot({ path: path.join(shotDir, 'first-run.png') });
    assert.deepEqual(errors, []);

    // The next visit: the stored files are there before any run, and read.
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, () => window.keldrim.ready() && window.keldrim.waiting() && window.keldrim.runs() === 0, 'the first question after the reload');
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
    await check('the buckling mode is drawn from the program\'s texts', async () => {
      const drawn = await page.evaluate(() => {
        const svg = document.querySelector('#result svg.mode-shape');
        const plate = svg.querySelector('rect.plate');
        return { result: window.keldrim.result(), m: Number(svg.dataset.m), n: Number(svg.dataset.n),
                 label: svg.getAttribute('aria-label'),
                 width: Number(plate.getAttribute('width')), height: Number(plate.getAttribute('height')) };
      });
      assert.equal(drawn.result.case.drawing, 'buckling-mode');
      const report = storedNative.files['answer.txt'];
      const mode = report.match(/BUCKLING WILL OCCUR IN MODE \[ *(\d+), *(\d+)\]/);
      assert.deepEqual([drawn.m, drawn.n], [Number(mode[1]), Number(mode[2])]);
      const critical = report.match(/CRITICAL BUCKLING LOAD Nxx = *(-?\d*\.\d+E[+-]\d+)/)[1];
      assert.ok(drawn.label.endsWith(' ' + critical), drawn.label);
      assert.ok(Math.abs(drawn.width / drawn.height - 0.4 / 0.3) < 1e-6, 'the plate is drawn to its proportions');
      await assertDrawing(page, report);
    });
    await check('Enter starts the next run; the drawing of the last run is marked as such', async () => {
      await page.keyboard.press('Enter');
      await waitFor(page, () => window.keldrim.waiting() &&
                    window.keldrim.screen().split('***PROGRAM KELDRIM***').length === 3, 'the second banner');
      const stale = await page.evaluate(() => ({
        marked: document.getElementById('result').classList.contains('stale'),
        note: document.querySelector('#result .stale-note').textContent,
      }));
      assert.ok(stale.marked);
      assert.match(stale.note, /previous run/);
    });
    await check('the line editor\'s keys give the answers meant', async () => {
      const answers = answersOf('dialogue-sinusoidal.txt');
      const expected = runNative(answers, await page.evaluate(() => window.keldrim.files()));
      const edits = new Map(EDITS.map(([index, keys, what]) => [index, { keys, what }]));
      for (const [index, answer] of answers.entries()) {
        await waitFor(page, () => window.keldrim.waiting(), `question ${index + 1}`);
        const edit = edits.get(index);
        if (!edit) {
          await typeAnswer(page, answer);
          continue;
        }
        await typeKeys(page, edit.keys);
        await page.keyboard.press('Enter');
      }
      await waitFor(page, () => window.keldrim.runs() === 2, 'the run to end');
      assertDialogue(runScreen(await page.evaluate(() => window.keldrim.screen())), expected.stdout, answers);
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), expected.files);
    });
    // Whole answer scripts pasted at once, one loading case after another;
    // each run's screen and the files at the end as the console program's.
    const pasted = async (names, { enterFirst = false } = {}) => {
      const scripts = names.map(answersOf);
      let files = await page.evaluate(() => window.keldrim.files());
      const expected = scripts.map((answers) => {
        const native = runNative(answers, files);
        assert.equal(native.status, 0, native.stderr);
        files = native.files;
        return native;
      });
      const runs = await page.evaluate(() => window.keldrim.runs());
      if (enterFirst) {
        await page.keyboard.press('Enter');
        await waitFor(page, () => window.keldrim.waiting(), 'the first question');
      }
      await paste(page, scripts.map((answers) => answers.join('\r') + '\r').join(''));
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the runs to end', runs + names.length);
      const screen = await page.evaluate(() => window.keldrim.screen());
      scripts.forEach((answers, k) => {
        assertDialogue(runScreen(screen, names.length - k), expected[k].stdout, answers);
      });
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), files);
      const drawn = await page.evaluate(() => ({
        result: window.keldrim.result(),
        shapes: [...document.querySelectorAll('#result svg.mode-shape')].map((svg) => ({ ...svg.dataset, label: svg.getAttribute('aria-label') })),
        marked: [...document.querySelectorAll('#result svg text.marked')].map((t) => t.textContent),
      }));
      await assertDrawing(page, files['answer.txt']);
      await page.screenshot({ path: path.join(shotDir, names[names.length - 1].replace(/^dialogue-|\.txt$/g, '') + '.png') });
      return { report: files['answer.txt'], answers: scripts[scripts.length - 1], ...drawn };
    };
    await check('text pasted after a run has ended is the next run\'s answers', async () => {
      const { report, result, shapes } = await pasted(['dialogue-thermal.txt']);
      assert.equal(result.case.drawing, 'thermal-mode');
      const mode = report.match(/THERMAL BUCKLING WILL OCCUR IN MODE \[ *(\d+), *(\d+)\]/);
      assert.deepEqual(shapes.map((s) => [s.m, s.n]), [[mode[1], mode[2]]]);
      const temperature = report.match(/AT A TEMPERATURE OF *(-?\d*\.\d+E[+-]\d+)/)[1];
      assert.ok(shapes[0].label.endsWith(' ' + temperature), shapes[0].label);
    });
    await check('a pasted sinusoidal case draws its deflected shape', async () => {
      const { report, result, shapes, marked } = await pasted(['dialogue-sinusoidal.txt'], { enterFirst: true });
      assert.equal(result.case.drawing, 'deflected-shape');
      assert.deepEqual(shapes.map((s) => [s.m, s.n]), [['1', '1']]);
      const w0 = report.match(/MAXIMUM TRANSVERSE DISPLACEMENT = *(-?\d*\.\d+E[+-]\d+)/)[1];
      assert.deepEqual(marked, [`w0 = ${w0}`]);
    });
    let downloadLinks = [];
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
      downloadLinks = await page.evaluate(() => [...document.querySelectorAll('#files a[download]')].map((a) => a.href));
    });
    await check('two scripts pasted at once run one after the other', async () => {
      const { report, result, shapes } = await pasted(['dialogue-sinusoidal.txt', 'dialogue-two-conditions.txt']);
      assert.equal(result.case.drawing, 'buckling-mode');
      const modes = [...report.matchAll(/BUCKLING WILL OCCUR IN MODE \[ *(\d+), *(\d+)\]/g)].map((m) => [m[1], m[2]]);
      const loads = [...report.matchAll(/Nxx = *(-?\d*\.\d+E[+-]\d+)/g)].map((m) => m[1]);
      assert.equal(modes.length, 2);
      assert.deepEqual(shapes.map((s) => [s.m, s.n]), modes);
      assert.ok(shapes[0].label.endsWith(' ' + loads[loads.length - 2]), shapes[0].label);
      assert.ok(shapes[1].label.endsWith(' ' + loads[loads.length - 1]), shapes[1].label);
    });
    await check('the download addresses of files since replaced are released', async () => {
      const fetched = await page.evaluate(async (links) => Promise.all(links.map((href) =>
        fetch(href).then(() => 'fetched', () => 'released'))), downloadLinks);
      assert.deepEqual(fetched, downloadLinks.map(() => 'released'));
    });
    await check('run again with the same answers', async () => {
      const answers = answersOf('dialogue-two-conditions.txt');
      const expected = runNative(answers, await page.evaluate(() => window.keldrim.files()));
      const runs = await page.evaluate(() => window.keldrim.runs());
      await page.click('#run-again');
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the run to end', runs + 1);
      assertDialogue(runScreen(await page.evaluate(() => window.keldrim.screen())), expected.stdout, answers);
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), expected.files);
    });
    // Runs whose drawing must say more than the plain case, each built from
    // the dialogues above with some answers changed.
    const sinusoidal = answersOf('dialogue-sinusoidal.txt');
    const thermal = answersOf('dialogue-thermal.txt');
    const changed = (answers, changes) => answers.map((a, i) => (i in changes ? changes[i] : a));
    const SPECIAL = [
      ['a compression far past the buckling load is drawn with its warning',
       [...sinusoidal.slice(0, 15), '2', '1.0', '-1e5 0', ...sinusoidal.slice(20)],
       (d) => {
         assert.deepEqual(d.warnings, ['past-buckling']);
         assert.equal(d.banners, 1, 'the drawing itself says so');
       }],
      ['a plate that no temperature buckles shows no mode and says so',
       changed(thermal, { 3: '0 0' }),
       (d) => {
         assert.deepEqual(d.warnings, ['no-buckling']);
         assert.deepEqual(d.shapes, [['0', '0']]);
         assert.equal(d.maps, 0);
       }],
      ['a plate twenty times longer than wide stays readable', changed(sinusoidal, { 11: '10', 12: '0.5' }),
       (d) => assert.ok(d.notToScale)],
      ['a plate a hundred times narrower than long stays readable', changed(sinusoidal, { 11: '0.01', 12: '1' }),
       (d) => assert.ok(d.notToScale)],
      ['sixty plies, the thin ones seen and each one listed',
       [...answersOf('dialogue-first.txt').slice(0, 4), '0.005', ...answersOf('dialogue-first.txt').slice(5, 7), '0.000125',
        'Y', 'N', '30', '1 0', ...Array.from({ length: 29 }, (_, i) => (i < 14 ? '2 45' : '2 -45')),
        'Y', '0.4', '0.2', 'Y', 'N', '6', '177', '20', 'Y', 'N', 'N', 'N', 'N', ''],
       (d) => {
         assert.equal(d.plies.length, 60);
         assert.ok(d.plies.every((h) => h >= 4), `every ply at least 4 px tall: ${d.plies}`);
         assert.equal(d.tableRows, 60);
         // Plies 2 to 15 at 45, 16 to 45 at -45 (the middle of the symmetric
         // stack), 46 to 59 at 45 again: one label each.
         for (const group of ['2–15', '16–45', '46–59']) assert.ok(d.groupLabels.includes(group), d.groupLabels.join(' '));
       }],
    ];
    for (const [what, answers, expect] of SPECIAL) {
      await check(what, async () => {
        const expected = runNative(answers, await page.evaluate(() => window.keldrim.files()));
        assert.equal(expected.status, 0, expected.stderr);
        const runs = await page.evaluate(() => window.keldrim.runs());
        await paste(page, answers.join('\r') + '\r');
        await waitFor(page, (n) => window.keldrim.runs() === n, 'the run to end', runs + 1);
        assertDialogue(runScreen(await page.evaluate(() => window.keldrim.screen())), expected.stdout, answers);
        await assertDrawing(page, expected.files['answer.txt']);
        expect(await page.evaluate(() => ({
          warnings: [...document.querySelectorAll('#result .warning')].map((w) => w.dataset.key).filter((k) => k !== 'special-orthotropy'),
          banners: document.querySelectorAll('#result svg text.past-buckling').length,
          shapes: [...document.querySelectorAll('#result svg.mode-shape')].map((svg) => [svg.dataset.m, svg.dataset.n]),
          maps: document.querySelectorAll('#result svg rect.plate').length,
          notToScale: [...document.querySelectorAll('#result svg text')].some((t) => t.textContent === 'not to scale'),
          plies: [...document.querySelectorAll('#result rect.ply')].map((r) => r.getBoundingClientRect().height),
          tableRows: document.querySelectorAll('#result details.plies tbody tr').length,
          groupLabels: [...document.querySelectorAll('#result svg text.on-ply')].map((t) => t.textContent),
        })));
        await page.screenshot({ path: path.join(shotDir, `special-${SPECIAL.findIndex((c) => c[0] === what) + 1}.png`), fullPage: true });
      });
    }
    await check('Ctrl-C abandons the run; Enter starts the next', async () => {
      await page.click('#terminal');
      await page.keyboard.press('Enter');
      const runs = await page.evaluate(() => window.keldrim.runs());
      await typeAnswer(page, 'N');
      await waitFor(page, () => window.keldrim.waiting(), 'the materials count');
      await page.keyboard.type('2');
      await pressCtrl(page, 'c');
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the run to end', runs + 1);
      const after = await page.evaluate(() => ({ screen: window.keldrim.screen(), result: window.keldrim.result(),
                                                 status: document.getElementById('run-status').textContent }));
      assert.match(after.screen, /\n2\^C$/);
      assert.equal(after.result, null);
      assert.match(after.status, /abandoned/);
      await page.keyboard.press('Enter');
      await waitFor(page, () => window.keldrim.waiting() && window.keldrim.screen().endsWith('READ MATERIAL PROPERTIES FROM FILE? (Y/N)'),
                    'the next run\'s first question');
    });
    await check('a failed script run marks its failing line; mended, it runs', async () => {
      const answers = answersOf('dialogue-sinusoidal.txt');
      const bad = 16;
      assert.equal(answers[bad], '1000');  // the transverse load q0
      const broken = answers.slice();
      broken[bad] = 'lots';
      const before = await page.evaluate(() => window.keldrim.files());
      const failed = runNative(broken, before);
      assert.equal(failed.status, 1, 'the console program ends early on the unreadable load');
      await page.click('#script');
      await page.keyboard.type(broken.map((l) => l + '\n').join(''));
      const runs = await page.evaluate(() => window.keldrim.runs());
      // The run waiting for its first answer is abandoned, then the script runs.
      await page.click('#run-script');
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the run to end', runs + 2);
      const box = await page.evaluate(() => ({
        lines: document.getElementById('script').value,
        invalid: document.getElementById('script').getAttribute('aria-invalid'),
        marked: [...document.querySelectorAll('#script-gutter .failed')].map((m) => m.textContent),
        note: document.getElementById('script-note').textContent,
        files: window.keldrim.files(),
      }));
      assert.equal(box.lines, broken.map((l) => l + '\n').join(''), 'the answers taken and the ones left, in order');
      assert.equal(box.invalid, 'true');
      assert.deepEqual(box.marked, [`▶ ${bad + 1}`]);
      assert.ok(box.note.includes(`line ${bad + 1} (“lots”)`) && box.note.includes(failed.stderr.trim()), box.note);
      assert.deepEqual(box.files, failed.files);
      // A run in the terminal that ends normally takes the failure's marks away.
      const good = runNative(answers, failed.files);
      await page.click('#terminal');
      await paste(page, answers.join('\r') + '\r');
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the good run to end', runs + 3);
      assert.deepEqual(await page.evaluate(() => ({
        failed: document.getElementById('script-note').classList.contains('failed'),
        invalid: document.getElementById('script').getAttribute('aria-invalid'),
        marked: document.querySelectorAll('#script-gutter .failed').length,
      })), { failed: false, invalid: null, marked: 0 });
      // Mended in the box and run again.
      const mended = runNative(answers, good.files);
      await page.evaluate((text) => {
        const area = document.getElementById('script');
        area.value = text;
        area.dispatchEvent(new Event('input'));
      }, answers.map((l) => l + '\n').join(''));
      await page.click('#run-script');
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the mended run to end', runs + 4);
      assertDialogue(runScreen(await page.evaluate(() => window.keldrim.screen())), mended.stdout, answers);
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), mended.files);
      assert.equal(await page.evaluate(() => document.getElementById('script').getAttribute('aria-invalid')), null);
    });
    await check('a worked example fills the script box and runs as its whole-run case', async () => {
      const caseDir = path.join(top, 'tests', 'e2e', 'cases', 'report-kind6-thermal');
      const answers = fs.readFileSync(path.join(caseDir, 'stdin.txt'), 'latin1').split('\n').slice(0, -1);
      const expected = runNative(answers, await page.evaluate(() => window.keldrim.files()));
      assert.equal(expected.status, 0);
      await page.select('#examples', 'report-kind6-thermal');
      assert.equal(await page.evaluate(() => document.getElementById('script').value), answers.map((l) => l + '\n').join(''));
      const runs = await page.evaluate(() => window.keldrim.runs());
      await page.click('#run-script');
      await waitFor(page, (n) => window.keldrim.runs() === n, 'the run to end', runs + 1);
      assertDialogue(runScreen(await page.evaluate(() => window.keldrim.screen())), expected.stdout, answers);
      assert.deepEqual(await page.evaluate(() => window.keldrim.files()), expected.files);
      await page.keyboard.press('Enter');
      await waitFor(page, () => window.keldrim.waiting(), 'the next run');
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
    await check('every ready answer file of examples/, pasted at once, runs as its recorded run', async () => {
      // Each file ends with the line that answers PRESS ENTER TO CONTINUE, so
      // that the next file's first answer goes to the next run's first
      // question. The one that ends early comes last: nothing is run after it.
      const examples = path.join(top, 'examples');
      const names = fs.readdirSync(examples).filter((f) => f.endsWith('.txt')).map((f) => f.slice(0, -4)).sort();
      const recorded = (name, file) => {
        const at = path.join(examples, `${name}.expected`, file);
        return fs.existsSync(at) ? fs.readFileSync(at, 'latin1') : '';
      };
      const early = names.filter((name) => recorded(name, 'stderr.txt').split('\n').some((l) => l && !l.startsWith('keldrim: warning: ')));
      assert.deepEqual(early, ['trap-temperatures-one-line']);
      const order = names.filter((name) => !early.includes(name)).concat(early);
      const scripts = order.map((name) => fs.readFileSync(path.join(examples, `${name}.txt`), 'latin1'));
      for (const [k, text] of scripts.entries()) assert.ok(text.endsWith('N\n\n'), `${order[k]}.txt ends with an empty line`);
      const runs = await page.evaluate(() => window.keldrim.runs());
      await page.click('#terminal');
      await paste(page, scripts.join('').replace(/\n/g, '\r'));
      await waitFor(page, (n) => window.keldrim.runs() === n && window.keldrim.quiet(), 'the runs to end', runs + order.length);
      const screen = await page.evaluate(() => window.keldrim.screen());
      order.forEach((name, k) => {
        const answers = scripts[k].split('\n').slice(0, -1);
        let shown = runScreen(screen, order.length - k);
        const warnings = recorded(name, 'stderr.txt').split('\n').filter((l) => l);
        if (early.includes(name)) {
          assert.ok(shown.endsWith('\n' + warnings[0]), `${name}: the screen ends with its message`);
          shown = shown.slice(0, -(warnings[0].length + 1));
        }
        assertDialogue(shown, recorded(name, 'console.txt'), answers, { mayStopEarly: early.includes(name) });
      });
      const last = order[order.length - 2];
      const after = await page.evaluate(() => ({ files: window.keldrim.files(), status: document.getElementById('run-status').textContent }));
      assert.equal(after.files['answer.txt'], recorded(last, 'answer.txt'), `the report of ${last}, the last run that reached one`);
      assert.match(after.status, /status 1/);
    });
    await page.screenshot({ path: path.join(shotDir, 'stored-run.png') });
    assert.deepEqual(errors, []);
    await page.close();

    await check('the clear control empties the store for good', async () => {
      const page2 = (await openPage(browser, origin + '/', requests, { answers: [false, true] })).page;
      const kept = await page2.evaluate(() => window.keldrim.files());
      assert.notDeepEqual(kept, {});
      await page2.click('#clear-files');
      assert.equal(page2.dialogs.length, 1, 'the clear control asks first');
      assert.deepEqual(await page2.evaluate(() => window.keldrim.storedFiles()), kept, 'a no keeps the files');
      await page2.click('#clear-files');
      // Gone from the page at once, and from the browser's storage once the
      // store the click asked for is done (a reload before then could cut it).
      await waitFor(page2, () => Object.keys(window.keldrim.files()).length === 0, 'the files to go');
      await waitFor(page2, async () => Object.keys(await window.keldrim.storedFiles()).length === 0,
                    'the stored files to go');
      await page2.reload({ waitUntil: 'load' });
      await waitFor(page2, () => window.keldrim.ready() && window.keldrim.waiting(), 'the first question after the reload');
      assert.deepEqual(await page2.evaluate(() => window.keldrim.files()), {});
      await page2.close();
    });
    await check('nothing is fetched from elsewhere, and nothing is missing', async () => {
      assert.deepEqual(errors, []);
      const foreign = requests.filter((u) => !u.startsWith(origin + '/') && !u.startsWith('blob:') && !u.startsWith('data:'));
      assert.deepEqual(foreign, []);
    });

    await check('the page opened from disk runs the program', async () => {
      const diskRequests = [];
      const opened = await openPage(browser, pathToFileURL(path.join(webDir, 'index.html')).href, diskRequests);
      assert.deepEqual(opened.errors, []);
      await opened.page.close();
    });
  });
}

run(main);
