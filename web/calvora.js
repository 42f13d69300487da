// SPDX-License-Identifier: MIT
// The page around the WebAssembly module: the keypad, Solve, the solution pane with its
// colours, Clear result(s), Copy, the auto-clear box and the language choice. A classic
// script rather than an ES module, because a browser refuses module scripts on a page opened
// straight from disk.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const field = $('equation');
  const pane = $('pane');
  const autoclear = $('autoclear');
  const language = $('language');

  // The page's own preferences, the only thing it keeps.
  const PREF_LANGUAGE = 'calvora.language';
  const PREF_AUTOCLEAR = 'calvora.autoclear';

  const KEY_DELETE = 2, KEY_CLEAR_ALL = 3;  // the actions of the module's key table
  const TEXT_CAPTION = 0, TEXT_TOOLTIP = 1, TEXT_MENU = 2, TEXT_FILE_POPUP = 3;
  const TOKEN_CLASS = ['comment', null, 'number', 'keyword'];  // by token kind; strings never occur

  // The identifiers the texts are filed under, from the module (the window's).
  const ids = {};

  let engine = null;
  let fieldRoom = 500;
  let languageBytes = [];  // the list's names as bytes, by option index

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

  // A menu text as a button caption: no accelerator after the tab, no mnemonic ampersand.
  function caption(text) {
    return text.split('\t')[0].replace(/&(.)/g, '$1');
  }

  // --- The keypad: the window's key table and its rules, both from the module.

  function setField(state) {
    field.value = state.text;
    field.focus();
    field.setSelectionRange(state.selStart, state.selEnd);
  }

  // What a key press does to the field, by the module's rules (the window's), or null when
  // it changes nothing. The field's text crosses as UTF-16, as the browser keeps it.
  function pressedText(key) {
    const text = field.value.slice(0, engine._calvora_key_room());
    const at = engine._calvora_key_field() >> 1;
    for (let i = 0; i < text.length; ++i) engine.HEAPU16[at + i] = text.charCodeAt(i);
    const n = engine._calvora_key_press(key.id, text.length, field.selectionStart, field.selectionEnd);
    if (n < 0) return null;
    let result = '';
    for (let i = 0; i < n; i += 4096)
      result += String.fromCharCode.apply(null, engine.HEAPU16.subarray(at + i, at + Math.min(n, i + 4096)));
    const sel = engine._calvora_key_selection() >> 2;
    return { text: result, selStart: engine.HEAP32[sel], selEnd: engine.HEAP32[sel + 1] };
  }

  function pressKey(key) {
    const hadSelection = field.selectionStart !== field.selectionEnd;
    const result = pressedText(key);
    if (key.action === KEY_CLEAR_ALL) {
      clearEquation();
      return;
    }
    if (!result) return;
    if (key.action === KEY_DELETE && hadSelection) {
      // The selection goes; the focus stays on the key.
      field.value = result.text;
      field.setSelectionRange(result.selStart, result.selEnd);
    } else {
      setField(result);
    }
  }

  function clearEquation() {
    field.value = '';
    document.title = 'Calvora';
  }

  const keyButtons = new Map();

  function buildKeypad() {
    const lines = cText(engine._calvora_keypad()).split('\n').filter((l) => l.length > 0);
    const keys = lines.map((line) => {
      const [id, action, x, y, cx, label, inserts] = line.split('\t');
      return { id: Number(id), action: Number(action), x: Number(x), y: Number(y), cx: Number(cx), label, inserts };
    });
    // The window's rows, top to bottom, each left to right; where the window leaves more
    // than its usual two units between keys, a group starts here too.
    const rows = [...new Set(keys.map((k) => k.y))].sort((a, b) => a - b);
    const box = $('keypad');
    for (const y of rows) {
      const row = document.createElement('div');
      row.className = 'keypad-row';
      const inRow = keys.filter((k) => k.y === y).sort((a, b) => a.x - b.x);
      let lastEnd = null;
      for (const key of inRow) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = key.label;
        b.dataset.key = String(key.id);
        const classes = [];
        if (key.label.length === 3) classes.push('function');
        if (lastEnd !== null && key.x - lastEnd > 2) classes.push('group-start');
        b.className = classes.join(' ');
        lastEnd = key.x + key.cx;
        b.addEventListener('click', () => pressKey(key));
        row.appendChild(b);
        keyButtons.set(key.id, b);
      }
      box.appendChild(row);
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
    $('equation-label').textContent = text(TEXT_CAPTION, ids['equation-label']);
    $('solve').textContent = text(TEXT_CAPTION, ids.solve);
    $('autoclear-label').textContent = text(TEXT_CAPTION, ids.autoclear);
    $('clear').textContent = caption(text(TEXT_MENU, ids.clear));
    $('copy').textContent = caption(text(TEXT_MENU, ids.copy));
    $('language-label').textContent = caption(text(TEXT_FILE_POPUP, ids['language-popup']));
    field.title = field.placeholder = text(TEXT_TOOLTIP, ids.equation);
    // The language the texts are in, for screen readers and hyphenation.
    const locale = cText(engine._calvora_language_locale());
    document.documentElement.lang = locale ? locale.replace('_', '-') : 'en';
    for (const [id, button] of keyButtons) {
      const tip = text(TEXT_TOOLTIP, id);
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

  // Appends the piece the module made: plain text between the tokens, a span per coloured
  // token; line ends shown as one line break each.
  function appendPiece(bytes, tokens) {
    const asUtf8 = isUtf8(bytes);
    const text = (a, b) => decode(bytes.subarray(a, b), asUtf8).replace(/\r\n/g, '\n');
    const out = document.createDocumentFragment();
    let last = 0;
    for (let i = 0; i < tokens.length; i += 3) {
      const kind = tokens[i], begin = tokens[i + 1], end = begin + tokens[i + 2];
      if (begin > last) out.appendChild(document.createTextNode(text(last, begin)));
      const span = document.createElement('span');
      span.className = TOKEN_CLASS[kind] || 'comment';
      const style = paneStyles[kind] || paneStyles[0];
      if (style) {
        span.style.color = style.color;
        span.style.fontWeight = style.weight;
      }
      span.textContent = text(begin, end);
      out.appendChild(span);
      last = end;
    }
    if (last < bytes.length) out.appendChild(document.createTextNode(text(last, bytes.length)));
    pane.appendChild(out);
  }

  function solve() {
    writeField(field.value);
    if (autoclear.checked) clearPane();
    const n = engine._calvora_solve();
    const bytes = engine.HEAPU8.slice(engine._calvora_piece(), engine._calvora_piece() + n);
    const count = engine._calvora_token_count();
    const at = engine._calvora_tokens() >> 2;
    const tokens = count > 0 ? engine.HEAP32.slice(at, at + 3 * count) : [];
    appendPiece(bytes, tokens);
    pane.scrollTop = pane.scrollHeight;
  }

  // --- Copy: the pane's selection, or its whole text when nothing in it is selected.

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

  function copy() {
    const selected = paneSelection();
    const text = selected !== null ? selected : pane.textContent;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(() => copyWithCommand(text));
    } else {
      copyWithCommand(text);
    }
  }

  // The pane's colours are the window's, from the module, by kind of token. They are set
  // on each token's element through the CSS object model, which the Content-Security-Policy
  // allows (it allows no inline style, and a page opened from disk may not edit its sheet).
  const paneStyles = [];
  function readPaneStyles() {
    for (const line of cText(engine._calvora_pane_styles()).split('\n')) {
      if (line === '') continue;
      const [kind, red, green, blue, bold] = line.split(' ').map(Number);
      paneStyles[kind] = { color: `rgb(${red}, ${green}, ${blue})`, weight: bold ? 'bold' : 'normal' };
    }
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

    $('solver').addEventListener('submit', (e) => {
      e.preventDefault();
      solve();
    });
    $('clear').addEventListener('click', clearPane);
    $('copy').addEventListener('click', copy);
    autoclear.addEventListener('change', () => writePref(PREF_AUTOCLEAR, autoclear.checked ? '1' : '0'));
    language.addEventListener('change', () => {
      const applied = applyLanguage(language.value);
      if (applied) writePref(PREF_LANGUAGE, applied);
    });
    field.disabled = false;
    $('solve').disabled = false;
    field.focus();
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
