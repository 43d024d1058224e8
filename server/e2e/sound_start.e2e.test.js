// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// How soon the computer's sound plays after the tap that turns it on: real hostbridge on
// Xvfb, its own PulseAudio playing a tone, the page on an insecure origin in Chromium.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnServer, portOf, tempDir } = require('../test/support/helpers');
const { missingForDesktop, missingPart, hostbridgePath, waitUntil, startXvfb, openDevice, run } = require('../test/support/desktop');
const { startPulse, missingForSound } = require('../test/support/pulse');

const missing = missingForDesktop() || missingPart('stream') || missingForSound();
const PIN = '246801';
const NAME = 'halvek.test';

// Milliseconds from the tap on the sound button to the first decoded sound with energy
// in it (the inbound audio's own figures); null after 10 s without.
async function timeTheTap() {
  const energy = async () => ((await window.halvekInbound('audio')) || {}).totalAudioEnergy || 0;
  const before = await energy();
  const started = performance.now();
  document.getElementById('sound-button').click();
  while (performance.now() - started < 10000) {
    if ((await energy()) > before) return performance.now() - started;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  return null;
}

test('sound starts within half a second of the tap that turns it on', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const pulse = await startPulse(t);
  const x = await startXvfb(t, { width: 1280, height: 800 });
  const server = spawnServer(t, {
    OSTRANE_DATA: tempDir(t),
    OSTRANE_HELPER: hostbridgePath(),
    OSTRANE_PIN: PIN,
    DISPLAY: x.display,
    HOSTBRIDGE_BACKEND: 'x11',
    HELPER_NO_PROMPT: '1',
    PULSE_SERVER: pulse.address,
  });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 844, height: 390, touch: true, args: [`--host-resolver-rules=MAP ${NAME} 127.0.0.1`] });
  await page.goto(`http://${NAME}:${port}/`);
  assert.equal(await page.evaluate(() => window.isSecureContext), false, 'the page must be an insecure origin');
  await page.fill('#pin-input', PIN);
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await page.click('[data-mode="screen"]');
  await page.waitForFunction(() => window.halvekStats.rtc === 'connected', null, { timeout: 20000 });
  // Played as a browser or a media player plays: a few tens of ms buffered. (A player
  // that buffers 2 s makes the null sink hand its monitor sound in blocks that long.)
  const tone = pulse.play(440, 60, { latencyMs: 40 });
  t.after(() => tone.kill());
  // The tone plays, and has settled, before the tap: only the start of Halvek's sound is
  // timed, not the player's own start.
  await waitUntil(async () => (await run('pactl', ['list', 'short', 'sink-inputs'], { PULSE_SERVER: pulse.address })).stdout.trim() !== '', { what: 'the tone playing' });
  await page.waitForTimeout(2000);

  // On, off and on again: each start is timed.
  for (let round = 1; round <= 2; round++) {
    const ms = await page.evaluate(timeTheTap);
    t.diagnostic(`round ${round}: sound ${ms === null ? 'never came' : `after ${Math.round(ms)} ms`}`);
    assert.ok(ms !== null, 'no sound within 10 s');
    assert.ok(ms < 500, `the first sound came ${Math.round(ms)} ms after the tap`);
    await page.click('#sound-button');
    await waitUntil(() => page.evaluate(() => document.getElementById('sound-button').getAttribute('aria-pressed') === 'false'), { what: 'sound off' });
    // Let hostbridge stop its capture before the next start.
    await page.waitForTimeout(1500);
  }
});
