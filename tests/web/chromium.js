// SPDX-License-Identifier: MIT
// The browser the page tests and the page benchmark drive: $CALVORA_CHROMIUM, else the first
// Chromium on PATH.
'use strict';
const fs = require('fs');
const path = require('path');

function findChromium() {
  if (process.env.CALVORA_CHROMIUM) return process.env.CALVORA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch (e) { /* next */ }
    }
  }
  throw new Error('no chromium on PATH; set CALVORA_CHROMIUM');
}

module.exports = { findChromium };
