// The result of a run, drawn from the program's own description of it (the
// object keldrim_result() returns): the ply stack, and what the loading case
// calls for (the deflected shape, the convergence of the Navier series, or
// the buckling modes), with the warnings that go with it, the case and its
// numbers as a list, and the plies as a table.
//
// Every number shown is a text the program formatted ("text"); the values
// ("value") only place things. z and w point down, as in the laminate
// theory: ply 1, at the smallest z, is drawn on top.
const KeldrimDraw = (function () {
  'use strict';

  const SVG = 'http://www.w3.org/2000/svg';
  const WIDTH = 480;       // the drawings' width at a desk
  const NARROWEST = 320;   // on a phone: the column's width, so that writing keeps its size
  const INK = '#1d232a';
  const MUTED = '#48525c';
  // Material fills, each dark enough for white writing on it (at least 4.5:1).
  const MATERIAL_COLOURS = ['#1f5f99', '#9c4a00', '#2e6b30', '#a4262c', '#6a3d8f'];
  // The deflection's two signs: down (w > 0) red, up blue.
  const DOWN = [164, 38, 44];
  const UP = [31, 95, 153];
  const SMALLEST_LABEL = 13;  // px: a ply or group at least this tall is labelled in place

  // The width of the drawings being made: the column's, up to WIDTH.
  let W = WIDTH;

  // JSON holds NaN and the infinities as strings.
  function num(v) {
    return typeof v === 'string' ? Number(v) : v;
  }

  function el(tag, attrs, content) {
    const node = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(attrs || {})) node.setAttribute(k, String(v));
    if (content !== undefined) node.textContent = content;
    return node;
  }

  function html(tag, attrs, content) {
    const node = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs || {})) node.setAttribute(k, String(v));
    if (content !== undefined) node.textContent = content;
    return node;
  }

  function svgRoot(height, label, className) {
    const svg = el('svg', { viewBox: `0 0 ${W} ${Math.ceil(height)}`, role: 'img', 'aria-label': label, class: className });
    svg.appendChild(el('title', {}, label));
    return svg;
  }

  function write(svg, x, y, content, attrs) {
    svg.appendChild(el('text', Object.assign({ x, y, 'font-size': 12, fill: INK }, attrs || {}), content));
  }

  function figure(svg, caption) {
    const node = html('figure');
    node.appendChild(svg);
    if (caption) node.appendChild(html('figcaption', {}, caption));
    return node;
  }

  function materialColour(material) {
    return MATERIAL_COLOURS[((material - 1) % MATERIAL_COLOURS.length + MATERIAL_COLOURS.length) % MATERIAL_COLOURS.length] || '#48525c';
  }

  // ---- The ply stack: z down, ply 1 on top; plies too thin to see at scale
  // are drawn taller (and said to be), consecutive equal plies labelled as one.
  function plyStack(laminate) {
    const plies = laminate.plies;
    const n = plies.length;
    const thick = plies.map((p) => Math.abs(num(p.zTop.value) - num(p.zBottom.value)));
    const total = thick.reduce((s, t) => s + t, 0);
    const usable = thick.every((t) => Number.isFinite(t)) && total > 0;
    const least = n > 40 ? 4 : n > 20 ? 6 : 9;
    const scale = usable ? 260 / total : 0;
    const heights = thick.map((t) => (usable ? Math.max(t * scale, least) : least + 4));
    const enlarged = usable && thick.some((t) => t * scale < least);
    const top = 40;
    const stackHeight = heights.reduce((s, h) => s + h, 0);
    const used = [...new Set(plies.map((p) => p.material))].sort((p, q) => p - q);
    const height = top + stackHeight + 28 + 18 * (used.length + 1) + 8;
    const title = `Ply stack: ${laminate.plyCount} plies, total thickness ${laminate.totalThickness.text}`;
    const svg = svgRoot(height, title, 'ply-stack');
    svg.dataset.plyCount = n;
    write(svg, 10, 18, title, { 'font-weight': 'bold' });
    write(svg, 10, 33, enlarged ? 'Thicknesses to scale, except thin plies drawn taller to be seen'
                                : 'Thicknesses to scale', { 'font-size': 11, fill: MUTED });
    const x0 = 44;
    // The stack's width leaves room for each group's plan, angle and material.
    const longest = Math.max(...plies.map((p) => `${p.angle.text}°, material ${p.material}`.length));
    const w = Math.max(80, Math.min(220, W - x0 - 30 - Math.ceil(longest * 12 * 0.62)));
    // z points down, beside the stack.
    svg.appendChild(el('line', { x1: 22, y1: top, x2: 22, y2: top + Math.min(stackHeight, 60), stroke: INK, 'stroke-width': 1.2 }));
    svg.appendChild(el('path', { d: `M 18 ${top + Math.min(stackHeight, 60) - 6} L 22 ${top + Math.min(stackHeight, 60)} L 26 ${top + Math.min(stackHeight, 60) - 6}`, fill: 'none', stroke: INK }));
    write(svg, 10, top + 12, 'z', { 'font-style': 'italic' });
    const tops = [];
    let y = top;
    plies.forEach((p, i) => {
      tops.push(y);
      const h = heights[i];
      const rect = el('rect', { x: x0, y, width: w, height: h, fill: materialColour(p.material), stroke: '#fff',
                                'stroke-width': h > 3 ? 0.8 : 0.3, class: 'ply', 'data-ply': p.number,
                                'data-material': p.material, 'data-angle': num(p.angle.value) });
      rect.appendChild(el('title', {}, `ply ${p.number}: material ${p.material}, ${p.angle.text}°, thickness ${p.thickness.text}`));
      svg.appendChild(rect);
      y += h;
    });
    // The fibre direction seen from above, x to the right and y up: a small
    // plan of a ply beside the section (not in it, where a line would read
    // as fibres running through the thickness).
    const plan = (x, yTop, size, angle) => {
      svg.appendChild(el('rect', { x, y: yTop, width: size, height: size, fill: '#fff', stroke: MUTED, 'stroke-width': 0.8, class: 'plan' }));
      const a = angle * Math.PI / 180;
      if (!Number.isFinite(a)) return;
      const half = size / 2 - 1.5;
      // The longer of the two components reaches the square's side.
      const reach = half / Math.max(Math.abs(Math.cos(a)), Math.abs(Math.sin(a)));
      const dx = reach * Math.cos(a);
      const dy = reach * Math.sin(a);
      const cx = x + size / 2;
      const cy = yTop + size / 2;
      svg.appendChild(el('line', { x1: cx - dx, y1: cy + dy, x2: cx + dx, y2: cy - dy, stroke: INK, 'stroke-width': 1.4, class: 'fibre' }));
    };
    // Labels: a run of equal plies (material and angle) is one group.
    let first = 0;
    while (first < n) {
      let last = first;
      while (last + 1 < n && plies[last + 1].material === plies[first].material &&
             plies[last + 1].angle.text === plies[first].angle.text) last++;
      const gTop = tops[first];
      const gHeight = tops[last] + heights[last] - gTop;
      const p = plies[first];
      const single = first === last;
      const label = single ? `ply ${p.number}` : `plies ${p.number}–${plies[last].number}`;
      if (gHeight >= SMALLEST_LABEL) {
        const size = Math.min(12, gHeight - 2);
        const mid = gTop + gHeight / 2 + size / 3;
        const numbers = single ? String(p.number) : `${p.number}–${plies[last].number}`;
        // On a patch of the ply's colour, so that no ply boundary runs through it.
        svg.appendChild(el('rect', { x: x0 + 3, y: mid - size * 0.85, width: numbers.length * size * 0.62 + 6,
                                     height: size * 1.1, fill: materialColour(p.material), class: 'label-patch' }));
        write(svg, x0 + 6, mid, numbers,
              { 'font-size': size, fill: '#fff', class: 'on-ply', 'data-fill': materialColour(p.material) });
        const planSize = Math.min(12, gHeight - 2);
        plan(x0 + w + 6, gTop + (gHeight - planSize) / 2, planSize, num(p.angle.value));
        write(svg, x0 + w + 12 + planSize, mid, `${p.angle.text}°, material ${p.material}`, { 'font-size': size, 'aria-label': label });
      }
      first = last + 1;
    }
    const bottom = top + stackHeight;
    let ly = bottom + 16;
    for (const material of used) {
      svg.appendChild(el('rect', { x: x0, y: ly, width: 12, height: 12, fill: materialColour(material) }));
      const line = laminate.materials.find((m) => m.number === material);
      write(svg, x0 + 18, ly + 10, `material ${material}` + (line ? `: ply thickness ${line.thickness.text}` : ''), { 'font-size': 11 });
      ly += 18;
    }
    plan(x0, ly, 12, 30);
    write(svg, x0 + 18, ly + 10, 'fibre direction seen from above (x →, y ↑)', { 'font-size': 11 });
    return figure(svg);
  }

  function plyTable(laminate) {
    const details = html('details', { class: 'plies' });
    details.appendChild(html('summary', {}, `The ${laminate.plyCount} plies, one row each`));
    const box = html('div', { class: 'table-box', tabindex: 0, role: 'region', 'aria-label': 'the plies' });
    const table = html('table');
    const head = table.createTHead().insertRow();
    for (const h of ['ply', 'material', 'thickness', 'angle (°)']) head.appendChild(html('th', { scope: 'col' }, h));
    const body = table.createTBody();
    for (const p of laminate.plies) {
      const row = body.insertRow();
      for (const t of [String(p.number), String(p.material), p.thickness.text, p.angle.text]) {
        row.insertCell().textContent = t;
      }
    }
    box.appendChild(table);
    details.appendChild(box);
    return details;
  }

  // ---- A shape over the plate: sign * sin(m pi x / a) sin(n pi y / b).
  function mix(colour, t) {
    return `rgb(${colour.map((c) => Math.round(255 + (c - 255) * t)).join(',')})`;
  }

  function colourOf(w) {
    const t = Math.max(-1, Math.min(1, w));
    return t < 0 ? mix(UP, -t) : mix(DOWN, t);
  }

  // The plate's drawn proportions: a / b, kept between 1/3 and 3 so that a
  // very long or very narrow plate stays readable (and is said not to scale).
  function proportions(plate) {
    const ratio = num(plate.a.value) / num(plate.b.value);
    const clamped = Number.isFinite(ratio) && ratio > 0 ? Math.max(1 / 3, Math.min(3, ratio)) : 1;
    const maxW = Math.min(300, W - 84 - 76);
    const maxH = 200;
    let pw = maxW;
    let ph = maxW / clamped;
    if (ph > maxH) { ph = maxH; pw = maxH * clamped; }
    return { pw, ph, toScale: clamped === ratio };
  }

  function plateMap(r, { label, title, m, n, sign, lines, section, past }) {
    const { pw, ph, toScale } = proportions(r.plate);
    const left = 84;
    const top = past ? 64 : 40;
    const sectionH = section ? 84 : 0;
    const legendY = top + ph + 40 + sectionH;
    // The legend's two keys side by side when they fit, else one above the other.
    const keysApart = W >= 470 ? 0 : 20;
    const height = legendY + keysApart + 34 + 18 * lines.length + 6;
    const svg = svgRoot(height, label, 'mode-shape');
    svg.dataset.m = m;
    svg.dataset.n = n;
    write(svg, 10, 18, title, { 'font-weight': 'bold' });
    if (past) {
      svg.appendChild(el('rect', { x: 6, y: 26, width: W - 12, height: 24, fill: '#fff0ec', stroke: '#a4161a' }));
      write(svg, 14, 43, 'Past the buckling load: not the plate\'s real deflection',
            { fill: '#7a1b0c', 'font-weight': 'bold', 'font-size': 11.5, class: 'past-buckling' });
    }
    const cols = Math.max(8, Math.min(60, Math.round(pw / 5)));
    const rows = Math.max(8, Math.min(60, Math.round(ph / 5)));
    for (let i = 0; i < cols; i++) {
      for (let j = 0; j < rows; j++) {
        const x = (i + 0.5) / cols;
        const y = (j + 0.5) / rows;
        const w = sign * Math.sin(m * Math.PI * x) * Math.sin(n * Math.PI * y);
        // y runs up the page from the edge y = 0.
        svg.appendChild(el('rect', { x: left + i * pw / cols, y: top + ph - (j + 1) * ph / rows,
                                     width: pw / cols + 0.4, height: ph / rows + 0.4, fill: colourOf(w) }));
      }
    }
    for (let i = 1; i < m; i++) {
      const x = left + i * pw / m;
      svg.appendChild(el('line', { x1: x, y1: top, x2: x, y2: top + ph, stroke: INK, 'stroke-dasharray': '4 3', 'stroke-width': 0.8 }));
    }
    for (let j = 1; j < n; j++) {
      const y = top + ph - j * ph / n;
      svg.appendChild(el('line', { x1: left, y1: y, x2: left + pw, y2: y, stroke: INK, 'stroke-dasharray': '4 3', 'stroke-width': 0.8 }));
    }
    svg.appendChild(el('rect', { x: left, y: top, width: pw, height: ph, fill: 'none', stroke: INK, 'stroke-width': 1.2, class: 'plate' }));
    write(svg, left + pw / 2, top + ph + 16, `x → (a = ${r.plate.a.text})`, { 'font-size': 11, 'text-anchor': 'middle' });
    write(svg, left - 10, top + ph / 2, `y → (b = ${r.plate.b.text})`, { 'font-size': 11, 'text-anchor': 'middle',
                                                                         transform: `rotate(-90 ${left - 10} ${top + ph / 2})` });
    if (!toScale) write(svg, left + pw + 8, top + 10, 'not to scale', { 'font-size': 10, fill: MUTED });
    if (section) {
      // The section y = b/2, w drawn downwards where it is positive.
      const mid = top + ph + 30 + sectionH / 2 - 6;
      const amp = sign * (sectionH / 2 - 12);
      let d = '';
      for (let i = 0; i <= 60; i++) {
        const x = i / 60;
        d += (i ? ' L ' : 'M ') + (left + x * pw).toFixed(2) + ' ' + (mid + amp * Math.sin(Math.PI * x)).toFixed(2);
      }
      svg.appendChild(el('line', { x1: left, y1: mid, x2: left + pw, y2: mid, stroke: MUTED, 'stroke-dasharray': '3 3' }));
      svg.appendChild(el('path', { d, fill: 'none', stroke: sign < 0 ? mix(UP, 1) : mix(DOWN, 1), 'stroke-width': 1.8 }));
      svg.appendChild(el('line', { x1: left + pw / 2, y1: mid, x2: left + pw / 2, y2: mid + amp, stroke: INK }));
      // w0 beyond the curve's extreme, where the curve does not cross it.
      write(svg, left + pw / 2, sign < 0 ? mid + amp - 6 : mid + amp + 15, section,
            { 'font-size': 11, 'text-anchor': 'middle', class: 'marked' });
      write(svg, left - 8, mid + 4, 'w ↓', { 'font-size': 11, 'text-anchor': 'end', 'font-style': 'italic' });
      write(svg, 10, mid - 14, 'section y = b/2', { 'font-size': 10, fill: MUTED });
    }
    // The colour legend: the two signs.
    const key = (x, colour, words) => {
      svg.appendChild(el('rect', { x, y: legendY, width: 14, height: 14, fill: colour, stroke: MUTED, 'stroke-width': 0.5 }));
      write(svg, x + 20, legendY + 11, words, { 'font-size': 11 });
    };
    const second = (colour, words) => {
      if (keysApart) {
        svg.appendChild(el('rect', { x: 10, y: legendY + keysApart, width: 14, height: 14, fill: colour, stroke: MUTED, 'stroke-width': 0.5 }));
        write(svg, 30, legendY + keysApart + 11, words, { 'font-size': 11 });
      } else {
        key(230, colour, words);
      }
    };
    if (section) {
      key(10, mix(DOWN, 1), 'deflection down (w positive)');
      second(mix(UP, 1), 'deflection up (w negative)');
    } else {
      key(10, mix(DOWN, 1), 'lobes bending one way');
      second(mix(UP, 1), 'lobes bending the other way');
    }
    lines.forEach((line, i) => write(svg, 10, legendY + keysApart + 34 + 18 * i, line));
    return svg;
  }

  // ---- The Navier series: the centre deflection against the report's j
  // (its maximum value of m and n: odd half-wave numbers up to 2j - 1), the
  // axis from zero; below, how much each row changed from the row before,
  // on a log scale.
  function convergence(r, past) {
    const series = r.series;
    const values = series.map((s) => num(s.deflection.value));
    const steps = series.length;
    const top = past ? 64 : 40;
    const changeTop = top + 222;
    const changeBottom = changeTop + 70;
    const height = changeBottom + (W >= 470 ? 76 : 94);
    const label = `Convergence of the centre deflection: ${r.case.title}`;
    const svg = svgRoot(height, label, 'convergence');
    write(svg, 10, 18, 'Centre deflection against the size of the series', { 'font-weight': 'bold' });
    if (past) {
      svg.appendChild(el('rect', { x: 6, y: 26, width: W - 12, height: 24, fill: '#fff0ec', stroke: '#a4161a' }));
      write(svg, 14, 43, 'Past the buckling load: not the plate\'s real deflections',
            { fill: '#7a1b0c', 'font-weight': 'bold', 'font-size': 11.5, class: 'past-buckling' });
    }
    const left = 110;
    const right = W - 20;
    const plotTop = top + 10;
    const bottom = top + 160;
    const finite = values.filter(Number.isFinite);
    if (!steps || !finite.length) {
      write(svg, 10, top + 30, 'The series gave no finite value to draw.');
      return svg;
    }
    let lo = Math.min(0, ...finite);
    let hi = Math.max(0, ...finite);
    if (lo === hi) hi = 1;
    const pad = (hi - lo) * 0.08;
    if (hi > 0) hi += pad;
    if (lo < 0) lo -= pad;
    const xOf = (k) => (steps === 1 ? (left + right) / 2 : left + k * (right - left) / (steps - 1));
    const yOf = (v) => bottom - (v - lo) * (bottom - plotTop) / (hi - lo);
    // Axes: the horizontal one at w = 0.
    svg.appendChild(el('line', { x1: left, y1: yOf(0), x2: right, y2: yOf(0), stroke: MUTED }));
    svg.appendChild(el('line', { x1: left, y1: plotTop, x2: left, y2: bottom, stroke: MUTED }));
    // Value labels: the last value, then the first and the extremes where they do not crowd it.
    const labelled = [];
    const labelAt = (y, text) => {
      if (labelled.some((l) => Math.abs(l - y) < 13)) return;
      labelled.push(y);
      svg.appendChild(el('line', { x1: left - 4, y1: y, x2: left, y2: y, stroke: MUTED }));
      write(svg, left - 7, y + 4, text, { 'font-size': 10.5, 'text-anchor': 'end', class: text === '0' ? 'zero' : 'value' });
    };
    const labelValue = (k) => {
      if (Number.isFinite(values[k])) labelAt(yOf(values[k]), series[k].deflection.text);
    };
    const last = steps - 1;
    labelValue(last);
    labelAt(yOf(0), '0');
    labelValue(0);
    labelValue(values.indexOf(Math.max(...finite)));
    labelValue(values.indexOf(Math.min(...finite)));
    write(svg, 14, (plotTop + bottom) / 2, 'centre deflection w', { 'font-size': 11, 'text-anchor': 'middle',
                                                                    transform: `rotate(-90 14 ${(plotTop + bottom) / 2})` });
    // Ticks of j, no closer than 22 px apart; the last always.
    const every = Math.max(1, Math.ceil(22 / ((right - left) / Math.max(steps - 1, 1))));
    const ticked = [];
    for (let k = 0; k < steps; k++) {
      if (k % every !== 0 && k !== last) continue;
      if (k !== last && k + every > last && (xOf(last) - xOf(k)) < 22) continue;
      ticked.push(k);
      svg.appendChild(el('line', { x1: xOf(k), y1: bottom, x2: xOf(k), y2: bottom + 4, stroke: MUTED }));
      const tick = el('text', { x: xOf(k), y: bottom + 16, 'font-size': 10.5, 'text-anchor': 'middle', fill: INK, class: 'j' },
                      String(series[k].size));
      tick.appendChild(el('title', {}, `odd half-wave numbers up to ${series[k].largestHalfWave}`));
      svg.appendChild(tick);
    }
    write(svg, (left + right) / 2, bottom + 34, 'j: maximum value of m & n (odd, up to 2j − 1)',
          { 'font-size': 11, 'text-anchor': 'middle' });
    // The last value, the result, as a dashed line.
    svg.appendChild(el('line', { x1: left, y1: yOf(values[last]), x2: right, y2: yOf(values[last]), stroke: mix(DOWN, 1),
                                 'stroke-dasharray': '5 4', 'stroke-width': 1 }));
    let path = '';
    series.forEach((s, k) => {
      if (!Number.isFinite(values[k])) return;
      path += (path ? ' L ' : 'M ') + xOf(k).toFixed(2) + ' ' + yOf(values[k]).toFixed(2);
    });
    svg.appendChild(el('path', { d: path, fill: 'none', stroke: mix(UP, 1), 'stroke-width': 1.6 }));
    series.forEach((s, k) => {
      if (!Number.isFinite(values[k])) return;
      const dot = el('circle', { cx: xOf(k), cy: yOf(values[k]), r: k === last ? 5 : 2.8,
                                 fill: k === last ? '#fff' : mix(UP, 1), stroke: k === last ? mix(DOWN, 1) : 'none',
                                 'stroke-width': 2.2, class: k === last ? 'term last' : 'term',
                                 'data-j': s.size, 'data-half-wave': s.largestHalfWave });
      dot.appendChild(el('title', {}, `j = ${s.size} (odd m and n up to ${s.largestHalfWave}), ${s.terms} terms: ${s.deflection.text}`));
      svg.appendChild(dot);
    });
    // How much each row changed from the one before, relative to the result,
    // on a log scale: bars that shrink row by row show the series settling.
    write(svg, 10, changeTop - 8, 'Change from the row before (log scale, lines tenfold apart)', { 'font-size': 11, fill: MUTED });
    const changes = values.map((v, k) => (k === 0 ? NaN : Math.abs(v - values[k - 1]) / Math.abs(values[last])));
    const shown = changes.filter((c) => Number.isFinite(c) && c > 0);
    if (shown.length) {
      const hiDecade = Math.ceil(Math.log10(Math.max(...shown)));
      const loDecade = Math.min(hiDecade - 1, Math.floor(Math.log10(Math.min(...shown))));
      const yChange = (c) => changeBottom - (Math.log10(c) - loDecade) * (changeBottom - changeTop) / (hiDecade - loDecade);
      for (let d = loDecade; d <= hiDecade; d++) {
        svg.appendChild(el('line', { x1: left, y1: yChange(10 ** d), x2: right, y2: yChange(10 ** d), stroke: '#d5dbe0', 'stroke-width': 0.8 }));
      }
      changes.forEach((c, k) => {
        if (!Number.isFinite(c)) return;
        const y = c > 0 ? yChange(c) : changeBottom;
        const bar = el('rect', { x: xOf(k) - 2.5, y, width: 5, height: Math.max(changeBottom - y, 1), fill: mix(UP, 1),
                                 class: 'change', 'data-j': series[k].size });
        bar.appendChild(el('title', {}, c > 0 ? `j = ${series[k].size}: changed from j = ${series[k - 1].size}`
                                              : `j = ${series[k].size}: no change from j = ${series[k - 1].size}`));
        svg.appendChild(bar);
      });
    } else {
      write(svg, left, changeTop + 30, 'No row changed the deflection.', { 'font-size': 11 });
    }
    svg.appendChild(el('line', { x1: left, y1: changeBottom, x2: right, y2: changeBottom, stroke: MUTED }));
    for (const k of ticked) {
      write(svg, xOf(k), changeBottom + 14, String(series[k].size), { 'font-size': 10.5, 'text-anchor': 'middle' });
    }
    // Legend: its two keys side by side when they fit, else one above the other.
    const ly = changeBottom + 40;
    const [kx, ky] = W >= 470 ? [236, ly] : [16, ly + 18];
    svg.appendChild(el('circle', { cx: 16, cy: ly - 4, r: 2.8, fill: mix(UP, 1) }));
    write(svg, 26, ly, 'each truncation of the series', { 'font-size': 11 });
    svg.appendChild(el('circle', { cx: kx, cy: ky - 4, r: 5, fill: '#fff', stroke: mix(DOWN, 1), 'stroke-width': 2.2 }));
    write(svg, kx + 12, ky, 'the last: the reported result', { 'font-size': 11 });
    write(svg, 10, ky + 24, `Last (${series[last].terms} terms): w = ${series[last].deflection.text}`,
          { 'font-weight': 'bold', class: 'marked' });
    return svg;
  }

  function seriesTable(r) {
    const details = html('details', { class: 'series' });
    details.appendChild(html('summary', {}, 'The series, one row each'));
    const box = html('div', { class: 'table-box', tabindex: 0, role: 'region', 'aria-label': 'the series' });
    const table = html('table');
    const head = table.createTHead().insertRow();
    for (const h of ['j: maximum value of m & n', 'terms', 'centre deflection']) head.appendChild(html('th', { scope: 'col' }, h));
    const body = table.createTBody();
    for (const s of r.series) {
      const row = body.insertRow();
      row.title = `odd m and n up to ${s.largestHalfWave}`;
      for (const t of [String(s.size), String(s.terms), s.deflection.text]) row.insertCell().textContent = t;
    }
    box.appendChild(table);
    details.appendChild(box);
    return details;
  }

  function warningsOf(r) {
    return r.warnings || [];
  }

  function summary(r) {
    const list = html('dl', { class: 'summary' });
    const add = (term, text) => {
      list.appendChild(html('dt', {}, term));
      list.appendChild(html('dd', {}, text));
    };
    add('loading', r.case.title);
    if (r.case.supportsText) add('supports', r.case.supportsText);
    add('plate', `a = ${r.plate.a.text}, b = ${r.plate.b.text}`);
    for (const load of r.case.loads) add(load.label, load.text);
    for (const result of r.results) add(result.label, result.text);
    return list;
  }

  function drawResult(container, r) {
    container.textContent = '';
    // The drawings at the column's width (less their border), so that on a
    // phone their writing is not scaled down.
    W = Math.max(NARROWEST, Math.min(WIDTH, Math.floor(container.clientWidth - 2)));
    container.dataset.drawing = r.case.drawing;
    const warnings = warningsOf(r);
    const has = (key) => warnings.some((w) => w.key === key);
    for (const w of warnings) {
      const p = html('p', { class: 'warning', 'data-key': w.key });
      p.appendChild(html('strong', {}, 'Warning: '));
      p.appendChild(document.createTextNode(w.text));
      container.appendChild(p);
    }
    container.appendChild(summary(r));
    const past = has('past-buckling');
    const drawing = r.case.drawing;
    if (drawing === 'deflected-shape') {
      const w0 = r.results[0];
      const sign = num(w0 && w0.value) < 0 ? -1 : 1;
      container.appendChild(figure(plateMap(r, {
        label: `Deflected shape under the sinusoidal load, centre deflection ${w0 ? w0.text : ''}`,
        title: 'Deflected shape: w = w0 sin(πx/a) sin(πy/b)', m: 1, n: 1, sign,
        section: w0 ? `w0 = ${w0.text}` : '', lines: [], past,
      })));
    } else if (drawing === 'convergence') {
      container.appendChild(figure(convergence(r, past)));
      container.appendChild(seriesTable(r));
    } else {
      for (const mode of r.modes) {
        if (mode.m > 0 && mode.n > 0) {
          container.appendChild(figure(plateMap(r, {
            label: `Buckling mode (m, n) = (${mode.m}, ${mode.n}), ${mode.label} ${mode.load.text}`,
            title: `Buckling mode (m, n) = (${mode.m}, ${mode.n})`, m: mode.m, n: mode.n, sign: 1,
            lines: [`${mode.label}: ${mode.load.text}`],
          })));
        } else {
          const svg = svgRoot(60, 'No buckling mode', 'mode-shape');
          svg.dataset.m = 0;
          svg.dataset.n = 0;
          write(svg, 10, 22, 'No buckling mode found: nothing buckles under this loading.', { 'font-weight': 'bold' });
          write(svg, 10, 44, `The ${mode.label} shown is the search's starting value, not a result.`, { 'font-size': 11 });
          container.appendChild(figure(svg));
        }
      }
    }
    container.appendChild(plyStack(r.laminate));
    container.appendChild(plyTable(r.laminate));
  }

  return { drawResult };
})();
