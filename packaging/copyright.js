'use strict';
// Writes the package's copyright file (machine-readable format): Halvek itself, then every
// npm package the installed server carries, with the licence its package.json names.
// Usage: node copyright.js SERVER_DIR SERVER_PATH_IN_PACKAGE OUT
const fs = require('node:fs');
const path = require('node:path');

const [serverDir, serverPath, out] = process.argv.slice(2);
const paragraphs = [
  ['Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/',
    'Upstream-Name: Halvek'],
  ['Files: *',
    `Copyright: ${new Date().getUTCFullYear()} the Halvek developers`,
    'License: UNLICENSED',
    ' Halvek is not published under a licence; all rights are reserved by its developers.'],
];

function packagesIn(folder) {
  let names = [];
  try { names = fs.readdirSync(folder); } catch { return []; }
  const found = [];
  for (const name of names.sort()) {
    if (name.startsWith('.')) continue;
    const dir = path.join(folder, name);
    if (name.startsWith('@')) { found.push(...packagesIn(dir)); continue; }
    const manifest = path.join(dir, 'package.json');
    if (!fs.existsSync(manifest)) continue;
    found.push({ dir, info: JSON.parse(fs.readFileSync(manifest, 'utf8')) });
    found.push(...packagesIn(path.join(dir, 'node_modules')));
  }
  return found;
}

const modules = path.join(serverDir, 'node_modules');
for (const { dir, info } of packagesIn(modules)) {
  const license = typeof info.license === 'string' ? info.license : 'see the files in this folder';
  const author = typeof info.author === 'string' ? info.author : (info.author && info.author.name);
  paragraphs.push([
    `Files: ${serverPath}/${path.relative(serverDir, dir)}/*`,
    `Copyright: ${author || `the authors of ${info.name}`}`,
    `License: ${license}`,
    ` The licence text is in ${serverPath}/${path.relative(serverDir, dir)}.`,
  ]);
}
fs.writeFileSync(out, paragraphs.map((p) => p.join('\n')).join('\n\n') + '\n');
