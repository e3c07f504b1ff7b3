// Checks of a drawn result that hold for every run: each number shown is a
// text of the program's report, no writing leaves its drawing or lies over
// other writing, and writing stands out from what is behind it.
import assert from 'node:assert/strict';

// A number as written: digits with an optional point and exponent, not part
// of a name such as w0 or S1, nor of a word such as 90-DEG.
const NUMBER = /(?<![\w.])[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:E[-+]?\d+)?(?![\w.]|-[A-Za-z\s])/gi;

export function numbersIn(text) {
  return text.match(NUMBER) || [];
}

// Every text the result area shows, drawings and lists alike.
export async function shownTexts(page) {
  return page.evaluate(() => {
    const texts = [];
    const walk = (node) => {
      if (node.nodeType === Node.TEXT_NODE) {
        if (node.textContent.trim()) texts.push(node.textContent);
      } else {
        for (const child of node.childNodes) walk(child);
      }
    };
    walk(document.getElementById('result'));
    for (const el of document.querySelectorAll('#result [aria-label]')) texts.push(el.getAttribute('aria-label'));
    return texts;
  });
}

// Every number shown must be found, written the same way, in the report or
// in the warnings the program wrote after it (the same texts the result's
// warnings show); `handed` lists the whole numbers the program hands over
// that its report does not print (the largest half-wave 2j - 1 of each
// series row).
export async function assertNumbersFromReport(page, report, handed = []) {
  const warned = await page.evaluate(() => window.keldrim.screen().split('\n')
    .filter((line) => line.startsWith('keldrim: warning: ')).join('\n'));
  const inReport = new Set([...numbersIn(report), ...numbersIn(warned)]);
  const strays = [];
  for (const text of await shownTexts(page)) {
    for (const n of numbersIn(text)) {
      if (!inReport.has(n) && !handed.includes(n)) strays.push(`${n} in ${JSON.stringify(text)}`);
    }
  }
  assert.deepEqual(strays, [], 'numbers shown that the report does not print');
}

// Writing inside its drawing and apart from other writing.
export async function assertReadable(page) {
  const problems = await page.evaluate(() => {
    const out = [];
    for (const svg of document.querySelectorAll('#result svg')) {
      const view = svg.viewBox.baseVal;
      const boxes = [...svg.querySelectorAll('text')].map((t) => {
        const b = t.getBBox();
        const m = t.getCTM();
        // Rotated writing: its box turned about the drawing's axes.
        const corners = [[b.x, b.y], [b.x + b.width, b.y], [b.x, b.y + b.height], [b.x + b.width, b.y + b.height]]
          .map(([x, y]) => [m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f]);
        const svgBox = svg.getCTM();
        const inv = svgBox ? svgBox.inverse() : null;
        const local = corners.map(([x, y]) => (inv ? [inv.a * x + inv.c * y + inv.e, inv.b * x + inv.d * y + inv.f] : [x, y]));
        const xs = local.map((p) => p[0]);
        const ys = local.map((p) => p[1]);
        return { text: t.textContent, left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys) };
      });
      for (const b of boxes) {
        if (b.left < view.x - 0.5 || b.right > view.x + view.width + 0.5 || b.top < view.y - 0.5 || b.bottom > view.y + view.height + 0.5) {
          out.push(`${JSON.stringify(b.text)} leaves its drawing`);
        }
      }
      for (let i = 0; i < boxes.length; i++) {
        for (let j = i + 1; j < boxes.length; j++) {
          const p = boxes[i];
          const q = boxes[j];
          const overlapX = Math.min(p.right, q.right) - Math.max(p.left, q.left);
          const overlapY = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
          if (overlapX > 1 && overlapY > 1) out.push(`${JSON.stringify(p.text)} lies over ${JSON.stringify(q.text)}`);
        }
      }
    }
    return out;
  });
  assert.deepEqual(problems, [], 'writing in the drawings');
}

