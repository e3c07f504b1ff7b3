// What the browser tests share: the console program run for the same
// answers, the comparison of the page's screen with its output, and driving
// the page (Debian's Chromium through puppeteer-core; nothing is downloaded).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const top = path.resolve(here, '..', '..');
export const webDir = path.join(top, 'build-web');
export const nativeProgram = path.join(top, 'build', 'keldrim');
// Screenshots and other test output: beside build-web/, never in it (that folder is what is deployed).
export const shotDir = path.join(top, 'build-web-test');
export const FILES = ['PPROPS', 'LAMINATE', 'PLOADS', 'answer.txt'];
const WAIT_MS = 30000;

export function answersOf(name) {
  const text = fs.readFileSync(path.join(here, name), 'latin1');
  const answers = text.split('\n');
  answers.pop();  // the text ends with a line end
  return answers;
}

// The console program in a directory of its own with the given files; the
// answers as lines or as the whole text of standard input.
export function runNative(answers, before = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'keldrim-web-test-'));
  try {
    for (const [name, content] of Object.entries(before)) fs.writeFileSync(path.join(dir, name), content, 'latin1');
    const input = Array.isArray(answers) ? answers.map((a) => a + '\n').join('') : answers;
    const run = spawnSync(nativeProgram, [], { cwd: dir, input, encoding: 'latin1' });
    const files = {};
    for (const name of FILES) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) files[name] = fs.readFileSync(file, 'latin1');
    }
    return { status: run.status, stdout: run.stdout, stderr: run.stderr, files };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

export function rows(consoleText) {
  const lines = consoleText.split('\r\n');
  assert.equal(lines.pop(), '', 'the console output ends with CR LF');
  return lines.map((l) => expandTabs(l).replace(/ +$/, ''));
}

// A line as a terminal shows it from the first column: tabs to the next stop of 8.
export function expandTabs(line) {
  let out = '';
  for (const ch of line) out += ch === '\t' ? ' '.repeat(8 - (out.length % 8)) : ch;
  return out;
}

// An answer as the terminal echoes it.
export function echoOf(answer) {
  return expandTabs(answer).replace(/ +$/, '');
}

// The screen must be the console's lines with each answer's echo in between,
// the answers in the order typed. (Trailing empty rows are not on the screen.)
// Every answer must have been taken unless the run may stop before the last.
export function assertDialogue(screenText, consoleText, answers, { mayStopEarly = false } = {}) {
  // The warnings a normal run writes on standard error after its report share
  // the terminal; they are not the console's rows.
  const screen = screenText.split('\n').map((l) => l.replace(/ +$/, ''))
    .filter((l) => !l.startsWith('keldrim: warning: '));
  const expected = rows(consoleText);
  const echoes = answers.map(echoOf);
  const memo = new Set();
  const fits = (p, q, i) => {
    if (p === screen.length) return q === expected.length && (mayStopEarly || echoes.slice(i).every((e) => e === ''));
    const key = p + ',' + q + ',' + i;
    if (memo.has(key)) return false;
    memo.add(key);
    if (i < echoes.length && screen[p] === echoes[i] && fits(p + 1, q, i + 1)) return true;
    if (q < expected.length && screen[p] === expected[q] && fits(p + 1, q + 1, i)) return true;
    return false;
  };
  if (!fits(0, 0, 0)) {
    // Show where a plain walk first parts from the console's text.
    let q = 0;
    let i = 0;
    for (let p = 0; p < screen.length; p++) {
      if (q < expected.length && screen[p] === expected[q]) { q++; continue; }
      if (i < echoes.length && screen[p] === echoes[i]) { i++; continue; }
      assert.fail(`screen row ${p + 1} ${JSON.stringify(screen[p])}: expected console row ${q + 1} ` +
                  `${JSON.stringify(expected[q])} or the echo ${JSON.stringify(echoes[i])}`);
    }
    assert.fail(`the screen ended at console row ${q + 1} of ${expected.length}, answer ${i + 1} of ${echoes.length}`);
  }
}

// The reals of the report's convergence table, in order.
export function tableDeflections(answerText) {
  return [...answerText.matchAll(/^ +\d+ +\d+ +(-?\d*\.\d+E[+-]\d+) *\r$/gm)].map((m) => Number(m[1]));
}

