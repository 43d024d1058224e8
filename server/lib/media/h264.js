// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What the media relay needs to know of hostbridge's H.264: its "V" payloads, the
// NAL units in them and the profile and level their sequence parameter set declares.

// A "V" payload: byte 0 flags (bit 0 key frame, bit 2 H.265), byte 1 the encoder's
// delay in ms, then Annex B NAL units with four-byte start codes.
function readVideoPayload(payload) {
  if (!payload || payload.length < 3) return null;
  const flags = payload[0];
  return { key: (flags & 1) === 1, hevc: (flags & 4) === 4, delay: payload[1], data: payload.subarray(2) };
}

// The NAL units of an Annex B stream (three- or four-byte start codes), without them,
// one at a time: a reader that wants the first ones does not scan the whole picture.
function* nalUnits(data) {
  let start = -1;
  for (let i = 0; i + 2 < data.length; i++) {
    if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 1) {
      if (start >= 0) yield data.subarray(start, i > 0 && data[i - 1] === 0 ? i - 1 : i);
      start = i + 3;
      i += 2;
    }
  }
  if (start >= 0 && start < data.length) yield data.subarray(start);
}

// The first sequence parameter set (NAL type 7) of an Annex B stream, or null.
function findSps(data) {
  for (const nal of nalUnits(data)) {
    if ((nal[0] & 0x1f) === 7 && nal.length >= 4) return nal;
  }
  return null;
}

// "profile-level-id" for the SDP (RFC 6184): profile_idc, the constraint flags and
// level_idc, the three bytes after the SPS's NAL header, in hex.
function profileLevelId(sps) {
  if (!sps || sps.length < 4) return null;
  return [sps[1], sps[2], sps[3]].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// Whether a stream of profile-level-id `sent` is covered by what `offered` declared:
// the same profile and constraints, at a level no higher.
function coveredBy(sent, offered) {
  if (!sent || !offered) return false;
  if (sent.slice(0, 4) !== offered.slice(0, 4)) return false;
  return parseInt(sent.slice(4), 16) <= parseInt(offered.slice(4), 16);
}

// The H.264 profiles a receiver takes, from the most it takes: "high" all we send, "main"
// Main and Constrained Baseline, "baseline" Constrained Baseline only.
const PROFILE_IDCS = { high: [0x64, 0x4d, 0x42], main: [0x4d, 0x42], baseline: [0x42] };
const PROFILES = ['baseline', 'main', 'high'];

function takes(capability, sent) {
  if (!sent) return false;
  return (PROFILE_IDCS[capability] || PROFILE_IDCS.high).includes(parseInt(sent.slice(0, 2), 16));
}

// The most that every one of these receivers takes.
function leastOf(capabilities) {
  let least = 'high';
  for (const c of capabilities) if (PROFILES.indexOf(c) < PROFILES.indexOf(least)) least = c;
  return least;
}

module.exports = { readVideoPayload, nalUnits, findSps, profileLevelId, coveredBy, takes, leastOf };
