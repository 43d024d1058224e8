// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Devices over WebRTC on plain http: Chromium opens the server by a name that is not
// localhost (an insecure origin, where WebCodecs and AudioWorklet are missing), links,
// and gets the X screen as H.264 over a peer connection into a <video> element; a tap
// moves the X pointer; with 2 % of the video's RTP packets dropped on the way the
// picture keeps coming (NACK); a PulseAudio test tone arrives as Opus.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnServer, portOf, tempDir } = require('../test/support/helpers');
const {
  BUILD_DIR, missingForDesktop, missingPart, hostbridgePath, waitUntil, sleep, startXvfb, startClient, openDevice,
} = require('../test/support/desktop');
const { LossyUdpProxy } = require('../test/support/lossy_udp_proxy');
const { startPulse, missingForSound } = require('../test/support/pulse');

const missing = missingForDesktop() || missingPart('stream') || missingPart('input');
const PIN = '135790';
const NAME = 'halvek.test';
const RESOLVE = `--host-resolver-rules=MAP ${NAME} 127.0.0.1`;
const ANIMATE = process.env.HALVEK_X_ANIMATE || path.join(BUILD_DIR, 'bridge', 'tests', 'tools', 'x_animate');
const PAINT = path.join(BUILD_DIR, 'bridge', 'tests', 'tools', 'x_paint');

async function desktopWithServer(t, { width = 1280, height = 800, env = {} } = {}) {
  const x = await startXvfb(t, { width, height });
  await x.run('xsetroot', ['-solid', '#2f5d7c']);
  const server = spawnServer(t, {
    OSTRANE_DATA: tempDir(t),
    OSTRANE_HELPER: hostbridgePath(),
    OSTRANE_PIN: PIN,
    DISPLAY: x.display,
    HOSTBRIDGE_BACKEND: 'x11',
    HELPER_NO_PROMPT: '1',
    ...env,
  });
  const port = await portOf(server.lines);
  return { x, server, port, url: `http://${NAME}:${port}/` };
}

// Opens the page by its name and links with the PIN; checks the page is not a secure context.
async function linkedDevice(t, url, { width = 1440, height = 900, touch = true, route = null, args = [] } = {}) {
  const { page } = await openDevice(t, { width, height, touch, args: [RESOLVE, ...args] });
  if (route) await page.routeWebSocket(/\/api\/ws$/, route);
  await page.goto(url);
  assert.equal(await page.evaluate(() => window.isSecureContext), false, 'the page must be an insecure origin');
  assert.equal(await page.evaluate(() => typeof window.VideoDecoder), 'undefined', 'WebCodecs is missing on insecure origins');
  await page.locator('#link-view').waitFor();
  await page.fill('#pin-input', PIN);
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  return page;
}

const stats = (page) => page.evaluate(() => ({ ...window.halvekStats }));

async function pointer(x) {
  const out = (await x.run('xdotool', ['getmouselocation'])).stdout;
  const match = /x:(\d+) y:(\d+)/.exec(out);
  return match ? { x: Number(match[1]), y: Number(match[2]) } : null;
}

// Times (ms) at which the <video> element presented pictures, over `ms`.
async function presentationTimes(page, ms) {
  return page.evaluate((duration) => new Promise((resolve) => {
    const video = document.getElementById('screen-video');
    const times = [];
    const end = performance.now() + duration;
    const step = (now) => {
      times.push(now);
      if (now < end) video.requestVideoFrameCallback(step);
      else resolve(times);
    };
    video.requestVideoFrameCallback(step);
  }), ms);
}

