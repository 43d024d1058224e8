// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Writes the package's copyright file (machine-readable format, DEP-5): Halvek itself, then
// every npm package the installed server carries, with the licence its package.json names in
// DEP-5's short names, and one paragraph per licence with its text or where Debian keeps it.
// A licence it does not know stops the package, so nothing unlicensed slips in unseen.
// Usage: node copyright.js SERVER_DIR SERVER_PATH_IN_PACKAGE OUT
const fs = require('node:fs');
const path = require('node:path');

const [serverDir, serverPath, out] = process.argv.slice(2);

// npm's (SPDX) names to DEP-5's.
const SHORT_NAMES = new Map([
  ['GPL-3.0-or-later', 'GPL-3+'],
  ['MIT', 'Expat'],
  ['ISC', 'ISC'],
  ['Apache-2.0', 'Apache-2.0'],
  ['MPL-2.0', 'MPL-2.0'],
  ['MPL 2.0', 'MPL-2.0'],
  ['BSD-2-Clause', 'BSD-2-clause'],
  ['BSD-3-Clause', 'BSD-3-clause'],
]);

const EXPAT = `Permission is hereby granted, free of charge, to any person obtaining a copy of this
software and associated documentation files (the "Software"), to deal in the Software
without restriction, including without limitation the rights to use, copy, modify, merge,
publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons
to whom the Software is furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all copies or
substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR
PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE
FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR
OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
DEALINGS IN THE SOFTWARE.`;

const ISC = `Permission to use, copy, modify, and/or distribute this software for any purpose with or
without fee is hereby granted, provided that the above copyright notice and this
permission notice appear in all copies.

THE SOFTWARE IS PROVIDED "AS IS" AND THE AUTHOR DISCLAIMS ALL WARRANTIES WITH REGARD TO
THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS. IN NO EVENT
SHALL THE AUTHOR BE LIABLE FOR ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR
ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN ACTION OF
CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF OR IN CONNECTION WITH THE USE
OR PERFORMANCE OF THIS SOFTWARE.`;

const BSD_CONDITIONS = `Redistribution and use in source and binary forms, with or without modification, are
permitted provided that the following conditions are met:

1. Redistributions of source code must retain the above copyright notice, this list of
   conditions and the following disclaimer.

2. Redistributions in binary form must reproduce the above copyright notice, this list of
   conditions and the following disclaimer in the documentation and/or other materials
   provided with the distribution.`;
const BSD_THIRD = `

3. Neither the name of the copyright holder nor the names of its contributors may be used
   to endorse or promote products derived from this software without specific prior
   written permission.`;
const BSD_DISCLAIMER = `

THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "AS IS" AND ANY EXPRESS
OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF
MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE
COPYRIGHT HOLDER OR CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL,
EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF
SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION)
HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR
TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE OF THIS
SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.`;

// Each licence's paragraph body: its text, or where Debian keeps it.
const common = (file) => `On Debian systems, the full text of this licence is in /usr/share/common-licenses/${file}.`;
const LICENSE_TEXTS = new Map([
  ['GPL-3+', `This program is free software: you can redistribute it and/or modify it under the terms
of the GNU General Public License as published by the Free Software Foundation, either
version 3 of the License, or (at your option) any later version.

This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY;
without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.
See the GNU General Public License for more details.

${common('GPL-3')}`],
  ['Expat', EXPAT],
  ['ISC', ISC],
  ['Apache-2.0', common('Apache-2.0')],
  ['MPL-2.0', common('MPL-2.0')],
  ['BSD-2-clause', BSD_CONDITIONS + BSD_DISCLAIMER],
  ['BSD-3-clause', BSD_CONDITIONS + BSD_THIRD + BSD_DISCLAIMER],
]);

// A licence text as a paragraph's continuation lines.
function indented(text) {
  return text.split('\n').map((line) => (line.trim() ? ` ${line}` : ' .')).join('\n');
}

const used = new Set(['GPL-3+']);
function shortName(spdx, where) {
  // "(MIT OR Apache-2.0)" and the like: each part by itself.
  const parts = String(spdx).replace(/^\(|\)$/g, '').split(/ (OR|AND) /);
  const names = parts.map((part) => {
    if (part === 'OR' || part === 'AND') return part.toLowerCase();
    const name = SHORT_NAMES.get(part.trim());
    if (!name) {
      console.error(`copyright.js: ${where} names the licence "${spdx}", which this script does not know; add it`);
      process.exit(1);
    }
    used.add(name);
    return name;
  });
  return names.join(' ');
}

const paragraphs = [
  ['Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/',
    'Upstream-Name: Halvek'],
  ['Files: *',
    `Copyright: ${new Date().getUTCFullYear()} the Halvek developers`,
    'License: GPL-3+',
    'Comment: Halvek links libx264 and libx265 (GPL-2+) and Qt 6 (LGPL-3), which this licence fits.'],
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
  const where = `${serverPath}/${path.relative(serverDir, dir)}`;
  if (typeof info.license !== 'string') {
    console.error(`copyright.js: ${where}/package.json names no licence`);
    process.exit(1);
  }
  const author = typeof info.author === 'string' ? info.author : (info.author && info.author.name);
  const license = shortName(info.license, where);
  paragraphs.push([
    `Files: ${where}/*`,
    `Copyright: ${author || `the authors of ${info.name}`}`,
    `License: ${license}`,
    `Comment: The licence text is also in ${where}.`,
  ]);
}

// node-datachannel's add-on has its WebRTC libraries linked in.
const addons = packagesIn(modules).filter(({ info }) => info.name === 'node-datachannel' || info.name.startsWith('@node-datachannel/'));
for (const { dir, info } of addons) {
  if (!fs.readdirSync(dir).some((f) => f.endsWith('.node'))) continue;
  for (const name of ['MPL-2.0', 'BSD-3-clause', 'Apache-2.0']) used.add(name);
  paragraphs.push([
    `Files: ${serverPath}/${path.relative(serverDir, dir)}/*.node`,
    `Copyright: the authors of ${info.name}, libdatachannel and libjuice; the usrsctp, libsrtp and OpenSSL authors`,
    'License: MPL-2.0 and BSD-3-clause and Apache-2.0',
    'Comment: The add-on links libdatachannel and libjuice (MPL-2.0), usrsctp and libsrtp',
    ' (BSD-3-clause) and OpenSSL (Apache-2.0).',
  ]);
}

for (const name of [...used].sort()) paragraphs.push([`License: ${name}`, indented(LICENSE_TEXTS.get(name))]);
fs.writeFileSync(out, paragraphs.map((p) => p.join('\n')).join('\n\n') + '\n');
