// examples.js OUT.js LIST CASES_DIR: the worked examples of the page's answer
// script box, as a script that sets window.KELDRIM_EXAMPLES. LIST names one
// whole-run case of CASES_DIR a line, then the title the menu shows for it;
// the example's answers are the case's stdin.txt.
'use strict';
const fs = require('fs');
const path = require('path');
const [output, list, casesDir] = process.argv.slice(2);
const examples = [];
for (const line of fs.readFileSync(list, 'utf8').split('\n')) {
  if (!line.trim() || line.startsWith('#')) continue;
  const [, name, title] = line.match(/^(\S+)\s+(.*\S)\s*$/);
  const answers = fs.readFileSync(path.join(casesDir, name, 'stdin.txt'), 'latin1').split('\n');
  if (answers[answers.length - 1] === '') answers.pop();
  examples.push({ name, title, answers });
}
fs.writeFileSync(output + '.tmp', 'window.KELDRIM_EXAMPLES = ' + JSON.stringify(examples, null, 1) + ';\n');
fs.renameSync(output + '.tmp', output);
