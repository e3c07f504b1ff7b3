// The form: every input of a problem at once (materials, the stack, the
// plate, the loading case with the fields it asks, the print options), each
// labelled with its unit in the chosen system. Running the form writes the
// answer script the dialogue asks for, in its order, into the answer script
// box and runs it there: the run is the program's own, the script is shown
// and can be edited. A script that answers the dialogue straight through
// (every value typed, every echo confirmed) fills the form again, and the
// page's address can hold it (#script= and the script in base64url), so that
// a copied link opens the page with the form filled and the run done.
//
// The form passes every value on as it was typed: it converts and formats
// no number. Its only arithmetic is the laminate notation's repeat counts.
const KeldrimForm = (function () {
  'use strict';

  // ---- Units: the program converts nothing; the form labels.
  const UNITS = {
    si: { name: 'SI: N, m, Pa', modulus: 'Pa', length: 'm', pressure: 'Pa', resultant: 'N/m', force: 'N',
          expansion: '1/°C', temperature: '°C', none: '' },
    mm: { name: 'N, mm, MPa', modulus: 'MPa', length: 'mm', pressure: 'MPa', resultant: 'N/mm', force: 'N',
          expansion: '1/°C', temperature: '°C', none: '' },
  };

  const MATERIAL_FIELDS = [
    ['E11', 'E11', 'modulus'], ['E22', 'E22', 'modulus'], ['NU12', 'NU12', 'none'], ['G12', 'G12', 'modulus'],
    ['ALP11', 'ALPHA11', 'expansion'], ['ALP22', 'ALPHA22', 'expansion'], ['thickness', 'ply thickness', 'length'],
  ];
  const STRENGTH_FIELDS = [['Xt', 'Xt', 'modulus'], ['Xc', 'Xc', 'modulus'], ['Yt', 'Yt', 'modulus'],
    ['Yc', 'Yc', 'modulus'], ['S', 'S', 'modulus']];

  // The loading cases (the library's numbers) and the fields each asks, in
  // the dialogue's order.
  const CASES = [
    { kind: '1', title: 'Sinusoidal load, S1 supports (temperatures)', fields: ['q0', 'stressFree', 'assembly', 'service'] },
    { kind: '2', title: 'Sinusoidal load, S4 supports (Nxx, Nyy)', fields: ['q0', 'Nxx', 'Nyy'] },
    { kind: '3', title: 'Sinusoidal load, S2 and S1 supports (temperatures, Nxx)', fields: ['q0', 'stressFree', 'assembly', 'service', 'Nxx'] },
    { kind: '4', title: 'Uniform pressure (Navier series)', fields: ['series', 'q', 'Nxx', 'Nyy'] },
    { kind: '7', title: 'Load P over the central (a/2) x (b/2) (Navier series)', fields: ['series', 'P', 'Nxx', 'Nyy'] },
    { kind: '8', title: 'Point load P at the centre (Navier series)', fields: ['series', 'P', 'Nxx', 'Nyy'] },
    { kind: '5', title: 'Buckling, S4 supports', fields: ['growth', 'held'] },
    { kind: '6', title: 'Thermal buckling, S1 supports', fields: ['stressFree', 'assembly'] },
  ];
  const NAVIER_OPTION = { 4: '1', 7: '2', 8: '3' };
  const LOAD_FIELDS = {
    q0: ['qo, the sinusoidal load\'s amplitude', 'pressure'],
    q: ['q, the uniform pressure', 'pressure'],
    P: ['P, the load', 'force'],
    Nxx: ['Nxx (tension positive)', 'resultant'],
    Nyy: ['Nyy (tension positive)', 'resultant'],
    stressFree: ['stress-free temperature', 'temperature'],
    assembly: ['assembly temperature', 'temperature'],
    service: ['service temperature', 'temperature'],
    series: ['largest m = n of the series (1 to 50)', 'none'],
    growth: ['what grows until the plate buckles', 'none'],
    held: ['', 'resultant'],
  };
  const GROWTH = [['1', 'Nxx grows, Nyy held'], ['2', 'Nyy grows, Nxx held'], ['3', 'both grow, Nyy = k Nxx']];
  const PRINTS = [['Q', 'all [Q] matrices'], ['QBAR', 'all [QBAR] matrices'], ['ABD', 'the [ABD] matrix'], ['abd', 'the [abd] matrix']];

  // ---- The laminate notation: [0/±45/90]s, [0_2/90]s, [±45]2s,
  // [(0/90)2]s; without "s", the plies typed (the lower half). Angles keep
  // their text ("±45" gives "45" then "-45").
  function parseNotation(text) {
    const src = text.replace(/\s+/g, '').replace(/\+-|\+\/-/g, '±').replace(/-\+/g, '∓');
    let at = 0;
    const fail = (what) => { throw new Error(`${what} at character ${at + 1} of “${text.trim()}”`); };
    const count = () => {
      const m = /^\d+/.exec(src.slice(at));
      if (!m) return 1;
      at += m[0].length;
      const n = Number(m[0]);
      if (n < 1 || n > 60) fail('a repeat count from 1 to 60 is needed');
      return n;
    };
    const repeat = (list, n) => { let out = []; for (let i = 0; i < n; i++) out = out.concat(list); return out; };
    const sequence = (close) => {
      let plies = [];
      for (;;) {
        let group;
        if (src[at] === '(') {
          at++;
          group = sequence(')');
          at++;
          group = repeat(group, count());
        } else {
          const m = /^([±∓]?)(-?\d+(?:\.\d*)?|-?\.\d+)/.exec(src.slice(at));
          if (!m) fail('an angle is needed');
          at += m[0].length;
          const angle = m[2];
          const negated = angle.startsWith('-') ? angle.slice(1) : '-' + angle;
          group = m[1] === '±' ? [angle, negated] : m[1] === '∓' ? [negated, angle] : [angle];
          if (src[at] === '_') { at++; group = repeat(group, count()); }
        }
        plies = plies.concat(group);
        if (src[at] === '/') { at++; continue; }
        if (src[at] === close) return plies;
        fail(`“/” or “${close}” is needed`);
      }
    };
    if (src[at] !== '[') fail('“[” is needed');
    at++;
    let plies = sequence(']');
    at++;
    plies = repeat(plies, count());
    if (/^[sS]$/.test(src.slice(at))) at++;
    if (at !== src.length) fail('the end is needed');
    if (plies.length > 30) throw new Error(`${plies.length} plies in the typed half: the dialogue takes at most 30`);
    return plies;
  }

  // ---- A problem as the dialogue's answers, and back.
  // state: {units, materials: [{E11 ... thickness, strengths: {Xt ...}}],
  //         plies: [{material, angle}], a, b, kind, loads: {field: text},
  //         prints: {Q, QBAR, ABD, abd}} with every value a text.
  function scriptOf(state) {
    const missing = [];
    const need = (text, what) => {
      const t = String(text == null ? '' : text).trim();
      if (!t) missing.push(what);
      return t;
    };
    const lines = ['N', String(state.materials.length)];
    state.materials.forEach((m, i) => {
      const v = (k) => need(m[k], `${k} of material ${i + 1}`);
      lines.push([v('E11'), v('E22'), v('NU12'), v('G12')].join(' '), [v('ALP11'), v('ALP22')].join(' '), v('thickness'));
    });
    lines.push('Y', 'N', String(state.plies.length));
    state.plies.forEach((p, i) => lines.push(need(p.material, `the material of ply ${i + 1}`) + ' ' + need(p.angle, `the angle of ply ${i + 1}`)));
    lines.push('Y', need(state.a, 'a'), need(state.b, 'b'), 'Y', 'N');
    const l = (k) => need(state.loads[k], LOAD_FIELDS[k][0].split(',')[0]);
    switch (state.kind) {
      case '1': lines.push('1', l('q0'), l('stressFree'), l('assembly'), l('service')); break;
      case '2': lines.push('2', l('q0'), l('Nxx') + ' ' + l('Nyy')); break;
      case '3': lines.push('3', l('q0'), l('stressFree'), l('assembly'), l('service'), l('Nxx')); break;
      case '4': lines.push('4', l('series'), '1', l('q'), l('Nxx') + ' ' + l('Nyy')); break;
      case '7': case '8': lines.push('4', l('series'), NAVIER_OPTION[state.kind], l('P'), l('Nxx') + ' ' + l('Nyy')); break;
      case '5': lines.push('5', l('growth'), l('held')); break;
      case '6': lines.push('6', l('stressFree'), l('assembly')); break;
      default: missing.push('the loading case');
    }
    lines.push('Y');
    for (const [k] of PRINTS) lines.push(state.prints[k] ? 'Y' : 'N');
    lines.push('');  // PRESS ENTER TO CONTINUE
    if (state.materials.length < 1 || state.materials.length > 5) missing.push('one to five materials');
    if (state.plies.length < 1 || state.plies.length > 30) missing.push('one to 30 plies');
    return { lines, missing };
  }

  // The state of a script that answers the dialogue straight through; an
  // Error naming the line where it does not.
  function stateOfScript(allLines) {
    const lines = allLines.slice();
    let at = 0;
    const where = () => `line ${at}`;
    const next = () => {
      if (at >= lines.length) throw new Error(`the script ends at line ${at}: it does not reach the print questions`);
      return lines[at++];
    };
    const letter = (want, what) => {
      const t = next().trim();
      if (t[0] !== want && t[0] !== want.toLowerCase()) throw new Error(`${where()} answers ${what} with “${t}”, not ${want}: the form types every value and confirms every echo`);
    };
    // A line's values: split at blanks, the last field keeps the rest.
    const values = (n, what) => {
      const t = next().trim();
      let parts = t ? t.split(/\s+/) : [];
      if (parts.length < n) parts = t ? t.split(/[\s,]+/) : [];
      if (parts.length < n) throw new Error(`${where()} holds fewer than the ${n} values of ${what}: the form takes a line for each question`);
      return parts.slice(0, n - 1).concat([parts.slice(n - 1).join(' ')]);
    };
    const integer = (lo, hi, what) => {
      const t = next().trim();
      if (!/^\+?\d+$/.test(t) || Number(t) < lo || Number(t) > hi) throw new Error(`${where()} answers ${what} with “${t}”: the form takes ${lo} to ${hi}`);
      return String(Number(t));
    };
    const state = { materials: [], plies: [], loads: {}, prints: {} };
    letter('N', 'READ MATERIAL PROPERTIES FROM FILE?');
    const materials = Number(integer(1, 5, 'the number of materials'));
    for (let i = 0; i < materials; i++) {
      const [E11, E22, NU12, G12] = values(4, 'E11, E22, NU12 and G12');
      const [ALP11, ALP22] = values(2, 'the two expansion coefficients');
      const [thickness] = values(1, 'the thickness');
      state.materials.push({ E11, E22, NU12, G12, ALP11, ALP22, thickness, strengths: {} });
    }
    letter('Y', 'IS THIS CORRECT? after the materials');
    letter('N', 'READ LAMINATE DESCRIPTION FROM FILE?');
    const plies = Number(integer(1, 30, 'the number of symmetric plies'));
    for (let i = 0; i < plies; i++) {
      const [material, angle] = values(2, 'a ply\'s material and angle');
      if (!/^\+?\d+$/.test(material) || Number(material) < 1 || Number(material) > materials) {
        throw new Error(`${where()} names material “${material}”: the form takes 1 to ${materials}`);
      }
      state.plies.push({ material: String(Number(material)), angle });
    }
    letter('Y', 'IS THIS CORRECT? after the stack');
    [state.a] = values(1, 'a');
    [state.b] = values(1, 'b');
    letter('Y', 'IS THIS CORRECT? after the plate size');
    letter('N', 'READ PLATE LOADING FROM FILE?');
    const menu = integer(1, 6, 'the type of loading');
    const L = state.loads;
    const pair = () => { [L.Nxx, L.Nyy] = values(2, 'Nxx and Nyy'); };
    state.kind = menu;
    if (menu === '1' || menu === '3') {
      [L.q0] = values(1, 'qo');
      [L.stressFree] = values(1, 'the stress-free temperature');
      [L.assembly] = values(1, 'the assembly temperature');
      [L.service] = values(1, 'the service temperature');
      if (menu === '3') [L.Nxx] = values(1, 'Nxx');
    } else if (menu === '2') {
      [L.q0] = values(1, 'qo');
      pair();
    } else if (menu === '4') {
      L.series = integer(1, 50, 'the largest m = n');
      const option = integer(1, 3, 'the type of transverse loading');
      state.kind = { 1: '4', 2: '7', 3: '8' }[option];
      [L[option === '1' ? 'q' : 'P']] = values(1, 'the load');
      pair();
    } else if (menu === '5') {
      L.growth = integer(1, 3, 'the buckling option');
      [L.held] = values(1, 'the held load or k');
    } else {
      [L.stressFree] = values(1, 'the stress-free temperature');
      [L.assembly] = values(1, 'the assembly temperature');
    }
    letter('Y', 'IS THIS CORRECT? after the loading');
    for (const [k] of PRINTS) {
      const t = next().trim();
      state.prints[k] = t[0] === 'Y' || t[0] === 'y';
    }
    return state;
  }

  // ---- base64url of the script's UTF-8, for the page's address.
  function encodeScript(text) {
    const bytes = new TextEncoder().encode(text);
    let binary = '';
    for (const b of bytes) binary += String.fromCharCode(b);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function decodeScript(code) {
    const binary = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return new TextDecoder().decode(bytes);
  }
  function linkFor(text) {
    return location.href.replace(/#.*$/, '') + '#script=' + encodeScript(text);
  }

  // ---- The form on the page.
  const $ = (id) => document.getElementById(id);
  let presets = [];
  let units = 'si';
  let serial = 0;

  function node(tag, attrs, content) {
    const n = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs || {})) {
      if (v !== undefined && v !== null && v !== false) n.setAttribute(k, v === true ? '' : String(v));
    }
    if (content !== undefined) n.textContent = content;
    return n;
  }

  function unitText(kind) {
    const u = UNITS[units][kind];
    return u ? ` (${u})` : '';
  }

  // An input with its label; the unit is in the label, kept up to date.
  function field(key, label, kind, value, attrs) {
    const id = `form-${key}-${++serial}`;
    const wrap = node('span', { class: 'field' });
    const lab = node('label', { for: id });
    lab.dataset.label = label;
    lab.dataset.unit = kind;
    lab.textContent = label + unitText(kind);
    const input = node('input', Object.assign({ id, type: 'text', inputmode: 'decimal', spellcheck: 'false',
      autocomplete: 'off', 'data-key': key, size: 10 }, attrs || {}));
    input.value = value || '';
    wrap.append(lab, input);
    return wrap;
  }

  function relabel() {
    for (const lab of document.querySelectorAll('#form label[data-unit]')) {
      lab.textContent = lab.dataset.label + unitText(lab.dataset.unit);
    }
  }

  function materialRow(m, index) {
    const row = node('fieldset', { class: 'material' });
    row.appendChild(node('legend', {}, `Material ${index + 1}`));
    const pick = node('select', { 'aria-label': `Material ${index + 1} from the library`, class: 'preset' });
    pick.appendChild(node('option', { value: '' }, 'typed values'));
    for (const p of presets) pick.appendChild(node('option', { value: p.name }, p.title + ' (typical values)'));
    pick.addEventListener('change', () => {
      const p = presets.find((q) => q.name === pick.value);
      if (!p) return;
      const texts = units === 'mm' ? p.millimetres : p.si;
      const inputs = row.querySelectorAll('input');
      inputs.forEach((input, k) => { input.value = texts[k] || ''; });
      changed();
    });
    const main = node('div', { class: 'fields' });
    main.appendChild(pick);
    for (const [key, label, kind] of MATERIAL_FIELDS) main.appendChild(field(key, label, kind, m[key]));
    const strengths = node('div', { class: 'fields strengths' });
    strengths.appendChild(node('span', { class: 'note' }, 'Strengths (for the ply failure beside the result; the program asks none):'));
    for (const [key, label, kind] of STRENGTH_FIELDS) strengths.appendChild(field(key, label, kind, (m.strengths || {})[key]));
    row.append(main, strengths);
    return row;
  }

  function plyRow(p, index) {
    const row = node('tr');
    row.appendChild(node('th', { scope: 'row' }, String(index + 1)));
    const td1 = node('td');
    td1.appendChild(node('input', { type: 'text', inputmode: 'numeric', size: 3, 'data-key': 'material',
      'aria-label': `Material of ply ${index + 1}`, value: p.material }));
    const td2 = node('td');
    td2.appendChild(node('input', { type: 'text', inputmode: 'decimal', size: 8, 'data-key': 'angle',
      'aria-label': `Fibre angle of ply ${index + 1} (degrees)`, value: p.angle }));
    row.append(td1, td2);
    return row;
  }

  function showPlies(plies) {
    const body = $('form-plies').tBodies[0];
    body.textContent = '';
    plies.forEach((p, i) => body.appendChild(plyRow(p, i)));
    $('form-ply-count').textContent = `${plies.length} plies typed, ${2 * plies.length} in the stack`;
  }

  function showLoads(kind, loads) {
    const box = $('form-loads');
    box.textContent = '';
    const c = CASES.find((x) => x.kind === kind) || CASES[1];
    for (const key of c.fields) {
      if (key === 'growth') {
        const id = `form-growth-${++serial}`;
        const wrap = node('span', { class: 'field' });
        wrap.appendChild(node('label', { for: id }, LOAD_FIELDS.growth[0]));
        const sel = node('select', { id, 'data-key': 'growth' });
        for (const [v, t] of GROWTH) sel.appendChild(node('option', { value: v }, t));
        sel.value = loads.growth || '1';
        sel.addEventListener('change', () => { showLoads(kind, Object.assign(readLoads(), { growth: sel.value })); });
        wrap.appendChild(sel);
        box.appendChild(wrap);
        continue;
      }
      if (key === 'held') {
        const g = loads.growth || '1';
        const label = g === '1' ? 'Nyy, held (tension positive)' : g === '2' ? 'Nxx, held (tension positive)' : 'k of Nyy = k Nxx';
        box.appendChild(field('held', label, g === '3' ? 'none' : 'resultant', loads.held));
        continue;
      }
      box.appendChild(field(key, LOAD_FIELDS[key][0], LOAD_FIELDS[key][1], loads[key]));
    }
  }

  function readLoads() {
    const loads = {};
    for (const input of $('form-loads').querySelectorAll('[data-key]')) loads[input.dataset.key] = input.value;
    return loads;
  }

  function readState() {
    const materials = [...document.querySelectorAll('#form-materials fieldset.material')].map((row) => {
      const m = { strengths: {} };
      for (const input of row.querySelectorAll('.fields:not(.strengths) input')) m[input.dataset.key] = input.value;
      for (const input of row.querySelectorAll('.strengths input')) m.strengths[input.dataset.key] = input.value;
      return m;
    });
    const plies = [...$('form-plies').tBodies[0].rows].map((row) => ({
      material: row.querySelector('[data-key=material]').value,
      angle: row.querySelector('[data-key=angle]').value,
    }));
    const prints = {};
    for (const [k] of PRINTS) prints[k] = $(`form-print-${k}`).checked;
    return {
      units, materials, plies, a: $('form-a').querySelector('input').value, b: $('form-b').querySelector('input').value,
      kind: $('form-case').value, loads: readLoads(), prints,
    };
  }

  function fill(state) {
    const box = $('form-materials');
    box.textContent = '';
    state.materials.forEach((m, i) => box.appendChild(materialRow(m, i)));
    showPlies(state.plies);
    $('form-a').querySelector('input').value = state.a || '';
    $('form-b').querySelector('input').value = state.b || '';
    $('form-case').value = state.kind;
    showLoads(state.kind, state.loads);
    for (const [k] of PRINTS) $(`form-print-${k}`).checked = !!state.prints[k];
    changed();
  }

  // The strengths as the workbench takes them: "Xt Xc Yt Yc S" of each
  // material, ";" between materials; a material without all five gives none.
  function strengths() {
    return [...document.querySelectorAll('#form-materials fieldset.material')].map((row) => {
      const values = [...row.querySelectorAll('.strengths input')].map((i) => i.value.trim());
      return values.every((v) => v) ? values.join(' ') : '';
    }).join(';');
  }

  function changed() {
    const { lines, missing } = scriptOf(readState());
    $('form-note').textContent = missing.length
      ? 'Still to fill: ' + missing.slice(0, 6).join(', ') + (missing.length > 6 ? ', …' : '') + '.'
      : `The form makes an answer script of ${lines.length} lines.`;
    $('form-run').disabled = missing.length > 0;
    document.dispatchEvent(new CustomEvent('keldrim-form-changed'));
  }

  // Runs a script through the answer script box, as its Run button does.
  function runScript(lines, note) {
    const box = $('script');
    box.value = lines.map((l) => l + '\n').join('');
    box.dispatchEvent(new Event('input'));
    history.replaceState(null, '', '#script=' + encodeScript(box.value));
    $('run-script').click();
    if (note) $('script-note').textContent = note;
  }

  // Fills the form from the script box's script, if it answers straight through.
  function fillFromScript(lines, quiet) {
    try {
      const state = stateOfScript(lines);
      const keep = readState();
      // Strengths are the form's own: kept for the materials that stay.
      state.materials.forEach((m, i) => { if (keep.materials[i]) m.strengths = keep.materials[i].strengths; });
      fill(state);
      $('form-from').textContent = '';
      return true;
    } catch (e) {
      if (!quiet) $('form-from').textContent = 'The form is not filled from this script: ' + e.message + '.';
      return false;
    }
  }

  function build() {
    const root = $('form');
    root.textContent = '';
    const unitsRow = node('p', { class: 'controls' });
    unitsRow.appendChild(node('label', { for: 'form-units' }, 'Units:'));
    const unitsSel = node('select', { id: 'form-units' });
    for (const [k, u] of Object.entries(UNITS)) unitsSel.appendChild(node('option', { value: k }, u.name + ', °C'));
    unitsSel.addEventListener('change', () => { units = unitsSel.value; relabel(); });
    unitsRow.appendChild(unitsSel);
    unitsRow.appendChild(node('span', { class: 'note' }, 'The program converts nothing: type every value in these units.'));
    root.appendChild(unitsRow);

    root.appendChild(node('h3', {}, 'Materials'));
    root.appendChild(node('div', { id: 'form-materials' }));
    const matButtons = node('p', { class: 'controls' });
    const add = node('button', { type: 'button', id: 'form-add-material' }, 'Add a material');
    const remove = node('button', { type: 'button', id: 'form-remove-material' }, 'Remove the last material');
    add.addEventListener('click', () => {
      const rows = $('form-materials').querySelectorAll('fieldset.material').length;
      if (rows < 5) $('form-materials').appendChild(materialRow({ strengths: {} }, rows));
      changed();
    });
    remove.addEventListener('click', () => {
      const rows = $('form-materials').querySelectorAll('fieldset.material');
      if (rows.length > 1) rows[rows.length - 1].remove();
      changed();
    });
    matButtons.append(add, remove);
    root.appendChild(matButtons);

    root.appendChild(node('h3', {}, 'Stack'));
    const notation = node('p', { class: 'controls' });
    notation.appendChild(node('label', { for: 'form-notation' }, 'Laminate notation (symmetric: the plies of one half, outside first):'));
    const notationInput = node('input', { id: 'form-notation', type: 'text', size: 18, spellcheck: 'false', autocomplete: 'off',
      placeholder: '[0/±45/90]s' });
    notation.appendChild(notationInput);
    notation.appendChild(node('label', { for: 'form-notation-material' }, 'of material'));
    const notationMaterial = node('input', { id: 'form-notation-material', type: 'text', size: 2, value: '1', inputmode: 'numeric' });
    notation.appendChild(notationMaterial);
    const setPlies = node('button', { type: 'button', id: 'form-set-plies' }, 'Set the plies');
    notation.appendChild(setPlies);
    root.appendChild(notation);
    const notationNote = node('p', { id: 'form-notation-note', class: 'note', role: 'status' });
    root.appendChild(notationNote);
    setPlies.addEventListener('click', () => {
      try {
        const angles = parseNotation(notationInput.value);
        showPlies(angles.map((angle) => ({ material: notationMaterial.value.trim() || '1', angle })));
        notationNote.textContent = `${angles.length} plies set from ${notationInput.value.trim()}: ${angles.join(', ')}, then their mirror.`;
      } catch (e) {
        notationNote.textContent = e.message + '.';
      }
      changed();
    });
    const plyTable = node('table', { id: 'form-plies' });
    plyTable.appendChild(node('caption', { id: 'form-ply-count', class: 'note' }));
    const head = plyTable.createTHead().insertRow();
    for (const t of ['Ply', 'Material', 'Angle (degrees)']) head.appendChild(node('th', { scope: 'col' }, t));
    plyTable.appendChild(node('tbody'));
    const plyBox = node('div', { class: 'table-box', tabindex: 0, role: 'region', 'aria-label': 'the plies typed' });
    plyBox.appendChild(plyTable);
    root.appendChild(plyBox);
    const plyButtons = node('p', { class: 'controls' });
    const addPly = node('button', { type: 'button' }, 'Add a ply');
    const removePly = node('button', { type: 'button' }, 'Remove the last ply');
    addPly.addEventListener('click', () => {
      const plies = readState().plies;
      if (plies.length < 30) plies.push({ material: '1', angle: '0' });
      showPlies(plies);
      changed();
    });
    removePly.addEventListener('click', () => {
      const plies = readState().plies;
      if (plies.length > 1) plies.pop();
      showPlies(plies);
      changed();
    });
    plyButtons.append(addPly, removePly);
    root.appendChild(plyButtons);

    root.appendChild(node('h3', {}, 'Plate'));
    const plate = node('p', { class: 'controls' });
    const a = field('a', 'a, along x', 'length', '');
    a.id = 'form-a';
    const b = field('b', 'b, along y', 'length', '');
    b.id = 'form-b';
    plate.append(a, b);
    root.appendChild(plate);

    root.appendChild(node('h3', {}, 'Loading'));
    const caseRow = node('p', { class: 'controls' });
    caseRow.appendChild(node('label', { for: 'form-case' }, 'Case:'));
    const caseSel = node('select', { id: 'form-case' });
    for (const c of CASES) caseSel.appendChild(node('option', { value: c.kind }, c.title));
    caseSel.addEventListener('change', () => { showLoads(caseSel.value, readLoads()); changed(); });
    caseRow.appendChild(caseSel);
    root.appendChild(caseRow);
    root.appendChild(node('p', { id: 'form-loads', class: 'controls' }));

    root.appendChild(node('h3', {}, 'Print in the report'));
    const prints = node('p', { class: 'controls' });
    for (const [k, t] of PRINTS) {
      const id = `form-print-${k}`;
      const wrap = node('span', { class: 'check' });
      wrap.append(node('input', { type: 'checkbox', id }), node('label', { for: id }, t));
      prints.appendChild(wrap);
    }
    root.appendChild(prints);

    const runRow = node('p', { class: 'controls' });
    const run = node('button', { type: 'button', id: 'form-run' }, 'Run the form');
    const copy = node('button', { type: 'button', id: 'copy-link' }, 'Copy link');
    runRow.append(run, copy, node('span', { id: 'form-note', class: 'note', role: 'status' }));
    root.appendChild(runRow);
    root.appendChild(node('p', { id: 'form-from', class: 'note' }));
    const linkBox = node('p', { class: 'controls', id: 'link-box', hidden: true });
    linkBox.append(node('label', { for: 'link-text' }, 'The link:'), node('input', { id: 'link-text', type: 'text', readonly: true, size: 40 }));
    root.appendChild(linkBox);

    root.addEventListener('input', () => changed());
    run.addEventListener('click', () => {
      const { lines, missing } = scriptOf(readState());
      if (missing.length) return;
      runScript(lines, 'Running the form\'s script: the answers the dialogue asks, in its order.');
    });
    copy.addEventListener('click', async () => {
      const text = $('script').value.trim() ? $('script').value : scriptOf(readState()).lines.map((l) => l + '\n').join('');
      const link = linkFor(text);
      $('link-text').value = link;
      $('link-box').hidden = false;
      try {
        await navigator.clipboard.writeText(link);
        $('form-note').textContent = 'The link is copied: it opens the page with this problem run.';
      } catch (e) {
        $('link-text').select();
        $('form-note').textContent = 'Copy the link below: it opens the page with this problem run.';
      }
    });

    fill(stateOfScript(DEFAULT));
  }

  // The README's worked example, filled in at the start.
  const DEFAULT = ['N', '1', '181E9 10.3E9 0.28 7.17E9', '0.02E-6 22.5E-6', '0.000125', 'Y', 'N', '6', '1 0', '1 0', '1 90',
    '1 90', '1 0', '1 0', 'Y', '0.3', '0.2', 'Y', 'N', '2', '200', '-2000 0', 'Y', 'N', 'N', 'Y', 'N'];

  function start(presetList) {
    presets = presetList || [];
    build();
    // A script run from the box, or an example chosen, fills the form too.
    $('run-script').addEventListener('click', () => fillFromScript($('script').value.split(/\r\n|\r|\n/), false));
    $('examples').addEventListener('change', () => fillFromScript($('script').value.split(/\r\n|\r|\n/), false));
  }

  // The address's script, if it holds one: shown, put in the form and run
  // once the program is ready.
  function scriptInAddress() {
    const m = /^#script=([A-Za-z0-9_-]*)$/.exec(location.hash);
    if (!m) return null;
    try {
      const lines = decodeScript(m[1]).split(/\r\n|\r|\n/);
      if (lines.length && lines[lines.length - 1] === '') lines.pop();
      return lines;
    } catch (e) {
      return null;
    }
  }

  return { parseNotation, scriptOf, stateOfScript, encodeScript, decodeScript, linkFor, start, fill, readState,
    fillFromScript, runScript, scriptInAddress, strengths };
})();
