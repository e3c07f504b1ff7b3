// The result of a run, drawn in SVG from the run's own values (the object
// keldrim_result() returns): the ply stack to scale, and by loading case the
// convergence of the Navier series, the buckling mode shape or the deflected
// shape under the sinusoidal load.
const KeldrimDraw = (function () {
  'use strict';

  const SVG = 'http://www.w3.org/2000/svg';
  const MATERIAL_COLOURS = ['#4e79a7', '#f28e2b', '#59a14f', '#e15759', '#b07aa1'];
  const WIDTH = 440;

  // JSON holds NaN and the infinities as strings.
  function num(v) {
    return typeof v === 'string' ? Number(v) : v;
  }

  function el(tag, attrs, text) {
    const node = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(attrs || {})) node.setAttribute(k, String(v));
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function svgRoot(height, label) {
    const svg = el('svg', { width: WIDTH, height, viewBox: `0 0 ${WIDTH} ${height}`, role: 'img' });
    svg.setAttribute('aria-label', label);
    return svg;
  }

  // The report's way of writing a real: 0.224975E-01.
  function fmtE(value) {
    const v = num(value);
    if (Number.isNaN(v)) return 'NaN';
    if (!Number.isFinite(v)) return v > 0 ? 'Infinity' : '-Infinity';
    if (v === 0) return (Object.is(v, -0) ? '-' : '') + '0.000000E+00';
    let e = Math.floor(Math.log10(Math.abs(v))) + 1;
    let digits = Math.round(Math.abs(v) / Math.pow(10, e) * 1e6);
    if (digits >= 1e6) { digits = Math.round(digits / 10); e += 1; }
    if (digits < 1e5) { digits *= 10; e -= 1; }
    const exp = (e < 0 ? '-' : '+') + String(Math.abs(e)).padStart(2, '0');
    return (v < 0 ? '-' : '') + '0.' + String(digits).padStart(6, '0') + 'E' + exp;
  }

  function fmtAngle(value) {
    const v = num(value);
    return (Object.is(v, -0) ? '-0' : String(v)) + '°';
  }

  function text(svg, x, y, content, attrs) {
    svg.appendChild(el('text', Object.assign({ x, y, 'font-size': 12, fill: '#1d232a' }, attrs || {}), content));
  }

  // ---- The ply stack, thicknesses to scale, bottom face (z0) at the bottom.
  function plyStack(r) {
    const n = r.plyCount;
    const z = r.plyZ.map(num);
    const total = z[n] - z[0];
    const thicknesses = [];
    for (let k = 1; k <= n; k++) thicknesses.push(z[k] - z[k - 1]);
    const positive = thicknesses.filter((t) => t > 0 && Number.isFinite(t));
    if (!n || !(total > 0) || !Number.isFinite(total) || !positive.length) {
      const svg = svgRoot(40, 'ply stack');
      text(svg, 10, 24, 'The ply stack has no thickness to draw.');
      return svg;
    }
    // At least 12 px for the thinnest ply where that keeps the stack under 900 px.
    const scale = Math.min(Math.max(240 / total, 12 / Math.min(...positive)), 900 / total);
    const top = 34;
    const used = [...new Set(r.plyMaterial)].sort((p, q) => p - q);
    const height = top + total * scale + 26 + 18 * used.length + 20;
    const svg = svgRoot(height, 'ply stack');
    svg.dataset.plyCount = n;
    text(svg, 10, 18, `Ply stack: ${n} plies, total thickness ${fmtE(r.totalThickness)} (to scale)`, { 'font-weight': 'bold' });
    const x0 = 10;
    const w = 250;
    for (let k = 1; k <= n; k++) {
      const y = top + (z[n] - z[k]) * scale;
      const h = Math.max((z[k] - z[k - 1]) * scale, 0);
      const material = r.plyMaterial[k - 1];
      const colour = MATERIAL_COLOURS[(material - 1 + MATERIAL_COLOURS.length) % MATERIAL_COLOURS.length] || '#999';
      const rect = el('rect', { x: x0, y, width: w, height: h, fill: colour, stroke: '#fff', 'stroke-width': h > 3 ? 0.8 : 0,
                                class: 'ply', 'data-ply': k, 'data-material': material, 'data-angle': num(r.plyAngle[k - 1]),
                                'data-thickness': z[k] - z[k - 1] });
      rect.appendChild(el('title', {}, `ply ${k}: material ${material}, ${fmtAngle(r.plyAngle[k - 1])}`));
      svg.appendChild(rect);
      if (h >= 11) {
        const size = Math.min(12, h - 2);
        text(svg, x0 + 6, y + h / 2 + size / 3, `${k}`, { 'font-size': size, fill: '#fff' });
        text(svg, x0 + w + 8, y + h / 2 + size / 3, `${fmtAngle(r.plyAngle[k - 1])}  (material ${material})`, { 'font-size': size });
        // Fibre direction: a short line at the ply's angle, seen from above.
        const a = num(r.plyAngle[k - 1]) * Math.PI / 180;
        const cx = x0 + w - 24;
        const cy = y + h / 2;
        let dx = 9 * Math.cos(a), dy = 9 * Math.sin(a);
        const room = h / 2 - 1;
        if (Math.abs(dy) > room) { dx *= room / Math.abs(dy); dy *= room / Math.abs(dy); }
        svg.appendChild(el('line', { x1: cx - dx, y1: cy + dy, x2: cx + dx, y2: cy - dy, stroke: '#fff', 'stroke-width': 1.5 }));
      }
    }
    const bottom = top + total * scale;
    text(svg, x0 + w, top - 3, `z = ${fmtE(z[n])}`, { 'font-size': 10, fill: '#4a5561', 'text-anchor': 'end' });
    text(svg, x0 + w, bottom + 11, `z = ${fmtE(z[0])}`, { 'font-size': 10, fill: '#4a5561', 'text-anchor': 'end' });
    // Legend: the materials used, with their ply thickness.
    let ly = bottom + 20;
    for (const material of used) {
      const colour = MATERIAL_COLOURS[(material - 1 + MATERIAL_COLOURS.length) % MATERIAL_COLOURS.length] || '#999';
      svg.appendChild(el('rect', { x: x0, y: ly, width: 12, height: 12, fill: colour }));
      const t = num(r.thickness[material - 1]);
      text(svg, x0 + 18, ly + 10, `material ${material}` + (t !== undefined ? `: ply thickness ${fmtE(t)}` : ''), { 'font-size': 11 });
      ly += 18;
    }
    if (n >= 2 && scale * Math.min(...positive) < 11) {
      text(svg, x0, ly + 10, 'Plies too thin to label here: hover a ply for its angle and material.', { 'font-size': 10, fill: '#4a5561' });
    }
    return svg;
  }

  // ---- Navier series: the centre deflection against the series size.
  function convergence(r, title) {
    const values = r.centerDeflection.map(num);
    const steps = values.length;
    const height = 290;
    const svg = svgRoot(height, 'convergence of the centre deflection');
    svg.dataset.kind = r.kind;
    svg.dataset.centerDeflection = values[steps - 1];
    svg.classList.add('convergence');
    text(svg, 10, 18, title, { 'font-weight': 'bold' });
    const left = 86, right = WIDTH - 16, top = 34, bottom = height - 62;
    const finite = values.filter(Number.isFinite);
    if (!finite.length) {
      text(svg, 10, 60, 'The series gave no finite value.');
      return svg;
    }
    let lo = Math.min(...finite), hi = Math.max(...finite);
    if (lo === hi) { const pad = Math.abs(lo) * 0.01 || 1; lo -= pad; hi += pad; }
    const span = hi - lo;
    lo -= span * 0.06; hi += span * 0.06;
    const xOf = (j) => steps === 1 ? (left + right) / 2 : left + (j - 1) * (right - left) / (steps - 1);
    const yOf = (v) => bottom - (v - lo) * (bottom - top) / (hi - lo);
    svg.appendChild(el('line', { x1: left, y1: bottom, x2: right, y2: bottom, stroke: '#4a5561' }));
    svg.appendChild(el('line', { x1: left, y1: top, x2: left, y2: bottom, stroke: '#4a5561' }));
    for (const v of [lo + span * 0.06, hi - span * 0.06]) {
      svg.appendChild(el('line', { x1: left - 4, y1: yOf(v), x2: right, y2: yOf(v), stroke: '#d6dbe0' }));
      text(svg, 4, yOf(v) + 4, fmtE(v), { 'font-size': 10 });
    }
    const tickEvery = steps <= 12 ? 1 : steps <= 25 ? 2 : 5;
    for (let j = 1; j <= steps; j++) {
      if (j === 1 || j === steps || j % tickEvery === 0) {
        text(svg, xOf(j), bottom + 14, String(j), { 'font-size': 10, 'text-anchor': 'middle' });
      }
    }
    text(svg, (left + right) / 2, bottom + 30, 'largest m = n (odd terms 1, 3, …, 2j−1: j × j terms)', { 'font-size': 11, 'text-anchor': 'middle' });
    let path = '';
    for (let j = 1; j <= steps; j++) {
      const v = values[j - 1];
      if (!Number.isFinite(v)) continue;
      path += (path ? ' L ' : 'M ') + xOf(j).toFixed(2) + ' ' + yOf(v).toFixed(2);
    }
    svg.appendChild(el('path', { d: path, fill: 'none', stroke: '#4e79a7', 'stroke-width': 1.6 }));
    for (let j = 1; j <= steps; j++) {
      const v = values[j - 1];
      if (!Number.isFinite(v)) continue;
      const dot = el('circle', { cx: xOf(j), cy: yOf(v), r: 2.8, fill: '#4e79a7', class: 'term', 'data-j': j, 'data-w': v });
      dot.appendChild(el('title', {}, `m = n = ${j} (${j * j} terms): ${fmtE(v)}`));
      svg.appendChild(dot);
    }
    text(svg, 10, height - 12, `Centre deflection with ${steps * steps} terms: ${fmtE(values[steps - 1])}`, { 'font-weight': 'bold' });
    return svg;
  }

  // Blue below zero, white at zero, red above.
  function colourOf(w) {
    const t = Math.max(-1, Math.min(1, w));
    const mix = (c) => Math.round(255 + (c - 255) * Math.abs(t));
    return t < 0 ? `rgb(${mix(59)},${mix(111)},${mix(182)})` : `rgb(${mix(200)},${mix(69)},${mix(58)})`;
  }

  // ---- w = sin(m pi x / a) sin(n pi y / b) over the plate, to its proportions.
  function plateShape(r, m, n, title, lines, centre) {
    const a = num(r.a), b = num(r.b);
    const maxW = 300, maxH = 240;
    let pw = maxW, ph = maxW * b / a;
    if (!(ph <= maxH)) { ph = maxH; pw = maxH * a / b; }
    if (!Number.isFinite(pw) || !Number.isFinite(ph) || pw <= 0 || ph <= 0) { pw = maxW; ph = maxW; }
    const left = 60, top = 34;
    const profileH = centre !== undefined ? 70 : 0;
    const height = top + ph + 36 + profileH + 18 * lines.length + 8;
    const svg = svgRoot(height, title);
    svg.classList.add('mode-shape');
    svg.dataset.kind = r.kind;
    svg.dataset.m = m;
    svg.dataset.n = n;
    text(svg, 10, 18, title, { 'font-weight': 'bold' });
    const cols = Math.max(8, Math.min(72, Math.round(pw / 5)));
    const rows = Math.max(8, Math.min(72, Math.round(ph / 5)));
    for (let i = 0; i < cols; i++) {
      for (let j = 0; j < rows; j++) {
        const x = (i + 0.5) / cols, y = (j + 0.5) / rows;
        const w = Math.sin(m * Math.PI * x) * Math.sin(n * Math.PI * y);
        // y runs up the page from the edge y = 0.
        svg.appendChild(el('rect', { x: left + i * pw / cols, y: top + ph - (j + 1) * ph / rows,
                                     width: pw / cols + 0.4, height: ph / rows + 0.4, fill: colourOf(w) }));
      }
    }
    for (let i = 1; i < m; i++) {
      const x = left + i * pw / m;
      svg.appendChild(el('line', { x1: x, y1: top, x2: x, y2: top + ph, stroke: '#1d232a', 'stroke-dasharray': '4 3', 'stroke-width': 0.8 }));
    }
    for (let j = 1; j < n; j++) {
      const y = top + ph - j * ph / n;
      svg.appendChild(el('line', { x1: left, y1: y, x2: left + pw, y2: y, stroke: '#1d232a', 'stroke-dasharray': '4 3', 'stroke-width': 0.8 }));
    }
    svg.appendChild(el('rect', { x: left, y: top, width: pw, height: ph, fill: 'none', stroke: '#1d232a', 'stroke-width': 1.2, class: 'plate',
                                 'data-a': a, 'data-b': b }));
    text(svg, left + pw / 2, top + ph + 16, `x → a = ${fmtE(a)}`, { 'font-size': 11, 'text-anchor': 'middle' });
    text(svg, left - 8, top + ph / 2, `y ↑ b = ${fmtE(b)}`, { 'font-size': 11, 'text-anchor': 'middle',
                                                              transform: `rotate(-90 ${left - 8} ${top + ph / 2})` });
    let y = top + ph + 36;
    if (centre !== undefined) {
      // Section through the centre, y = b/2: w(x) = w0 sin(pi x / a), drawn downwards for w0 > 0.
      const mid = y + profileH / 2 - 6;
      const amp = Number.isFinite(centre) && centre !== 0 ? Math.sign(centre) * (profileH / 2 - 10) : 0;
      let d = '';
      for (let i = 0; i <= 60; i++) {
        const x = i / 60;
        d += (i ? ' L ' : 'M ') + (left + x * pw).toFixed(2) + ' ' + (mid + amp * Math.sin(Math.PI * x)).toFixed(2);
      }
      svg.appendChild(el('line', { x1: left, y1: mid, x2: left + pw, y2: mid, stroke: '#8a949e', 'stroke-dasharray': '3 3' }));
      svg.appendChild(el('path', { d, fill: 'none', stroke: '#c8453a', 'stroke-width': 1.8 }));
      svg.appendChild(el('line', { x1: left + pw / 2, y1: mid, x2: left + pw / 2, y2: mid + amp, stroke: '#1d232a', 'marker-end': '' }));
      text(svg, left + pw / 2 + 6, mid + amp / 2 + 4, `w0 = ${fmtE(centre)}`, { 'font-size': 11 });
      text(svg, left + pw + 6, mid + 4, 'y = b/2', { 'font-size': 10, fill: '#4a5561' });
      y += profileH;
    }
    for (const line of lines) {
      text(svg, 10, y + 4, line);
      y += 18;
    }
    return svg;
  }

  function noMode(r, title, lines) {
    const svg = svgRoot(40 + 18 * lines.length, title);
    svg.classList.add('mode-shape');
    svg.dataset.kind = r.kind;
    svg.dataset.m = 0;
    svg.dataset.n = 0;
    text(svg, 10, 18, title, { 'font-weight': 'bold' });
    lines.forEach((line, i) => text(svg, 10, 40 + 18 * i, line));
    return svg;
  }

  function modeOrNote(r, m, n, title, lines) {
    if (m > 0 && n > 0) return plateShape(r, m, n, title, lines);
    return noMode(r, title, lines.concat(['No positive buckling load was found among the modes searched.']));
  }

  function buckling(r) {
    const shapes = [];
    const option = r.bucklingOption;
    const v = r.loadValues.map(num);
    const add = (load, nxx, nyy, m, n, title) => {
      const svg = modeOrNote(r, m, n, title,
                             [`Nxx = ${fmtE(nxx)}   Nyy = ${fmtE(nyy)}`, `Buckling mode [m, n] = [${m}, ${n}]`]);
      svg.dataset.critical = load;
      shapes.push(svg);
    };
    const l1 = num(r.criticalLoad1), l2 = num(r.criticalLoad2);
    if (option === 1) {
      add(l1, l1, v[1], r.modeM1, r.modeN1, 'Buckling mode: critical Nxx (Nyy held)');
    } else if (option === 2) {
      add(l1, v[0], l1, r.modeM1, r.modeN1, 'Buckling mode: critical Nyy (Nxx held)');
    } else {
      const k = v[1];
      if (k < 0) {
        add(l1, l1, Math.fround(l1 * k), r.modeM1, r.modeN1, `Buckling mode, first condition (Nyy = ${k} Nxx)`);
        add(l2, l2, Math.fround(l2 * k), r.modeM2, r.modeN2, `Buckling mode, second condition (Nyy = ${k} Nxx)`);
      } else {
        add(l2, l2, Math.fround(k * l2), r.modeM2, r.modeN2, `Buckling mode (Nyy = ${k} Nxx)`);
      }
    }
    return shapes;
  }

  function drawResult(container, r) {
    container.textContent = '';
    container.dataset.kind = r.kind;
    container.appendChild(plyStack(r));
    const kind = r.kind;
    const w0 = num(r.centerDeflection[0]);
    const sinusoidal = {
      1: 'Sinusoidal load, S1 supports',
      2: 'Sinusoidal load, S4 supports',
      3: 'Sinusoidal load, S2 on x = 0, a and S1 on y = 0, b',
    };
    const navier = { 4: 'Uniform pressure', 7: 'Central patch load', 8: 'Centre point load' };
    if (sinusoidal[kind]) {
      const svg = plateShape(r, 1, 1, `Deflected shape: ${sinusoidal[kind]}`,
                             [`w = w0 sin(πx/a) sin(πy/b), centre deflection w0 = ${fmtE(w0)}`], w0);
      svg.dataset.centerDeflection = w0;
      container.appendChild(svg);
    } else if (navier[kind]) {
      container.appendChild(convergence(r, `${navier[kind]}: centre deflection against series size`));
    } else if (kind === 5) {
      for (const svg of buckling(r)) container.appendChild(svg);
    } else if (kind === 6) {
      const t = num(r.criticalTemperature);
      const svg = modeOrNote(r, r.modeM1, r.modeN1, 'Thermal buckling mode (S1 supports)',
                             [`Critical temperature = ${fmtE(t)}`, `Buckling mode [m, n] = [${r.modeM1}, ${r.modeN1}]`]);
      svg.dataset.critical = t;
      container.appendChild(svg);
    }
  }

  return { drawResult, fmtE };
})();
