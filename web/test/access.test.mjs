// The page for people, in headless Chromium at the sizes of a desk, a small
// laptop and a phone held both ways: no sideways scrolling of the page, the
// prompt row inside the window, nothing moving when a run ends, every control
// reached by the keyboard alone, and axe-core's accessibility rules without a
// violation before and after a result is drawn.
//
//   node web/test/access.test.mjs     (after make build and make web)
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  answersOf, assertDialogue, here, openPage, paste, run, runNative, session, shotDir, typeAnswer, waitFor,
} from './support.mjs';
import { assertDrawing } from './drawing.mjs';

const AXE = path.join(here, '..', 'node_modules', 'axe-core', 'axe.min.js');

const SIZES = [
  { name: 'desk', width: 1280, height: 800, axe: true },
  { name: 'small-desk', width: 1024, height: 768, axe: false },
  { name: 'phone', width: 390, height: 844, axe: true },
  { name: 'phone-on-its-side', width: 844, height: 390, axe: true },
  // The same with the on-screen keyboard up: what is seen of the page is
  // about half the window's height.
  { name: 'phone-on-its-side-keyboard-up', width: 844, height: 180, axe: false },
];

async function axeViolations(page) {
  await page.addScriptTag({ path: AXE });
  return page.evaluate(async () => {
    const found = await window.axe.run(document, { resultTypes: ['violations'] });
    return found.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join('; ')})`);
  });
}

async function layout(page) {
  return page.evaluate(() => {
    const box = (el) => { const r = el.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }; };
    const result = document.getElementById('result').getBoundingClientRect();
    return {
      pageWidth: document.documentElement.scrollWidth,
      windowWidth: document.documentElement.clientWidth,
      windowHeight: window.innerHeight,
      cursor: window.keldrim.cursorBox(),
      terminalSize: window.keldrim.terminalSize(),
      paneScrolls: (() => { const p = document.getElementById('terminal-pane'); return p.scrollWidth > p.clientWidth; })(),
      // The right edge of the widest row of the terminal, and of the pane's inside.
      rowsRight: Math.max(...[...document.querySelectorAll('#terminal .xterm-rows > div')].map((row) => {
        const range = document.createRange();
        range.selectNodeContents(row);
        return range.getBoundingClientRect().right;
      })),
      paneRight: (() => { const p = document.getElementById('terminal-pane'); const r = p.getBoundingClientRect(); return r.left + p.clientWidth; })(),
      terminal: box(document.getElementById('terminal-pane')),
      runBar: box(document.getElementById('run-bar')),
      drawingsInside: [...document.querySelectorAll('#result svg')].every((svg) => {
        const r = svg.getBoundingClientRect();
        return r.left >= result.left - 0.5 && r.right <= result.right + 0.5;
      }),
    };
  });
}

function assertFits(at, where) {
  assert.ok(at.pageWidth <= at.windowWidth, `${where}: the page is ${at.pageWidth} px wide in a ${at.windowWidth} px window`);
  // Every column legible and in view: the program's longer lines wrap.
  assert.ok(at.terminalSize.font >= 12, `${where}: the terminal's font is ${at.terminalSize.font} px`);
  assert.ok(!at.paneScrolls, `${where}: the terminal scrolls sideways`);
  assert.ok(at.rowsRight <= at.paneRight + 0.5, `${where}: a row ends at ${at.rowsRight} px, the pane at ${at.paneRight} px`);
  const c = at.cursor;
  assert.ok(c.top >= 0 && c.bottom <= at.windowHeight && c.left >= 0 && c.right <= at.windowWidth,
            `${where}: the prompt row ${JSON.stringify(c)} is outside the ${at.windowWidth}x${at.windowHeight} window`);
}

// A control as the test names it.
function describeFocus() {
  const el = document.activeElement;
  if (!el || el === document.body) return 'body';
  if (el.classList.contains('xterm-helper-textarea')) return 'terminal';
  return el.id ? '#' + el.id : (el.getAttribute('aria-label') || el.textContent.trim() || el.tagName);
}