// A value printed with six digits agrees with the float it was printed from.
export function assertPrinted(value, printed, what) {
  assert.ok(Math.abs(value - printed) <= 5e-6 * Math.abs(printed) + 1e-300,
            `${what}: the page has ${value}, the report prints ${printed}`);
}

export async function waitFor(page, fn, what, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: WAIT_MS, polling: 20 }, ...args);
  } catch (e) {
    const screen = await page.evaluate(() => window.keldrim && window.keldrim.screen());
    throw new Error(`waiting for ${what}: ${e.message}\n--- screen ---\n${screen}`);
  }
}

export async function typeAnswer(page, answer) {
  await waitFor(page, () => window.keldrim.waiting(), 'the program to ask');
  for (const ch of answer) {
    if (ch === '\t') await page.keyboard.press('Tab');
    else await page.keyboard.type(ch);
  }
  await page.keyboard.press('Enter');
}

export async function paste(page, text) {
  await page.evaluate((t) => {
    const area = document.querySelector('#terminal textarea');
    const data = new DataTransfer();
    data.setData('text/plain', t);
    area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// A key pressed with Ctrl held.
export async function pressCtrl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

// The screen from the n-th last run's banner on (1: the last run), up to the
// next run's banner.
export function runScreen(screen, fromLast = 1) {
  const starts = [];
  let at = screen.indexOf('***PROGRAM KELDRIM***');
  while (at >= 0) {
    starts.push(screen.lastIndexOf('\n', at) + 1);
    at = screen.indexOf('***PROGRAM KELDRIM***', at + 1);
  }
  const k = starts.length - fromLast;
  return screen.slice(starts[k], k + 1 < starts.length ? starts[k + 1] - 1 : screen.length);
}

// The page opened at a size; its errors, the requests it makes, the answers
// it got that were not 200, and the questions it asks (each answered by
// `answers`, in turn, yes when they run out) are kept.
export async function openPage(browser, url, requests, { width = 1400, height = 1000, answers = [] } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const errors = [];
  page.dialogs = [];
  page.on('dialog', (d) => {
    page.dialogs.push(d.message());
    const yes = answers.length ? answers.shift() : true;
    if (yes) d.accept(); else d.dismiss();
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('request', (r) => requests.push(r.url()));
  page.on('response', (r) => { if (r.status() !== 200 && r.url().startsWith('http')) errors.push(`${r.status()} ${r.url()}`); });
  await page.goto(url, { waitUntil: 'load' });
  // The first question comes before the terminal library; the page is
  // whole once that, the drawing code and the examples have loaded.
  await waitFor(page, () => window.keldrim && window.keldrim.ready() && window.keldrim.waiting() &&
                window.keldrim.screen().includes('READ MATERIAL PROPERTIES'), 'the banner and the first question');
  await page.click('#terminal');
  return { page, errors };
}

export function launchBrowser(profile) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// A browser test file's setting: build-web/ served on 127.0.0.1, Chromium on
// a profile of its own, and check(name, body), which numbers each check as it
// passes. A failing check ends the file, or, with keepGoing, is reported and
// the next one runs. body({ browser, origin, check }); the answer is whether
// every check passed. Everything is closed and the profile removed at the end.
export async function session(body, { keepGoing = false, what = 'passed' } = {}) {
  for (const need of [path.join(webDir, 'index.html'), path.join(webDir, 'keldrim.wasm')]) {
    assert.ok(fs.existsSync(need), `${need} is missing: make web first`);
  }
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'keldrim-web-profile-'));
  let browser = null;
  let passed = 0;
  const failed = [];
  const check = async (name, fn) => {
    try {
      await fn();
    } catch (e) {
      if (!keepGoing) throw e;
      failed.push(name);
      console.log(`not ok ${passed + failed.length} - ${name}: ${e.message}`);
      return;
    }
    passed++;
    console.log(`ok ${passed + failed.length} - ${name}`);
  };
  try {
    browser = await launchBrowser(profile);
    await body({ browser, origin, check });
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} ${what}, ${failed.length} failed; screenshots in ${path.relative(top, shotDir)}/`);
  return failed.length === 0;
}

// A test file's main: its status 1 when a check failed or it stopped on an error.
export function run(main) {
  Promise.resolve().then(main).then((ok) => process.exit(ok === false ? 1 : 0), (e) => {
    console.error(e.stack || String(e));
    process.exit(1);
  });
}