test('over plain http the X screen comes as WebRTC video and a tap moves the X pointer', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const { x, port, url } = await desktopWithServer(t);
  // The root window keeps changing (no window covers it), so pictures keep coming.
  startClient(t, x, ANIMATE, ['30']);
  const offers = [];
  const page = await linkedDevice(t, url, {
    route: (ws) => {
      const server = ws.connectToServer();
      ws.onMessage((m) => server.send(m));
      server.onMessage((m) => {
        if (typeof m === 'string' && m.includes('"rtcOffer"')) offers.push(JSON.parse(m));
        ws.send(m);
      });
    },
  });

  await t.test('the video plays at the X screen\'s size', async () => {
    await page.click('[data-mode="screen"]');
    const s = await waitUntil(async () => {
      const now = await stats(page);
      return now.rtc === 'connected' && now.decoded >= 20 ? now : null;
    }, { what: 'pictures shown from the peer connection', timeoutMs: 20000 });
    assert.equal(s.codec, 'h264');
    assert.equal(s.video, 0, 'no pictures over the WebSocket');
    assert.equal(s.fallback, '');
    assert.deepEqual([s.width, s.height], [x.width, x.height]);
    const shown = await page.evaluate(() => {
      const v = document.getElementById('screen-video');
      return { hidden: v.hidden, w: v.videoWidth, h: v.videoHeight, paused: v.paused };
    });
    assert.deepEqual(shown, { hidden: false, w: x.width, h: x.height, paused: false });
    // The offer declares the stream really sent: not the default, and what the browser decodes.
    assert.ok(offers.length >= 1);
    const offered = /profile-level-id=([0-9a-f]{6})/.exec(offers.at(-1).sdp)[1];
    assert.notEqual(offered, '42e01f');
    assert.match(offers.at(-1).sdp, /a=extmap:\d+ http:\/\/www\.webrtc\.org\/experiments\/rtp-hdrext\/playout-delay/);
    assert.match(offers.at(-1).nonce, /^[A-Za-z0-9_-]{16,}$/);
  });

  await t.test('a tap on the picture moves the X pointer to the same place', async () => {
    const box = await page.locator('#screen-video').boundingBox();
    for (const [fx, fy] of [[0.25, 0.75], [0.8, 0.2]]) {
      await page.touchscreen.tap(box.x + box.width * fx, box.y + box.height * fy);
      const want = { x: fx * (x.width - 1), y: fy * (x.height - 1) };
      const tolerance = Math.ceil(x.width / box.width) + 1;
      await waitUntil(async () => {
        const p = await pointer(x);
        return p && Math.abs(p.x - want.x) <= tolerance && Math.abs(p.y - want.y) <= tolerance ? p : null;
      }, { what: `the pointer near ${want.x},${want.y}` });
    }
    // The pointer is drawn over the video where "cur" puts it.
    await page.waitForFunction(() => !document.getElementById('cursor').hidden);
  });

  await t.test('a second device joins the same stream and gets its pictures from a key frame', async () => {
    const before = (await stats(page)).decoded;
    const second = await linkedDevice(t, url, { width: 1440, height: 900 });
    await second.click('[data-mode="screen"]');
    const s = await waitUntil(async () => {
      const now = await stats(second);
      return now.rtc === 'connected' && now.decoded >= 10 ? now : null;
    }, { what: 'pictures on the second device', timeoutMs: 20000 });
    assert.deepEqual([s.width, s.height], [x.width, x.height]);
    const inbound = await second.evaluate(() => window.halvekInbound());
    assert.ok(inbound.keyFramesDecoded >= 1);
    // The first device kept its pictures coming meanwhile.
    assert.ok((await stats(page)).decoded > before + 10);
    await second.click('[data-mode="trackpad"]');
  });

  await t.test('back in trackpad mode the peer connection closes', async () => {
    await page.click('[data-mode="trackpad"]');
    await page.waitForFunction(() => window.halvekStats.rtc === 'closed');
    const req = await fetch(`http://127.0.0.1:${port}/api/hello`);
    assert.equal(req.status, 200);
  });
});