async function main() {
  return session(async ({ browser, origin, check }) => {
    const answers = answersOf('dialogue-first.txt');
    const native = runNative(answers);
    for (const size of SIZES) {
      await check(`${size.name} ${size.width}x${size.height}: fits, keeps the prompt in view, nothing moves`, async () => {
        const { page, errors } = await openPage(browser, origin + '/', [], size);
        const before = await layout(page);
        assertFits(before, 'at the first question');
        if (size.axe) assert.deepEqual(await axeViolations(page), [], 'axe-core at the first question');
        // A line typed past the terminal's width and erased leaves nothing behind.
        await page.keyboard.type('x'.repeat(before.terminalSize.cols + 10));
        for (let k = 0; k < before.terminalSize.cols + 10; k++) await page.keyboard.press('Backspace');
        await paste(page, answers.join('\r') + '\r');
        await waitFor(page, () => window.keldrim.runs() === 1 && window.keldrim.quiet(), 'the run to end');
        // Wrapped or not, the screen reads as the console's dialogue.
        assertDialogue(await page.evaluate(() => window.keldrim.screen()), native.stdout, answers);
        const after = await layout(page);
        assertFits(after, 'after the run');
        assert.deepEqual(after.terminal, before.terminal, 'the terminal stays where it was when the run ends');
        assert.deepEqual(after.runBar.top, before.runBar.top, 'the run bar stays where it was when the run ends');
        assert.ok(after.drawingsInside, 'the drawings fit their column');
        await assertDrawing(page, native.files['answer.txt'], [...(await page.evaluate(() => window.keldrim.result().series
          .map((s) => String(s.largestHalfWave)))), '0']);
        if (size.axe) assert.deepEqual(await axeViolations(page), [], 'axe-core with the result drawn');
        await page.screenshot({ path: path.join(shotDir, `${size.name}.png`) });
        await page.screenshot({ path: path.join(shotDir, `${size.name}-whole.png`), fullPage: true });
        assert.deepEqual(errors, []);
        await page.close();
      });
    }

    await check('a phone turned mid-dialogue: the terminal takes the new width, the line being typed stays', async () => {
      const { page, errors } = await openPage(browser, origin + '/', [], { width: 390, height: 844 });
      const narrow = await page.evaluate(() => window.keldrim.terminalSize());
      assert.ok(narrow.cols < 80, `${narrow.cols} columns on a phone held upright`);
      const turnAt = 10;  // in the middle of the plies
      for (const answer of answers.slice(0, turnAt)) await typeAnswer(page, answer);
      await waitFor(page, () => window.keldrim.waiting(), 'the next question');
      await page.keyboard.type(answers[turnAt].slice(0, 1));
      await page.setViewport({ width: 844, height: 390 });
      await waitFor(page, () => window.keldrim.terminalSize().cols === 80 && window.keldrim.quiet(), 'the terminal to widen');
      await page.keyboard.type(answers[turnAt].slice(1));
      await page.keyboard.press('Enter');
      for (const answer of answers.slice(turnAt + 1, turnAt + 3)) await typeAnswer(page, answer);
      await page.setViewport({ width: 390, height: 844 });
      await waitFor(page, (n) => window.keldrim.terminalSize().cols === n && window.keldrim.quiet(), 'the terminal to narrow', narrow.cols);
      for (const answer of answers.slice(turnAt + 3)) await typeAnswer(page, answer);
      await waitFor(page, () => window.keldrim.runs() === 1 && window.keldrim.quiet(), 'the run to end');
      assertDialogue(await page.evaluate(() => window.keldrim.screen()), native.stdout, answers);
      assertFits(await layout(page), 'turned back upright');
      await page.screenshot({ path: path.join(shotDir, 'phone-turned.png') });
      assert.deepEqual(errors, []);
      await page.close();
    });

    const { page } = await openPage(browser, origin + '/', [], { width: 1280, height: 800 });
    await check('every control is reached by Tab from the page\'s start; Tab leaves the terminal', async () => {
      await page.evaluate(() => document.activeElement.blur());
      const controls = await page.evaluate(() => [...document.querySelectorAll(
        'a[href], button:not([disabled]), select, textarea:not(.xterm-helper-textarea), input, summary')]
        .filter((el) => el.getClientRects().length)
        .map((el) => (el.id ? '#' + el.id : (el.getAttribute('aria-label') || el.textContent.trim() || el.tagName))));
      const reached = [];
      for (let k = 0; k < 80; k++) {
        await page.keyboard.press('Tab');
        const now = await page.evaluate(describeFocus);
        if (reached.includes(now) && now !== 'terminal') break;
        reached.push(now);
      }
      assert.ok(reached.includes('terminal'), 'the terminal is reached');
      for (const control of controls) assert.ok(reached.includes(control), `${control} is reached (reached: ${reached.join(', ')})`);
      const inTerminal = reached.indexOf('terminal');
      assert.notEqual(reached[inTerminal + 1], 'terminal', 'Tab on an empty line leaves the terminal');
    });
    await check('Shift+Tab and Esc leave the terminal; Tab after some text and Ctrl+I type a separator', async () => {
      await page.click('#terminal');
      await page.keyboard.type('N');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(describeFocus), 'terminal', 'Tab after text stays');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Backspace');
      await page.keyboard.down('Control');
      await page.keyboard.press('i');
      await page.keyboard.up('Control');
      assert.equal(await page.evaluate(describeFocus), 'terminal', 'Ctrl+I stays');
      await page.keyboard.press('Backspace');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.notEqual(await page.evaluate(describeFocus), 'terminal', 'Shift+Tab leaves');
      await page.click('#terminal');
      await page.keyboard.press('Escape');
      assert.notEqual(await page.evaluate(describeFocus), 'terminal', 'Esc leaves');
    });
    await check('the skip link is visible and leads into the terminal', async () => {
      await page.focus('.skip-links a');
      const link = await page.evaluate(() => {
        const el = document.activeElement;
        const r = el.getBoundingClientRect();
        return { text: el.textContent, visible: r.width > 0 && r.height > 0 && r.top >= 0 && r.bottom <= innerHeight };
      });
      assert.equal(link.text, 'Skip to the terminal');
      assert.ok(link.visible);
      await page.keyboard.press('Enter');
      await waitFor(page, () => document.activeElement.classList.contains('xterm-helper-textarea'), 'the terminal to have the focus');
    });
    await check('the dialogue is in the screen reader\'s text', async () => {
      // The terminal fills its screen reader's rows as it renders, a moment after the text arrives.
      await waitFor(page, () => document.querySelector('.xterm-accessibility-tree').textContent
        .includes('READ MATERIAL PROPERTIES FROM FILE? (Y/N)'), 'the question in the screen reader\'s rows');
    });
    await page.close();

    await check('a screen reader hears the question, each key once, the prompt after the report and the result', async () => {
      const { page: reader, errors } = await openPage(browser, origin + '/', [], { width: 1280, height: 800 });
      const heard = () => reader.evaluate(() => ({
        said: document.getElementById('terminal-said').textContent,
        live: document.getElementById('terminal-said').getAttribute('aria-live'),
        terminalLive: document.querySelector('#terminal .live-region').getAttribute('aria-live'),
        status: document.getElementById('run-status').textContent,
      }));
      let now = await heard();
      assert.equal(now.live, 'polite');
      assert.equal(now.terminalLive, null, 'the terminal\'s own live region is silent');
      assert.match(now.said, /READ MATERIAL PROPERTIES FROM FILE\? \(Y\/N\)$/);
      await typeAnswer(reader, answers[0]);
      await typeAnswer(reader, answers[1]);
      await waitFor(reader, () => window.keldrim.waiting(), 'the moduli');
      now = await heard();
      assert.match(now.said, /FOR MATERIAL NUMBER +1:\nINPUT E11, E22, NU12, AND G12$/, now.said);
      // Each key typed at the end of the line writes that key alone (a Tab
      // the blanks to the next stop), not the line again.
      for (const key of answers[2]) {
        const before = await reader.evaluate(() => window.keldrim.written());
        if (key === '\t') await reader.keyboard.press('Tab'); else await reader.keyboard.type(key);
        await waitFor(reader, (n) => window.keldrim.written() > n, 'the echo', before);
        const added = (await reader.evaluate(() => window.keldrim.written())) - before;
        if (key === '\t') assert.ok(added >= 1 && added <= 8, `a Tab wrote ${added} characters`);
        else assert.equal(added, 1, `${JSON.stringify(key)} wrote ${added} characters`);
      }
      await reader.keyboard.press('Enter');
      // The rest pasted but the Enter that the closing prompt waits for.
      const rest = answers.slice(3);
      assert.equal(rest.pop(), '', 'the dialogue ends with the empty line for PRESS ENTER TO CONTINUE');
      await paste(reader, rest.join('\r') + '\r');
      await waitFor(reader, () => window.keldrim.waiting() && window.keldrim.screen().endsWith('PRESS ENTER TO CONTINUE'), 'the closing prompt');
      now = await heard();
      assert.match(now.said, /^\(\d+ lines written; the last:\)\n.*\nPRESS ENTER TO CONTINUE$/, now.said);
      await reader.keyboard.press('Enter');
      await waitFor(reader, () => window.keldrim.runs() === 1, 'the run to end');
      now = await heard();
      const w0 = native.files['answer.txt'].match(/^ +(\d+) +(\d+) +(-?\d*\.\d+E[+-]\d+) *\r$/gm).pop().trim().split(/ +/)[2];
      assert.ok(now.status.startsWith('The run ended normally: ') && now.status.includes(w0), now.status);
      assert.deepEqual(errors, []);
      await reader.close();
    });

    await check('the skip links come first in the Tab order', async () => {
      const fresh = await browser.newPage();
      await fresh.setViewport({ width: 390, height: 844 });
      await fresh.goto(origin + '/', { waitUntil: 'load' });
      await waitFor(fresh, () => window.keldrim && window.keldrim.waiting(), 'the first question');
      const first = [];
      for (let k = 0; k < 3; k++) {
        await fresh.keyboard.press('Tab');
        first.push(await fresh.evaluate(() => document.activeElement.textContent));
      }
      assert.deepEqual(first, ['Skip to the terminal', 'Skip to the result', 'Skip to the answer script']);
      // Typed before anything has the focus, an answer goes to the terminal.
      await fresh.evaluate(() => document.activeElement.blur());
      await fresh.keyboard.type('N');
      await fresh.keyboard.press('Enter');
      await waitFor(fresh, () => window.keldrim.waiting() && window.keldrim.screen().endsWith('ENTER NUMBER OF MATERIALS'),
                    'the answer taken');
      await fresh.close();
    });
  });
}

run(main);
