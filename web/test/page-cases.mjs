// The whole-run cases through the page: each case's data files uploaded, its
// answers pasted, the end of input given by Ctrl-D; the screen, the exit
// status, the message and the files compared with the console program's for
// the same answers and files.
//
//   node web/test/page-cases.mjs CASES_DIR      (after make build and make web)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { assertDialogue, paste, run, runNative, session, waitFor } from './support.mjs';

const UPLOADABLE = ['PPROPS', 'LAMINATE', 'PLOADS'];

async function runCase(browser, origin, caseDir) {
  const input = fs.readFileSync(path.join(caseDir, 'stdin.txt'), 'latin1');
  const answers = input.split('\n');
  assert.equal(answers.pop(), '', 'the answers end with a line end');
  const before = {};
  const beforeDir = path.join(caseDir, 'before');
  for (const name of UPLOADABLE) {
    const file = path.join(beforeDir, name);
    if (fs.existsSync(file)) before[name] = fs.readFileSync(file, 'latin1');
  }
  const expected = runNative(answers, before);

  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(origin + '/', { waitUntil: 'load' });
    await waitFor(page, () => window.keldrim && window.keldrim.ready() && window.keldrim.waiting(), 'the first question');
    for (const name of Object.keys(before)) {
      const input = await page.$(`#files input[data-file="${name}"]`);
      await input.uploadFile(path.join(beforeDir, name));
      await waitFor(page, (n) => n in window.keldrim.files(), `the upload of ${name}`, name);
    }
    await page.click('#terminal');
    if (answers.length) await paste(page, answers.join('\r') + '\r');
    // The end of input once the program asks beyond the answers.
    await waitFor(page, () => window.keldrim.runs() === 1 || (window.keldrim.waiting()), 'the run to end or ask');
    if (await page.evaluate(() => window.keldrim.runs() === 0)) {
      await page.keyboard.down('Control');
      await page.keyboard.press('d');
      await page.keyboard.up('Control');
    }
    await waitFor(page, () => window.keldrim.runs() === 1, 'the run to end');
    const got = await page.evaluate(() => ({
      screen: window.keldrim.screen(),
      files: window.keldrim.files(),
      status: document.getElementById('run-status').textContent,
    }));
    let screen = got.screen;
    if (expected.status !== 0) {
      const message = expected.stderr.replace(/\n$/, '');
      assert.ok(screen.endsWith('\n' + message), `the screen ends with ${JSON.stringify(message)}`);
      screen = screen.slice(0, -(message.length + 1));
      assert.match(got.status, new RegExp(`status ${expected.status}\\)`));
    } else {
      assert.match(got.status, /ended normally/);
      // A normal run's warnings (standard error) stand in the terminal after
      // its report, each a line of its own; the rest is the console's.
      const rows = screen.split('\n');
      for (const warning of expected.stderr.split('\n').filter((line) => line !== '')) {
        const at = rows.indexOf(warning);
        assert.ok(at >= 0, `the screen shows the warning ${JSON.stringify(warning)}`);
        rows.splice(at, 1);
      }
      screen = rows.join('\n');
    }
    assertDialogue(screen, expected.stdout, answers, { mayStopEarly: true });
    assert.deepEqual(got.files, expected.files);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

async function main() {
  const casesDir = process.argv[2];
  assert.ok(casesDir && fs.existsSync(casesDir), 'usage: page-cases.mjs CASES_DIR');
  return session(async ({ browser, origin, check }) => {
    for (const name of fs.readdirSync(casesDir).sort()) {
      const dir = path.join(casesDir, name);
      if (!fs.existsSync(path.join(dir, 'stdin.txt'))) continue;
      await check(name, () => runCase(browser, origin, dir));
    }
  }, { keepGoing: true, what: 'whole-run cases passed through the page' });
}

run(main);
