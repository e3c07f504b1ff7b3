// Beside the result: what the library computes that the program's report
// does not hold, for the last run's problem (web/workbench.cpp): the general
// solution (Rayleigh-Ritz) beside the printed value with its difference and
// convergence, its buckling mode drawn over the plate, the ply stresses
// through the thickness with the first-ply failure of each criterion, [ABD]
// and [abd]; a sweep of one parameter drawn as a curve; the tables as CSV;
// the last runs kept in the browser to compare two; and a print of it all.
//
// Every number shown is a text the library formatted; the values only place
// things on the drawings.
(function () {
  'use strict';
  const KP = window.KeldrimPage = window.KeldrimPage || {};

  const SVG = 'http://www.w3.org/2000/svg';
  const WIDTH = 480;
  const INK = '#1d232a';
  const MUTED = '#48525c';
  const SERIES = ['#a4262c', '#1f5f99', '#2e6b30'];
  const KEPT_RUNS = 6;

  const num = (v) => (typeof v === 'string' ? Number(v) : v);

  function el(tag, attrs, content) {
    const n = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(attrs || {})) n.setAttribute(k, String(v));
    if (content !== undefined) n.textContent = content;
    return n;
  }
  function html(tag, attrs, content) {
    const n = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs || {})) {
      if (v !== undefined && v !== null && v !== false) n.setAttribute(k, v === true ? '' : String(v));
    }
    if (content !== undefined) n.textContent = content;
    return n;
  }
  function svgRoot(height, label, className) {
    const svg = el('svg', { viewBox: `0 0 ${WIDTH} ${Math.ceil(height)}`, role: 'img', 'aria-label': label, class: className });
    svg.appendChild(el('title', {}, label));
    return svg;
  }
  function text(svg, x, y, content, attrs) {
    svg.appendChild(el('text', Object.assign({ x, y, 'font-size': 13, fill: INK }, attrs || {}), content));
  }
  function figure(svg, caption) {
    const f = html('figure');
    f.appendChild(svg);
    f.appendChild(html('figcaption', {}, caption));
    return f;
  }
  function table(headings, rows, caption) {
    const t = html('table');
    if (caption) t.appendChild(html('caption', {}, caption));
    const head = t.createTHead().insertRow();
    for (const h of headings) head.appendChild(html('th', { scope: 'col' }, h));
    const body = t.createTBody();
    for (const r of rows) {
      const row = body.insertRow();
      r.forEach((c, i) => row.appendChild(html(i === 0 ? 'th' : 'td', i === 0 ? { scope: 'row' } : {}, c)));
    }
    const box = html('div', { class: 'table-box', tabindex: 0, role: 'region', 'aria-label': caption || headings.filter((h) => h).join(', ') });
    box.appendChild(t);
    return box;
  }

  // ---- CSV: the texts as shown, quoted where they need it.
  function csv(headings, rows) {
    const cell = (c) => (/[",\n]/.test(c) ? '"' + String(c).replace(/"/g, '""') + '"' : String(c));
    return [headings].concat(rows).map((r) => r.map(cell).join(',')).join('\r\n') + '\r\n';
  }
  function csvButton(name, label, content) {
    const b = html('button', { type: 'button', class: 'csv', 'data-file': name }, label);
    b.addEventListener('click', () => {
      const url = URL.createObjectURL(new Blob([content()], { type: 'text/csv' }));
      const a = html('a', { href: url, download: name });
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    });
    return b;
  }

  // ---- The general solution beside the printed value.
  function generalSection(general) {
    const s = html('section', { class: 'bench-part', 'aria-labelledby': 'bench-general' });
    s.appendChild(html('h3', { id: 'bench-general' }, 'General solution (Rayleigh-Ritz)'));
    if (general.note) {
      s.appendChild(html('p', { class: 'note' }, 'The general solution does not take this problem: ' + general.note));
      return { section: s, csv: null };
    }
    s.appendChild(html('p', { class: 'note' }, general.closedFormHolds
      ? `Every ply is at 0 or 90 degrees: the closed form holds, and the general solution (${general.terms} terms per direction) approaches it.`
      : `Some plies are at other angles: the closed form drops D16 and D26, the general solution (${general.terms} terms per direction) keeps them.`));
    const headings = ['value', 'printed (closed form)', `general, ${general.terms} terms`, 'difference',
      `general, ${general.coarseTerms} terms`, `change from ${general.coarseTerms} to ${general.terms} terms`];
    const rows = general.lines.map((l) => [l.label, l.printed.text || 'none', l.generalSolution.text || 'none',
      l.difference || '', l.coarse.text || 'none', l.change]);
    // One column for each value, so that it fits a phone.
    s.appendChild(table([''].concat(rows.map((r) => r[0])).map((h, i) => (i === 0 ? 'the value' : h)),
      headings.slice(1).map((h, k) => [h].concat(rows.map((r) => r[k + 1]))), 'The printed value and the general solution'));
    for (const n of general.notes) s.appendChild(html('p', { class: 'warning' }, n));
    return { section: s, csv: () => csv(headings, rows) };
  }

  // The mode over the plate, seen from above: bands of a tenth of its
  // largest height, red one sign, blue the other.
  function modeFigure(mode, result) {
    const a = num(result.plate.a.value);
    const b = num(result.plate.b.value);
    const W = WIDTH - 40;
    const H = Math.max(120, Math.min(420, W * b / a));
    const svg = svgRoot(H + 40, 'The buckling mode of the general solution over the plate, seen from above', 'mode');
    let peak = 0;
    for (const v of mode.w) peak = Math.max(peak, Math.abs(num(v)));
    const cw = W / (mode.nx - 1);
    const ch = H / (mode.ny - 1);
    for (let j = 0; j < mode.ny - 1; j++) {
      for (let i = 0; i < mode.nx - 1; i++) {
        const at = (p, q) => num(mode.w[q * mode.nx + p]);
        const v = (at(i, j) + at(i + 1, j) + at(i, j + 1) + at(i + 1, j + 1)) / 4;
        const band = peak > 0 ? Math.min(9, Math.floor(Math.abs(v) / peak * 10)) : 0;
        const light = 96 - band * 7;
        const colour = v >= 0 ? `hsl(358, 62%, ${light}%)` : `hsl(210, 66%, ${light}%)`;
        // y grows up on the plate, down on the screen.
        svg.appendChild(el('rect', { x: 20 + i * cw, y: 10 + H - (j + 1) * ch, width: cw + 0.3, height: ch + 0.3, fill: colour }));
      }
    }
    svg.appendChild(el('rect', { x: 20, y: 10, width: W, height: H, fill: 'none', stroke: INK }));
    text(svg, 20, H + 30, 'x →', { fill: MUTED });
    text(svg, 4, 22, 'y', { fill: MUTED });
    return figure(svg, 'The buckling mode of the general solution, seen from above (x to the right, y up): ' +
      'red one sign, blue the other, each band a tenth of the largest height.');
  }

  // ---- The ply stresses through the thickness: sigma1, sigma2 and tau12
  // (ply axes) side by side, ply 1 on top as in the stack drawing, the
  // critical ply shaded.
  function plySection(plies, result) {
    const s = html('section', { class: 'bench-part', 'aria-labelledby': 'bench-plies' });
    s.appendChild(html('h3', { id: 'bench-plies' }, 'Ply stresses and first-ply failure'));
    if (plies.note) {
      s.appendChild(html('p', { class: 'note' }, plies.note));
      return { section: s, csv: null };
    }
    const load = plies.load.filter((l) => num(l.value.value) !== 0).map((l) => `${l.label} = ${l.value.text}`);
    s.appendChild(html('p', { class: 'note' }, `In ply axes (1 along the fibres), ${plies.where}` +
      (load.length ? `: ${load.join(', ')}.` : '.') + ' Each ply at its bottom, middle and top.'));
    const points = plies.points;
    const nPlies = points.length / 3;
    const H = Math.max(160, Math.min(360, nPlies * 24));
    const svg = svgRoot(H + 60, 'The ply stresses through the thickness', 'ply-stresses');
    const zs = points.map((p) => num(p.z.value));
    const z0 = Math.min(...zs);
    const z1 = Math.max(...zs);
    const Y = (z) => 30 + (z - z0) / (z1 - z0 || 1) * H;
    const LEFT = 34;
    const panelW = (WIDTH - LEFT - 10) / 3;
    if (plies.criticalPly > 0) {
      const p = points.filter((q) => q.ply === plies.criticalPly);
      const top = Y(Math.min(...p.map((q) => num(q.z.value))));
      const bottom = Y(Math.max(...p.map((q) => num(q.z.value))));
      svg.appendChild(el('rect', { x: 4, y: top, width: WIDTH - 14, height: Math.max(2, bottom - top), fill: '#ffe3a3', class: 'critical', 'data-ply': plies.criticalPly }));
    }
    for (let k = 0; k <= nPlies; k++) {
      const z = k < nPlies ? num(points[3 * k].z.value) : num(points[3 * nPlies - 1].z.value);
      svg.appendChild(el('line', { x1: LEFT, x2: WIDTH - 10, y1: Y(z), y2: Y(z), stroke: '#c9d0d6' }));
      // The ply's number beside it, where the plies are tall enough.
      if (k < nPlies && H / nPlies >= 13) {
        const mid = Y(num(points[3 * k + 1].z.value));
        text(svg, LEFT - 6, mid + 4, String(points[3 * k].ply), { 'text-anchor': 'end', 'font-size': 12, fill: MUTED });
      }
    }
    text(svg, 4, 18, 'ply', { 'font-size': 12, fill: MUTED });
    [['sigma1', 'σ1'], ['sigma2', 'σ2'], ['tau12', 'τ12']].forEach(([key, name], c) => {
      const x0 = LEFT + c * panelW + 8;
      const w = panelW - 16;
      const values = points.map((p) => num(p[key].value));
      let big = 0;
      values.forEach((v) => { if (Math.abs(v) > big) big = Math.abs(v); });
      const X = (v) => x0 + w / 2 + (big > 0 ? v / big : 0) * (w / 2);
      svg.appendChild(el('line', { x1: X(0), x2: X(0), y1: 24, y2: 36 + H, stroke: MUTED, 'stroke-dasharray': '3 3' }));
      const path = points.map((p, i) => `${i ? 'L' : 'M'}${X(values[i]).toFixed(1)},${Y(num(p.z.value)).toFixed(1)}`).join('');
      svg.appendChild(el('path', { d: path, fill: 'none', stroke: SERIES[c], 'stroke-width': 2, class: 'stress', 'data-stress': key }));
      text(svg, x0 + w / 2, 18, name, { 'text-anchor': 'middle', 'font-weight': 'bold' });
      const at = values.findIndex((v) => Math.abs(v) === big);
      if (at >= 0) text(svg, x0 + w / 2, H + 54, `largest ${points[at][key].text}`, { 'text-anchor': 'middle', 'font-size': 12, class: 'extreme' });
    });
    const caption = 'Ply stresses through the thickness in ply axes, ply 1 on top as in the stack drawing; each panel to its own scale ' +
      '(its largest magnitude written below it)' + (plies.criticalPly > 0 ? `; shaded: ply ${plies.criticalPly}, the first to fail.` : '.');
    s.appendChild(figure(svg, caption));
    if (plies.strengths) {
      const rows = plies.firstPlyFailure.map((f) => [f.criterion, f.factor.text, f.ply ? String(f.ply) : 'none', f.position, f.mode]);
      s.appendChild(table(['criterion', 'strength ratio (load × it fails a ply)', 'ply', 'where', 'mode'], rows, 'First-ply failure'));
    } else {
      s.appendChild(html('p', { class: 'note' }, 'Give every material its five strengths in the form (or take a material of the library) for the first-ply failure of each criterion.'));
    }
    const details = html('details');
    details.appendChild(html('summary', {}, 'The stresses as a table'));
    const headings = ['ply', 'position', 'z', 'σ1', 'σ2', 'τ12'];
    const rows = points.map((p) => [String(p.ply), p.position, p.z.text, p.sigma1.text, p.sigma2.text, p.tau12.text]);
    details.appendChild(table(headings, rows));
    s.appendChild(details);
    const failureRows = plies.strengths ? plies.firstPlyFailure.map((f) => [f.criterion, f.factor.text, String(f.ply), f.position, f.mode]) : [];
    return {
      section: s,
      csv: () => csv(['ply', 'position', 'z', 'sigma1', 'sigma2', 'tau12'], rows) +
        (failureRows.length ? '\r\n' + csv(['criterion', 'strength ratio', 'ply', 'position', 'mode'], failureRows) : ''),
    };
  }

  function stiffnessSection(stiffness) {
    const s = html('section', { class: 'bench-part', 'aria-labelledby': 'bench-stiffness' });
    s.appendChild(html('h3', { id: 'bench-stiffness' }, 'Stiffness matrices'));
    const texts = [];
    for (const m of stiffness) {
      const rows = m.rows.map((r, i) => [String(i + 1)].concat(r.map((v) => v.text)));
      const box = table(['row', '1', '2', '3', '4', '5', '6'], rows, m.name === '[abd]' ? '[abd], the inverse of [ABD]' : m.name);
      box.classList.add('matrix');  // set closer, so that the six columns fit beside the form
      s.appendChild(box);
      texts.push(m.name, ...m.rows.map((r) => r.map((v) => v.text)));
    }
    return {
      section: s,
      csv: () => stiffness.map((m) => m.name + '\r\n' + m.rows.map((r) => r.map((v) => v.text).join(',')).join('\r\n')).join('\r\n\r\n') + '\r\n',
    };
  }

  // ---- A sweep drawn as curves: each line of the description (the printed
  // value, the general solution) against the parameter.
  function sweepFigure(sweep, parameterName) {
    const points = sweep.points.filter((p) => p.result && p.result.lines);
    const svg = svgRoot(300, `The sweep over ${parameterName}: the printed value and the general solution`, 'sweep');
    if (!points.length) return null;
    const xs = points.map((p) => num(p.x.value));
    const series = [];
    const lineCount = points[0].result.lines.length;
    for (let k = 0; k < lineCount; k++) {
      series.push({ key: 'printed', k, name: `${points[0].result.lines[k].label}, printed`, dash: '' });
      series.push({ key: 'generalSolution', k, name: `${points[0].result.lines[k].label}, general solution`, dash: '6 4' });
    }
    const all = [];
    for (const p of points) for (const s of series) {
      const v = p.result.lines[s.k] && p.result.lines[s.k][s.key];
      if (v && v.text && isFinite(num(v.value))) all.push({ v: num(v.value), text: v.text });
    }
    if (!all.length) return null;
    const lo = all.reduce((m, q) => (q.v < m.v ? q : m));
    const hi = all.reduce((m, q) => (q.v > m.v ? q : m));
    const L = 90, R = WIDTH - 12, T = 16, B = 240;
    const X = (x) => L + (x - xs[0]) / ((xs[xs.length - 1] - xs[0]) || 1) * (R - L);
    const Y = (y) => B - (y - lo.v) / ((hi.v - lo.v) || 1) * (B - T);
    svg.appendChild(el('rect', { x: L, y: T, width: R - L, height: B - T, fill: 'none', stroke: '#c9d0d6' }));
    series.forEach((s, i) => {
      let d = '';
      let pen = false;
      points.forEach((p, j) => {
        const v = p.result.lines[s.k] && p.result.lines[s.k][s.key];
        if (!v || !v.text || !isFinite(num(v.value))) { pen = false; return; }
        d += `${pen ? 'L' : 'M'}${X(xs[j]).toFixed(1)},${Y(num(v.value)).toFixed(1)}`;
        pen = true;
      });
      svg.appendChild(el('path', { d, fill: 'none', stroke: SERIES[s.k % SERIES.length], 'stroke-width': 2,
        'stroke-dasharray': s.dash, class: 'curve', 'data-series': s.key }));
      const ly = 284 + Math.floor(i / 2) * 16;
      const lx = i % 2 ? WIDTH / 2 + 10 : 10;
      svg.appendChild(el('line', { x1: lx, x2: lx + 24, y1: ly - 4, y2: ly - 4, stroke: SERIES[s.k % SERIES.length], 'stroke-width': 2, 'stroke-dasharray': s.dash }));
      text(svg, lx + 30, ly, s.name, { 'font-size': 12 });
    });
    text(svg, L - 4, Y(hi.v) + 4, hi.text, { 'text-anchor': 'end', 'font-size': 12 });
    text(svg, L - 4, Y(lo.v) + 4, lo.text, { 'text-anchor': 'end', 'font-size': 12 });
    text(svg, L, B + 14, points[0].x.text, { 'font-size': 12 });
    text(svg, R, B + 14, points[points.length - 1].x.text, { 'text-anchor': 'end', 'font-size': 12 });
    text(svg, (L + R) / 2, B + 14, parameterName, { 'text-anchor': 'middle', 'font-size': 12, fill: MUTED });
    const h = 280 + Math.ceil(series.length / 2) * 16;
    svg.setAttribute('viewBox', `0 0 ${WIDTH} ${h}`);
    return figure(svg, `The printed value (solid) and the general solution (dashed) over ${parameterName}; ` +
      'the axis runs from the smallest to the largest value shown.');
  }

  KP.createBench = function ({ root, strengths, presetsReady }) {
    let lastModule = null;
    let lastResult = null;
    const parts = html('div', { id: 'bench-parts' });
    root.appendChild(parts);
    parts.appendChild(html('p', { class: 'note' }, 'The general solution, the ply stresses and the stiffness matrices of the last run are shown here after it reaches its report.'));

    // ---- The sweep's controls.
    const sweepBox = html('section', { id: 'sweep', 'aria-labelledby': 'sweep-heading' });
    sweepBox.appendChild(html('h3', { id: 'sweep-heading' }, 'Sweep one parameter of the last run'));
    const controls = html('p', { class: 'controls' });
    const add = (label, input) => {
      const id = input.id;
      controls.append(html('label', { for: id }, label), input);
      return input;
    };
    const param = add('Parameter:', html('select', { id: 'sweep-parameter' }));
    for (const [v, t] of [['2', 'θ of the plies at ±θ'], ['1', 'the angle of one typed ply'], ['3', 'the aspect ratio a/b'], ['4', 'the load (held load, k, or assembly temperature)']]) {
      param.appendChild(html('option', { value: v }, t));
    }
    const ply = add('ply', html('input', { id: 'sweep-ply', type: 'text', size: 3, value: '1', inputmode: 'numeric' }));
    const from = add('from', html('input', { id: 'sweep-from', type: 'text', size: 7, value: '0', inputmode: 'decimal' }));
    const to = add('to', html('input', { id: 'sweep-to', type: 'text', size: 7, value: '90', inputmode: 'decimal' }));
    const count = add('points', html('input', { id: 'sweep-count', type: 'text', size: 4, value: '91', inputmode: 'numeric' }));
    const go = html('button', { type: 'button', id: 'sweep-run' }, 'Sweep');
    controls.appendChild(go);
    sweepBox.appendChild(controls);
    const sweepNote = html('p', { id: 'sweep-note', class: 'note', role: 'status' });
    sweepBox.appendChild(sweepNote);
    const sweepOut = html('div', { id: 'sweep-out' });
    sweepBox.appendChild(sweepOut);
    root.appendChild(sweepBox);
    let lastSweep = null;
    let sweepMs = null;

    // The sweep runs once the note saying so is drawn (it holds the page
    // while it computes).
    let sweepsDone = 0;
    function startSweep() {
      if (!lastModule || !lastResult) {
        sweepNote.textContent = 'A sweep varies the last run\'s problem: run one to its report first.';
        return;
      }
      go.disabled = true;
      sweepNote.textContent = 'Sweeping…';
      const module = lastModule;
      requestAnimationFrame(() => setTimeout(() => {
        try {
          sweep(module);
        } finally {
          go.disabled = false;
          sweepsDone++;
        }
      }, 0));
    }

    function sweep(module) {
      if (!module || !lastResult) {
        sweepNote.textContent = 'A sweep varies the last run\'s problem: run one to its report first.';
        return null;
      }
      const n = Number(count.value);
      const a = Number(from.value);
      const b = Number(to.value);
      if (!(n >= 2 && n <= 1001 && Number.isInteger(n)) || !isFinite(a) || !isFinite(b)) {
        sweepNote.textContent = 'The sweep needs a start, an end and 2 to 1001 points.';
        return null;
      }
      const started = performance.now();
      const json = module.ccall('keldrim_bench_sweep', 'string',
        ['number', 'number', 'number', 'number', 'number', 'string'],
        [Number(param.value), Number(ply.value) || 0, a, b, n, strengths()]);
      sweepMs = performance.now() - started;
      const data = JSON.parse(json);
      sweepOut.textContent = '';
      if (!data || data.note) {
        sweepNote.textContent = data ? data.note : 'Nothing to sweep.';
        return data;
      }
      lastSweep = data;
      const name = param.options[param.selectedIndex].textContent + (param.value === '1' ? ` ${ply.value}` : '');
      const refused = data.points.filter((p) => p.result.note);
      sweepNote.textContent = `${data.points.length} points` + (refused.length ? `; ${refused.length} refused (${refused[0].result.note})` : '') + '.';
      const fig = sweepFigure(data, name);
      if (fig) sweepOut.appendChild(fig);
      const headings = ['parameter'];
      const first = data.points.find((p) => p.result.lines);
      if (first) {
        for (const l of first.result.lines) headings.push(`${l.label}, printed`, `${l.label}, general solution`, `${l.label}, difference`);
      }
      const rows = data.points.map((p) => [p.x.text].concat(p.result.lines
        ? p.result.lines.flatMap((l) => [l.printed.text, l.generalSolution.text, l.difference]) : []));
      const details = html('details');
      details.appendChild(html('summary', {}, 'The sweep as a table'));
      details.appendChild(table(headings, rows));
      sweepOut.appendChild(details);
      sweepOut.appendChild(csvButton('sweep.csv', 'Sweep as CSV', () => csv(headings, rows)));
      return data;
    }
    go.addEventListener('click', startSweep);

    // ---- Runs kept in the browser (IndexedDB), to compare two.
    let runStore = null;
    try { runStore = idbKeyval.createStore('keldrim-runs', 'runs'); } catch (e) { runStore = null; }
    const history = html('section', { id: 'history', 'aria-labelledby': 'history-heading' });
    history.appendChild(html('h3', { id: 'history-heading' }, 'The last runs, to compare two'));
    const list = html('div', { id: 'history-list' });
    const compare = html('button', { type: 'button', id: 'history-compare', disabled: true }, 'Compare the two chosen');
    const compared = html('div', { id: 'history-compared' });
    history.append(list, html('p', { class: 'controls' }), compared);
    history.querySelector('p.controls').appendChild(compare);
    root.appendChild(history);

    async function keptRuns() {
      if (!runStore) return [];
      try {
        const entries = await idbKeyval.entries(runStore);
        return entries.map(([, v]) => v).sort((p, q) => q.serial - p.serial);
      } catch (e) {
        return [];
      }
    }
    async function showHistory() {
      const kept = await keptRuns();
      list.textContent = '';
      if (!kept.length) {
        list.appendChild(html('p', { class: 'note' }, runStore ? 'No run kept yet.' : 'This browser keeps no runs.'));
      }
      for (const r of kept) {
        const id = `history-${r.serial}`;
        const row = html('p', { class: 'check' });
        row.append(html('input', { type: 'checkbox', id, value: String(r.serial) }),
          html('label', { for: id }, `${r.when}: ${r.title}${r.headline ? ' — ' + r.headline : ''}`));
        list.appendChild(row);
      }
      updateCompare();
    }
    function chosen() {
      return [...list.querySelectorAll('input:checked')].map((i) => Number(i.value));
    }
    function updateCompare() { compare.disabled = chosen().length !== 2; }
    list.addEventListener('change', updateCompare);
    compare.addEventListener('click', async () => {
      const kept = await keptRuns();
      const [p, q] = chosen().map((s) => kept.find((r) => r.serial === s)).sort((x, y) => x.serial - y.serial);
      compared.textContent = '';
      if (!p || !q) return;
      const pl = p.report.split('\r\n');
      const ql = q.report.split('\r\n');
      const rows = [];
      for (let i = 0; i < Math.max(pl.length, ql.length); i++) {
        if (pl[i] !== ql[i]) rows.push([String(i + 1), (pl[i] || '').trim(), (ql[i] || '').trim()]);
      }
      compared.appendChild(html('p', {}, `${p.when}: ${p.headline || p.title}; ${q.when}: ${q.headline || q.title}. ` +
        (rows.length ? `${rows.length} lines of answer.txt differ:` : 'Their answer.txt files are the same.')));
      if (rows.length) compared.appendChild(table(['line', p.when, q.when], rows.slice(0, 200)));
    });
    let serial = Date.now();
    async function keep(info) {
      if (!runStore || !info.result) return;
      const head = (info.result.results || [])[0];
      const entry = {
        serial: ++serial,
        when: new Date().toLocaleString(),
        title: info.result.case.title,
        headline: head ? `${head.label}: ${head.text}` : '',
        answers: info.answers,
        report: info.report || '',
      };
      try {
        await idbKeyval.set(entry.serial, entry, runStore);
        const kept = await keptRuns();
        await idbKeyval.delMany(kept.slice(KEPT_RUNS).map((r) => r.serial), runStore);
      } catch (e) { /* not kept */ }
      await showHistory();
    }
    showHistory();

    // ---- After every run.
    let benchData = null;
    function runEnded(info) {
      lastModule = info.status === 0 ? info.module : null;
      lastResult = info.status === 0 ? info.result : null;
      parts.textContent = '';
      benchData = null;
      if (!lastModule || !lastResult) {
        parts.appendChild(html('p', { class: 'note' }, 'The last run ended before its report: nothing beside it.'));
        return;
      }
      try {
        benchData = JSON.parse(lastModule.ccall('keldrim_bench_result', 'string', ['string'], [strengths()]));
      } catch (e) {
        parts.appendChild(html('p', { class: 'note' }, `The general solution could not be had (${e.message}).`));
        return;
      }
      const exports = html('p', { class: 'controls csv-row' });
      const g = generalSection(benchData.general);
      parts.appendChild(g.section);
      if (benchData.mode) g.section.appendChild(modeFigure(benchData.mode, lastResult));
      const p = plySection(benchData.plies, lastResult);
      parts.appendChild(p.section);
      const k = stiffnessSection(benchData.stiffness);
      parts.appendChild(k.section);
      if (g.csv) exports.appendChild(csvButton('general-solution.csv', 'General solution as CSV', g.csv));
      if (p.csv) exports.appendChild(csvButton('ply-stresses.csv', 'Ply stresses as CSV', p.csv));
      exports.appendChild(csvButton('stiffness.csv', '[ABD] and [abd] as CSV', k.csv));
      if (lastResult.series && lastResult.series.length) {
        exports.appendChild(csvButton('series.csv', 'Series as CSV', () => csv(['j', 'terms', 'largest half-wave 2j - 1', 'centre deflection'],
          lastResult.series.map((s) => [String(s.size), String(s.terms), String(s.largestHalfWave), s.deflection.text]))));
      }
      exports.appendChild(html('button', { type: 'button', id: 'print-page' }, 'Print'));
      exports.querySelector('#print-page').addEventListener('click', () => window.print());
      parts.prepend(exports);
      document.getElementById('print-report').textContent = info.report || '';
      keep(info);
    }

    return {
      runEnded,
      // For tests: the last answers of the workbench, and the last sweep's time.
      data: () => benchData,
      lastSweep: () => lastSweep,
      sweepTime: () => sweepMs,
      sweepsDone: () => sweepsDone,
      history: keptRuns,
    };
  };
})();
