// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Binds a device's peer connections to the keys both sides learnt when it linked: the
// computer signs each offer (with the DTLS fingerprint it holds), the device signs its
// answer with both fingerprints. The nonces of the WebSocket's hello and of the exchange
// go into both signatures, so neither can be taken into another connection or exchange.

const { fingerprintOf } = require('../media/sdp');

class PeerAuth {
  // L: link_crypto.mjs; deviceNonce and challenge: the hello's nonces (bytes).
  constructor(L, { device, publicKey, computerSecretKey, deviceNonce, challenge }) {
    this.L = L;
    this.base = { device, deviceNonce, challenge };
    this.publicKey = publicKey;
    this.secretKey = computerSecretKey;
  }

  // The offer with the computer's signature as "proof"; open: the nonce of the device's rtcOpen.
  signOffer(offer, open) {
    const computerPrint = fingerprintOf(offer.sdp);
    const fields = { ...this.base, pc: offer.pc, open, offer: offer.nonce, computerPrint };
    return { ...offer, proof: this.L.toBase64url(this.L.signRtc('computer', this.secretKey, fields)) };
  }

  // Whether the answer is the device's, made for this very offer with the fingerprint it names.
  checkAnswer(answer, offer, open) {
    const proof = this.L.fromBase64url(answer.proof);
    if (!proof) return false;
    const fields = {
      ...this.base, pc: offer.pc, open, offer: offer.nonce, answer: answer.nonce,
      computerPrint: fingerprintOf(offer.sdp), devicePrint: fingerprintOf(answer.sdp),
    };
    return this.L.checkRtc('device', this.publicKey, fields, proof);
  }
}

module.exports = { PeerAuth };
