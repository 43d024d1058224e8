// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Reads the RTCP a browser sends back for the streams it receives (RFC 3550, 4585,
// 5104 and the REMB draft): receiver reports, NACKs, picture loss and full intra
// requests, and receiver estimated bitrates. Packets it does not know are skipped.

const SR = 200;
const RR = 201;
const RTPFB = 205;
const PSFB = 206;

function reportBlocks(buf, at, count, end) {
  const blocks = [];
  for (let i = 0; i < count && at + 24 <= end; i++, at += 24) {
    let lost = buf.readUIntBE(at + 5, 3);
    if (lost & 0x800000) lost -= 0x1000000; // signed 24 bits
    blocks.push({
      ssrc: buf.readUInt32BE(at),
      fractionLost: buf[at + 4] / 256,
      lost,
      highestSeq: buf.readUInt32BE(at + 8),
      jitter: buf.readUInt32BE(at + 12),
      lsr: buf.readUInt32BE(at + 16),
      dlsr: buf.readUInt32BE(at + 20),
    });
  }
  return blocks;
}

// Gives a list of { type, ... } for one (possibly compound) RTCP packet.
function readRtcp(data) {
  const buf = Buffer.isBuffer(data) ? data : Buffer.from(data);
  const out = [];
  let at = 0;
  while (at + 4 <= buf.length) {
    const first = buf[at];
    if (first >> 6 !== 2) break; // not version 2: not RTCP, or the rest is garbage
    const count = first & 0x1f;
    const pt = buf[at + 1];
    const end = at + (buf.readUInt16BE(at + 2) + 1) * 4;
    if (end > buf.length) break;
    if (pt === RR && at + 8 <= end) {
      out.push({ type: 'rr', sender: buf.readUInt32BE(at + 4), blocks: reportBlocks(buf, at + 8, count, end) });
    } else if (pt === SR && at + 28 <= end) {
      out.push({ type: 'sr', sender: buf.readUInt32BE(at + 4), blocks: reportBlocks(buf, at + 28, count, end) });
    } else if (pt === RTPFB && count === 1 && at + 12 <= end) {
      const media = buf.readUInt32BE(at + 8);
      const lost = [];
      for (let p = at + 12; p + 4 <= end; p += 4) {
        const pid = buf.readUInt16BE(p);
        const blp = buf.readUInt16BE(p + 2);
        lost.push(pid);
        for (let b = 0; b < 16; b++) if (blp & (1 << b)) lost.push((pid + b + 1) & 0xffff);
      }
      out.push({ type: 'nack', media, lost });
    } else if (pt === PSFB && at + 12 <= end) {
      const media = buf.readUInt32BE(at + 8);
      if (count === 1) out.push({ type: 'pli', media });
      else if (count === 4) {
        // FIR: the SSRC asked for is in each entry, not in the media field.
        for (let p = at + 12; p + 8 <= end; p += 8) out.push({ type: 'fir', media: buf.readUInt32BE(p) });
      } else if (count === 15 && at + 20 <= end && buf.toString('latin1', at + 12, at + 16) === 'REMB') {
        const exp = buf[at + 17] >> 2;
        const mantissa = ((buf[at + 17] & 3) << 16) | buf.readUInt16BE(at + 18);
        const ssrcs = [];
        for (let i = 0, p = at + 20; i < buf[at + 16] && p + 4 <= end; i++, p += 4) ssrcs.push(buf.readUInt32BE(p));
        out.push({ type: 'remb', bitrate: mantissa * 2 ** exp, ssrcs });
      }
    }
    at = end;
  }
  return out;
}

// The middle 32 bits of the NTP time of `ms` (milliseconds since 1970), as LSR carries it.
function ntpMiddle(ms) {
  const seconds = ms / 1000 + 2208988800;
  return Number((BigInt(Math.floor(seconds * 65536)) & 0xffffffffn));
}

// The round trip a report block tells (RFC 3550 6.4.1) in ms, or null without an SR to go by.
function roundTripMs(block, nowMs) {
  if (!block.lsr) return null;
  const rtt = ((ntpMiddle(nowMs) - block.lsr - block.dlsr) >>> 0) / 65.536;
  return rtt < 60_000 ? rtt : null;
}

module.exports = { readRtcp, roundTripMs, ntpMiddle };
