// The form, the link, the library's analyses beside the result, the sweep,
// print and the runs kept, in headless Chromium against the console program
// (build/keldrim) and the ready answer files (examples/).
//
//   node web/test/bench.test.mjs     (after make build and make web)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import vm from 'node:vm';
import { openPage, run, runNative, session, shotDir, top, waitFor } from './support.mjs';

const examplesDir = path.join(top, 'examples');
const EXAMPLES = fs.readdirSync(examplesDir).filter((f) => f.endsWith('.txt')).map((f) => f.slice(0, -4)).sort();

function exampleLines(name) {
  const lines = fs.readFileSync(path.join(examplesDir, name + '.txt'), 'latin1').split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  return lines;
}
function expected(name, file) {
  const p = path.join(examplesDir, name + '.expected', file);
  return fs.existsSync(p) ? fs.readFileSync(p, 'latin1') : null;
}

// The form's functions that touch no page, run in Node.
function formFunctions() {
  const code = fs.readFileSync(path.join(top, 'web', 'page', 'keldrim-form.js'), 'utf8');
  const context = vm.createContext({ TextEncoder, TextDecoder, btoa, atob, location: { href: 'http://x/#a' } });
  return vm.runInContext(code + '\nKeldrimForm;', context);
}

async function main() {
  return session(async ({ browser, origin, check }) => {
    const F = formFunctions();
    await check('the laminate notation gives the typed half, ply 1 (outside) first', async () => {
      const cases = [
        ['[0/±45/90]s', ['0', '45', '-45', '90']],
        ['[0_2/90]s', ['0', '0', '90']],
        ['[±45]2s', ['45', '-45', '45', '-45']],
        ['[(0/90)2/∓30]s', ['0', '90', '0', '90', '-30', '30']],
        ['[ 0 / +-45 ]', ['0', '45', '-45']],
        ['[15.5/-0.5]s', ['15.5', '-0.5']],
      ];
      for (const [text, want] of cases) assert.deepEqual([...F.parseNotation(text)], want, text);
      for (const bad of ['0/90', '[0/90', '[0//90]s', '[0/90]x', '[0]31s']) {
        assert.throws(() => F.parseNotation(bad), (e) => /is needed|at most 30|repeat count/.test(e.message), bad);
      }
    });
    await check('every ready answer file that answers straight through fills the form, whose script is the same answers', async () => {
      const refused = [];
      for (const name of EXAMPLES) {
        const lines = exampleLines(name);
        let state;
        try {
          state = F.stateOfScript(lines);
        } catch (e) {
          refused.push(name);
          // Only a run that ends early may not be read into the form.
          assert.ok(expected(name, 'stderr.txt') !== null, `${name}: ${e.message}`);
          continue;
        }
        const { lines: script, missing } = F.scriptOf(state);
        assert.deepEqual([...missing], [], name);
        // The same answers, blanks between values aside, and the empty line
        // that answers PRESS ENTER TO CONTINUE.
        const norm = (l) => l.trim().replace(/\s+/g, ' ');
        assert.deepEqual([...script].map(norm), lines.map(norm).concat(lines[lines.length - 1] === '' ? [] : ['']), name);
      }
      assert.deepEqual(refused, ['trap-temperatures-one-line'], 'the files the form does not take');
    });
    await check('a script in the address survives base64url, any character included', async () => {
      const text = 'N\n1\n181E9 10.3E9 0.28 7.17E9\n°µ±\t/+=\n';
      const code = F.encodeScript(text);
      assert.match(code, /^[A-Za-z0-9_-]+$/);
      assert.equal(F.decodeScript(code), text);
    });

    const requests = [];
    const { page, errors } = await openPage(browser, origin + '/', requests, { width: 1280, height: 800 });
    await waitFor(page, () => typeof KeldrimForm !== 'undefined' && document.querySelector('#form-run') && window.keldrim.ready(), 'the form');
    const runsNow = () => page.evaluate(() => window.keldrim.runs());
    const runForm = async () => {
      const before = await runsNow();
      await page.click('#form-run');
      await waitFor(page, (n) => window.keldrim.runs() > n, 'the form\'s run to end', before);
    };

    await check('the form filled from each ready answer file runs to the file\'s own answer.txt and data files', async () => {
      for (const name of EXAMPLES) {
        const filled = await page.evaluate((lines) => KeldrimForm.fillFromScript(lines, false), exampleLines(name));
        if (!filled) {
          assert.equal(name, 'trap-temperatures-one-line');
          continue;
        }
        await runForm();
        const files = await page.evaluate(() => window.keldrim.files());
        for (const file of ['answer.txt', 'PPROPS', 'LAMINATE', 'PLOADS']) {
          assert.equal(files[file], expected(name, file), `${name}: ${file}`);
        }
      }
    });

    await check('the form labels each field with its unit and asks only the fields of the case', async () => {
      const labels = await page.evaluate(() => {
        document.querySelector('#form-case').value = '5';
        document.querySelector('#form-case').dispatchEvent(new Event('change'));
        const out = { buckling: [...document.querySelectorAll('#form-loads label')].map((l) => l.textContent) };
        document.querySelector('#form-units').value = 'mm';
        document.querySelector('#form-units').dispatchEvent(new Event('change'));
        out.e11 = document.querySelector('#form-materials label').textContent;
        out.a = document.querySelector('#form-a label').textContent;
        document.querySelector('#form-case').value = '1';
        document.querySelector('#form-case').dispatchEvent(new Event('change'));
        out.s1 = [...document.querySelectorAll('#form-loads label')].map((l) => l.textContent);
        document.querySelector('#form-units').value = 'si';
        document.querySelector('#form-units').dispatchEvent(new Event('change'));
        return out;
      });
      assert.deepEqual(labels.buckling, ['what grows until the plate buckles', 'Nyy, held (tension positive) (N/m)']);
      assert.equal(labels.e11, 'E11 (MPa)');
      assert.equal(labels.a, 'a, along x (mm)');
      assert.deepEqual(labels.s1, ['qo, the sinusoidal load\'s amplitude (MPa)', 'stress-free temperature (°C)',
        'assembly temperature (°C)', 'service temperature (°C)']);
    });

    // An angle-ply plate in buckling, set up in the form: the notation, a
    // material of the library (its strengths too), the case.
    const setUpAnglePly = async (notation, kind, loads) => {
      await page.evaluate((notation, kind, loads) => {
        const set = (el, v) => { el.value = v; el.dispatchEvent(new Event('input', { bubbles: true })); };
        KeldrimForm.fillFromScript(['N', '1', '181E9 10.3E9 0.28 7.17E9', '0.02E-6 22.5E-6', '0.000125', 'Y', 'N', '1', '1 0', 'Y',
          '0.3', '0.2', 'Y', 'N', '2', '200', '0 0', 'Y', 'N', 'N', 'Y', 'N'], false);
        const preset = document.querySelector('#form-materials select.preset');
        preset.value = 'T300_5208';
        preset.dispatchEvent(new Event('change'));
        set(document.querySelector('#form-notation'), notation);
        document.querySelector('#form-set-plies').click();
        const sel = document.querySelector('#form-case');
        sel.value = kind;
        sel.dispatchEvent(new Event('change'));
        for (const [k, v] of Object.entries(loads)) {
          const el = document.querySelector(`#form-loads [data-key="${k}"]`);
          el.value = v;
          el.dispatchEvent(new Event(el.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
        }
      }, notation, kind, loads);
      await runForm();
      return page.evaluate(() => ({
        bench: window.keldrim.bench(), result: window.keldrim.result(), script: document.querySelector('#script').value,
        files: window.keldrim.files(),
      }));
    };

    let buckled;
    // A sweep of the last run's problem through the page's controls.
    const sweepOf = async (parameter, from, to, count) => {
      const done = await page.evaluate((parameter, from, to, count) => {
        document.querySelector('#sweep-parameter').value = parameter;
        document.querySelector('#sweep-ply').value = '1';
        document.querySelector('#sweep-from').value = String(from);
        document.querySelector('#sweep-to').value = String(to);
        document.querySelector('#sweep-count').value = String(count);
        document.querySelector('#sweep-run').click();
        return window.keldrim.sweepsDone();
      }, parameter, from, to, count);
      await waitFor(page, (n) => window.keldrim.sweepsDone() > n, 'the sweep', done);
      return page.evaluate(() => ({
        sweep: window.keldrim.sweep(),
        curves: [...document.querySelectorAll('#sweep svg.sweep path.curve')].map((p) => p.dataset.series),
        csv: !!document.querySelector('#sweep button.csv'),
      }));
    };
    await check('beside a buckling result: the general solution, the program\'s own warning\'s numbers, its mode drawn', async () => {
      buckled = await setUpAnglePly('[±45]2s', '5', { growth: '1', held: '0' });
      const native = runNative(buckled.script.split('\n').slice(0, -1));
      assert.equal(native.status, 0, native.stderr);
      assert.equal(buckled.files['answer.txt'], native.files['answer.txt']);
      const g = buckled.bench.general;
      assert.equal(g.lines.length, 1);
      const line = g.lines[0];
      assert.equal(line.label, 'critical Nxx');
      assert.equal(g.closedFormHolds, false);
      assert.equal(line.printed.text, buckled.result.results.find((r) => r.key === 'criticalLoad1').text);
      // The console's warning after an angle-ply run names the same general
      // solution and difference (the library's generalSolutionWarning).
      assert.ok(native.stderr.includes(`${line.generalSolution.text} (${line.difference} from the printed ${line.printed.text})`),
        native.stderr);
      const shown = await page.evaluate(() => document.querySelector('section[aria-labelledby="bench-general"] table').textContent);
      for (const t of [line.printed.text, line.generalSolution.text, line.difference, line.coarse.text, line.change]) {
        assert.ok(shown.includes(t), t);
      }
      const mode = await page.evaluate(() => document.querySelectorAll('#bench svg.mode rect').length);
      assert.equal(mode, 40 * 40 + 1, 'the mode drawn as 40 x 40 cells and the plate\'s outline');
      assert.equal(buckled.bench.mode.w.length, 41 * 41);
      // [ABD]: the laminate's, in the report's field.
      assert.equal(buckled.bench.stiffness[0].name, '[ABD]');
      await page.screenshot({ path: path.join(shotDir, 'bench-buckling.png'), fullPage: true });
    });

    await check('the ply stresses and the first-ply failure of each criterion, the critical ply marked', async () => {
      const r = await setUpAnglePly('[0/±45/90]s', '2', { q0: '2000', Nxx: '0', Nyy: '0' });
      const plies = r.bench.plies;
      assert.equal(plies.strengths, true, 'the library\'s material brings its strengths');
      assert.equal(plies.points.length, 8 * 3);
      assert.deepEqual(plies.firstPlyFailure.map((f) => f.criterion), ['maximum stress', 'maximum strain', 'Tsai-Hill', 'Tsai-Wu', 'Hashin']);
      assert.ok(plies.criticalPly >= 1 && plies.criticalPly <= 8);
      const drawn = await page.evaluate(() => ({
        critical: document.querySelector('#bench svg.ply-stresses rect.critical').dataset.ply,
        curves: [...document.querySelectorAll('#bench svg.ply-stresses path.stress')].map((p) => p.dataset.stress),
        extremes: [...document.querySelectorAll('#bench svg.ply-stresses text.extreme')].map((t) => t.textContent),
        table: document.querySelector('section[aria-labelledby="bench-plies"] table').textContent,
      }));
      assert.equal(drawn.critical, String(plies.criticalPly));
      assert.deepEqual(drawn.curves, ['sigma1', 'sigma2', 'tau12']);
      // Every number drawn is one of the library's texts.
      const texts = new Set(plies.points.flatMap((p) => [p.sigma1.text, p.sigma2.text, p.tau12.text]));
      for (const e of drawn.extremes) assert.ok(texts.has(e.replace('largest ', '')), e);
      for (const f of plies.firstPlyFailure) assert.ok(drawn.table.includes(f.factor.text), f.factor.text);
      await page.screenshot({ path: path.join(shotDir, 'bench-plies.png'), fullPage: true });
    });

    await check('the tables as CSV: the texts shown', async () => {
      const client = await page.target().createCDPSession();
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'keldrim-csv-'));
      await client.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.click('button.csv[data-file="ply-stresses.csv"]');
      const file = path.join(downloads, 'ply-stresses.csv');
      for (let i = 0; i < 100 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
      const text = fs.readFileSync(file, 'utf8');
      const bench = await page.evaluate(() => window.keldrim.bench());
      const rows = text.split('\r\n');
      assert.equal(rows[0], 'ply,position,z,sigma1,sigma2,tau12');
      const p = bench.plies.points[0];
      assert.equal(rows[1], [p.ply, p.position, p.z.text, p.sigma1.text, p.sigma2.text, p.tau12.text].join(','));
      fs.rmSync(downloads, { recursive: true, force: true });
    });

    await check('a sweep of theta of [±θ]2s: the general solution at 45 is the single run\'s, and 91 points are drawn', async () => {
      await setUpAnglePly('[±45]2s', '5', { growth: '1', held: '0' });
      const sweep = await sweepOf('2', 0, 90, 91);
      assert.equal(sweep.sweep.points.length, 91);
      const at45 = sweep.sweep.points[45];
      assert.equal(at45.x.text, '45');
      assert.deepEqual(at45.result.lines, buckled.bench.general.lines, 'the sweep at 45 degrees is the run\'s problem');
      // At 0 degrees every ply is at 0: the closed form holds.
      assert.equal(sweep.sweep.points[0].result.closedFormHolds, true);
      assert.deepEqual(sweep.curves, ['printed', 'generalSolution']);
      assert.ok(sweep.csv);
      await page.screenshot({ path: path.join(shotDir, 'bench-sweep.png'), fullPage: true });
    });

    await check('a sweep of each other parameter over the run\'s own value gives the run\'s general solution', async () => {
      // ply 1 at its 45 degrees; a/b = 0.3 / 0.2; the held Nyy of 0.
      for (const [parameter, from, to] of [['1', 45, 45], ['3', 1.5, 1.5], ['4', 0, 0]]) {
        const sweep = await sweepOf(parameter, from, to, 2);
        assert.equal(sweep.sweep.points.length, 2, parameter);
        for (const p of sweep.sweep.points) assert.deepEqual(p.result.lines, buckled.bench.general.lines, `parameter ${parameter}`);
      }
    });

    await check('the last runs are kept in the browser and two of them compared', async () => {
      const kept = await page.evaluate(() => window.keldrim.keptRuns());
      assert.ok(kept.length >= 2 && kept.length <= 6, String(kept.length));
      const compared = await page.evaluate(async () => {
        const boxes = [...document.querySelectorAll('#history-list input')];
        boxes[0].click();
        boxes[1].click();
        document.querySelector('#history-compare').click();
        await new Promise((r) => setTimeout(r, 300));
        return document.querySelector('#history-compared').textContent;
      });
      assert.match(compared, /lines of answer\.txt differ/);
    });

    await check('on paper: the report and its drawings, no controls', async () => {
      await page.emulateMediaType('print');
      const shown = await page.evaluate(() => {
        const visible = (sel) => {
          const e = document.querySelector(sel);
          const box = e && e.getBoundingClientRect();
          return !!e && getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0 && box.right > 0;
        };
        return {
          report: visible('#print-report') && document.querySelector('#print-report').textContent,
          terminal: visible('#terminal-pane'),
          form: visible('#form'),
          result: visible('#result svg'),
          bench: visible('#bench svg'),
          buttons: [...document.querySelectorAll('button')].some((b) => b.getClientRects().length > 0 && b.getBoundingClientRect().right > 0),
        };
      });
      const files = await page.evaluate(() => window.keldrim.files());
      assert.equal(shown.report, files['answer.txt']);
      assert.deepEqual([shown.terminal, shown.form, shown.result, shown.bench, shown.buttons], [false, false, true, true, false]);
      // The page as an A4 sheet's width (794 px at 96 per inch) shows it.
      await page.setViewport({ width: 794, height: 1123 });
      await page.screenshot({ path: path.join(shotDir, 'print.png'), fullPage: true });
      await page.setViewport({ width: 1280, height: 800 });
      const pdf = await page.pdf({ format: 'A4', printBackground: true });
      assert.ok(pdf.length > 20000, `the PDF has ${pdf.length} bytes`);
      fs.writeFileSync(path.join(shotDir, 'print.pdf'), pdf);
      await page.emulateMediaType('screen');
      const after = await page.evaluate(() => document.querySelector('#terminal-pane').getBoundingClientRect().width);
      assert.ok(after > 600, `the terminal is ${after} px wide after printing`);
    });

    let link;
    await check('copy link gives the address of the script shown', async () => {
      await page.evaluate(() => document.querySelector('#copy-link').scrollIntoView());
      await page.click('#copy-link');
      await waitFor(page, () => document.querySelector('#link-text').value, 'the link');
      link = await page.evaluate(() => document.querySelector('#link-text').value);
      const script = await page.evaluate(() => document.querySelector('#script').value);
      assert.ok(link.startsWith(origin + '/#script='), JSON.stringify(link));
      assert.equal(F.decodeScript(link.split('#script=')[1]), script);
    });
    assert.deepEqual(errors, []);
    await page.close();

    for (const [name, width, height] of [['desk', 1280, 800], ['phone', 390, 844], ['phone-landscape', 844, 390]]) {
      await check(`${name} ${width}x${height}: a link opens the page with the form filled and the run done`, async () => {
        // The script ends with the answer to PRESS ENTER TO CONTINUE, as the
        // form's scripts do, so that the run ends.
        const lines = exampleLines('angle-plies');
        if (lines[lines.length - 1] !== '') lines.push('');
        const url = origin + '/#script=' + F.encodeScript(lines.map((l) => l + '\n').join(''));
        const opened = await browser.newPage();
        const pageErrors = [];
        opened.on('pageerror', (e) => pageErrors.push(String(e)));
        await opened.setViewport({ width, height });
        await opened.goto(url, { waitUntil: 'load' });
        await waitFor(opened, () => window.keldrim && window.keldrim.runs() >= 1 && window.keldrim.bench(), 'the link\'s run');
        const got = await opened.evaluate(() => ({
          answer: window.keldrim.files()['answer.txt'],
          plies: [...document.querySelectorAll('#form-plies tbody input[data-key=angle]')].map((i) => i.value),
          overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        }));
        assert.equal(got.answer, expected('angle-plies', 'answer.txt'));
        assert.deepEqual(got.plies, ['45', '-45', '0', '90']);
        assert.ok(got.overflow <= 0, `the page is ${got.overflow} px wider than the window`);
        await opened.screenshot({ path: path.join(shotDir, `bench-${name}.png`), fullPage: true });
        assert.deepEqual(pageErrors, []);
        await opened.close();
      });
    }
    assert.deepEqual(requests.filter((u) => !u.startsWith(origin) && !u.startsWith('blob:') && !u.startsWith('data:')), [],
      'the page fetches nothing from elsewhere');
  });
}

run(main);
