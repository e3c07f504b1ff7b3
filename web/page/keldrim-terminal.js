// The terminal (xterm.js) and the line editor in it: everything written to
// the terminal, in order, with the cursor's column followed; the font and
// rows fitted to the window; the line being typed, shown while the program
// waits for it, with its keys (arrows, Home, End, erasing, history).
(function () {
  'use strict';
  const KP = window.KeldrimPage = window.KeldrimPage || {};

  const COLS = 80;         // the program's lines are at most this wide
  const MIN_COLS = 20;
  const MAX_ROWS = 34;
  const MIN_ROWS = 8;
  const DESK_FONT = 14;
  const SMALLEST_FONT = 12;  // px: below it the answers are hard to read on a phone
  const FONT_FAMILY = 'DejaVu Sans Mono, Menlo, Consolas, monospace';

  // Keys that arrive as escape sequences.
  const KEYS = {
    '\x1b[D': 'left', '\x1bOD': 'left', '\x1b[C': 'right', '\x1bOC': 'right',
    '\x1b[A': 'up', '\x1bOA': 'up', '\x1b[B': 'down', '\x1bOB': 'down',
    '\x1b[H': 'home', '\x1bOH': 'home', '\x1b[1~': 'home', '\x1b[F': 'end', '\x1bOF': 'end', '\x1b[4~': 'end',
    '\x1b[3~': 'delete',
  };

  // The text written before the terminal is there, as plain lines: the
  // program's first question needs no escape sequences.
  function plainLines(text) {
    const lines = [''];
    for (const piece of text.replace(/\x1b\[[0-9;?]*[@-~]/g, '').split(/(\r\n|\r|\n)/)) {
      if (piece === '\r\n' || piece === '\n') lines.push('');
      else if (piece === '\r') lines[lines.length - 1] = '';
      else lines[lines.length - 1] += piece;
    }
    return lines.map((l) => l.replace(/ +$/, ''));
  }

  // container: where the terminal goes; pane: its scrolling frame; runBar:
  // what stands below it (kept in the window with the prompt row).
  // editor hooks: echoing() whether a typed line is shown now (the program
  // waits and nothing is sent ahead); send(item) a line finished, as
  // {text, shown, partial} or {end}; interrupt() Ctrl-C; leave() Esc.
  //
  // The terminal library comes after the program's first question: until
  // attach() is called with it there, what is written is shown as plain text
  // and keys typed wait.
  KP.createTerminal = function ({ container, pane, runBar, hooks }) {
    // The columns the terminal has now: 80, or fewer on a narrow screen,
    // where longer lines wrap.
    let cols = COLS;
    const start = sizeForWidth();
    cols = start.cols;
    let term = null;
    const early = { text: '', keys: '', focus: false, onData: null, view: document.createElement('pre') };
    early.view.className = 'early-screen';
    early.view.style.fontSize = start.font + 'px';
    early.view.style.width = `${cols}ch`;
    container.appendChild(early.view);

    function attach() {
      early.view.remove();
      term = new Terminal({
        cols, rows: MIN_ROWS, scrollback: 100000, convertEol: false, cursorBlink: true,
        screenReaderMode: true, fontFamily: FONT_FAMILY, fontSize: start.font,
        theme: { background: '#101418' },
      });
      term.open(container);
      // The page says what the program asks in a live region of its own
      // (announce); the terminal's, which would read every redraw and stops
      // after 20 rows, is kept silent.
      const terminalLive = term.element.querySelector('.live-region');
      if (terminalLive) {
        terminalLive.removeAttribute('aria-live');
        terminalLive.setAttribute('aria-hidden', 'true');
      }
      term.attachCustomKeyEventHandler(keyEvent);
      term.onRender(keepCursorInView);
      if (early.onData) term.onData(early.onData);
      pendingText = early.text + pendingText;
      flush();
      fit();
      if (early.focus) term.focus();
      if (early.keys && early.onData) early.onData(early.keys);
    }

    // Keys typed before the terminal is there: kept for it.
    document.addEventListener('keydown', (event) => {
      if (term || event.ctrlKey || event.altKey || event.metaKey) return;
      const at = document.activeElement;
      if (at !== document.body && !pane.contains(at)) return;
      if (event.key.length === 1) early.keys += event.key;
      else if (event.key === 'Enter') early.keys += '\r';
      else if (event.key === 'Backspace') early.keys = early.keys.slice(0, -1);
    });

    // The font, columns and rows that suit the window: 80 columns at the
    // desk's font when they fit, else a smaller font down to one that reads
    // well on a phone, and below that fewer columns (the program's longer
    // lines wrap; nothing scrolls sideways); as many rows as keep the prompt
    // row inside the window.
    function cellSize() {
      const screen = term.element.querySelector('.xterm-screen');
      const box = screen.getBoundingClientRect();
      return { width: box.width / term.cols, height: box.height / term.rows };
    }

    function paneRoom() {
      const style = getComputedStyle(pane);
      const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
      // At a desk the terminal's column of the grid is at most 62 % of the page's width.
      const deskWidth = window.innerWidth >= 1000;
      const room = document.body.clientWidth * (deskWidth ? 0.62 : 1) - padding;
      return { room, padding };
    }

    // The font size and columns for the pane's width, measured before the
    // terminal is made (a change afterwards costs a second layout).
    function sizeForWidth() {
      const probe = document.createElement('span');
      probe.style.cssText = `font: ${DESK_FONT}px ${FONT_FAMILY}; position: absolute; visibility: hidden; white-space: pre`;
      probe.textContent = 'M'.repeat(COLS);
      document.body.appendChild(probe);
      const width = probe.getBoundingClientRect().width;
      probe.remove();
      const { room } = paneRoom();
      const font = Math.max(SMALLEST_FONT, Math.min(DESK_FONT, Math.floor(2 * DESK_FONT * room / width) / 2));
      return { font, cols: columnsIn(room, width / COLS * font / DESK_FONT) };
    }

    function columnsIn(room, cellWidth) {
      return Math.max(MIN_COLS, Math.min(COLS, Math.floor(room / cellWidth)));
    }

    function fit() {
      if (!term) return;
      const { room, padding } = paneRoom();
      const wanted = sizeForWidth();
      if (wanted.font !== term.options.fontSize) term.options.fontSize = wanted.font;
      let cell = cellSize();
      const fitting = columnsIn(room, cell.width);
      if (fitting !== cols) {
        setColumns(fitting);
        cell = cellSize();
      }
      document.documentElement.style.setProperty('--term-width', Math.ceil(cell.width * cols + padding) + 'px');
      const top = pane.getBoundingClientRect().top + window.scrollY;
      const below = runBar.getBoundingClientRect().height + 16;
      const sideways = pane.scrollWidth > pane.clientWidth ? 16 : 0;
      const rows = Math.max(MIN_ROWS, Math.min(MAX_ROWS, Math.floor((viewHeight() - top - below - sideways - 8) / cell.height)));
      if (rows !== term.rows) term.resize(cols, rows);
      keepCursorInView();
    }

    // The height of what is seen: less than the window's while a phone's
    // keyboard is up.
    function viewHeight() {
      return window.visualViewport ? window.visualViewport.height : window.innerHeight;
    }

    // While the terminal has the focus, its cursor row is kept wholly in
    // view (a window too short for the terminal's fewest rows scrolls).
    function keepCursorInView() {
      if (!term || !term.element.contains(document.activeElement)) return;
      const box = cursorBox();
      const seenTop = window.visualViewport ? window.visualViewport.offsetTop : 0;
      const seenBottom = seenTop + viewHeight();
      if (box.bottom > seenBottom) window.scrollBy(0, Math.ceil(box.bottom - seenBottom) + 2);
      else if (box.top < seenTop) window.scrollBy(0, Math.floor(box.top - seenTop) - 2);
    }

    // A change of width: the terminal rewraps what it holds. The line being
    // typed is taken off the screen first and written again after, from
    // where the rewrapped text leaves the cursor.
    function setColumns(next) {
      const typing = edit.shown;
      if (typing && edit.written) {
        moveTo(edit.start >= cols ? [1, 0] : [0, edit.start]);
        write('\x1b[J');
      }
      flush();
      // Every write so far is on the screen before the width changes.
      term.write('', () => {
        if (pendingText) {
          if (typing) { edit.shown = false; showEditLine(); }
          return;
        }
        cols = next;
        term.resize(cols, term.rows);
        column = term.buffer.active.cursorX;
        if (typing) { edit.shown = false; showEditLine(); }
        fit();
      });
    }

    let resizeTimer = 0;
    const refit = () => {
      clearTimeout(resizeTimer);
      resizeTimer = setTimeout(fit, 100);
    };
    window.addEventListener('resize', refit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);

    // ---- Writing. The cursor column as written so far: 0..cols, cols when
    // a character written in the last column leaves the next one to wrap.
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
          if (column >= cols) column = cols - 1;
        } else if (c === '\b') {
          column = Math.max(0, Math.min(column, cols - 1) - 1);
        } else if (c === '\x1b') {
          // CSI: parameters, then a final byte; G sets the column.
          let j = i + 2;
          while (j < text.length && !(text.charCodeAt(j) >= 0x40 && text.charCodeAt(j) <= 0x7e)) j++;
          if (text[j] === 'G') column = Math.max(1, parseInt(text.slice(i + 2, j), 10) || 1) - 1;
          i = j;
        } else if (c >= ' ') {
          column = column >= cols ? 1 : column + 1;
        }
      }
    }

    let writtenCount = 0;    // characters handed to the terminal so far

    function write(text) {
      writtenCount += text.length;
      trackColumn(text);
      pendingText += text;
      if (!flushScheduled) {
        flushScheduled = true;
        queueMicrotask(flush);
      }
    }

    function flush() {
      flushScheduled = false;
      if (!term) {
        early.text += pendingText;
        pendingText = '';
        early.view.textContent = plainLines(early.text).join('\n');
        return;
      }
      if (pendingText) {
        writesInFlight++;
        term.write(pendingText, () => { writesInFlight--; });
        pendingText = '';
      }
    }

    // ---- The line being typed. Shown while the program waits for it; every
    // change redraws it from its first cell: rows (r) and columns (c) below
    // count from there, c = cols meaning "after the last column, before the wrap".
    const edit = {
      text: '',
      pos: 0,          // the cursor, an index into text
      shown: false,    // on the screen now
      written: false,  // some of it has been written since it was shown
      width: 0,        // the columns it took when last written
      start: 0,        // the column of its first cell
      cursor: [0, 0],  // where the terminal's cursor is, [r, c]
    };
    const history = [];
    let historyAt = 0;
    let historyDraft = '';

    // Where the cursor stands before each character and after the last one.
    function layout(text, start) {
      let r = 0;
      let c = start;
      let shown = '';
      const at = [[r, c]];
      for (const ch of text) {
        const piece = ch === '\t' ? ' '.repeat(8 - ((c >= cols ? 0 : c) % 8)) : ch;
        for (let k = 0; k < piece.length; k++) {
          if (c >= cols) { r++; c = 1; } else c++;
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
      if (seq) write(seq);
      edit.cursor = target;
    }

    function redraw() {
      if (!edit.shown) return;
      // Back to the first cell; after a question that filled its row that cell
      // is the next row's first (the line's first character wrapped there).
      if (edit.written) moveTo(edit.start >= cols ? [1, 0] : [0, edit.start]);
      const { shown, at } = layout(edit.text, edit.start);
      // Erased after it only when it has become shorter than it was.
      write(shown + (shown.length < edit.width ? '\x1b[J' : ''));
      edit.width = shown.length;
      edit.written = edit.written || shown.length > 0;
      edit.cursor = at[at.length - 1];
      if (edit.pos < edit.text.length) {
        // Before a character: a position after the last column is the next row's first.
        let [r, c] = at[edit.pos];
        if (c >= cols) { r++; c = 0; }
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

    // A change of the line: what was typed at its end is written alone (a
    // screen reader hears each key once); any other change redraws it.
    function setEdit(text, pos) {
      const before = edit.text;
      const appended = edit.shown && edit.pos === before.length && pos === text.length &&
                       text.length > before.length && text.startsWith(before);
      edit.text = text;
      edit.pos = pos;
      if (!hooks.echoing()) return;
      if (!edit.shown) {
        showEditLine();
      } else if (appended) {
        const { shown, at } = layout(text, edit.start);
        write(shown.slice(layout(before, edit.start).shown.length));
        edit.width = shown.length;
        edit.written = true;
        edit.cursor = at[at.length - 1];
      } else {
        redraw();
      }
    }

    function clearEdit() {
      edit.text = '';
      edit.pos = 0;
      edit.shown = false;
      edit.written = false;
      edit.width = 0;
    }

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
      hooks.send(item);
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

    // Keys typed or pasted, in the line editor; false when Ctrl-C ended them.
    function type(data) {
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
          hooks.interrupt();
          return false;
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
      return true;
    }

    // Tab on an empty line, Shift+Tab and Esc leave the terminal; Tab after
    // some text of the line (or Ctrl+I anywhere) is a value separator.
    function keyEvent(event) {
      if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
        return !event.shiftKey && edit.text.length > 0;
      }
      if (event.key === 'Escape') {
        if (event.type === 'keydown') hooks.leave();
        return false;
      }
      return true;
    }

    // Where the terminal's cursor is drawn, in the window's coordinates.
    function cursorBox() {
      const rows = term.element.querySelector('.xterm-rows');
      const row = rows && rows.children[term.buffer.active.cursorY];
      const box = row.getBoundingClientRect();
      const cell = cellSize();
      const x = box.left + term.buffer.active.cursorX * cell.width;
      return { left: x, right: x + cell.width, top: box.top, bottom: box.bottom };
    }

    function focus() {
      if (term) term.focus(); else early.focus = true;
    }

    pane.addEventListener('focus', focus);

    return {
      attach,
      ready() { return term !== null; },
      write,
      flush,
      fit,
      focus,
      onData(fn) { early.onData = fn; if (term) term.onData(fn); },
      // A line sent ahead and not on the screen yet, as the program takes it.
      echo(text) { write(layout(text, column).shown); },
      // How many characters have been written to the terminal.
      written() { return writtenCount; },
      // Nothing written is still on its way to the screen.
      quiet() { return !pendingText && writesInFlight === 0; },
      editor: {
        type,
        text() { return edit.text; },
        // The program asks: the line being typed is shown from here.
        show() { edit.shown = false; showEditLine(); },
        // A run starts: nothing of the line is on its screen.
        forget() { edit.shown = false; edit.written = false; },
        clear: clearEdit,
      },
      // The terminal's text so far, one line per row (wrapped rows joined).
      screen() {
        if (!term) {
          const lines = plainLines(early.text + pendingText);
          while (lines.length && lines[lines.length - 1] === '') lines.pop();
          return lines.join('\n');
        }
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
      cursorBox,
      // The columns and the font now.
      size() { return { cols, font: term ? term.options.fontSize : start.font }; },
    };
  };
})();
