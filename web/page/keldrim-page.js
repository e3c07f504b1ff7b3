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

  // What loads after the first question: the terminal library, the drawing
  // code and the worked examples (scripts of their own, so that a page
  // opened from disk loads them too).
  function loadStyle(href) {
    return new Promise((resolve, reject) => {
      const link = document.createElement('link');
      link.rel = 'stylesheet';
      link.href = href;
      link.onload = resolve;
      link.onerror = () => reject(new Error(href + ' could not be loaded'));
      document.head.appendChild(link);
    });
  }
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src + ' could not be loaded'));
      document.body.appendChild(script);
    });
  }
  let askedFirst;
  const firstQuestion = new Promise((resolve) => { askedFirst = resolve; });
  let laterLoaded;
  const later = new Promise((resolve) => { laterLoaded = resolve; });
  let ready = false;

  let scriptBox = null;
  // Beside the result: the library's analyses of the last run, a sweep, the
  // runs kept (keldrim-bench.js); the form writes the dialogue's answers
  // (keldrim-form.js). Both load after the first question.
  let bench = null;
  async function startWorkbench() {
    bench = KP.createBench({ root: $('bench'), strengths: () => KeldrimForm.strengths() });
    let presets = [];
    try {
      const m = await runs.instance();
      presets = JSON.parse(m.UTF8ToString(m._keldrim_bench_presets()));
    } catch (e) { /* the form offers no library materials */ }
    KeldrimForm.start(presets);
    // A link that holds a problem: its script is run once the program asks.
    const linked = KeldrimForm.scriptInAddress();
    if (linked) {
      const wait = () => (runs.waiting() ? KeldrimForm.runScript(linked, 'Running the script of the link.') : setTimeout(wait, 30));
      wait();
      KeldrimForm.fillFromScript(linked, false);
    }
  }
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
      runSucceeded: () => scriptBox.succeeded(),
      scriptStarted: (what) => scriptBox.say(what),
      announce: (text) => { $('terminal-said').textContent = text; },
      asking: () => askedFirst(),
      drawingLoaded: () => later,
      runEnded: (info) => { if (bench) bench.runEnded(Object.assign({ report: store.texts()['answer.txt'] }, info)); },
    },
  });
  terminal.onData(runs.onKeys);
  scriptBox = KP.createScriptBox({
    box: $('script'), gutter: $('script-gutter'), note: $('script-note'), runButton: $('run-script'),
    examples: $('examples'), runWith: runs.runWith,
  });

  // The page opens with nothing focused, so that the skip links come first
  // in the Tab order; a key typed before anything has the focus goes to the
  // terminal.
  document.addEventListener('keydown', (event) => {
    if (document.activeElement !== document.body || event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key.length === 1 || event.key === 'Enter') terminal.focus();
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
    // Whether the terminal, the drawing code and the worked examples have
    // loaded, and every result so far is drawn.
    ready() { return ready && runs.drawn(); },
    // Whether the program is waiting for a line now, its question on the screen.
    waiting() { return runs.waiting() && terminal.quiet(); },
    // How many characters have been written to the terminal so far.
    written: terminal.written,
    // Whether everything written to the terminal is on its screen.
    quiet: terminal.quiet,
    // The values of the last run drawn (null when it ended before the report).
    result: runs.result,
    // Where the terminal's cursor is drawn, in the window's coordinates.
    cursorBox: terminal.cursorBox,
    // The terminal's columns and font size.
    terminalSize: terminal.size,
    // The library's analyses beside the last result (null before the form
    // and the workbench have loaded), the last sweep, its time in ms and how
    // many sweeps have ended, and the runs kept in the browser.
    bench: () => bench && bench.data(),
    sweep: () => bench && bench.lastSweep(),
    sweepTime: () => bench && bench.sweepTime(),
    sweepsDone: () => (bench ? bench.sweepsDone() : 0),
    keptRuns: () => (bench ? bench.history() : Promise.resolve([])),
  };

  (async () => {
    // The stored files are read while the program compiles.
    const [, loaded] = await Promise.all([restored, runs.load()]);
    store.show();
    if (loaded) {
      $('loading').hidden = true;
      $('terminal-pane').classList.remove('loading');
      runs.start();
      // The rest loads once the first question is on the screen (or the
      // first run has ended without one).
      await Promise.race([firstQuestion, new Promise((resolve) => {
        const poll = setInterval(() => { if (runs.runs() > 0) { clearInterval(poll); resolve(); } }, 200);
      })]);
    } else {
      $('loading').textContent = 'The program could not be loaded.';
    }
    await Promise.all([
      Promise.all([loadStyle('xterm.css'), loadScript('xterm.js')]).then(() => terminal.attach()),
      loadScript('keldrim-draw.js'),
      loadScript('keldrim-examples.js').then(() => scriptBox.offer(window.KELDRIM_EXAMPLES)),
      Promise.all([loadScript('keldrim-form.js'), loadScript('keldrim-bench.js')]).then(startWorkbench),
    ]).catch((e) => { $('run-status').textContent = 'The page could not load all of its parts: ' + e.message; });
    laterLoaded();
    ready = true;
  })();
})();
