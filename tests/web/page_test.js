// SPDX-License-Identifier: MIT
// The web page in headless Chromium, opened from disk: every equation of the corpus solved
// through the field and Enter, compared byte for byte with calvora-cli; the keypad rules;
// the pane's colours; the language switch; the auto-clear box; Copy; the phone width; and
// no network request after load. One browser, one page.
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
function cliBlock(equation, language) {
  const args = ['--language', language || 'English', '--', equation];
  const r = spawnSync(cli, args, { encoding: 'buffer' });
  if (r.error) throw r.error;
  if (r.status !== 0 && r.status !== 1) throw new Error(`calvora-cli ${args.join(' ')}: status ${r.status}`);
  return new TextDecoder('utf-8').decode(r.stdout);
}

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
    // C on a selection leaves the focus on C; an insertion gives it to the field.
    await page.$eval('#equation', (f) => { f.value = '12345'; f.setSelectionRange(1, 3); });
    await page.click('#keypad button[data-key="1037"]');
    equal(await page.evaluate(() => document.activeElement.dataset.key), '1037', 'C on a selection keeps the focus');
    await page.click('#keypad button[data-key="1015"]');
    equal(await page.evaluate(() => document.activeElement.id), 'equation', 'an insertion focuses the field');
    // The keypad works from the keyboard: a focused key and the space bar.
    await page.$eval('#equation', (f) => { f.value = ''; });
    await page.focus('#keypad button[data-key="1021"]');
    await page.keyboard.press('Space');
    equal(await page.$eval('#equation', (f) => f.value), '7', 'a key pressed from the keyboard');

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
    equal(await page.$eval('#pane', (p) => p.getAttribute('aria-live')), 'polite', 'the pane is a live region');

    // --- Screenshots after x^2-5*x+6=0, at desktop and at phone width; nothing sideways.
    fs.mkdirSync(shotDir, { recursive: true });
    await typeAndSolve('x^2-5*x+6=0');
    await page.screenshot({ path: path.join(shotDir, 'web-desktop.png') });
    // A phone's viewport reloads the page.
    loaded = false;
    await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.waitForSelector('body[data-ready]');
    loaded = true;
    await typeAndSolve('x^2-5*x+6=0');
    equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true,
      'nothing scrolls sideways at 360 px');
    const rows = await page.$$eval('#keypad button', (bs) => new Set(bs.map((b) => Math.round(b.getBoundingClientRect().top))).size);
    check(rows > 2, 'the keypad wraps at 360 px', `  ${rows} rows`);
    await page.screenshot({ path: path.join(shotDir, 'web-phone.png'), fullPage: true });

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