test('with 2 % of the video\'s RTP packets dropped the picture keeps coming', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const { x, url } = await desktopWithServer(t);
  startClient(t, x, ANIMATE, ['30']);
  const proxy = new LossyUdpProxy({ dropShare: 0.02, payloadType: 96 });
  await proxy.start();
  t.after(() => proxy.close());
  const page = await linkedDevice(t, url, {
    route: (ws) => {
      const server = ws.connectToServer();
      ws.onMessage((m) => server.send(m));
      server.onMessage((m) => {
        // Only the media's offer: the proxy relays one peer connection, and the channel is another.
        if (typeof m === 'string' && m.includes('"rtcOffer"') && !m.includes('"control"')) {
          const offer = JSON.parse(m);
          offer.sdp = proxy.rewriteOffer(offer.sdp);
          ws.send(JSON.stringify(offer));
          return;
        }
        ws.send(m);
      });
    },
  });
  await page.click('[data-mode="screen"]');
  await waitUntil(async () => {
    const s = await stats(page);
    return s.rtc === 'connected' && s.decoded >= 10 ? s : null;
  }, { what: 'pictures through the lossy proxy', timeoutMs: 20000 });

  const times = await presentationTimes(page, 10_000);
  const gaps = times.slice(1).map((at, i) => at - times[i]);
  const longest = Math.max(...gaps);
  const inbound = await page.evaluate(() => window.halvekInbound());
  t.diagnostic(`proxy ${JSON.stringify(proxy.counts)}; ${times.length} pictures in 10 s, longest gap ${Math.round(longest)} ms; `
    + `NACKs ${inbound && inbound.nackCount}, PLIs ${inbound && inbound.pliCount}, lost ${inbound && inbound.packetsLost}`);
  // Lost packets were asked for again, and the browser needed no or few fresh key frames.
  assert.ok(inbound.nackCount > 0, `no NACK sent: ${JSON.stringify(inbound)}`);
  // Enough packets that 2 % of them is a fair number of losses to repair: since the stream keeps
  // to its rate, a quiet desktop on a busy two-core machine sends fewer than it used to.
  assert.ok(proxy.counts.rtp > 500, `only ${proxy.counts.rtp} RTP packets went through the proxy`);
  assert.ok(proxy.counts.dropped >= proxy.counts.rtp * 0.01, `dropped ${proxy.counts.dropped} of ${proxy.counts.rtp}`);
  assert.ok(times.length >= 150, `only ${times.length} pictures in 10 s at 30 a second`);
  assert.ok(longest < 500, `the picture froze for ${Math.round(longest)} ms`);
  const s = await stats(page);
  assert.equal(s.fallback, '');
});

test('a PulseAudio test tone arrives as Opus over the peer connection', { skip: missing || missingForSound() || false, timeout: 120_000 }, async (t) => {
  const pulse = await startPulse(t);
  const { url } = await desktopWithServer(t, { env: { PULSE_SERVER: pulse.address } });
  const page = await linkedDevice(t, url, { args: ['--autoplay-policy=no-user-gesture-required'] });
  await page.click('[data-mode="screen"]');
  await page.waitForFunction(() => window.halvekStats.rtc === 'connected', null, { timeout: 20000 });
  await page.click('#sound-button');
  const tone = pulse.play(440);
  t.after(() => tone.kill());
  const peak = await waitUntil(async () => {
    const f = await page.evaluate(() => new Promise((resolve) => {
      const audio = document.getElementById('sound-out');
      if (!audio.srcObject || !audio.srcObject.getAudioTracks().length) {
        resolve(null);
        return;
      }
      const context = new AudioContext();
      const source = context.createMediaStreamSource(audio.srcObject);
      const analyser = context.createAnalyser();
      analyser.fftSize = 8192;
      source.connect(analyser);
      setTimeout(() => {
        const bins = new Float32Array(analyser.frequencyBinCount);
        analyser.getFloatFrequencyData(bins);
        let best = 0;
        for (let i = 1; i < bins.length; i++) if (bins[i] > bins[best]) best = i;
        const level = bins[best];
        context.close();
        resolve(level > -70 ? (best * context.sampleRate) / analyser.fftSize : null);
      }, 700);
    }));
    return f;
  }, { what: 'the tone in the page', timeoutMs: 20000, intervalMs: 200 });
  assert.ok(Math.abs(peak - 440) < 10, `the loudest frequency is ${peak} Hz`);
  await sleep(3000);
  const audio = await page.evaluate(() => window.halvekInbound('audio'));
  const buffered = audio.jitterBufferEmittedCount ? (1000 * audio.jitterBufferDelay) / audio.jitterBufferEmittedCount : NaN;
  t.diagnostic(`sound: ${audio.packetsReceived} packets, ${audio.packetsLost} lost, jitter buffer ${buffered.toFixed(1)} ms on average, `
    + `${audio.concealedSamples} of ${audio.totalSamplesReceived} samples concealed`);
  assert.ok(audio.packetsReceived > 100);
});

