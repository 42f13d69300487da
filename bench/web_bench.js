// SPDX-License-Identifier: MIT
// Benchmarks of the web page in headless Chromium (not a test: it prints figures).
//   node web_bench.js PAGE_DIR CORPUS [ENGINE_BENCH]     (CALVORA_BENCH_BLOCKS: the last mark)
// The pane: with auto-clear off, x^2-5*x+6=0 solved again and again up to 2,000 blocks;
// the median time of one solve (the page's Solve handler) and of a solve with the frame
// that shows it, over the 20 solves before each mark. The engine: the corpus solved by the
// WebAssembly module alone (no check, no block), the best of ten rounds, against the
// native engine_bench's BM_Corpus in the same run when its path is given.
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { findChromium } = require(require('path').join(__dirname, '..', 'tests', 'web', 'chromium'));

const [pageDir, corpusFile, engineBench] = process.argv.slice(2);
if (!corpusFile) {
  console.error('usage: node web_bench.js PAGE_DIR CORPUS [ENGINE_BENCH]');
  process.exit(2);
}


async function main() {
  const corpus = fs.readFileSync(corpusFile, 'utf8').split('\n').map((l) => l.replace(/\r$/, '')).filter((l) => l.length);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'calvora-bench-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, pipe: true, protocolTimeout: 0,
    defaultViewport: { width: 1280, height: 800 } });
  try {
    const page = await browser.newPage();
    await page.goto('file://' + path.resolve(pageDir, 'index.html'), { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]');

    // --- The pane.
    // CALVORA_BENCH_BLOCKS stops earlier, for a page whose solves slow down as the pane grows.
    const upTo = Number(process.env.CALVORA_BENCH_BLOCKS || 2000);
    const marks = [50, 200, 500, 1000, 2000].filter((m) => m <= upTo);
    const pane = await page.evaluate(async (marks) => {
      const field = document.getElementById('equation');
      const form = document.getElementById('solver');
      document.getElementById('autoclear').checked = false;
      // The time from a solve to the end of the frame that shows it, and the frame's own
      // work: from its animation callbacks to the task after it (style, layout, paint).
      let work = 0;
      const frame = () => new Promise((done) => requestAnimationFrame(() => {
        const f0 = performance.now();
        setTimeout(() => { work = performance.now() - f0; done(); }, 0);
      }));
      const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
      const rows = [];
      let solves = [], framed = [], works = [];
      for (let n = 1; n <= marks[marks.length - 1]; ++n) {
        field.value = 'x^2-5*x+6=0';
        const t0 = performance.now();
        form.requestSubmit();
        const t1 = performance.now();
        // Every tenth solve waits for its frame; the others follow at once, as fast typing would.
        if (n % 10 === 0) {
          await frame();
          framed.push(performance.now() - t0);
          works.push(work);
        }
        solves.push(t1 - t0);
        if (marks.includes(n)) {
          rows.push({ blocks: n, solve: median(solves.slice(-20)), framed: median(framed.slice(-5)), work: median(works.slice(-5)) });
        }
      }
      return rows;
    }, marks);
    console.log('pane, auto-clear off: blocks | ms per solve (median of 20) | ms to the end of its frame | ms of the frame\'s work (medians of 5)');
    for (const r of pane) {
      console.log(`${String(r.blocks).padStart(6)} | ${r.solve.toFixed(2).padStart(7)} | ${r.framed.toFixed(2).padStart(7)} | ${r.work.toFixed(2).padStart(7)}`);
    }

    // --- The engine alone, in a module of its own.
    const wasmCorpus = (solver) => page.evaluate(async (equations, solver) => {
      const m = await CalvoraEngine();
      const field = m._calvora_field();
      const room = m._calvora_field_room();
      const bytes = equations.map((e) => new TextEncoder().encode(e).slice(0, room - 1));
      const round = () => {
        const t0 = performance.now();
        for (const b of bytes) {
          m.HEAPU8.set(b, field);
          m.HEAPU8[field + b.length] = 0;
          m[solver]();
        }
        return performance.now() - t0;
      };
      round();  // compiled and warm
      let best = Infinity;
      for (let i = 0; i < 10; ++i) best = Math.min(best, round());
      return best;
    }, corpus, solver);
    for (const [what, solver, native] of [['engine alone', '_calvora_engine_solve', 'BM_Corpus'],
      ['engine and check', '_calvora_checked_solve', 'BM_CorpusChecked']]) {
      const wasm = await wasmCorpus(solver);
      console.log(`${what}, WebAssembly: ${corpus.length} equations in ${wasm.toFixed(2)} ms (best of 10 rounds)`);
      if (!engineBench) continue;
      const r = spawnSync(engineBench, [`--benchmark_filter=^${native}$`, '--benchmark_format=json',
        '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'], { encoding: 'utf8' });
      if (r.status !== 0) throw new Error(`${engineBench}: status ${r.status}\n${r.stderr}`);
      const runs = JSON.parse(r.stdout).benchmarks.filter((b) => b.aggregate_name === 'median');
      const ms = runs[0].real_time * { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[runs[0].time_unit];
      console.log(`${what}, native (${native}): ${ms.toFixed(2)} ms (median of 5); WebAssembly / native ${(wasm / ms).toFixed(2)}`);
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
