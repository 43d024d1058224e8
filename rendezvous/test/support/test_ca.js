// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A certificate authority of the test's own, and a certificate from it for the
// rendezvous (names halvek.test and the addresses given), made with openssl in a
// temporary folder that goes when the test ends.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

function openssl(args, options = {}) {
  return execFileSync('openssl', args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
}

// Gives { dir, ca, cert, key (paths), caPem, certPem, keyPem, spki (base64 SHA-256 of the
// certificate's public key, as Chromium's --ignore-certificate-errors-spki-list takes it) }.
function makeTestCa(t, { names = ['halvek.test'], addresses = ['127.0.0.1'] } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-ca-'));
  if (t) t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const file = (name) => path.join(dir, name);
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes'];
  openssl(['req', '-x509', ...ec, '-keyout', file('ca.key'), '-out', file('ca.pem'), '-days', '2', '-subj', '/CN=Halvek test CA']);
  openssl(['req', ...ec, '-keyout', file('key.pem'), '-out', file('req.csr'), '-subj', `/CN=${names[0]}`]);
  const san = [...names.map((n) => `DNS:${n}`), ...addresses.map((a) => `IP:${a}`)].join(',');
  fs.writeFileSync(file('ext.cnf'), `subjectAltName=${san}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`);
  openssl(['x509', '-req', '-in', file('req.csr'), '-CA', file('ca.pem'), '-CAkey', file('ca.key'), '-CAcreateserial',
    '-out', file('cert.pem'), '-days', '2', '-extfile', file('ext.cnf')]);
  const publicKey = openssl(['x509', '-in', file('cert.pem'), '-pubkey', '-noout']);
  const der = openssl(['pkey', '-pubin', '-outform', 'der'], { input: publicKey, stdio: ['pipe', 'pipe', 'pipe'] });
  const spki = require('node:crypto').createHash('sha256').update(der).digest('base64');
  return {
    dir, ca: file('ca.pem'), cert: file('cert.pem'), key: file('key.pem'), spki,
    caPem: fs.readFileSync(file('ca.pem')), certPem: fs.readFileSync(file('cert.pem')), keyPem: fs.readFileSync(file('key.pem')),
  };
}

module.exports = { makeTestCa };
