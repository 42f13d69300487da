// SPDX-License-Identifier: MIT
// The web page in headless Chromium, opened from disk: every equation of the corpus solved
// through the field and Enter, compared byte for byte with calvora-cli; the keypad rules;
// the pane's colours; the language switch; the option boxes; Copy; the history; input
// errors; links; what assistive tools see; the layout and colours at desktop and phone
// width in both schemes; no network request after load; and, over a local http server,
// installing as an app and an offline reload. One browser, a page from disk and one over http.
//
// node page_test.js PAGE_DIR CALVORA_CLI CORPUS LANGUAGE_LIST SCREENSHOT_DIR
// It runs as one test of node's own runner, whose summary ends the output.
'use strict';

const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const puppeteer = require('puppeteer-core');
const { findChromium } = require('./chromium');

const [pageDir, cli, corpusFile, languageList, shotDir] = process.argv.slice(2);
if (!shotDir) {
  console.error('usage: node page_test.js PAGE_DIR CALVORA_CLI CORPUS LANGUAGE_LIST SCREENSHOT_DIR');
  process.exit(2);
}

const SEPARATOR = '-'.repeat(56);
let failures = 0;
let checks = 0;
function check(ok, what, detail) {
  ++checks;
  if (!ok) {
    ++failures;
    console.log(`FAIL ${what}${detail ? '\n' + detail : ''}`);
  }
}
function equal(actual, expected, what) {
  check(actual === expected, what, `  expected ${JSON.stringify(expected)}\n  actual   ${JSON.stringify(actual)}`);
}

// What calvora-cli prints for one equation, decoded as the page shows it.
function cliBlock(equation, language, options) {
  const args = [...(options || []), '--language', language || 'English', '--', equation];
  const r = spawnSync(cli, args, { encoding: 'buffer' });
  if (r.error) throw r.error;
  if (r.status !== 0 && r.status !== 1) throw new Error(`calvora-cli ${args.join(' ')}: status ${r.status}`);
  return new TextDecoder('utf-8').decode(r.stdout);
}

