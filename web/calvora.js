// SPDX-License-Identifier: MIT
// The page around the WebAssembly module: the keypad, Solve, the solution pane with its
// colours, Clear result(s), Copy, Link, the option boxes and the language choice, the
// history of the field, links to an equation, and (served over http) the service worker
// that keeps the page for offline use. A classic script rather than an ES module, because
// a browser refuses module scripts on a page opened straight from disk.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const field = $('equation');
  const pane = $('pane');
  const autoclear = $('autoclear');
  const reasons = $('reasons');
  const allSolutions = $('allsolutions');
  const plot = $('plot');
  const language = $('language');
  const announcement = $('announcement');
  const errorText = $('error');

  // The page's own preferences, the only thing it keeps.
  const PREF_LANGUAGE = 'calvora.language';
  const PREF_AUTOCLEAR = 'calvora.autoclear';
  const PREF_REASONS = 'calvora.reasons';
  const PREF_ALL = 'calvora.allsolutions';

  const KEY_CLEAR_ALL = 3;  // an action of the module's key table
  const TEXT_CAPTION = 0, TEXT_TOOLTIP = 1, TEXT_MENU = 2, TEXT_FILE_POPUP = 3;
  const SPEECH_NAME = 0, SPEECH_DESCRIPTION = 1;
  const TOKEN_CLASS = ['comment', null, 'number', 'keyword'];  // by token kind; strings never occur
  const FIRST_INPUT_ERROR = 2, LAST_INPUT_ERROR = 23;
  const SEPARATOR_LINES = 2;  // a piece begins with an empty line and the separator
  const REASON_LINE = /^ {6}\[/;  // a reason under its line
  const FEEDBACK_MS = 2000;

  // The identifiers the texts are filed under, from the module (the window's).
  const ids = {};

  let engine = null;
  let fieldRoom = 500;
  let languageBytes = [];  // the list's names as bytes, by option index
  let pageTexts = {};      // the page's own texts in the language in force

  function readPref(key) {
    try { return window.localStorage.getItem(key); } catch (e) { return null; }
  }
  function writePref(key, value) {
    try { window.localStorage.setItem(key, value); } catch (e) { /* preferences are optional */ }
  }

  // --- Bytes from the module, shown as the window shows them: UTF-8 when valid, else Latin-1.
  const utf8 = new TextDecoder('utf-8', { fatal: true });
  function latin1(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 4096) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    return s;
  }
  function isUtf8(bytes) {
    try { utf8.decode(bytes); return true; } catch (e) { return false; }
  }
  function decode(bytes, asUtf8) { return asUtf8 ? utf8.decode(bytes) : latin1(bytes); }
  function cBytes(ptr) {
    const heap = engine.HEAPU8;
    let end = ptr;
    while (heap[end] !== 0) ++end;
    return heap.slice(ptr, end);
  }
  function cText(ptr) {
    const bytes = cBytes(ptr);
    return decode(bytes, isUtf8(bytes));
  }
  // Calls `fn` with a zero-terminated copy of `bytes` in the module's memory.
  function withCBytes(bytes, fn) {
    const ptr = engine._malloc(bytes.length + 1);
    engine.HEAPU8.set(bytes, ptr);
    engine.HEAPU8[ptr + bytes.length] = 0;
    try { return fn(ptr); } finally { engine._free(ptr); }
  }
  // The module's UTF-16 exchange buffer: written from a text, read back by length.
  function writeUtf16(text) {
    const n = Math.min(text.length, engine._calvora_key_room());
    const at = engine._calvora_key_field() >> 1;
    for (let i = 0; i < n; ++i) engine.HEAPU16[at + i] = text.charCodeAt(i);
    return n;
  }
  function readUtf16(n) {
    const at = engine._calvora_key_field() >> 1;
    let result = '';
    for (let i = 0; i < n; i += 4096)
      result += String.fromCharCode.apply(null, engine.HEAPU16.subarray(at + i, at + Math.min(n, i + 4096)));
    return result;
  }

  // A menu text as a button caption: no accelerator after the tab, no mnemonic ampersand.
  function caption(text) {
    return text.split('\t')[0].replace(/&(.)/g, '$1');
  }

  // --- The field. Every edit the page makes sets the caret itself, so the field ends the
  // same in every browser, whatever a browser does with the selection of a changed value.

  function setField(text, selStart, selEnd) {
    if (field.value !== text) field.value = text;
    const start = Math.min(selStart, field.value.length);
    field.setSelectionRange(start, Math.max(start, Math.min(selEnd, field.value.length)), 'none');
    markValid();
  }

  // --- The keypad: the window's key table and its rules, both from the module.

  // What a key press does to the field, by the module's rules (the window's), or null when
  // it changes nothing. The field's text crosses as UTF-16, as the browser keeps it.
  function pressedText(key) {
    const length = writeUtf16(field.value);
    const n = engine._calvora_key_press(key.id, length, field.selectionStart, field.selectionEnd);
    if (n < 0) return null;
    const sel = engine._calvora_key_selection() >> 2;
    return { text: readUtf16(n), selStart: engine.HEAP32[sel], selEnd: engine.HEAP32[sel + 1] };
  }

  // A press edits the field at its caret and leaves the focus where it is: on the key for
  // the keyboard, on the field when typing went before, and a phone's on-screen keyboard
  // does not come up over the keypad.
  function pressKey(key) {
    if (key.action === KEY_CLEAR_ALL) {
      clearEquation();
      return;
    }
    const result = pressedText(key);
    if (result) setField(result.text, result.selStart, result.selEnd);
  }

  function clearEquation() {
    setField('', 0, 0);
    document.title = 'Calvora';
  }

  const keyButtons = new Map();
  let scrollPending = false;

  // The block a key belongs to on the keypad.
  function keyBlock(key) {
    if (/^[0-9.x]$/.test(key.label)) return 'digits';
    return key.label.length === 3 ? 'functions' : 'operators';
  }
  // A digit's place on a calculator: 7 8 9 / 4 5 6 / 1 2 3 / 0 . x.
  const CALCULATOR = ['789', '456', '123', '0.x'];

  function buildKeypad() {
    const lines = cText(engine._calvora_keypad()).split('\n').filter((l) => l.length > 0);
    const keys = lines.map((line) => {
      const [id, action, x, y, cx, label, inserts] = line.split('\t');
      return { id: Number(id), action: Number(action), x: Number(x), y: Number(y), cx: Number(cx), label, inserts };
    });
    const box = $('keypad');
    for (const name of ['digits', 'operators', 'functions']) {
      const block = document.createElement('div');
      block.className = 'keypad-block ' + name;
      const inBlock = keys.filter((k) => keyBlock(k) === name);
      // On a wide screen the window's rows and columns within the block.
      const xs = [...new Set(inBlock.map((k) => k.x))].sort((a, b) => a - b);
      const ys = [...new Set(inBlock.map((k) => k.y))].sort((a, b) => a - b);
      for (const key of inBlock) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = key.label;
        b.dataset.key = String(key.id);
        b.style.setProperty('--column', String(xs.indexOf(key.x) + 1));
        b.style.setProperty('--row', String(ys.indexOf(key.y) + 1));
        if (name === 'digits') {
          const row = CALCULATOR.findIndex((r) => r.includes(key.label));
          b.style.setProperty('--digit-row', String(row + 1));
          b.style.setProperty('--digit-column', String(CALCULATOR[row].indexOf(key.label) + 1));
        }
        // The button does not take the focus from where it is when pressed with a pointer.
        b.addEventListener('mousedown', (e) => e.preventDefault());
        b.addEventListener('click', () => pressKey(key));
        block.appendChild(b);
        keyButtons.set(key.id, b);
      }
      box.appendChild(block);
    }
  }

  // --- Languages.

  function buildLanguages() {
    const n = engine._calvora_language_count();
    for (let i = 0; i < n; ++i) {
      const bytes = cBytes(engine._calvora_language_name(i));
      languageBytes.push(bytes);
      const option = document.createElement('option');
      option.value = option.textContent = decode(bytes, isUtf8(bytes));
      language.appendChild(option);
    }
    language.disabled = n === 0;
  }

  // Applies a language of the list (an empty name: the list's default) to every text.
  function applyLanguage(name) {
    const index = [...language.options].findIndex((o) => o.value === name);
    const bytes = index >= 0 ? languageBytes[index] : new Uint8Array(0);
    const applied = withCBytes(bytes, (ptr) => cText(engine._calvora_select_language(ptr)));
    if (applied) language.value = applied;
    const text = (kind, id) => cText(engine._calvora_text(kind, id));
    const speech = (id, role) => cText(engine._calvora_speech(id, role));
    $('equation-label').textContent = text(TEXT_CAPTION, ids['equation-label']);
    $('solve').textContent = text(TEXT_CAPTION, ids.solve);
    $('autoclear-label').textContent = text(TEXT_CAPTION, ids.autoclear);
    $('reasons-label').textContent = caption(text(TEXT_MENU, ids.reasons));
    $('allsolutions-label').textContent = caption(text(TEXT_MENU, ids.allsolutions));
    $('picture').textContent = caption(text(TEXT_MENU, ids.picture));
    $('clear').textContent = caption(text(TEXT_MENU, ids.clear));
    $('copy').textContent = caption(text(TEXT_MENU, ids.copy));
    $('language-label').textContent = caption(text(TEXT_FILE_POPUP, ids['language-popup']));
    pageTexts = {};
    for (const line of cText(engine._calvora_page_texts()).split('\n')) {
      const tab = line.indexOf('\t');
      if (tab > 0) pageTexts[line.slice(0, tab)] = line.slice(tab + 1);
    }
    $('link').textContent = pageTexts.link;
    pane.setAttribute('aria-label', speech(ids.pane, SPEECH_NAME) || 'Result');
    for (const b of pane.querySelectorAll('.block-copy')) labelBlockCopy(b);
    field.title = field.placeholder = text(TEXT_TOOLTIP, ids.equation);
    // The language the texts are in, for screen readers and hyphenation.
    const locale = cText(engine._calvora_language_locale());
    document.documentElement.lang = locale ? locale.replace('_', '-') : 'en';
    // A key is named by its caption or by its spoken name (the signs), and described by
    // its tooltip or its spoken description (the functions without a tooltip).
    for (const [id, button] of keyButtons) {
      const name = speech(id, SPEECH_NAME);
      if (name) button.setAttribute('aria-label', name); else button.removeAttribute('aria-label');
      const tip = text(TEXT_TOOLTIP, id) || speech(id, SPEECH_DESCRIPTION);
      if (tip) button.title = tip; else button.removeAttribute('title');
    }
    return applied;
  }

  // --- Solve and the pane.

  // The field as the engine reads it: at most 499 characters, one byte each; a character
  // beyond ASCII becomes a byte that blank removal drops.
  function writeField(text) {
    const n = Math.min(text.length, fieldRoom - 1);
    const ptr = engine._calvora_field();
    const heap = engine.HEAPU8;
    for (let i = 0; i < n; ++i) {
      const c = text.charCodeAt(i);
      heap[ptr + i] = c < 0x80 ? c : 0x80;
    }
    heap[ptr + n] = 0;
  }

  function clearPane() {
    pane.textContent = '';
    engine._calvora_clear_pane();
  }

  // The pane holds its blocks in groups of 50: a group off screen is skipped whole when the
  // page is laid out, so a pane of thousands of blocks costs a solve no more than a short one.
  const CHUNK_BLOCKS = 50;
  function paneChunk() {
    let chunk = pane.lastElementChild;
    if (!chunk || chunk.childElementCount >= CHUNK_BLOCKS) {
      chunk = document.createElement('div');
      chunk.className = 'chunk';
      pane.appendChild(chunk);
    }
    return chunk;
  }

  // The piece the module made, as lines: each line an element of its own whose text is
  // plain between the tokens and a span per coloured token. Assistive tools read a line
  // as one text (its label), not token by token; the empty line and the separator that
  // open a piece only decorate.
  function pieceElement(bytes, tokens, errorOffset) {
    const asUtf8 = isUtf8(bytes);
    const text = (a, b) => decode(bytes.subarray(a, b), asUtf8).replace(/\r\n/g, '\n');
    const block = document.createElement('div');
    block.className = 'block';
    const list = document.createElement('div');
    list.className = 'block-lines';
    list.setAttribute('role', 'list');
    const lines = [];
    let token = 0;
    let lineNo = 0;
    for (let begin = 0; begin < bytes.length; ++lineNo) {
      let end = bytes.indexOf(0x0a, begin);
      end = end < 0 ? bytes.length : end + 1;
      const line = document.createElement('span');
      line.className = 'line';
      const content = document.createElement('span');
      let at = begin;
      // The tokens inside this line (a token never spans a line end but may start before it).
      while (token < tokens.length && tokens[token + 1] < end) {
        const kind = tokens[token], tb = Math.max(tokens[token + 1], begin);
        const te = Math.min(tokens[token + 1] + tokens[token + 2], end);
        if (te <= tb) { token += 3; continue; }
        if (tb > at) content.appendChild(document.createTextNode(text(at, tb)));
        const span = document.createElement('span');
        span.className = TOKEN_CLASS[kind] || 'comment';
        span.textContent = text(tb, te);
        content.appendChild(span);
        at = te;
        if (tokens[token + 1] + tokens[token + 2] <= end) token += 3; else break;
      }
      if (at < end) content.appendChild(document.createTextNode(text(at, end)));
      line.appendChild(content);
      const words = content.textContent.replace(/\n$/, '');
      lines.push(words);
      if (lineNo < SEPARATOR_LINES) {
        line.setAttribute('aria-hidden', 'true');
        if (lineNo === 1) line.classList.add('separator');
      } else {
        line.setAttribute('role', 'listitem');
        line.setAttribute('aria-label', words.trim() || ' ');
        content.setAttribute('aria-hidden', 'true');
      }
      if (errorOffset >= begin && errorOffset < end) line.classList.add('error-line');
      list.appendChild(line);
      begin = end;
    }
    const blockLines = lines.slice(SEPARATOR_LINES);
    list.setAttribute('aria-label', blockLines[0] || '');
    const copyBlock = document.createElement('button');
    copyBlock.type = 'button';
    copyBlock.className = 'block-copy';
    labelBlockCopy(copyBlock);
    copyBlock.addEventListener('click', () => copyText(blockLines.join('\n') + '\n', copyBlock));
    const tools = document.createElement('div');
    tools.className = 'block-tools';
    tools.appendChild(copyBlock);
    block.appendChild(tools);
    block.appendChild(list);
    return { block, lines: blockLines };
  }

  function labelBlockCopy(button) {
    if (button.dataset.copied === 'true') return;
    button.dataset.label = caption(cText(engine._calvora_text(TEXT_MENU, ids.copy)));
    button.setAttribute('aria-label', pageTexts.copyBlock || button.dataset.label);
  }

  // One announcement per solution: its heading and its final line, in the words the pane
  // shows (without the arrow).
  function announce(lines) {
    const steps = lines.filter((l) => l.trim() !== '' && !REASON_LINE.test(l));
    const heading = steps[0] || '';
    const last = steps.length > 1 ? steps[steps.length - 1].replace(/^<=>\s*/, '') : '';
    announcement.textContent = last ? `${heading}. ${last}` : heading;
  }

  // The index in the field of the character the engine counts as `index` (from 0) of the
  // equation without blanks; the field's end when the text ends before it.
  function fieldIndex(text, index) {
    let kept = 0;
    const n = Math.min(text.length, fieldRoom - 1);
    for (let i = 0; i < n; ++i) {
      const c = text.charCodeAt(i);
      if (c > 32 && c < 128) {
        if (kept === index) return i;
        ++kept;
      }
    }
    return n;
  }

  function markValid() {
    if (field.getAttribute('aria-invalid') === 'true') {
      field.removeAttribute('aria-invalid');
      errorText.hidden = true;
      errorText.textContent = '';
    }
  }

  function solve() {
    const text = field.value;
    writeField(text);
    if (autoclear.checked) clearPane();
    const n = engine._calvora_solve(reasons.checked ? 1 : 0, allSolutions.checked ? 1 : 0);
    lastSolved = text;
    const bytes = engine.HEAPU8.slice(engine._calvora_piece(), engine._calvora_piece() + n);
    const count = engine._calvora_token_count();
    const at = engine._calvora_tokens() >> 2;
    const tokens = count > 0 ? engine.HEAP32.slice(at, at + 3 * count) : [];
    const code = engine._calvora_result();
    const { block, lines } = pieceElement(bytes, tokens, code !== 0 ? engine._calvora_error_offset() : -1);
    paneChunk().appendChild(block);
    // The pane follows the new block at the next frame, when the page is laid out anyway;
    // asking now would lay the pane out in the middle of the solve.
    if (!scrollPending) {
      scrollPending = true;
      requestAnimationFrame(() => { scrollPending = false; pane.scrollTop = pane.scrollHeight; });
    }
    announce(lines);
    history(text);
    markValid();
    if (code >= FIRST_INPUT_ERROR && code <= LAST_INPUT_ERROR) {
      // The field is marked and its caret put at the character the message names.
      const message = block.querySelector('.error-line');
      errorText.textContent = message ? message.textContent.replace(/^<=>\s*/, '').trim() : '';
      errorText.hidden = errorText.textContent === '';
      field.setAttribute('aria-invalid', 'true');
      const caret = fieldIndex(text, engine._calvora_error_character());
      field.focus();
      field.setSelectionRange(caret, caret, 'none');
    }
  }

  // --- The picture of the equation in the field (solved first when it is not the last
  // one solved), as the module draws it: SVG without a style of its own, styled by the
  // page's sheet, as the page's policy allows no inline style.

  let lastSolved = null;
  function showPicture() {
    if (field.value !== lastSolved) solve();
    const svg = cText(engine._calvora_picture());
    plot.replaceChildren();
    if (svg === '') {
      plot.hidden = true;
      return;
    }
    const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
    const root = doc.documentElement;
    if (root.nodeName !== 'svg') return;
    root.setAttribute('aria-label', lastSolved);
    const image = document.importNode(root, true);
    image.removeAttribute('width');
    image.removeAttribute('height');
    plot.appendChild(image);
    plot.hidden = false;
  }

  // --- The field's history: Up and Down walk the equations solved in this visit.

  function history(text) {
    engine._calvora_history_add(writeUtf16(text));
  }
  function walkHistory(older) {
    const n = older ? engine._calvora_history_older(writeUtf16(field.value)) : engine._calvora_history_newer();
    if (n < 0) return;
    const text = readUtf16(n);
    setField(text, text.length, text.length);
  }

  // --- Copy: the pane's selection, or its whole text when nothing in it is selected; or
  // one block. The button says that it copied.

  function paneSelection() {
    const sel = window.getSelection();
    if (!sel || sel.isCollapsed || sel.rangeCount === 0) return null;
    if (!pane.contains(sel.anchorNode) || !pane.contains(sel.focusNode)) return null;
    // The characters as they stand, a last line break included.
    return sel.getRangeAt(0).cloneContents().textContent;
  }

  function copyWithCommand(text) {
    const listener = (e) => {
      e.clipboardData.setData('text/plain', text);
      e.preventDefault();
    };
    document.addEventListener('copy', listener);
    try { return document.execCommand('copy'); } finally { document.removeEventListener('copy', listener); }
  }

  function copied(button, words) {
    const isBlock = button.classList.contains('block-copy');
    const before = isBlock ? button.dataset.label : button.textContent;
    if (isBlock) { button.dataset.copied = 'true'; button.dataset.label = words; } else button.textContent = words;
    announcement.textContent = words;
    clearTimeout(button.copiedTimer);
    button.copiedTimer = setTimeout(() => {
      if (isBlock) { delete button.dataset.copied; labelBlockCopy(button); } else button.textContent = before;
    }, FEEDBACK_MS);
  }

  function copyText(text, button, words) {
    const done = () => copied(button, words || pageTexts.copied);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, () => { if (copyWithCommand(text)) done(); });
    } else if (copyWithCommand(text)) {
      done();
    }
  }

  function copy() {
    const selected = paneSelection();
    copyText(selected !== null ? selected : pane.textContent, $('copy'));
  }

  // --- Links to an equation: index.html#EQUATION or index.html?equation=EQUATION. What the
  // address holds only ever becomes the field's text.

  function linkedEquation() {
    let raw = null;
    if (location.hash.length > 1) {
      raw = location.hash.slice(1);
      try { raw = decodeURIComponent(raw); } catch (e) { /* kept as it stands */ }
    } else {
      const query = new URLSearchParams(location.search).get('equation');
      if (query !== null) raw = query;
    }
    return raw === null ? null : raw.slice(0, field.maxLength > 0 ? field.maxLength : raw.length);
  }

  function openLink() {
    const equation = linkedEquation();
    if (equation === null) return;
    setField(equation, equation.length, equation.length);
    solve();
  }

  function linkAddress() {
    return location.href.replace(/[?#].*$/, '') + '#' + encodeURIComponent(field.value);
  }

  // --- Pane colours: the window's, from the module, by kind of token, set on the pane as
  // the light scheme's roles (the dark scheme has its own).
  function readPaneStyles() {
    const role = ['comment', null, 'number', 'keyword'];
    for (const line of cText(engine._calvora_pane_styles()).split('\n')) {
      if (line === '') continue;
      const [kind, red, green, blue, bold] = line.split(' ').map(Number);
      if (!role[kind]) continue;
      pane.style.setProperty(`--window-${role[kind]}`, `rgb(${red}, ${green}, ${blue})`);
      pane.style.setProperty(`--window-${role[kind]}-weight`, bold ? 'bold' : 'normal');
    }
  }

  // --- Offline use and installing, where the browser allows a service worker (served
  // over http from localhost or https; never from disk).

  function offerOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext || !/^https?:$/.test(location.protocol)) return;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'calvora.webmanifest';
    document.head.appendChild(manifest);
    navigator.serviceWorker.register('calvora-worker.js').catch(() => { /* the page works without it */ });
  }

  // --- Start.

  function start(module) {
    engine = module;
    fieldRoom = engine._calvora_field_room();
    for (const line of cText(engine._calvora_identifiers()).split('\n')) {
      const [name, value] = line.split(' ');
      if (name) ids[name] = Number(value);
    }
    buildKeypad();
    readPaneStyles();
    buildLanguages();
    // The stored choice; on a first visit the language of the browser's locale, when a
    // language file declares it; else the list's default.
    const stored = readPref(PREF_LANGUAGE);
    const names = [...language.options].map((o) => o.value);
    let wanted = stored !== null && names.includes(stored) ? stored : '';
    if (stored === null && navigator.language) {
      const locale = new TextEncoder().encode(navigator.language.replace('-', '_'));
      wanted = withCBytes(locale, (ptr) => cText(engine._calvora_language_for_locale(ptr)));
    }
    applyLanguage(wanted);
    const clearing = readPref(PREF_AUTOCLEAR);
    if (clearing !== null) autoclear.checked = clearing === '1';
    reasons.checked = readPref(PREF_REASONS) === '1';
    allSolutions.checked = readPref(PREF_ALL) === '1';

    $('solver').addEventListener('submit', (e) => {
      e.preventDefault();
      solve();
    });
    field.addEventListener('input', markValid);
    field.addEventListener('keydown', (e) => {
      if ((e.key === 'ArrowUp' || e.key === 'ArrowDown') && !e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey) {
        e.preventDefault();
        walkHistory(e.key === 'ArrowUp');
      }
    });
    $('clear').addEventListener('click', clearPane);
    $('copy').addEventListener('click', copy);
    $('link').addEventListener('click', () => copyText(linkAddress(), $('link'), pageTexts.linkCopied));
    autoclear.addEventListener('change', () => writePref(PREF_AUTOCLEAR, autoclear.checked ? '1' : '0'));
    reasons.addEventListener('change', () => writePref(PREF_REASONS, reasons.checked ? '1' : '0'));
    allSolutions.addEventListener('change', () => writePref(PREF_ALL, allSolutions.checked ? '1' : '0'));
    $('picture').addEventListener('click', showPicture);
    language.addEventListener('change', () => {
      const applied = applyLanguage(language.value);
      if (applied) writePref(PREF_LANGUAGE, applied);
    });
    window.addEventListener('hashchange', openLink);
    field.disabled = false;
    $('solve').disabled = false;
    field.focus();
    openLink();
    offerOffline();
    document.body.dataset.ready = 'true';
  }

  function fail(error) {
    const p = $('failure');
    p.textContent = 'The equation engine could not be started: ' + error;
    p.hidden = false;
    document.body.dataset.ready = 'failed';
  }

  window.CalvoraEngine().then(start, fail);
})();
