// keldrim-node's saves reach the disk: run under strace, each of its four
// files is flushed (fsync of the new file) before it takes its name, and the
// directory is flushed after; nothing but the four files is left. Without
// strace the test says so and stops with status 1 (make test installs it).
// And a data file that is a FIFO is refused at once, as the native program
// refuses it, instead of a wait for a writer that never comes.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const program = path.join(top, 'build-web', 'keldrim-node');
const FILES = ['LAMINATE', 'PLOADS', 'PPROPS', 'answer.txt'];
const answers = 'N\n1\n76e9 5.5e9 0.34 2.3e9\n-4e-6 79e-6\n0.00013\nY\nN\n2\n1 0\n1 90\nY\n' +
                '0.45\n0.3\nY\nN\n1\n900\n150\n20\n-25\nY\nN\nN\nN\nN\n\n';

if (spawnSync('strace', ['-o', '/dev/null', 'true']).status !== 0) {
  console.error('node-saves: strace cannot trace a program here (apt-get install strace)');
  process.exit(1);
}
let failures = 0;
for (const oldFiles of [false, true]) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'keldrim-node-saves-'));
  if (oldFiles) for (const name of FILES) fs.writeFileSync(path.join(dir, name), 'OLD\r\n');
  const trace = path.join(dir, '.trace');
  const run = spawnSync('strace', ['-o', trace, '-e', 'trace=fsync,rename,renameat,renameat2,openat',
                                   program], { cwd: dir, input: answers });
  try {
    assert.equal(run.status, 0, String(run.stderr));
    // Per file: the descriptor of its new file, flushed before the rename;
    // then a flush of another descriptor (the directory's) before the next.
    const lines = fs.readFileSync(trace, 'latin1').split('\n');
    const synced = new Set();
    const placed = [];
    let waiting = null;
    for (const line of lines) {
      const open = line.match(/^openat\(AT_FDCWD, "([^"]+)".*= (\d+)$/);
      const sync = line.match(/^fsync\((\d+)\) *= 0$/);
      const rename = line.match(/^rename(?:at2?)?\(.*"([^"]+)", .*"([^"]+)"(?:, \w+)?\) *= 0$/);
      if (open) synced.delete(open[2]);
      if (sync) {
        if (waiting && !synced.has(sync[1])) waiting = null;
        synced.add(sync[1]);
      }
      if (rename) {
        assert.equal(waiting, null, `the directory was not flushed after ${waiting}`);
        assert.ok(synced.size > 0, `${rename[2]} was not flushed before it took its name`);
        placed.push(rename[2]);
        waiting = rename[2];
        synced.clear();
      }
    }
    assert.equal(waiting, null, `the directory was not flushed after ${waiting}`);
    assert.deepEqual(placed.sort(), FILES);
    fs.rmSync(trace);
    assert.deepEqual(fs.readdirSync(dir).sort(), FILES);
    console.log(`ok - keldrim-node flushes each file and its directory (${oldFiles ? 'old' : 'new'} files)`);
  } catch (e) {
    ++failures;
    console.log(`not ok - ${oldFiles ? 'old' : 'new'} files: ${e.message}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
{
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'keldrim-node-fifo-'));
  try {
    assert.equal(spawnSync('mkfifo', [path.join(dir, 'PPROPS')]).status, 0, 'mkfifo');
    const run = spawnSync(program, [], { cwd: dir, input: 'Y\n', timeout: 10000 });
    assert.equal(run.signal, null, 'keldrim-node still waited after 10 seconds');
    assert.equal(run.status, 1);
    assert.equal(String(run.stderr),
                 'keldrim: PPROPS is a FIFO, not a data file the program can read\n');
    assert.deepEqual(fs.readdirSync(dir), ['PPROPS']);
    console.log('ok - keldrim-node refuses a data file that is a FIFO at once');
  } catch (e) {
    ++failures;
    console.log(`not ok - a FIFO as a data file: ${e.message}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
process.exit(failures ? 1 : 0);