test('a page whose peer connection does not come up falls back to JPEG pictures and says why', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const { x, url } = await desktopWithServer(t);
  startClient(t, x, ANIMATE, ['30']);
  // The media's offer loses its candidates on the way: the browser has nowhere to send its
  // checks. The encrypted channel comes up and carries the pictures instead.
  const page = await linkedDevice(t, url, {
    route: (ws) => {
      const server = ws.connectToServer();
      ws.onMessage((m) => server.send(m));
      server.onMessage((m) => {
        if (typeof m === 'string' && m.includes('"rtcOffer"') && !m.includes('"control"')) {
          const offer = JSON.parse(m);
          offer.sdp = offer.sdp.split('\r\n').filter((l) => !l.startsWith('a=candidate:')).join('\r\n');
          ws.send(JSON.stringify(offer));
          return;
        }
        ws.send(m);
      });
    },
  });
  await page.click('[data-mode="screen"]');
  const s = await waitUntil(async () => {
    const now = await stats(page);
    return now.fallback && now.jpeg >= 3 && now.decoded >= 3 ? now : null;
  }, { what: 'JPEG pictures after the peer connection gave up (the page waits 20 s for it)', timeoutMs: 60_000 });
  assert.equal(s.codec, 'jpeg');
  assert.match(s.fallback, /no direct connection/);
  assert.deepEqual([s.width, s.height], [x.width, x.height]);
  assert.equal(await page.locator('#screen-video').isHidden(), true);
  assert.match(await page.locator('#toast').textContent(), /No video connection: no direct connection to the computer came up/);
  assert.match(await page.locator('#video-line').textContent(), /still pictures, because no direct connection/);
});