// WCAG's contrast ratio of two colours "#rrggbb" or "rgb(r,g,b)".
export function contrast(p, q) {
  const channels = (written) => {
    const colour = written.replace(/^#([0-9a-f])([0-9a-f])([0-9a-f])$/i, '#$1$1$2$2$3$3');
    const hex = colour.match(/^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i);
    const rgb = colour.match(/^rgb\((\d+),\s*(\d+),\s*(\d+)\)$/);
    const parts = hex ? hex.slice(1).map((h) => parseInt(h, 16)) : rgb.slice(1).map(Number);
    return parts.map((c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
  };
  const luminance = (colour) => {
    const [r, g, b] = channels(colour);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [hi, lo] = [luminance(p), luminance(q)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// Writing on a ply in the ply's colour's contrast, all other writing on the
// drawing's white (or the warning banner's pale red), at least 4.5:1.
export async function assertContrast(page) {
  const pairs = await page.evaluate(() => [...document.querySelectorAll('#result svg text')].map((t) => ({
    text: t.textContent,
    fill: t.getAttribute('fill'),
    behind: t.dataset.fill || (t.classList.contains('past-buckling') ? '#fff0ec' : '#ffffff'),
  })));
  const low = pairs.filter((p) => contrast(p.fill, p.behind) < 4.5)
    .map((p) => `${JSON.stringify(p.text)}: ${p.fill} on ${p.behind} is ${contrast(p.fill, p.behind).toFixed(2)}:1`);
  assert.deepEqual(low, [], 'writing with too little contrast');
}

// Writing at a size that reads (10 px or more as shown, on a phone too),
// clear of the lines drawn across it: each ply group's numbers on a patch of
// their own, the marked value of a section away from its curve; the fibre
// directions drawn in their small plan views only, never across the
// through-thickness section.
export async function assertLegible(page) {
  const problems = await page.evaluate(() => {
    const out = [];
    const inside = (p, box, slack = 0) => p.x >= box.x - slack && p.x <= box.x + box.width + slack &&
                                          p.y >= box.y - slack && p.y <= box.y + box.height + slack;
    for (const svg of document.querySelectorAll('#result svg')) {
      const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      for (const t of svg.querySelectorAll('text')) {
        const shown = Number(t.getAttribute('font-size')) * scale;
        if (shown < 10) out.push(`${JSON.stringify(t.textContent)} is ${shown.toFixed(1)} px`);
      }
      const patches = [...svg.querySelectorAll('rect.label-patch')].map((r) => r.getBBox());
      for (const t of svg.querySelectorAll('text.on-ply')) {
        const b = t.getBBox();
        const corners = [{ x: b.x + 1, y: b.y + 2 }, { x: b.x + b.width - 1, y: b.y + b.height - 2 }];
        if (!patches.some((p) => corners.every((c) => inside(c, p, 0.5)))) out.push(`ply label ${t.textContent} has no patch of its own`);
      }
      for (const t of svg.querySelectorAll('svg.mode-shape text.marked')) {
        const b = t.getBBox();
        for (const path of svg.querySelectorAll('path')) {
          const length = path.getTotalLength();
          for (let k = 0; k <= 200; k++) {
            const p = path.getPointAtLength(length * k / 200);
            if (inside(p, b)) { out.push(`${JSON.stringify(t.textContent)} is crossed by a curve`); break; }
          }
        }
      }
      const plans = [...svg.querySelectorAll('rect.plan')].map((r) => r.getBBox());
      for (const line of svg.querySelectorAll('line.fibre')) {
        const ends = [{ x: line.x1.baseVal.value, y: line.y1.baseVal.value }, { x: line.x2.baseVal.value, y: line.y2.baseVal.value }];
        if (!plans.some((p) => ends.every((e) => inside(e, p, 0.5)))) out.push('a fibre direction drawn outside its plan');
      }
      for (const ply of svg.querySelectorAll('rect.ply')) {
        const b = ply.getBBox();
        for (const line of svg.querySelectorAll('line')) {
          const mid = { x: (line.x1.baseVal.value + line.x2.baseVal.value) / 2, y: (line.y1.baseVal.value + line.y2.baseVal.value) / 2 };
          if (inside(mid, b, -0.5)) { out.push(`a line drawn across ply ${ply.dataset.ply}`); break; }
        }
      }
    }
    return out;
  });
  assert.deepEqual(problems, [], 'writing that does not read well');
}

// All of the above.
export async function assertDrawing(page, report, handed = []) {
  await assertNumbersFromReport(page, report, handed);
  await assertReadable(page);
  await assertContrast(page);
  await assertLegible(page);
}
