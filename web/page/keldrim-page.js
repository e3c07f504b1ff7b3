// The page: the program's dialogue in a terminal, its files kept in the
// browser, and its result drawn after every run that reaches the report.
//
// Each run is a new instance of the WebAssembly module (compiled once). The
// program reads standard input one line at a time and only when it asks: the
// terminal keeps the line being typed and the lines sent ahead (a pasted
// script) and hands over one per read. A line is echoed when the program
// takes it, so the screen reads as the dialogue: question, answer, question.
(function () {
  'use strict';

  const FILE_NAMES = ['PPROPS', 'LAMINATE', 'PLOADS', 'answer.txt'];
  const DATA_FILES = ['PPROPS', 'LAMINATE', 'PLOADS'];
  const COLS = 80;
  const ROWS = 34;

  const statusEl = document.getElementById('run-status');
  const nextButton = document.getElementById('next-run');
  const resultEl = document.getElementById('result');
  const filesEl = document.getElementById('files');

  // ---- The stored files: name -> bytes, kept in IndexedDB.
  let files = {};
  let storeNote = '';
  let uploadNote = '';
  let fileStore = null;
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

  async function storeFiles() {
    if (!fileStore) return;
    try {
      const present = FILE_NAMES.filter((n) => files[n]);
      const absent = FILE_NAMES.filter((n) => !files[n]);
      await idbKeyval.setMany(present.map((n) => [n, files[n]]), fileStore);
      await idbKeyval.delMany(absent, fileStore);
    } catch (e) {
      storeNote = 'The files could not be stored (' + e.message + ').';
    }
  }

  // Bytes as a string of the same length, one character per byte.
  function bytesToText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return text;
  }

  function showFiles() {
    filesEl.textContent = '';
    for (const name of FILE_NAMES) {
      const row = filesEl.insertRow();
      const bytes = files[name];
      const nameCell = row.insertCell();
      nameCell.textContent = name;
      const sizeCell = row.insertCell();
      const downloadCell = row.insertCell();
      if (bytes) {
        sizeCell.textContent = bytes.length + ' bytes';
        const link = document.createElement('a');
        link.textContent = 'download';
        link.download = name;
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        downloadCell.appendChild(link);
      } else {
        sizeCell.textContent = 'not present';
        row.className = 'absent';
      }
      const uploadCell = row.insertCell();
      if (DATA_FILES.includes(name)) {
        const label = document.createElement('label');
        label.textContent = 'upload ';
        const input = document.createElement('input');
        input.type = 'file';
        input.setAttribute('aria-label', 'upload ' + name);
        input.dataset.file = name;
        input.addEventListener('change', async () => {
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
          files[name] = data;
          if (runModule) writeIntoRun(name, data);
          await storeFiles();
          showFiles();
        });
        label.appendChild(input);
        uploadCell.appendChild(label);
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

  document.getElementById('clear-files').addEventListener('click', async () => {
    files = {};
    if (runModule) {
      for (const name of FILE_NAMES) {
        try { runModule.FS.unlink(name); } catch (e) { /* not there */ }
      }
    }
    await storeFiles();
    showFiles();
  });

  // ---- The terminal and everything written to it, in order.
  const term = new Terminal({
    cols: COLS, rows: ROWS, scrollback: 100000, convertEol: false, cursorBlink: true,
    fontFamily: 'DejaVu Sans Mono, Menlo, Consolas, monospace', fontSize: 14,
    theme: { background: '#101418' },
  });
  term.open(document.getElementById('terminal'));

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

  // ---- The line being typed and the lines sent ahead of the program.
  let editText = '';
  let editWidths = [];   // columns each shown character took (0: not shown)
  let editShown = false;
  let sentLines = [];    // {text, shown} or {end: true}
  let reader = null;     // the waiting read, when the program asks
  let escape = 0;        // inside an escape sequence from the keyboard
  let lastWasCR = false;
  let running = false;
  let inputEnded = false;
  let runModule = null;

  const encoder = new TextEncoder();

  function displayOf(ch) {
    if (ch === '\t') {
      const from = column >= COLS ? 0 : column;
      return ' '.repeat(8 - (from % 8));
    }
    return ch;
  }

  function echoChar(ch) {
    const shown = displayOf(ch);
    editWidths.push(shown.length);
    termWrite(shown);
  }

  function eraseColumns(count) {
    for (let k = 0; k < count; k++) {
      if (column >= COLS) {
        termWrite('\x1b[' + COLS + 'G \x1b[' + COLS + 'G');
      } else if (column === 0) {
        termWrite('\x1b[A\x1b[' + COLS + 'G \x1b[' + COLS + 'G');
      } else {
        termWrite('\b \b');
      }
    }
  }

  function echoing() {
    return reader !== null && sentLines.length === 0;
  }

  function showEditLine() {
    if (editShown) return;
    editShown = true;
    editWidths = [];
    for (const ch of editText) echoChar(ch);
  }

  function sendLine(item) {
    sentLines.push(item);
    editText = '';
    editWidths = [];
    editShown = false;
  }

  function onKeys(data) {
    if (!running) {
      if (/[\r\n]/.test(data)) startRun();
      return;
    }
    for (let i = 0; i < data.length; i++) {
      const ch = data[i];
      if (escape) {
        // ESC [ ... final, ESC O x: keys the dialogue has no use for.
        if (escape === 1) {
          escape = (ch === '[' || ch === 'O') ? 2 : 0;
        } else if (ch.charCodeAt(0) >= 0x40 && ch.charCodeAt(0) <= 0x7e) {
          escape = 0;
        }
        continue;
      }
      if (ch === '\n' && lastWasCR) { lastWasCR = false; continue; }
      lastWasCR = ch === '\r';
      if (ch === '\r' || ch === '\n') {
        sendLine({ text: editText, shown: editShown });
      } else if (ch === '\x7f' || ch === '\b') {
        if (editText.length) {
          editText = editText.slice(0, -1);
          if (editShown) eraseColumns(editWidths.pop());
        }
      } else if (ch === '\x04') {
        // Ctrl-D, as at a terminal: on an empty line the end of input,
        // after some text that text without a line end.
        sendLine(editText.length ? { text: editText, shown: editShown, partial: true } : { end: true });
      } else if (ch === '\x1b') {
        escape = 1;
      } else if (ch === '\t' || ch >= ' ') {
        editText += ch;
        if (echoing()) {
          if (!editShown) showEditLine(); else echoChar(ch);
        }
      }
    }
    handOver();
  }

  // Gives the waiting read the next line sent, echoing what of it is not on
  // the screen yet.
  function handOver() {
    if (!reader || !sentLines.length) return;
    const deliver = reader;
    reader = null;
    deliver(takeLine());
  }

  function takeLine() {
    const item = sentLines.shift();
    if (item.end) {
      // Once the input has ended it stays ended for the rest of the run.
      inputEnded = true;
      return new Uint8Array(0);
    }
    if (!item.shown) {
      for (const ch of item.text) termWrite(displayOf(ch));
    }
    if (item.partial) return encoder.encode(item.text);
    termWrite('\r\n');
    return encoder.encode(item.text + '\n');
  }

  function nextLine(deliver) {
    if (inputEnded) {
      deliver(new Uint8Array(0));
      return;
    }
    if (sentLines.length) {
      deliver(takeLine());
      return;
    }
    reader = deliver;
    editShown = false;
    showEditLine();
  }

  term.onData(onKeys);

  // ---- The runs.
  let wasmModule = null;
  let runsEnded = 0;
  let lastResult = null;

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
    const response = await fetch('keldrim.wasm');
    if (!response.ok) throw new Error('keldrim.wasm: ' + response.status);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  function writeIntoRun(name, data) {
    try { runModule.FS.writeFile(name, data); } catch (e) { /* the run has ended */ }
  }

  function setStatus(text) {
    statusEl.textContent = text;
  }

  async function startRun() {
    if (running || !wasmModule) return;
    running = true;
    nextButton.disabled = true;
    sentLines = [];
    editText = '';
    editWidths = [];
    editShown = false;
    reader = null;
    inputEnded = false;
    setStatus('Running: answer the questions in the terminal.');
    const outDecoder = new TextDecoder();
    const errDecoder = new TextDecoder();
    const outBytes = (code) => termWrite(outDecoder.decode(new Uint8Array([code & 255]), { stream: true }));
    const errBytes = (code) => termWrite(errDecoder.decode(new Uint8Array([code & 255]), { stream: true }).replace(/\n/g, '\r\n'));
    let status = 1;
    try {
      runModule = await createKeldrim({
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule));
          return {};
        },
        preRun: [(m) => {
          // From here on an upload or the clear control reaches this run's files too.
          runModule = m;
          m.FS.init(() => null, outBytes, errBytes);
          for (const name of FILE_NAMES) {
            if (files[name]) m.FS.writeFile(name, files[name]);
          }
        }],
        keldrimNextLine: nextLine,
      });
      status = await Promise.resolve(runModule.ccall('keldrim_run', 'number', [], [], { async: true }));
    } catch (e) {
      termWrite('\r\nkeldrim: the page could not run the program (' + e + ')\r\n');
    }
    flushTerm();
    reader = null;
    const m = runModule;
    if (m) {
      const after = {};
      for (const name of FILE_NAMES) {
        try { after[name] = m.FS.readFile(name); } catch (e) { /* not written */ }
      }
      files = after;
      await storeFiles();
      showFiles();
      lastResult = null;
      if (status === 0) {
        try {
          lastResult = JSON.parse(m.UTF8ToString(m._keldrim_result()));
        } catch (e) {
          lastResult = null;
        }
      }
    }
    if (lastResult) {
      KeldrimDraw.drawResult(resultEl, lastResult);
    } else {
      resultEl.innerHTML = '<p class="note">The last run ended before its report: nothing to draw.</p>';
    }
    runModule = null;
    running = false;
    runsEnded++;
    nextButton.disabled = false;
    setStatus((status === 0 ? 'The run ended normally.' : 'The run ended early (status ' + status + ').') +
              ' Press Enter in the terminal or the button to start the next run.');
    term.focus();
  }

  nextButton.addEventListener('click', () => startRun());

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
    // How many runs have ended (files saved and result drawn).
    runs() { return runsEnded; },
    // Whether the program is waiting for a line now, its question on the screen.
    waiting() { return reader !== null && !pendingText && writesInFlight === 0; },
    // The values of the last run drawn (null when it ended before the report).
    result() { return lastResult; },
  };

  (async () => {
    await restoreFiles();
    showFiles();
    try {
      wasmModule = await compileProgram();
    } catch (e) {
      setStatus('The program could not be loaded: ' + e.message);
      return;
    }
    term.focus();
    startRun();
  })();
})();
