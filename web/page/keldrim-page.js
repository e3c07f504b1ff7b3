// The page: the program's dialogue in a terminal, its files kept in the
// browser, an answer script beside it, and the result drawn after every run
// that reaches the report. This file puts the parts together (the files:
// keldrim-store.js; the terminal and its line editor: keldrim-terminal.js;
// the runs: keldrim-runs.js; the answer script box: keldrim-script.js; the
// drawings: keldrim-draw.js) and offers the surface tests and scripts use.
(function () {
  'use strict';
  const KP = window.KeldrimPage;
  const $ = (id) => document.getElementById(id);

  let runs = null;
  const store = KP.createStore({
    table: $('files'), clearButton: $('clear-files'), liveModule: () => runs && runs.liveModule(),
  });
  // The stored files are read while the terminal is set up.
  const restored = store.restore();

  let scriptBox = null;
  const terminal = KP.createTerminal({
    container: $('terminal'), pane: $('terminal-pane'), runBar: $('run-bar'),
    hooks: {
      echoing: () => runs.echoing(),
      send: (item) => runs.send(item),
      interrupt: () => runs.abandon(),
      leave: () => (runs.nextControl() || $('run-script')).focus(),
    },
  });
  runs = KP.createRuns({
    terminal, store,
    controls: {
      nextButton: $('next-run'), againButton: $('run-again'), stopButton: $('stop-run'),
      statusEl: $('run-status'), resultEl: $('result'),
    },
    hooks: {
      scriptFailed: (report) => scriptBox.failed(report),
      scriptStarted: (what) => scriptBox.say(what),
    },
  });
  terminal.onData(runs.onKeys);
  scriptBox = KP.createScriptBox({
    box: $('script'), gutter: $('script-gutter'), note: $('script-note'), runButton: $('run-script'),
    examples: $('examples'), runWith: runs.runWith,
  });

  // ---- The surface for tests and scripts.
  window.keldrim = {
    // The terminal's text so far, one line per row (wrapped rows joined).
    screen: terminal.screen,
    // The files present now: name -> content, one character per byte.
    files: store.texts,
    // The files in the browser's storage, once every store asked for is done.
    storedFiles: store.storedTexts,
    // How many runs have ended (files saved and result drawn).
    runs: runs.runs,
    // Whether the program is waiting for a line now, its question on the screen.
    waiting() { return runs.waiting() && terminal.quiet(); },
    // Whether everything written to the terminal is on its screen.
    quiet: terminal.quiet,
    // The values of the last run drawn (null when it ended before the report).
    result: runs.result,
    // Where the terminal's cursor is drawn, in the window's coordinates.
    cursorBox: terminal.cursorBox,
    // The terminal's columns and font size.
    terminalSize: terminal.size,
  };

  (async () => {
    terminal.fit();
    await restored;
    store.show();
    if (!(await runs.load())) {
      $('loading').textContent = 'The program could not be loaded.';
      return;
    }
    $('loading').hidden = true;
    $('terminal-pane').classList.remove('loading');
    terminal.focus();
    runs.start();
  })();
})();