// The contrast of two colours as the web's accessibility guidelines measure it.
function channels(colour) {
  const m = colour.match(/rgba?\(([\d.]+), ([\d.]+), ([\d.]+)/);
  if (!m) throw new Error(`not a colour: ${colour}`);
  return m.slice(1, 4).map(Number);
}
function luminance(colour) {
  const [r, g, b] = channels(colour).map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}


// The keys of the shared key table, in the table's order (id, label), as the page's own
// module gives them: a second instance of it, started in a page of its own.
async function moduleKeys(browser, url) {
  const side = await browser.newPage();
  try {
    await side.goto(url, { waitUntil: 'load' });
    await side.waitForSelector('body[data-ready]');
    return await side.evaluate(async () => {
      const m = await CalvoraEngine();
      const p = m._calvora_keypad();
      let e = p;
      while (m.HEAPU8[e] !== 0) ++e;
      return new TextDecoder().decode(m.HEAPU8.slice(p, e)).split('\n').filter((l) => l.length > 0)
        .map((l) => { const f = l.split('\t'); return { id: Number(f[0]), label: f[5] }; });
    });
  } finally {
    await side.close();
  }
}

// A plain static server of the page's folder on 127.0.0.1, on a port of its own.
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml' };
function serve(dir) {
  const http = require('node:http');
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  let stopped = false;
  server.stop = () => new Promise((done) => {
    if (stopped) { done(); return; }
    stopped = true;
    server.close(() => done());
    server.closeAllConnections();
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}
function fetchStatus(address) {
  return fetch(address).then((r) => String(r.status), () => 'refused');
}

function listedLanguages() {
  return [...fs.readFileSync(languageList, 'latin1').matchAll(/^LanguageName="([^"]*)"/gm)].map((m) => m[1]);
}

async function main() {
  const corpus = fs.readFileSync(corpusFile, 'utf8').split('\n').map((l) => l.replace(/\r$/, '')).filter((l) => l.length);
  // Beyond the corpus: blanks, a character beyond ASCII, an empty field, errors, and numbers
  // at the ends of what is read and printed.
  const equations = [...corpus, 'x = 2 * a', 'x=2\u00e4+1', '', 'x=', '3*x=[sin(2)]', 'x=(1',
    'x=1e-320', 'x=1e400', 'x=1e18', 'x=1e19', 'x=1e-18', 'x=1.5e-7*3', 'x=0.1+0.2', 'x=2^0.5',
    'x=999999.5', 'x=123456789*1000', '1e-3*x=7.77777777e-9', 'x=sqr(-2)*1e-12'];

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'calvora-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, pipe: true,
    defaultViewport: { width: 1280, height: 800 } });
  try {
    const page = await browser.newPage();
    const url = 'file://' + path.resolve(pageDir, 'index.html');

    // Every request is noted with whether the page had finished loading.
    let loaded = false;
    const requests = [];
    page.on('request', (r) => requests.push({ url: r.url(), afterLoad: loaded }));
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

    async function open() {
      loaded = false;
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForSelector('body[data-ready]');
      equal(await page.$eval('body', (b) => b.dataset.ready), 'true', 'the engine starts');
      loaded = true;
    }
    await open();
    const paneText = () => page.$eval('#pane', (p) => p.textContent);
    async function typeAndSolve(text) {
      await page.$eval('#equation', (f) => { f.value = ''; f.focus(); });
      if (text.length) await page.keyboard.sendCharacter(text);
      await page.keyboard.press('Enter');
    }

    // --- The corpus, each equation alone in the pane, against calvora-cli.
    let same = 0;
    for (const eq of equations) {
      await typeAndSolve(eq);
      const expected = '\n' + SEPARATOR + '\n' + cliBlock(eq);
      const actual = await paneText();
      if (actual === expected) ++same;
      else equal(actual, expected, `pane for ${JSON.stringify(eq)}`);
    }
    check(same === equations.length, `${same} of ${equations.length} equations as calvora-cli prints them`);
    console.log(`${same} of ${equations.length} equations give calvora-cli's block byte for byte`);

    // --- The keypad: the window's keys, and the insertion rules on a small table.
    const keys = await page.$$eval('#keypad button', (bs) => bs.map((b) => ({ id: Number(b.dataset.key), label: b.textContent })));
    const table = await moduleKeys(browser, url);
    equal(table.length, 34, 'the key table has 34 keys');
    equal(JSON.stringify([...keys].sort((a, b) => a.id - b.id)), JSON.stringify([...table].sort((a, b) => a.id - b.id)),
      'the page shows the window\'s keys');
    const long = (n) => '1+'.repeat(n).slice(0, n);
    const keypadCases = [
      // field, selection start, end, keys pressed, field after, caret start, end
      ['', 0, 0, [1004], 'sin()', 4, 4],
      ['', 0, 0, [1004, 1017], 'sin(3)', 5, 5],
      ['2+x', 1, 1, [1014], '2)+x', 1, 1],
      [long(255), 3, 3, [1015], long(255), 3, 3],
      [long(251), 251, 251, [1015], long(251) + '1', 252, 252],
      [long(251), 251, 251, [1004], long(251), 251, 251],
      ['x=1', 1, 1, [1011], 'x=1', 1, 1],
      ['x+1', 3, 3, [1011], 'x+1=', 4, 4],
      ['a+bc', 2, 4, [1023], 'a+9bc', 3, 3],
      ['12345', 3, 3, [1037], '1245', 3, 3],
      ['12345', 0, 0, [1037], '1234', 0, 0],
      ['12345', 1, 3, [1037], '145', 1, 1],
      ['x=1', 1, 1, [1038], '', 0, 0],
    ];
    for (const [text, s, e, pressed, after, cs, ce] of keypadCases) {
      await page.$eval('#equation', (f, t, a, b) => { f.value = t; f.focus(); f.setSelectionRange(a, b); }, text, s, e);
      for (const id of pressed) await page.click(`#keypad button[data-key="${id}"]`);
      const got = await page.$eval('#equation', (f) => [f.value, f.selectionStart, f.selectionEnd]);
      equal(JSON.stringify(got), JSON.stringify([after, cs, ce]), `keys ${pressed} on ${JSON.stringify(text.slice(0, 12))} [${s},${e}]`);
    }
    // A press leaves the focus where it was: on the field while typing, on the key for the
    // keyboard (so several keys follow in a row), and nowhere new when none had it (a
    // phone's on-screen keyboard stays down).
    await page.$eval('#equation', (f) => { f.value = '12345'; f.focus(); f.setSelectionRange(1, 3); });
    await page.click('#keypad button[data-key="1037"]');
    await page.click('#keypad button[data-key="1015"]');
    equal(JSON.stringify(await page.evaluate(() => [document.activeElement.id, equation.value, equation.selectionStart])),
      JSON.stringify(['equation', '1145', 2]), 'C and 1 clicked while typing: the field keeps the focus');
    await page.$eval('#equation', (f) => { f.value = 'x='; f.setSelectionRange(2, 2); f.blur(); });
    await page.click('#keypad button[data-key="1018"]');
    equal(JSON.stringify(await page.evaluate(() => [document.activeElement === document.body, equation.value])),
      JSON.stringify([true, 'x=4']), 'a click with no focus anywhere inserts at the caret and focuses nothing');
    await page.focus('#keypad button[data-key="1021"]');
    for (const k of ['Space', 'Enter', 'Space']) await page.keyboard.press(k);
    equal(JSON.stringify(await page.evaluate(() => [document.activeElement.dataset.key, equation.value])),
      JSON.stringify(['1021', 'x=4777']), 'a key pressed three times from the keyboard keeps the focus');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    equal(await page.$eval('#equation', (f) => f.value), 'x=47778', 'the next key, reached with Tab');

    // --- Colours by computed style: a function name, a number, a comment and what an
    // unclosed "[" leaves behind.
    await page.$eval('#autoclear', (c) => { c.checked = true; });
    await typeAndSolve('sin(x)=2.5e3');
    await typeAndSolve('x=[sin(2)]+cos(x)');
    const styleAt = (needle, nth) => page.$eval('#pane', (p, s, n) => {
      const text = p.textContent;
      let at = -1;
      for (let i = 0; i <= n; ++i) at = text.indexOf(s, at + 1);
      if (at < 0) return null;
      const walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT);
      let offset = 0;
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (at < offset + node.data.length) {
          const st = getComputedStyle(node.parentElement);
          return `${st.color} ${st.fontWeight}`;
        }
        offset += node.data.length;
      }
      return null;
    }, needle, nth);
    const navy = 'rgb(0, 0, 128) 700', cyan = 'rgb(0, 100, 100) 700', plain = 'rgb(0, 0, 0) 400';
    equal(await styleAt('cos', 0), navy, 'a function name is bold navy');
    equal(await styleAt('[sin', 0), plain, 'a comment is plain');
    equal(await styleAt('sin(2)', 0), plain, 'a function name inside a comment is plain');
    equal(await styleAt('2)]', 0), plain, 'a number inside a comment is plain');
    await typeAndSolve('sin(x)=2.5e3');
    equal(await styleAt('sin', 0), navy, 'sin is bold navy');
    equal(await styleAt('2.5e3', 0), cyan, 'a number is bold dark cyan');
    equal(await styleAt('Solution', 0), plain, 'other text is plain');
    await typeAndSolve('x=[1+sin(x)');
    equal(await styleAt('sin', 0), plain, 'an unclosed [ runs to the end');
    equal(await styleAt('1+', 0), plain, 'a number after an unclosed [ is plain');

    // --- Auto-clear: one block with the box checked, two without.
    await typeAndSolve('x=1');
    await typeAndSolve('x=2');
    equal(await paneText(), '\n' + SEPARATOR + '\n' + cliBlock('x=2'), 'with auto-clear one block stays');
    await page.click('#autoclear');
    await typeAndSolve('x=3');
    equal(await paneText(), '\n' + SEPARATOR + '\n' + cliBlock('x=2') + '\n' + SEPARATOR + '\n' + cliBlock('x=3'),
      'without auto-clear the blocks follow each other');
    await page.click('#clear');
    equal(await paneText(), '', 'Clear result(s) empties the pane');

    // --- Copy: the whole pane, then a selection inside it.
    await typeAndSolve('x^2-5*x+6=0');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
    await page.click('#copy');
    const clip = () => page.evaluate(() => navigator.clipboard.readText());
    equal(await clip(), await paneText(), 'Copy with nothing selected copies the pane');
    await page.$eval('#pane', (p) => {
      const r = document.createRange();
      r.selectNodeContents(p);
      const sel = window.getSelection();
      sel.removeAllRanges();
      sel.addRange(r);
      // Keep the first line of the block only.
      const text = p.textContent;
      const start = text.indexOf('Solution');
      const walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT);
      let offset = 0;
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (start < offset + node.data.length) { r.setStart(node, start - offset); break; }
        offset += node.data.length;
      }
    });
    await page.click('#copy');
    equal(await clip(), (await paneText()).slice((await paneText()).indexOf('Solution')), 'Copy copies the selection');
    await page.evaluate(() => window.getSelection().removeAllRanges());

    // --- Languages: the list's names, a switch and back, kept by a reload.
    equal(JSON.stringify(await page.$$eval('#language option', (os) => os.map((o) => o.value))),
      JSON.stringify(listedLanguages()), 'the choice offers the list\'s languages');
    await page.select('#language', 'Deutsch');
    equal(await page.$eval('#solve', (b) => b.textContent), 'Lösen', 'the Solve button in German');
    equal(await page.$eval('#equation-label', (l) => l.textContent), 'Gleichung', 'the field label in German');
    equal(await page.$eval('#language-label', (l) => l.textContent), 'Sprache', 'the language label in German');
    equal(await page.$eval('html', (h) => h.lang), 'de', 'the page declares the German texts');
    await page.click('#autoclear');
    await typeAndSolve('x=');
    equal(await paneText(), '\n' + SEPARATOR + '\n' + cliBlock('x=', 'Deutsch'), 'an engine message in German');
    await typeAndSolve('2*x=4');
    equal(await paneText(), '\n' + SEPARATOR + '\n' + cliBlock('2*x=4', 'Deutsch'), 'a German heading');
    // The lines under the steps follow the language too: a check that fails, an
    // equation undefined at its value, and a root found numerically.
    for (const e of ['sqr(x)=-2', 'log(12+5-0-x)=4-100', 'cos(x)=x/3']) {
      await typeAndSolve(e);
      const want = cliBlock(e, 'Deutsch');
      check(want.includes('Probe: ') || want.includes('Numerische L\u00f6sung'), `calvora-cli gives ${e} a German line`, want);
      equal(await paneText(), '\n' + SEPARATOR + '\n' + want, `the German lines under ${e}`);
    }
    // Preferences survive a reload: German, and the box cleared.
    await page.click('#autoclear');
    await open();
    equal(await page.$eval('#language', (s) => s.value), 'Deutsch', 'the language is kept');
    equal(await page.$eval('#autoclear', (c) => c.checked), false, 'the auto-clear box is kept');
    await page.select('#language', 'English');
    equal(await page.$eval('#solve', (b) => b.textContent), 'Solve', 'back to English');
    equal(await page.$eval('html', (h) => h.lang), 'en', 'the page declares the English texts');
    equal(await page.$eval('#copy', (b) => b.textContent), 'Copy', 'the Copy button in English');
    equal(await page.$eval('#keypad button[data-key="1026"]', (b) => b.title), 'Variable X', 'a key\'s tooltip');
    await page.click('#autoclear');

    // --- Every control is labelled; the pane is a live region.
    const unlabelled = await page.evaluate(() => [...document.querySelectorAll('button, input, select')]
      .filter((c) => !(c.labels && c.labels.length && c.labels[0].textContent.trim()) && !c.textContent.trim() && !c.getAttribute('aria-label'))
      .map((c) => c.id || c.outerHTML));
    equal(JSON.stringify(unlabelled), '[]', 'every control has a label');
    equal(await page.$eval('#pane', (p) => p.getAttribute('aria-live')), null, 'the pane itself is not a live region');
    equal(await page.$eval('#announcement', (p) => p.getAttribute('role')), 'status', 'the announcements are a status');

    // --- The field's history: Up and Down walk the equations solved in this visit.
    await open();
    for (const e of ['x=1', 'x=2', 'x=2', '2*x=4']) await typeAndSolve(e);
    await page.$eval('#equation', (f) => { f.value = ''; f.focus(); });
    await page.keyboard.sendCharacter('typed');
    const walked = [];
    for (const k of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
      await page.keyboard.press(k);
      walked.push(await page.$eval('#equation', (f) => `${f.value}@${f.selectionStart}`));
    }
    equal(JSON.stringify(walked), JSON.stringify(['2*x=4@5', 'x=2@3', 'x=1@3', 'x=1@3', 'x=2@3', '2*x=4@5', 'typed@5', 'typed@5']),
      'Up and Down walk the solved equations and come back to the typed text');

    // --- Input errors: the message's line stands out, the field is marked invalid and its
    // caret stands at the character the message names (counted without blanks).
    const errorCases = [
      // field, caret, message begins
      ['x=1+)', 4, 'ERROR 10'],
      ['x = 1 + )', 8, 'ERROR 10'],
      ['x=', 2, 'ERROR 9'],
      ['x+1=sun(2)', 4, 'ERROR 16'],
    ];
    for (const [text, caret, words] of errorCases) {
      await typeAndSolve(text);
      const got = await page.evaluate(() => {
        const line = document.querySelector('#pane .error-line');
        const st = line && getComputedStyle(line);
        return { invalid: equation.getAttribute('aria-invalid'), caret: [equation.selectionStart, equation.selectionEnd],
          line: line && line.textContent, weight: st && st.fontWeight, back: st && st.backgroundColor,
          focus: document.activeElement.id, said: document.getElementById('error').textContent };
      });
      equal(got.invalid, 'true', `${text}: the field is marked invalid`);
      equal(JSON.stringify(got.caret), JSON.stringify([caret, caret]), `${text}: the caret at the character at fault`);
      check(got.line !== null && got.line.includes(words) && got.weight === '700' && got.back !== 'rgba(0, 0, 0, 0)',
        `${text}: the message's line stands out`, JSON.stringify(got));
      check(got.said.startsWith(words), `${text}: the message under the field`, got.said);
    }
    await page.keyboard.sendCharacter('1');
    equal(await page.$eval('#equation', (f) => f.getAttribute('aria-invalid')), null, 'typing clears the mark');
    await typeAndSolve('2*x=4');
    equal(await page.evaluate(() => [equation.getAttribute('aria-invalid'), document.querySelectorAll('.error-line').length].join()),
      ',0', 'a solution marks nothing');
    equal(await page.$eval('#equation', (f) => f.maxLength), 32767, 'the field holds as many characters as the window\'s');
    await page.$eval('#equation', (f) => { f.value = ''; f.focus(); });
    await page.keyboard.sendCharacter('1'.repeat(32770));
    equal(await page.$eval('#equation', (f) => f.value.length), 32767, 'typing stops at the field\'s limit');

    // --- Names and descriptions of keys, in the language chosen, as the window gives them.
    const axOf = async (selector) => {
      const node = await page.$(selector);
      const snap = await page.accessibility.snapshot({ root: node, interestingOnly: false });
      return `${snap.name}|${snap.description || ''}`;
    };
    const speechCases = {
      English: [[1007, 'plus|'], [1012, 'power|'], [1009, 'times|'], [1013, 'opening bracket|'], [1025, 'point|'],
        [1031, 'asn|inverse sine'], [1036, 'htn|hyperbolic tangent'], [1004, 'sin|Sinus function'], [1015, '1|'],
        [1038, 'AC|Clear all']],
      Deutsch: [[1007, 'Plus|'], [1012, 'hoch|'], [1010, 'geteilt durch|'], [1014, 'schließende Klammer|'],
        [1031, 'asn|Arkussinus'], [1035, 'hcs|Kosinus hyperbolicus']],
    };
    for (const [lang, cases] of Object.entries(speechCases)) {
      await page.select('#language', lang);
      for (const [id, want] of cases) equal(await axOf(`#keypad button[data-key="${id}"]`), want, `${lang}: key ${id} to a screen reader`);
    }
    await page.select('#language', 'English');

    // --- The pane to assistive tools: one node a line, named by the line; the separator
    // and the empty line before it hidden; one announcement per solution.
    await page.$eval('#autoclear', (c) => { c.checked = true; });
    await typeAndSolve('x^2-5*x+6=0');
    // A new block is laid out (and so reaches the tree) with the next frame.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const paneTree = await page.accessibility.snapshot({ root: await page.$('#pane'), interestingOnly: false });
    const leaves = [];
    (function walk(n) { if (!n.children || n.children.length === 0 || n.role === 'button') leaves.push(`${n.role}:${n.name}`); else n.children.forEach(walk); })(paneTree);
    const blockLines = cliBlock('x^2-5*x+6=0').replace(/\n$/, '').split('\n');
    equal(JSON.stringify(leaves.filter((l) => !l.startsWith('button:'))), JSON.stringify(blockLines.map((l) => `listitem:${l.trim().replace(/\s+/g, ' ')}`)),
      'the pane reaches the accessibility tree as its lines');
    equal(JSON.stringify(leaves.filter((l) => l.startsWith('button:'))), JSON.stringify(['button:Copy this solution']),
      'and the block\'s Copy');
    await page.$eval('#announcement', (a) => {
      window.announced = [];
      new MutationObserver(() => window.announced.push(a.textContent)).observe(a, { childList: true, characterData: true, subtree: true });
    });
    await page.click('#autoclear');
    for (const e of ['2*x=4', 'cos(x)=x/3', 'x=']) await typeAndSolve(e);
    await page.click('#autoclear');
    equal(JSON.stringify(await page.evaluate(() => window.announced)), JSON.stringify([
      'Solution of \'2*x=4\'. x = 2',
      'Solution of \'cos(x)=x/3\'. Numerical solution: x = 1.17012 (checked).',
      'Solution of \'x=\'. ERROR 9: CHARACTER 2: Missing characters after operator \' = \'.',
    ]), 'each solution is announced once, by its heading and final line');

    // --- Show reasons: each line's reason under it, as calvora-cli --explain gives them,
    // in square brackets (left plain in the pane), in the language chosen.
    await page.click('#reasons');
    for (const lang of ['English', 'Deutsch']) {
      await page.select('#language', lang);
      // With steps, then errors of the syntax check, which have no line to give a reason.
      for (const e of ['2*x=4', 'x^2-5*x+6=0', 'sqr(x)=-2', 'x=', 'x=(1']) {
        await typeAndSolve(e);
        const want = cliBlock(e, lang, ['--explain']).replace(/^( {6})\((.*)\)$/gm, '$1[$2]');
        check(/^ {6}\[/m.test(want) === !e.startsWith('x='), `calvora-cli gives ${e} reasons`, want);
        equal(await paneText(), '\n' + SEPARATOR + '\n' + want, `${lang}: the reasons under ${e}`);
        if (e === '2*x=4' && lang === 'English') equal(await styleAt('[inversion', 0), plain, 'a reason is plain');
      }
    }
    await page.select('#language', 'English');
    await open();
    equal(await page.$eval('#reasons', (c) => c.checked), true, 'the reasons box is kept');
    await page.click('#reasons');

    // --- All solutions: after each block what calvora-cli --all prints (further blocks, the
    // list), in the language chosen; the picture marks the real solutions, in the page's colours.
    await page.click('#allsolutions');
    for (const lang of ['English', 'Deutsch']) {
      await page.select('#language', lang);
      for (const e of ['x^2-5*x+6=0', 'sin(x)=0.5', 'x^3-6*x^2+11*x-6=0', 'sqr(x)+x-2=0']) {
        await typeAndSolve(e);
        const want = cliBlock(e, lang, ['--all']);
        check(want.includes(lang === 'English' ? 'All solutions:\n' : 'Alle L\u00f6sungen:\n'), `calvora-cli --all lists ${e}`, want);
        equal(await paneText(), '\n' + SEPARATOR + '\n' + want, `${lang}: every solution of ${e}`);
      }
    }
    await page.select('#language', 'English');
    equal(await page.$eval('#allsolutions-label', (l) => l.textContent), 'All solutions', 'the box is labelled');
    await page.$eval('#equation', (f) => { f.value = 'x^2=x+2'; });
    await page.click('#picture');
    await page.waitForSelector('#plot svg circle.solution');
    const marks = await page.$$eval('#plot svg circle.solution', (cs) => cs.map((c) => Number(c.dataset.x)));
    equal(JSON.stringify(marks), JSON.stringify([-1, 2]), 'the picture marks both real solutions');
    equal(await paneText().then((t) => t.includes("Solution of 'x^2=x+2'")), true, 'Picture solved the field first');
    const stroke = await page.$eval('#plot svg path.left', (p) => getComputedStyle(p).stroke);
    const keyword = await page.evaluate(() => getComputedStyle(document.body).getPropertyValue('--keyword').trim());
    check(stroke !== 'none' && stroke !== '', 'the curves are drawn in the page\'s colours', stroke + ' ' + keyword);
    await open();
    equal(await page.$eval('#allsolutions', (c) => c.checked), true, 'the All solutions box is kept');
    await page.click('#allsolutions');

    // --- Copy says that it copied; each block has its own Copy.
    await page.$eval('#autoclear', (c) => { c.checked = false; });
    await page.click('#clear');
    for (const e of ['2*x=4', 'x^2-5*x+6=0']) await typeAndSolve(e);
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('copy').textContent === 'Copied');
    equal(await page.$eval('#announcement', (a) => a.textContent), 'Copied', 'Copy says that it copied');
    const blockCopies = await page.$$('#pane .block-copy');
    equal(blockCopies.length, 2, 'a Copy beside each block');
    await blockCopies[0].click();
    await page.waitForFunction(() => document.querySelector('#pane .block-copy').dataset.label === 'Copied');
    equal(await clip(), cliBlock('2*x=4'), 'a block\'s Copy copies that block');
    await blockCopies[1].click();
    await page.waitForFunction(() => document.querySelectorAll('#pane .block-copy')[1].dataset.label === 'Copied');
    equal(await clip(), cliBlock('x^2-5*x+6=0'), 'the other block\'s Copy copies it');
    await page.waitForFunction(() => document.getElementById('copy').textContent === 'Copy', { timeout: 5000 });
    await page.$eval('#autoclear', (c) => { c.checked = true; });

    // --- Links to an equation, and the Link button. What the address holds only ever
    // becomes the field's text.
    const linkCases = [
      // address after index.html, field, what the pane solved
      ['#x%5E2%3D4', 'x^2=4', 'x^2=4'],
      ['#x^2=4', 'x^2=4', 'x^2=4'],
      ['?equation=2*x%3D4', '2*x=4', '2*x=4'],
      ['?equation=2*x%2B1%3D5#', '2*x+1=5', '2*x+1=5'],
      ['#%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E', '<img src=x onerror=alert(1)>', '<imgsrc=xonerror=alert(1)>'],
      ['#%E0%A4%A', '%E0%A4%A', '%E0%A4%A'],
      ['#%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E', '"><script>alert(1)</script>', '"><script>alert(1)</script>'],
    ];
    let dialogs = 0;
    page.on('dialog', (d) => { ++dialogs; d.dismiss(); });
    for (const [suffix, text, solved] of linkCases) {
      loaded = false;
      await page.goto(url + suffix, { waitUntil: 'load' });
      await page.waitForSelector('body[data-ready]');
      loaded = true;
      equal(await page.$eval('#equation', (f) => f.value), text, `${suffix}: the field`);
      equal(await paneText(), '\n' + SEPARATOR + '\n' + cliBlock(solved), `${suffix}: solved`);
    }
    equal(await page.evaluate(() => document.querySelectorAll('main img, main script, body > script').length), 2,
      'an address adds no element');
    equal(dialogs, 0, 'an address runs nothing');
    await page.evaluate(() => { location.hash = encodeURIComponent('sin(x)=0.5'); });
    await page.waitForFunction(() => equation.value === 'sin(x)=0.5');
    equal(await paneText(), '\n' + SEPARATOR + '\n' + cliBlock('sin(x)=0.5'), 'a new address in the page solves its equation');
    await page.$eval('#equation', (f) => { f.value = 'x^2+1=0 & y'; });
    await page.click('#link');
    await page.waitForFunction(() => document.getElementById('link').textContent === 'Link copied');
    const address = await clip();
    equal(address, url + '#' + encodeURIComponent('x^2+1=0 & y'), 'Link copies the address of the equation');
    loaded = false;
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready]');
    loaded = true;
    equal(await page.$eval('#equation', (f) => f.value), 'x^2+1=0 & y', 'the copied address opens its equation');
    loaded = false;
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready]');
    loaded = true;

    // --- Screenshots at desktop and phone width in both schemes; at every width the
    // controls are large enough, nothing scrolls sideways, the keypad keeps its blocks.
    fs.mkdirSync(shotDir, { recursive: true });
    const layout = () => page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom, w: r.width, h: r.height }; };
      const controls = [...document.querySelectorAll('button, input, select')].filter((c) => c.getClientRects().length)
        .map((c) => ({ what: c.id || c.dataset.key || c.className, ...box(c) }));
      const key = (label) => box([...document.querySelectorAll('#keypad button')].find((b) => b.textContent === label));
      const separator = document.querySelector('#pane .separator');
      const pane = document.getElementById('pane');
      const check = document.getElementById('autoclear');
      const label = document.getElementById('autoclear-label');
      return { controls, keys: Object.fromEntries([...'0123456789.x+-*/=^()C', 'sin', 'log', 'asn', 'htn', 'AC'].map((s) => [s, key(s)])), sideways: document.documentElement.scrollWidth > window.innerWidth,
        separatorLines: separator ? Math.round(separator.getBoundingClientRect().height / parseFloat(getComputedStyle(pane).lineHeight)) : 0,
        paneFont: parseFloat(getComputedStyle(pane).fontSize), pageFont: parseFloat(getComputedStyle(document.body).fontSize),
        labelBeside: box(label).l >= box(check).r };
    });
    const colours = () => page.evaluate(() => {
      const style = (e) => getComputedStyle(e);
      const key = document.querySelector('#keypad button');
      const token = (cls) => document.querySelector(`#pane .${cls}`);
      const pane = document.getElementById('pane');
      let page = style(document.body).backgroundColor;
      return { page, text: style(document.body).color, key: style(key).backgroundColor, keyText: style(key).color,
        keyBorder: style(key).borderTopColor, pane: style(pane).backgroundColor, paneText: style(pane).color,
        keyword: style(token('keyword')).color, number: style(token('number')).color, field: style(equation).backgroundColor,
        fieldText: style(equation).color, fieldBorder: style(equation).borderTopColor };
    });
    const shots = {};
    for (const [name, viewport] of [['desktop', { width: 1280, height: 800 }],
      ['phone', { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
      ['narrow', { width: 320, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }]]) {
      for (const scheme of ['light', 'dark']) {
        loaded = false;
        await page.setViewport(viewport);
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        await page.waitForSelector('body[data-ready]');
        loaded = true;
        await page.select('#language', scheme === 'dark' ? 'Deutsch' : 'English');
        await typeAndSolve('x^2-5*x+6=0');
        const l = await layout();
        const least = name === 'desktop' ? 24 : 44;
        const small = l.controls.filter((c) => c.w < least || c.h < least).map((c) => `${c.what} ${c.w}x${c.h}`);
        equal(JSON.stringify(small), '[]', `${name} ${scheme}: every control at least ${least}x${least} px`);
        equal(l.sideways, false, `${name} ${scheme}: nothing scrolls sideways`);
        equal(l.separatorLines, 1, `${name} ${scheme}: the separator is one line`);
        check(l.paneFont >= l.pageFont, `${name} ${scheme}: the pane's text is as large as the page's`, `${l.paneFont} ${l.pageFont}`);
        check(l.labelBeside, `${name} ${scheme}: the box's label stands beside it`);
        if (name !== 'desktop') {
          // A tap on a key leaves the field without the focus, so no on-screen keyboard comes up.
          await page.$eval('#equation', (f) => { f.value = 'x='; f.setSelectionRange(1, 1); f.blur(); });
          await page.tap('#keypad button[data-key="1016"]');
          equal(await page.evaluate(() => `${document.activeElement === equation}:${equation.value}`), 'false:x2=',
            `${name} ${scheme}: a tapped key inserts without focusing the field`);
          const k = l.keys;
          const row = (labels) => new Set(labels.split('').map((c) => Math.round(k[c].t))).size === 1;
          const below = (a, b) => k[b].t >= k[a].b;
          check(row('789') && row('456') && row('123') && row('0.x') && below('7', '4') && below('4', '1') && below('1', '0')
            && Math.round(k['7'].l) === Math.round(k['4'].l) && Math.round(k['4'].l) === Math.round(k['1'].l),
            `${name} ${scheme}: the digits in a block as on a calculator`, JSON.stringify(k));
          check(k['+'].l >= k['9'].r && k['+'].t === k['7'].t && k['C'].l >= k['x'].r && below('+', '*'),
            `${name} ${scheme}: the operators beside the digits`, JSON.stringify(k));
          check(k.sin.t >= Math.max(k['0'].b, k.AC.b) && k.asn.t >= k.sin.b && Math.round(k.sin.t) === Math.round(k.log.t),
            `${name} ${scheme}: the functions in a block below`, JSON.stringify(k));
        } else {
          check(Math.round(l.keys['1'].t) === Math.round(l.keys['5'].t) && Math.round(l.keys['6'].t) === Math.round(l.keys['0'].t)
            && l.keys['6'].t >= l.keys['1'].b, `${name} ${scheme}: the window's two rows of keys`);
        }
        if (name !== 'narrow') {
          const file = `web-${name}-${scheme}.png`;
          await page.screenshot({ path: path.join(shotDir, file), fullPage: name === 'phone' });
          shots[file] = fs.statSync(path.join(shotDir, file)).size;
        }
        // A function name and a number for the colours.
        await typeAndSolve('sqr(x)=2');
        const c = await colours();
        const ratio = (a, b) => contrast(a, b);
        const need = [['text', 'page', 4.5], ['keyText', 'key', 4.5], ['paneText', 'pane', 4.5], ['keyword', 'pane', 4.5],
          ['number', 'pane', 4.5], ['fieldText', 'field', 4.5], ['keyBorder', 'key', 3], ['keyBorder', 'page', 3],
          ['fieldBorder', 'page', 3]];
        const poor = need.filter(([a, b, least]) => ratio(c[a], c[b]) < least).map(([a, b]) => `${a} on ${b} ${ratio(c[a], c[b]).toFixed(2)}`);
        equal(JSON.stringify(poor), '[]', `${name} ${scheme}: the contrast of every colour role`);
        const dark = luminance(c.page) < 0.05 && luminance(c.pane) < 0.05;
        equal(dark, scheme === 'dark', `${name} ${scheme}: the page and the pane follow the scheme`);
      }
    }
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    await page.select('#language', 'English');
    // The README's pictures keep their old names.
    fs.copyFileSync(path.join(shotDir, 'web-desktop-light.png'), path.join(shotDir, 'web-desktop.png'));
    fs.copyFileSync(path.join(shotDir, 'web-phone-light.png'), path.join(shotDir, 'web-phone.png'));
    console.log(`screenshots: ${Object.keys(shots).join(', ')}`);

    // --- A first visit takes the language whose file declares the browser's locale.
    await page.evaluate(() => window.localStorage.clear());
    const emulation = await page.createCDPSession();
    await emulation.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: 'de-AT' });
    await open();
    equal(await page.evaluate(() => navigator.language), 'de-AT', 'the browser\'s locale is Austrian German');
    equal(await page.$eval('#language', (s) => s.value), 'Deutsch', 'a first visit in de-AT chooses Deutsch');

    // --- Nothing but the page's own files, and nothing at all once it had loaded.
    const late = requests.filter((r) => r.afterLoad).map((r) => r.url);
    equal(JSON.stringify(late), '[]', 'no request after load');
    const foreign = requests.filter((r) => !r.url.startsWith('file:') && !r.url.startsWith('data:')).map((r) => r.url);
    equal(JSON.stringify(foreign), '[]', 'no request beyond the page\'s files');
    equal(JSON.stringify(errors), '[]', 'no script error');

    // --- Over http from 127.0.0.1: the page installs as an app, and with the server gone
    // a reload still shows it and solves, from what its service worker kept.
    const server = await serve(pageDir);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const web = await browser.newPage();
    const webErrors = [];
    web.on('pageerror', (e) => webErrors.push(String(e)));
    web.on('console', (m) => { if (m.type() === 'error') webErrors.push(m.text()); });
    const webRequests = [];
    web.on('request', (r) => webRequests.push(r.url()));
    try {
      await web.goto(origin + '/index.html', { waitUntil: 'load' });
      await web.waitForSelector('body[data-ready="true"]');
      await web.evaluate(() => navigator.serviceWorker.ready);
      // The worker takes over the page it was installed from.
      await web.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
      const webCdp = await web.createCDPSession();
      const { installabilityErrors } = await webCdp.send('Page.getInstallabilityErrors');
      equal(JSON.stringify(installabilityErrors), '[]', 'the page installs as an app over http://127.0.0.1');
      const manifest = await webCdp.send('Page.getAppManifest');
      equal(JSON.stringify(manifest.errors), '[]', 'the app manifest has no errors');
      const foreignWeb = webRequests.filter((u) => !u.startsWith(origin + '/') && !u.startsWith('data:'));
      equal(JSON.stringify(foreignWeb), '[]', 'over http nothing is asked of another address');
      await server.stop();
      check((await fetchStatus(origin + '/index.html')) === 'refused', 'the server is gone');
      for (const address of ['/index.html', '/', '/index.html#x%5E2%3D4', '/index.html?equation=2*x%3D4']) {
        await web.goto(origin + address, { waitUntil: 'load' });
        await web.waitForSelector('body[data-ready]');
        equal(await web.$eval('body', (b) => b.dataset.ready), 'true', `offline, ${address} opens the page`);
      }
      equal(await web.$eval('#equation', (f) => f.value), '2*x=4', 'offline, a link still opens its equation');
      await web.$eval('#equation', (f) => { f.value = 'cos(x)=x/3'; f.focus(); });
      await web.keyboard.press('Enter');
      equal(await web.$eval('#pane', (p) => p.textContent).then((t) => t.slice(t.lastIndexOf('\n' + SEPARATOR))),
        '\n' + SEPARATOR + '\n' + cliBlock('cos(x)=x/3'), 'offline, the page solves');
      equal(JSON.stringify(webErrors.filter((e) => !/net::ERR_CONNECTION_REFUSED|Failed to fetch/.test(e))), '[]',
        'no script error over http');
      // From disk the page has no worker and no manifest, as the browser allows none there.
      equal(await page.evaluate(() => [navigator.serviceWorker === undefined || navigator.serviceWorker.controller === null,
        document.querySelector('link[rel="manifest"]') === null].join()), 'true,true', 'from disk: no worker, no manifest');
    } finally {
      await web.close();
      await server.stop();
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${checks - failures} of ${checks} checks passed`);
}

test('the page in headless Chromium, against calvora-cli', async () => {
  await main();
  assert.strictEqual(failures, 0, `${failures} of ${checks} checks failed`);
});
