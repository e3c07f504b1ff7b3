// The page: the program's dialogue in a terminal, its files kept in the
// browser, an answer script beside it, and the result drawn after every run
// that reaches the report.
//
// Each run is a new instance of the WebAssembly module (compiled once). The
// program reads standard input one line at a time and only when it asks: the
// terminal keeps the line being typed and the lines sent ahead (a pasted or
// written script, perhaps several runs long) and hands over one per read. A
// line is echoed when the program takes it, so the screen reads as the
// dialogue: question, answer, question. Lines left when a run ends normally
// are the next run's answers.
(function () {
  'use strict';

  const FILE_NAMES = ['PPROPS', 'LAMINATE', 'PLOADS', 'answer.txt'];
  const DATA_FILES = ['PPROPS', 'LAMINATE', 'PLOADS'];
  const COLS = 80;
  const MAX_ROWS = 34;
  const MIN_ROWS = 8;
  const DESK_FONT = 14;
  const SMALLEST_FONT = 10;

  const $ = (id) => document.getElementById(id);
  const statusEl = $('run-status');
  const nextButton = $('next-run');
  const againButton = $('run-again');
  const stopButton = $('stop-run');
  const resultEl = $('result');
  const filesEl = $('files');
  const paneEl = $('terminal-pane');
  const scriptEl = $('script');
  const gutterEl = $('script-gutter');
  const scriptNote = $('script-note');
  const examplesEl = $('examples');

  // ---- The stored files: name -> bytes, kept in IndexedDB.
  let files = {};
  let storeNote = '';
  let uploadNote = '';
  let fileStore = null;
  let storing = Promise.resolve();
  try {
    fileStore = idbKeyval.createStore('keldrim', 'files');
  } catch (e) {
    storeNote = 'This browser keeps no files between visits (' + e.message + ').';
  }

  async function restoreFiles() {
    if (!fileStore) return;
    try {
      const entries = await idbKeyval.getMany(FILE_NAMES, fileStore);
      FILE_NAMES.forEach((name, i) => {
        if (entries[i] instanceof Uint8Array) files[name] = entries[i];
      });
    } catch (e) {
      fileStore = null;
      storeNote = 'This browser keeps no files between visits (' + e.message + ').';
    }
  }

  // Stores happen one after another, each the files as they were when asked.
  function storeFiles() {
    const snapshot = Object.assign({}, files);
    storing = storing.then(async () => {
      if (!fileStore) return;
      try {
        const present = FILE_NAMES.filter((n) => snapshot[n]);
        const absent = FILE_NAMES.filter((n) => !snapshot[n]);
        await idbKeyval.setMany(present.map((n) => [n, snapshot[n]]), fileStore);
        await idbKeyval.delMany(absent, fileStore);
      } catch (e) {
        storeNote = 'The files could not be stored (' + e.message + ').';
      }
    });
    return storing;
  }

  function sameBytes(p, q) {
    if (p === q) return true;
    if (!p || !q || p.length !== q.length) return false;
    for (let i = 0; i < p.length; i++) if (p[i] !== q[i]) return false;
    return true;
  }

  // The run's files as they are now in its file system: what changed is shown
  // and stored at once, so a file the program has saved is kept even if the
  // page is closed before the run ends.
  function takeRunFiles(m) {
    const now = {};
    for (const name of FILE_NAMES) {
      try { now[name] = m.FS.readFile(name); } catch (e) { /* not there */ }
    }
    const changed = FILE_NAMES.some((n) => !sameBytes(now[n], files[n]));
    if (!changed) return storing;
    files = now;
    showFiles();
    return storeFiles();
  }

  // Bytes as a string of the same length, one character per byte.
  function bytesToText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return text;
  }

  let downloadUrls = [];

  function showFiles() {
    for (const url of downloadUrls) URL.revokeObjectURL(url);
    downloadUrls = [];
    filesEl.textContent = '';
    for (const name of FILE_NAMES) {
      const row = filesEl.insertRow();
      const bytes = files[name];
      const nameCell = row.insertCell();
      nameCell.className = 'name';
      nameCell.textContent = name;
      const sizeCell = row.insertCell();
      const downloadCell = row.insertCell();
      if (bytes) {
        sizeCell.textContent = bytes.length + ' bytes';
        const link = document.createElement('a');
        link.textContent = 'download';
        link.setAttribute('aria-label', 'download ' + name);
        link.download = name;
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        downloadUrls.push(link.href);
        downloadCell.appendChild(link);
      } else {
        sizeCell.textContent = 'not present';
        row.className = 'absent';
      }
      const uploadCell = row.insertCell();
      if (DATA_FILES.includes(name)) {
        const input = document.createElement('input');
        input.type = 'file';
        input.setAttribute('aria-label', 'upload ' + name);
        input.dataset.file = name;
        input.addEventListener('change', () => upload(input, name));
        uploadCell.appendChild(input);
      }
    }
    for (const note of [storeNote, uploadNote]) {
      if (!note) continue;
      const row = filesEl.insertRow();
      const cell = row.insertCell();
      cell.colSpan = 4;
      cell.className = 'note';
      cell.textContent = note;
    }
  }

  async function upload(input, name) {
    if (!input.files.length) return;
    let data;
    try {
      data = new Uint8Array(await input.files[0].arrayBuffer());
    } catch (e) {
      uploadNote = `${name} could not be read from ${input.files[0].name} (${e.message}).`;
      showFiles();
      return;
    }
    uploadNote = '';
    files = Object.assign({}, files, { [name]: data });
    if (run) {
      try { run.module.FS.writeFile(name, data); } catch (e) { /* the run has ended */ }
    }
    await storeFiles();
    showFiles();
  }

  $('clear-files').addEventListener('click', async () => {
    if (!window.confirm('Remove PPROPS, LAMINATE, PLOADS and answer.txt from this browser?')) return;
    files = {};
    if (run) {
      for (const name of FILE_NAMES) {
        try { run.module.FS.unlink(name); } catch (e) { /* not there */ }
      }
    }
    await storeFiles();
    showFiles();
  });

  // The stored files are read while the terminal is set up.
  const restored = restoreFiles();

  // ---- The terminal and everything written to it, in order.
  const FONT_FAMILY = 'DejaVu Sans Mono, Menlo, Consolas, monospace';
  const term = new Terminal({
    cols: COLS, rows: MIN_ROWS, scrollback: 100000, convertEol: false, cursorBlink: true,
    screenReaderMode: true, fontFamily: FONT_FAMILY, fontSize: fontForWidth(),
    theme: { background: '#101418' },
  });
  term.open($('terminal'));

  // The font and the number of rows that suit the window: 80 columns at the
  // desk's font when they fit, else a smaller font down to a readable size
  // (the pane scrolls sideways beyond that, never the page); as many rows as
  // keep the prompt row inside the window.
  function cellSize() {
    const screen = term.element.querySelector('.xterm-screen');
    const box = screen.getBoundingClientRect();
    return { width: box.width / COLS, height: box.height / term.rows };
  }

  function paneRoom() {
    const style = getComputedStyle(paneEl);
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const deskWidth = window.innerWidth >= 1000;
    const room = (deskWidth ? Math.min(window.innerWidth * 0.62, document.body.clientWidth) : document.body.clientWidth) - padding;
    return { room, padding };
  }

  // The font size that fits 80 columns in the pane, measured before the
  // terminal is made (a change of font afterwards costs a second layout).
  function fontForWidth() {
    const probe = document.createElement('span');
    probe.style.cssText = `font: ${DESK_FONT}px ${FONT_FAMILY}; position: absolute; visibility: hidden; white-space: pre`;
    probe.textContent = 'M'.repeat(COLS);
    document.body.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    const { room } = paneRoom();
    return Math.max(SMALLEST_FONT, Math.min(DESK_FONT, Math.floor(2 * DESK_FONT * room / width) / 2));
  }

  function fitTerminal() {
    const { padding } = paneRoom();
    const wanted = fontForWidth();
    if (wanted !== term.options.fontSize) term.options.fontSize = wanted;
    const cell = cellSize();
    document.documentElement.style.setProperty('--term-width', Math.ceil(cell.width * COLS + padding) + 'px');
    const top = paneEl.getBoundingClientRect().top + window.scrollY;
    const below = $('run-bar').getBoundingClientRect().height + 16;
    const sideways = paneEl.scrollWidth > paneEl.clientWidth ? 16 : 0;
    const fit = Math.floor((window.innerHeight - top - below - sideways - 8) / cell.height);
    const rows = Math.max(MIN_ROWS, Math.min(MAX_ROWS, fit));
    if (rows !== term.rows) term.resize(COLS, rows);
  }

  let resizeTimer = 0;
  window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(fitTerminal, 100);
  });

  // The cursor column as written so far: 0..COLS, COLS when a character
  // written in the last column leaves the next one to wrap.
  let column = 0;
  let pendingText = '';
  let flushScheduled = false;
  let writesInFlight = 0;  // handed to the terminal, not yet on its screen

  function trackColumn(text) {
    for (let i = 0; i < text.length; i++) {
      const c = text[i];
      if (c === '\r') {
        column = 0;
      } else if (c === '\n') {
        if (column >= COLS) column = COLS - 1;
      } else if (c === '\b') {
        column = Math.max(0, Math.min(column, COLS - 1) - 1);
      } else if (c === '\x1b') {
        // CSI: parameters, then a final byte; G sets the column.
        let j = i + 2;
        while (j < text.length && !(text.charCodeAt(j) >= 0x40 && text.charCodeAt(j) <= 0x7e)) j++;
        if (text[j] === 'G') column = Math.max(1, parseInt(text.slice(i + 2, j), 10) || 1) - 1;
        i = j;
      } else if (c >= ' ') {
        column = column >= COLS ? 1 : column + 1;
      }
    }
  }

  function termWrite(text) {
    trackColumn(text);
    pendingText += text;
    if (!flushScheduled) {
      flushScheduled = true;
      queueMicrotask(flushTerm);
    }
  }

  function flushTerm() {
    flushScheduled = false;
    if (pendingText) {
      writesInFlight++;
      term.write(pendingText, () => { writesInFlight--; });
      pendingText = '';
    }
  }

  // ---- The line being typed. Shown while the program waits for it; every
  // change redraws it from its first cell: rows (r) and columns (c) below
  // count from there, c = COLS meaning "after the last column, before the wrap".
  const edit = {
    text: '',
    pos: 0,          // the cursor, an index into text
    shown: false,    // on the screen now
    written: false,  // some of it has been written since it was shown
    width: 0,        // the columns it took when last written
    start: 0,        // the column of its first cell
    cursor: [0, 0],  // where the terminal's cursor is, [r, c]
  };
  let history = [];
  let historyAt = 0;
  let historyDraft = '';

  // Where the cursor stands before each character and after the last one.
  function layout(text, start) {
    let r = 0;
    let c = start;
    let shown = '';
    const at = [[r, c]];
    for (const ch of text) {
      const piece = ch === '\t' ? ' '.repeat(8 - ((c >= COLS ? 0 : c) % 8)) : ch;
      for (let k = 0; k < piece.length; k++) {
        if (c >= COLS) { r++; c = 1; } else c++;
      }
      shown += piece;
      at.push([r, c]);
    }
    return { shown, at };
  }

  function moveTo(target) {
    const [r, c] = edit.cursor;
    let seq = '';
    if (r > target[0]) seq += '\x1b[' + (r - target[0]) + 'A';
    if (r > target[0] || c !== target[1]) seq += '\x1b[' + (target[1] + 1) + 'G';
    if (seq) termWrite(seq);
    edit.cursor = target;
  }

  function redraw() {
    if (!edit.shown) return;
    // Back to the first cell; after a question that filled its row that cell
    // is the next row's first (the line's first character wrapped there).
    if (edit.written) moveTo(edit.start >= COLS ? [1, 0] : [0, edit.start]);
    const { shown, at } = layout(edit.text, edit.start);
    // Erased after it only when it has become shorter than it was.
    termWrite(shown + (shown.length < edit.width ? '\x1b[J' : ''));
    edit.width = shown.length;
    edit.written = edit.written || shown.length > 0;
    edit.cursor = at[at.length - 1];
    if (edit.pos < edit.text.length) {
      // Before a character: a position after the last column is the next row's first.
      let [r, c] = at[edit.pos];
      if (c >= COLS) { r++; c = 0; }
      moveTo([r, c]);
    }
  }

  function showEditLine() {
    if (edit.shown) return;
    edit.shown = true;
    edit.written = false;
    edit.width = 0;
    edit.start = column;
    edit.cursor = [0, column];
    redraw();
  }

  function setEdit(text, pos) {
    edit.text = text;
    edit.pos = pos;
    if (echoing()) {
      if (!edit.shown) showEditLine(); else redraw();
    }
  }

  function clearEdit() {
    edit.text = '';
    edit.pos = 0;
    edit.shown = false;
    edit.written = false;
    edit.width = 0;
  }

  function echoing() {
    return run !== null && run.reader !== null && queue.length === 0;
  }

  // ---- The lines sent ahead of the program: {text, shown, partial} or {end}.
  let queue = [];

  function sendLine(item) {
    if (edit.shown && edit.pos !== edit.text.length) {
      edit.pos = edit.text.length;
      redraw();
    }
    if (item.text) {
      history.push(item.text);
      if (history.length > 500) history.shift();
    }
    historyAt = history.length;
    queue.push(item);
    clearEdit();
  }

  function recall(step) {
    const to = historyAt + step;
    if (to < 0 || to > history.length) return;
    if (historyAt === history.length) historyDraft = edit.text;
    historyAt = to;
    const text = to === history.length ? historyDraft : history[to];
    setEdit(text, text.length);
  }

  function wordStart(text, pos) {
    let i = pos;
    while (i > 0 && /\s/.test(text[i - 1])) i--;
    while (i > 0 && !/\s/.test(text[i - 1])) i--;
    return i;
  }

  // Keys that arrive as escape sequences.
  const KEYS = {
    '\x1b[D': 'left', '\x1bOD': 'left', '\x1b[C': 'right', '\x1bOC': 'right',
    '\x1b[A': 'up', '\x1bOA': 'up', '\x1b[B': 'down', '\x1bOB': 'down',
    '\x1b[H': 'home', '\x1bOH': 'home', '\x1b[1~': 'home', '\x1b[F': 'end', '\x1bOF': 'end', '\x1b[4~': 'end',
    '\x1b[3~': 'delete',
  };
  let escape = '';
  let lastWasCR = false;

  function key(name) {
    const t = edit.text;
    const p = edit.pos;
    if (name === 'left' && p > 0) setEdit(t, p - 1);
    else if (name === 'right' && p < t.length) setEdit(t, p + 1);
    else if (name === 'home') setEdit(t, 0);
    else if (name === 'end') setEdit(t, t.length);
    else if (name === 'delete' && p < t.length) setEdit(t.slice(0, p) + t.slice(p + 1), p);
    else if (name === 'up') recall(-1);
    else if (name === 'down') recall(1);
  }

  function onKeys(data) {
    if (!run && data === '\x03') {
      clearEdit();
      queue = [];
      return;
    }
    if (!run && queue.length === 0 && edit.text === '' && (data === '\r' || data === '\n')) {
      startRun();
      return;
    }
    for (let i = 0; i < data.length; i++) {
      const ch = data[i];
      if (escape) {
        escape += ch;
        const code = ch.charCodeAt(0);
        if (escape.length === 2 && ch !== '[' && ch !== 'O') {
          escape = '';
        } else if (escape.length > 2 && code >= 0x40 && code <= 0x7e) {
          if (KEYS[escape]) key(KEYS[escape]);
          escape = '';
        }
        continue;
      }
      if (ch === '\n' && lastWasCR) { lastWasCR = false; continue; }
      lastWasCR = ch === '\r';
      if (ch === '\r' || ch === '\n') {
        sendLine({ text: edit.text, shown: edit.shown });
      } else if (ch === '\x7f' || ch === '\b') {
        if (edit.pos > 0) setEdit(edit.text.slice(0, edit.pos - 1) + edit.text.slice(edit.pos), edit.pos - 1);
      } else if (ch === '\x04') {
        // Ctrl-D, as at a terminal: on an empty line the end of input,
        // after some text that text without a line end.
        sendLine(edit.text.length ? { text: edit.text, shown: edit.shown, partial: true } : { end: true });
      } else if (ch === '\x03') {
        abandonRun();
        return;
      } else if (ch === '\x15') {
        setEdit(edit.text.slice(edit.pos), 0);
      } else if (ch === '\x17') {
        const from = wordStart(edit.text, edit.pos);
        setEdit(edit.text.slice(0, from) + edit.text.slice(edit.pos), from);
      } else if (ch === '\x01') {
        key('home');
      } else if (ch === '\x05') {
        key('end');
      } else if (ch === '\x1b') {
        escape = ch;
      } else if (ch === '\t' || ch >= ' ') {
        setEdit(edit.text.slice(0, edit.pos) + ch + edit.text.slice(edit.pos), edit.pos + 1);
      }
    }
    if (run) handOver();
    else if (queue.length || edit.text) startRun();
  }

  term.onData(onKeys);

  // Tab on an empty line, Shift+Tab and Esc leave the terminal; Tab after
  // some text of the line (or Ctrl+I anywhere) is a value separator.
  term.attachCustomKeyEventHandler((event) => {
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      return !event.shiftKey && edit.text.length > 0;
    }
    if (event.key === 'Escape') {
      if (event.type === 'keydown') {
        const next = [nextButton, againButton, stopButton].find((b) => !b.disabled) || $('run-script');
        next.focus();
      }
      return false;
    }
    return true;
  });

  paneEl.addEventListener('focus', () => term.focus());

  // Gives the waiting read the next line sent, echoing what of it is not on
  // the screen yet.
  function handOver() {
    if (!run || !run.reader || !queue.length) return;
    const deliver = run.reader;
    run.reader = null;
    deliver(takeLine());
  }

  function takeLine() {
    const item = queue.shift();
    run.taken.push(item);
    if (item.end) {
      // Once the input has ended it stays ended for the rest of the run.
      run.inputEnded = true;
      return new Uint8Array(0);
    }
    if (!item.shown) termWrite(layout(item.text, column).shown);
    if (item.partial) return encoder.encode(item.text);
    termWrite('\r\n');
    return encoder.encode(item.text + '\n');
  }

  const encoder = new TextEncoder();

  // The program asks for a line: its files are saved as they are now, then
  // the next line sent is handed over, or the line being typed is shown.
  function nextLine(deliver) {
    if (!run || run.finished) return;
    takeRunFiles(run.module);
    if (run.inputEnded) {
      deliver(new Uint8Array(0));
      return;
    }
    if (queue.length) {
      deliver(takeLine());
      return;
    }
    run.reader = deliver;
    edit.shown = false;
    showEditLine();
    updateButtons();
  }

  // ---- The runs.
  let wasmModule = null;
  let run = null;          // the run going on: {module, reader, taken, inputEnded, message, finished}
  let runsEnded = 0;
  let lastResult = null;
  let lastAnswers = null;  // the lines the last run took

  async function compileProgram() {
    if (location.protocol === 'file:') {
      // Opened from disk: no fetch; the module comes in a script of its own.
      await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'keldrim-wasm.js';
        script.onload = resolve;
        script.onerror = () => reject(new Error('keldrim-wasm.js could not be loaded'));
        document.body.appendChild(script);
      });
      const text = atob(window.KELDRIM_WASM_BASE64);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return WebAssembly.compile(bytes);
    }
    return window.keldrimWasm;
  }

  function setStatus(text) {
    statusEl.textContent = text;
  }

  function updateButtons() {
    nextButton.disabled = run !== null || !wasmModule;
    stopButton.disabled = run === null;
    againButton.disabled = !lastAnswers || !wasmModule;
  }

  function markStale() {
    if (!resultEl.querySelector('svg, figure, dl')) return;
    resultEl.classList.add('stale');
    if (!resultEl.querySelector('.stale-note')) {
      const note = document.createElement('p');
      note.className = 'stale-note';
      note.textContent = 'Drawn from the previous run: this run has not reached its report yet.';
      resultEl.prepend(note);
    }
  }

  async function startRun() {
    if (run || !wasmModule) return;
    const current = { module: null, reader: null, taken: [], inputEnded: false, message: '', finished: false };
    run = current;
    edit.shown = false;
    edit.written = false;
    markStale();
    updateButtons();
    setStatus('Running: answer the questions in the terminal.');
    const outDecoder = new TextDecoder();
    const errDecoder = new TextDecoder();
    const outBytes = (code) => {
      if (!current.finished) termWrite(outDecoder.decode(new Uint8Array([code & 255]), { stream: true }));
    };
    const errBytes = (code) => {
      if (current.finished) return;
      const text = errDecoder.decode(new Uint8Array([code & 255]), { stream: true });
      current.message += text;
      termWrite(text.replace(/\n/g, '\r\n'));
    };
    let status = 1;
    try {
      current.module = await createKeldrim({
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule));
          return {};
        },
        preRun: [(m) => {
          // From here on an upload or the clear control reaches this run's files too.
          current.module = m;
          m.FS.init(() => null, outBytes, errBytes);
          for (const name of FILE_NAMES) {
            if (files[name]) m.FS.writeFile(name, files[name]);
          }
        }],
        keldrimNextLine: nextLine,
      });
      status = await Promise.resolve(current.module.ccall('keldrim_run', 'number', [], [], { async: true }));
    } catch (e) {
      if (current.finished) return;
      termWrite('\r\nkeldrim: the page could not run the program (' + e + ')\r\n');
    }
    if (current.finished) return;
    finishRun(current, status);
  }

  // The end of a run: its files taken (their storing goes on), its result
  // drawn, and the next run started when answers are left for it.
  function finishRun(current, status) {
    current.finished = true;
    flushTerm();
    current.reader = null;
    const m = current.module;
    let result = null;
    if (m) {
      takeRunFiles(m);
      if (status === 0) {
        try {
          result = JSON.parse(m.UTF8ToString(m._keldrim_result()));
        } catch (e) {
          result = null;
        }
      }
    }
    lastResult = result;
    resultEl.classList.remove('stale');
    try {
      if (!result) throw new Error('the run ended before its report');
      KeldrimDraw.drawResult(resultEl, result);
    } catch (e) {
      // Nothing stops the next run: a result that cannot be drawn is said so.
      resultEl.textContent = '';
      const note = document.createElement('p');
      note.className = 'note';
      note.textContent = result ? `The result could not be drawn (${e.message}).` : 'The last run ended before its report: nothing to draw.';
      resultEl.appendChild(note);
    }
    lastAnswers = current.taken.filter((item) => !item.end);
    run = null;
    runsEnded++;
    let text;
    if (status === 0) {
      text = 'The run ended normally.';
    } else if (status === 'abandoned') {
      text = 'The run was abandoned.';
    } else {
      text = 'The run ended early (status ' + status + ').';
    }
    if (status !== 0 && queue.length) {
      // The rest of a script that has gone wrong is not run: it waits in the
      // script box with the answers taken, the failing one marked.
      text += ' The answers not yet taken are in the answer script box.';
    }
    if (status !== 0 && status !== 'abandoned') showFailure(current);
    queue = status === 0 ? queue : [];
    updateButtons();
    if (queue.length) {
      setStatus(text + ' The next run takes the answers that are left.');
      startRun();
      return;
    }
    setStatus(text + ' Press Enter in the terminal or the button to start the next run.');
  }

  function abandonRun() {
    const current = run;
    if (!current || current.finished) return;
    if (!current.reader) return;  // it is busy computing; it will ask or end soon
    termWrite('^C\r\n');
    queue = [];
    clearEdit();
    finishRun(current, 'abandoned');
  }

  // ---- The answer script box.
  function scriptLines() {
    const lines = scriptEl.value.split(/\r\n|\r|\n/);
    if (lines.length && lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  function showScript(lines, failed) {
    scriptEl.value = lines.map((l) => l + '\n').join('');
    scriptEl.rows = Math.max(10, lines.length + 1);
    let gutter = '';
    for (let i = 1; i <= Math.max(lines.length, 1); i++) {
      gutter += i === failed ? `<span class="failed">▶ ${i}</span>\n` : `${i}\n`;
    }
    gutterEl.innerHTML = gutter;
    if (failed) {
      scriptEl.setAttribute('aria-invalid', 'true');
    } else {
      scriptEl.removeAttribute('aria-invalid');
    }
  }

  function showFailure(current) {
    const taken = current.taken.filter((item) => !item.end);
    const left = queue.filter((item) => !item.end);
    const lines = taken.concat(left).map((item) => item.text);
    // The run stopped on the last line it took, or, when its input ended,
    // after it.
    const failed = current.inputEnded ? lines.length + 1 : taken.length;
    const shownLines = current.inputEnded ? lines.concat(['']) : lines;
    showScript(shownLines, failed);
    const message = current.message.trim();
    const at = failed >= 1 && failed <= lines.length ? ` (“${lines[failed - 1]}”)` : '';
    scriptNote.textContent = `The run ended at line ${failed}${at}: ${message || 'see the terminal'}. ` +
                             'Mend the script and press Run.';
    scriptNote.classList.add('failed');
    if (failed >= 1) {
      let from = 0;
      for (let i = 0; i < failed - 1; i++) from += shownLines[i].length + 1;
      scriptEl.setSelectionRange(from, from + (shownLines[failed - 1] || '').length);
    }
  }

  scriptEl.addEventListener('input', () => {
    const lines = scriptEl.value.split('\n');
    scriptEl.rows = Math.max(10, lines.length + 1);
    gutterEl.textContent = lines.map((_, i) => i + 1).join('\n') + '\n';
    scriptEl.removeAttribute('aria-invalid');
    scriptNote.classList.remove('failed');
  });

  // A new run with the given lines as its answers; a run going on is
  // abandoned first (once asked, if it has taken answers already).
  function runWith(lines, what) {
    if (!wasmModule) return;
    if (run) {
      if (!run.reader) return;
      if (run.taken.length && !window.confirm('Abandon the run going on?')) return;
      abandonRun();
    }
    queue = lines.map((text) => ({ text, shown: false }));
    clearEdit();
    scriptNote.textContent = what;
    scriptNote.classList.remove('failed');
    startRun();
    term.focus();
  }

  $('run-script').addEventListener('click', () => {
    showScript(scriptLines(), 0);
    runWith(scriptLines(), 'Running the script.');
  });
  againButton.addEventListener('click', () => {
    if (lastAnswers) runWith(lastAnswers.map((item) => item.text), 'Running again with the same answers.');
  });
  nextButton.addEventListener('click', () => { startRun(); term.focus(); });
  stopButton.addEventListener('click', () => { abandonRun(); term.focus(); });

  for (const example of (window.KELDRIM_EXAMPLES || [])) {
    const option = document.createElement('option');
    option.value = example.name;
    option.textContent = example.title;
    examplesEl.appendChild(option);
  }
  examplesEl.addEventListener('change', () => {
    const example = (window.KELDRIM_EXAMPLES || []).find((e) => e.name === examplesEl.value);
    if (!example) return;
    showScript(example.answers, 0);
    scriptNote.textContent = 'Worked example: ' + example.title + '. Press Run to run it.';
    scriptNote.classList.remove('failed');
  });
  showScript([], 0);

  // ---- The surface for tests and scripts.
  window.keldrim = {
    // The terminal's text so far, one line per row (wrapped rows joined).
    screen() {
      const buffer = term.buffer.active;
      const lines = [];
      for (let y = 0; y < buffer.length; y++) {
        const line = buffer.getLine(y);
        if (!line) continue;
        const text = line.translateToString(true);
        if (line.isWrapped && lines.length) lines[lines.length - 1] += text; else lines.push(text);
      }
      while (lines.length && lines[lines.length - 1] === '') lines.pop();
      return lines.join('\n');
    },
    // The files present now: name -> content, one character per byte.
    files() {
      const out = {};
      for (const name of FILE_NAMES) if (files[name]) out[name] = bytesToText(files[name]);
      return out;
    },
    // The files in the browser's storage, once every store asked for is done.
    async storedFiles() {
      await storing;
      const out = {};
      if (!fileStore) return out;
      const entries = await idbKeyval.getMany(FILE_NAMES, fileStore);
      FILE_NAMES.forEach((name, i) => { if (entries[i]) out[name] = bytesToText(entries[i]); });
      return out;
    },
    // How many runs have ended (files saved and result drawn).
    runs() { return runsEnded; },
    // Whether the program is waiting for a line now, its question on the screen.
    waiting() { return run !== null && run.reader !== null && !pendingText && writesInFlight === 0; },
    // The values of the last run drawn (null when it ended before the report).
    result() { return lastResult; },
    // Where the terminal's cursor is drawn, in the window's coordinates.
    cursorBox() {
      const rows = term.element.querySelector('.xterm-rows');
      const row = rows && rows.children[term.buffer.active.cursorY];
      const box = row.getBoundingClientRect();
      const cell = cellSize();
      const x = box.left + term.buffer.active.cursorX * cell.width;
      return { left: x, right: x + cell.width, top: box.top, bottom: box.bottom };
    },
  };

  (async () => {
    fitTerminal();
    await restored;
    showFiles();
    try {
      wasmModule = await compileProgram();
    } catch (e) {
      setStatus('The program could not be loaded: ' + e.message);
      $('loading').textContent = 'The program could not be loaded.';
      return;
    }
    $('loading').hidden = true;
    paneEl.classList.remove('loading');
    term.focus();
    startRun();
  })();
})();