// The delay chip against the delay a change really takes: a square as large as the chip's
// probe square flips between white and black in the middle of the X screen, and the page
// notes when the first picture showing each flip is displayed. The square flips while the
// chip measures, so both see the same pictures, over five measurements. Their medians are
// compared: single changes differ by a display refresh or two, and a busy machine now and
// then holds a picture up for 100-300 ms, on either side.
test('the delay chip is close to the measured change-to-screen delay, never low by more than 25 %', { skip: missing || false, timeout: 180_000 }, async (t) => {
  const { x, url } = await desktopWithServer(t);
  const paint = startClient(t, x, PAINT);
  const page = await linkedDevice(t, url);
  await page.click('[data-mode="screen"]');
  await waitUntil(async () => {
    const s = await stats(page);
    return s.rtc === 'connected' && s.decoded >= 1 ? s : null;
  }, { what: 'pictures from the peer connection', timeoutMs: 30000 });
  // As large as the chip's own probe square: a larger change takes longer to encode and send.
  const SQUARE = { x: 592, y: 352, w: 96, h: 96 };
  // Each displayed picture's colour in the square's middle, kept when it changes.
  await page.evaluate((sq) => {
    const video = document.getElementById('screen-video');
    const canvas = document.createElement('canvas');
    canvas.width = 1;
    canvas.height = 1;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    window.squareShown = [];
    let last = '';
    const step = (now, meta) => {
      const fx = video.videoWidth / 1280;
      context.drawImage(video, (sq.x + sq.w / 2 - 4) * fx, (sq.y + sq.h / 2 - 4) * fx, 8 * fx, 8 * fx, 0, 0, 1, 1);
      const [r, g, b] = context.getImageData(0, 0, 1, 1).data;
      const colour = r > 200 && g > 200 && b > 200 ? 'white' : r < 40 && g < 40 && b < 40 ? 'black' : 'other';
      // In the system's clock, as the test's own times are; shown when expected, or no
      // earlier than the callback where that expectation is past. The colour is read from
      // the newest picture, which may be a frame later than the callback's.
      const at = Date.now() - (performance.now() - Math.max(meta.expectedDisplayTime || 0, now));
      if (colour !== last) window.squareShown.push({ colour, at });
      last = colour;
      video.requestVideoFrameCallback(step);
    };
    video.requestVideoFrameCallback(step);
  }, SQUARE);

  const paintLine = async (colour) => {
    const before = paint.lines.length;
    const asked = Date.now();
    paint.child.stdin.write(`${SQUARE.x} ${SQUARE.y} ${SQUARE.w} ${SQUARE.h} ${colour === 'white' ? 'ffffff' : '000000'}\n`);
    await waitUntil(() => paint.lines.length > before, { what: 'the square painted', intervalMs: 2 });
    return asked;
  };
  const chipText = () => page.locator('#latency-chip').textContent();
  const flip = async (i) => {
    const colour = i % 2 === 0 ? 'white' : 'black';
    const asked = await paintLine(colour);
    const shown = await waitUntil(() => page.evaluate((c) => {
      const last = window.squareShown.at(-1);
      return last && last.colour === c ? last.at : null;
    }, colour), { what: `the square ${colour} on the page`, timeoutMs: 20000, intervalMs: 10 });
    return shown - asked;
  };

  await paintLine('black');
  await page.waitForFunction(() => window.squareShown.at(-1)?.colour === 'black', null, { timeout: 20000 });
  // While the chip measures, the square flips: both see the same pictures.
  const measured = [];
  const chip = [];
  const rows = [];
  let flips = 0;
  for (let round = 0; round < 5; round++) {
    await page.click('#latency-chip');
    await page.waitForFunction(() => /Measuring/.test(document.getElementById('latency-chip').textContent));
    const during = [];
    while (/Measuring/.test(await chipText())) {
      // Waits of differing length, so the changes do not keep one phase with the probe's.
      await sleep(100 + ((flips * 53) % 170));
      during.push(await flip(flips++));
    }
    const figure = Number(/Delay (\d+) ms/.exec(await chipText())[1]);
    chip.push(figure);
    measured.push(...during);
    rows.push(`${figure} (${(await stats(page)).probeRounds.join(' ')}): ${during.map(Math.round).join(' ')}`);
  }
  const med = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const delay = await page.evaluate(() => window.halvekStats.delay);
  t.diagnostic(`chip: measured ms per change while it measured: ${rows.join('; ')}; medians ${Math.round(med(measured))} and ${med(chip)}; `
    + `last parts ${JSON.stringify(delay)}; load ${require('node:os').loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  // Never low by more than a quarter. It reads up to a quarter high on a busy machine, a
  // little more now and then: its ask's way to the computer is only estimated (half the
  // answer's way back), so the high side is held at half.
  const low = med(chip) < med(measured);
  assert.ok(Math.abs(med(chip) - med(measured)) <= (low ? 0.25 : 0.5) * med(measured),
    `the chip's ${med(chip)} ms against a measured ${Math.round(med(measured))} ms`);
});
