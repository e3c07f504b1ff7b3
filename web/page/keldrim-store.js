// The program's files as the page keeps them: name -> bytes, stored in the
// browser (IndexedDB) between runs and visits, listed with a download link
// each and an upload control for the data files.
(function () {
  'use strict';
  const KP = window.KeldrimPage = window.KeldrimPage || {};

  const FILE_NAMES = ['PPROPS', 'LAMINATE', 'PLOADS', 'answer.txt'];
  const DATA_FILES = ['PPROPS', 'LAMINATE', 'PLOADS'];
  KP.FILE_NAMES = FILE_NAMES;

  function sameBytes(p, q) {
    if (p === q) return true;
    if (!p || !q || p.length !== q.length) return false;
    for (let i = 0; i < p.length; i++) if (p[i] !== q[i]) return false;
    return true;
  }

  // Bytes as a string of the same length, one character per byte.
  function bytesToText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return text;
  }
  KP.bytesToText = bytesToText;

  // table: the files' table; clearButton: the control that removes them all;
  // liveModule(): the module of the run going on (null between runs), whose
  // file system an upload or the clear control reaches too.
  KP.createStore = function ({ table, clearButton, liveModule }) {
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

    async function restore() {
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

    // The run's files as they are now in its file system: what changed is
    // shown and stored at once, so a file the program has saved is kept even
    // if the page is closed before the run ends.
    function takeRunFiles(m) {
      const now = {};
      for (const name of FILE_NAMES) {
        try { now[name] = m.FS.readFile(name); } catch (e) { /* not there */ }
      }
      const changed = FILE_NAMES.some((n) => !sameBytes(now[n], files[n]));
      if (!changed) return storing;
      files = now;
      show();
      return storeFiles();
    }

    // The files as a new run's file system starts with them.
    function writeInto(m) {
      for (const name of FILE_NAMES) {
        if (files[name]) m.FS.writeFile(name, files[name]);
      }
    }

    let downloadUrls = [];

    function show() {
      for (const url of downloadUrls) URL.revokeObjectURL(url);
      downloadUrls = [];
      table.textContent = '';
      for (const name of FILE_NAMES) {
        const row = table.insertRow();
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
        const row = table.insertRow();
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
        show();
        return;
      }
      uploadNote = '';
      files = Object.assign({}, files, { [name]: data });
      const m = liveModule();
      if (m) {
        try { m.FS.writeFile(name, data); } catch (e) { /* the run has ended */ }
      }
      await storeFiles();
      show();
    }

    clearButton.addEventListener('click', async () => {
      if (!window.confirm('Remove PPROPS, LAMINATE, PLOADS and answer.txt from this browser?')) return;
      files = {};
      const m = liveModule();
      if (m) {
        for (const name of FILE_NAMES) {
          try { m.FS.unlink(name); } catch (e) { /* not there */ }
        }
      }
      await storeFiles();
      show();
    });

    return {
      restore,
      show,
      takeRunFiles,
      writeInto,
      // The files present now: name -> content, one character per byte.
      texts() {
        const out = {};
        for (const name of FILE_NAMES) if (files[name]) out[name] = bytesToText(files[name]);
        return out;
      },
      // The files in the browser's storage, once every store asked for is done.
      async storedTexts() {
        await storing;
        const out = {};
        if (!fileStore) return out;
        const entries = await idbKeyval.getMany(FILE_NAMES, fileStore);
        FILE_NAMES.forEach((name, i) => { if (entries[i]) out[name] = bytesToText(entries[i]); });
        return out;
      },
    };
  };
})();
