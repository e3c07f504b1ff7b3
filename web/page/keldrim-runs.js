// The runs of the program and the lines sent ahead of it.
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
  const KP = window.KeldrimPage = window.KeldrimPage || {};

  // The module compiled: fetched while the page's scripts load, or, from
  // disk, where nothing can be fetched, from a script of its own.
  async function compileProgram() {
    if (location.protocol === 'file:') {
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

  // What a screen reader is told when the program waits for an answer: the
  // lines written since the last answer, or, after a long stretch such as
  // the report, how many there were and the last of them (the question).
  const SAID_IN_FULL = 8;
  function toBeSaid(text) {
    const lines = text.split(/\r?\n/).map((l) => l.trim()).filter((l) => l);
    if (lines.length <= SAID_IN_FULL) return lines.join('\n');
    return `(${lines.length} lines written; the last:)\n` + lines.slice(-2).join('\n');
  }

  // The result's headline, in the program's own texts: the first result and,
  // for a buckling case, its mode.
  function headline(result) {
    const first = result && result.results && result.results[0];
    if (!first) return '';
    const mode = result.modes && result.modes[0];
    return `${first.label}: ${first.text}` + (mode && mode.m > 0 ? ` in mode [${mode.m}, ${mode.n}]` : '');
  }

  // terminal, store: the page's terminal and files; controls: the run bar's
  // buttons and status and the result's place; hooks: scriptFailed(report)
  // when a run ends early (the answers taken, those left, where it stopped
  // and its message), runSucceeded() when a run ends normally,
  // scriptStarted(what) when a script starts, announce(text)
  // what the program asks when it waits for the person at the page;
  // drawingLoaded() a promise of the drawing code (KeldrimDraw).
  KP.createRuns = function ({ terminal, store, controls, hooks }) {
    const { nextButton, againButton, stopButton, statusEl, resultEl } = controls;
    const editor = terminal.editor;
    const encoder = new TextEncoder();

    let wasmModule = null;
    let run = null;          // the run going on: {module, reader, taken, inputEnded, message, finished}
    let runsEnded = 0;
    let lastResult = null;
    let lastAnswers = null;  // the lines the last run took
    // The lines sent ahead of the program: {text, shown, partial} or {end}.
    let queue = [];

    function echoing() {
      return run !== null && run.reader !== null && queue.length === 0;
    }

    function send(item) {
      queue.push(item);
    }

    // Keys typed or pasted in the terminal.
    function onKeys(data) {
      if (!run && data === '\x03') {
        editor.clear();
        queue = [];
        return;
      }
      if (!run && queue.length === 0 && editor.text() === '' && (data === '\r' || data === '\n')) {
        startRun();
        return;
      }
      if (!editor.type(data)) return;
      if (run) handOver();
      else if (queue.length || editor.text()) startRun();
    }

    // Gives the waiting read the next line sent, echoing what of it is not on
    // the screen yet.
    function handOver() {
      if (!run || !run.reader || !queue.length) return;
      const deliver = run.reader;
      run.reader = null;
      deliver(takeLine());
    }

    function takeLine() {
      run.said = '';
      const item = queue.shift();
      run.taken.push(item);
      if (item.end) {
        // Once the input has ended it stays ended for the rest of the run.
        run.inputEnded = true;
        return new Uint8Array(0);
      }
      if (!item.shown) terminal.echo(item.text);
      if (item.partial) return encoder.encode(item.text);
      terminal.write('\r\n');
      return encoder.encode(item.text + '\n');
    }

    // The program asks for a line: its files are saved as they are now, then
    // the next line sent is handed over, or the line being typed is shown.
    function nextLine(deliver) {
      if (!run || run.finished) return;
      store.takeRunFiles(run.module);
      if (run.inputEnded) {
        deliver(new Uint8Array(0));
        return;
      }
      if (queue.length) {
        deliver(takeLine());
        return;
      }
      run.reader = deliver;
      hooks.asking();
      hooks.announce(toBeSaid(run.said));
      run.said = '';
      editor.show();
      updateButtons();
    }

    function setStatus(text) {
      statusEl.textContent = text;
    }

    function updateButtons() {
      nextButton.disabled = run !== null || !wasmModule;
      stopButton.disabled = run === null;
      againButton.disabled = !lastAnswers || !wasmModule;
    }

    // The result drawn once the drawing code is there (it loads after the
    // first question), each run's in turn.
    let drawsWaiting = 0;
    let drawing = Promise.resolve();
    function showResult(result) {
      const draw = () => {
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
      };
      if (window.KeldrimDraw && !drawsWaiting) {
        draw();
        return;
      }
      drawsWaiting++;
      drawing = drawing.then(hooks.drawingLoaded).then(draw, draw).then(() => { drawsWaiting--; });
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
      const current = { module: null, reader: null, taken: [], inputEnded: false, message: '', finished: false, said: '' };
      run = current;
      editor.forget();
      markStale();
      updateButtons();
      setStatus('Running: answer the questions in the terminal.');
      const outDecoder = new TextDecoder();
      const errDecoder = new TextDecoder();
      const outBytes = (code) => {
        if (current.finished) return;
        const text = outDecoder.decode(new Uint8Array([code & 255]), { stream: true });
        current.said += text;
        terminal.write(text);
      };
      const errBytes = (code) => {
        if (current.finished) return;
        const text = errDecoder.decode(new Uint8Array([code & 255]), { stream: true });
        current.message += text;
        current.said += text;
        terminal.write(text.replace(/\n/g, '\r\n'));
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
            store.writeInto(m);
          }],
          keldrimNextLine: nextLine,
        });
        status = await Promise.resolve(current.module.ccall('keldrim_run', 'number', [], [], { async: true }));
      } catch (e) {
        if (current.finished) return;
        terminal.write('\r\nkeldrim: the page could not run the program (' + e + ')\r\n');
      }
      if (current.finished) return;
      finishRun(current, status);
    }

    // The end of a run: its files taken (their storing goes on), its result
    // drawn, and the next run started when answers are left for it.
    function finishRun(current, status) {
      current.finished = true;
      terminal.flush();
      current.reader = null;
      const m = current.module;
      let result = null;
      if (m) {
        store.takeRunFiles(m);
        if (status === 0) {
          try {
            result = JSON.parse(m.UTF8ToString(m._keldrim_result()));
          } catch (e) {
            result = null;
          }
        }
      }
      lastResult = result;
      showResult(result);
      lastAnswers = current.taken.filter((item) => !item.end);
      if (hooks.runEnded) hooks.runEnded({ module: m, status, result, answers: lastAnswers.map((item) => item.text) });
      run = null;
      runsEnded++;
      let text;
      if (status === 0) {
        const said = headline(result);
        text = said ? `The run ended normally: ${said}.` : 'The run ended normally.';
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
      if (status === 0) hooks.runSucceeded();
      if (status !== 0 && status !== 'abandoned') {
        hooks.scriptFailed({
          taken: current.taken.filter((item) => !item.end).map((item) => item.text),
          left: queue.filter((item) => !item.end).map((item) => item.text),
          inputEnded: current.inputEnded,
          message: current.message,
        });
      }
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
      terminal.write('^C\r\n');
      queue = [];
      editor.clear();
      finishRun(current, 'abandoned');
    }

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
      editor.clear();
      hooks.scriptStarted(what);
      startRun();
      terminal.focus();
    }

    againButton.addEventListener('click', () => {
      if (lastAnswers) runWith(lastAnswers.map((item) => item.text), 'Running again with the same answers.');
    });
    nextButton.addEventListener('click', () => { startRun(); terminal.focus(); });
    stopButton.addEventListener('click', () => { abandonRun(); terminal.focus(); });

    return {
      echoing,
      send,
      onKeys,
      abandon: abandonRun,
      runWith,
      // The first control of the run bar that can be used now.
      nextControl() { return [nextButton, againButton, stopButton].find((b) => !b.disabled); },
      // Whether every result drawn so far is on the page.
      drawn() { return drawsWaiting === 0; },
      // The program compiled; false (and the status says why) when it cannot be.
      async load() {
        try {
          wasmModule = await compileProgram();
        } catch (e) {
          setStatus('The program could not be loaded: ' + e.message);
          return false;
        }
        return true;
      },
      start: startRun,
      // A module of the program that runs nothing, for what the library
      // answers apart from a run.
      instance() {
        return createKeldrim({
          instantiateWasm(imports, receive) {
            WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule));
            return {};
          },
          keldrimNextLine: () => {},
        });
      },
      liveModule() { return run && run.module; },
      runs() { return runsEnded; },
      waiting() { return run !== null && run.reader !== null; },
      result() { return lastResult; },
    };
  };
})();
