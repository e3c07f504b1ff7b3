// The answer script box: answers written one a line, run as a whole; a run
// that ends early shows its answers here, the failing line marked; the worked
// examples fill it.
(function () {
  'use strict';
  const KP = window.KeldrimPage = window.KeldrimPage || {};

  // box: the textarea; gutter: its line numbers; note: the line under it;
  // runButton, examples: its controls; runWith(lines, what): runs the lines.
  KP.createScriptBox = function ({ box, gutter, note, runButton, examples, runWith }) {
    function lines() {
      const all = box.value.split(/\r\n|\r|\n/);
      if (all.length && all[all.length - 1] === '') all.pop();
      return all;
    }

    function show(shown, failed) {
      box.value = shown.map((l) => l + '\n').join('');
      box.rows = Math.max(10, shown.length + 1);
      let numbers = '';
      for (let i = 1; i <= Math.max(shown.length, 1); i++) {
        numbers += i === failed ? `<span class="failed">▶ ${i}</span>\n` : `${i}\n`;
      }
      gutter.innerHTML = numbers;
      if (failed) {
        box.setAttribute('aria-invalid', 'true');
      } else {
        box.removeAttribute('aria-invalid');
      }
    }

    function say(text) {
      note.textContent = text;
      note.classList.remove('failed');
    }

    // A run that ended early: the answers it took and those left, the line
    // it stopped on marked (after the last when its input ended).
    function failed({ taken, left, inputEnded, message }) {
      const all = taken.concat(left);
      const at = inputEnded ? all.length + 1 : taken.length;
      const shown = inputEnded ? all.concat(['']) : all;
      show(shown, at);
      const which = at >= 1 && at <= all.length ? ` (“${all[at - 1]}”)` : '';
      note.textContent = `The run ended at line ${at}${which}: ${message.trim() || 'see the terminal'}. ` +
                         'Mend the script and press Run.';
      note.classList.add('failed');
      if (at >= 1) {
        let from = 0;
        for (let i = 0; i < at - 1; i++) from += shown[i].length + 1;
        box.setSelectionRange(from, from + (shown[at - 1] || '').length);
      }
    }

    // A run that ended normally: an earlier failure's marks go.
    function succeeded() {
      if (!note.classList.contains('failed') && !box.hasAttribute('aria-invalid')) return;
      show(lines(), 0);
      say('The last run ended normally.');
    }

    box.addEventListener('input', () => {
      const all = box.value.split('\n');
      box.rows = Math.max(10, all.length + 1);
      gutter.textContent = all.map((_, i) => i + 1).join('\n') + '\n';
      box.removeAttribute('aria-invalid');
      note.classList.remove('failed');
    });

    runButton.addEventListener('click', () => {
      show(lines(), 0);
      runWith(lines(), 'Running the script.');
    });

    // The worked examples, once they have loaded.
    let offered = [];
    function offer(list) {
      offered = list || [];
      for (const example of offered) {
        const option = document.createElement('option');
        option.value = example.name;
        option.textContent = example.title;
        examples.appendChild(option);
      }
    }

    examples.addEventListener('change', () => {
      const example = offered.find((e) => e.name === examples.value);
      if (!example) return;
      show(example.answers, 0);
      say('Worked example: ' + example.title + '. Press Run to run it.');
    });
    show([], 0);

    return { failed, say, show, lines, offer, succeeded };
  };
})();
