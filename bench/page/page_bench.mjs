// The page against the same window written by hand: navigation to the whole board, cold (a fresh
// browser context) and warm (the same context again, answered by the service worker), read from
// the screenshots Chromium records in its trace; and the renderer's proportional set size. Each
// load starts in a tab already open, once the browser has finished building its own interface.
//
// Usage: node page_bench.mjs --numira DIST_WEB --logo resources/logo.bmp [--pairs N] [--out FILE.json]
//                            [--before OLDER_DIST_WEB] [--count 1] [--trace DIR] [--profile LOADS]
// With --before, an older build of the page takes its turn in each round as well, so both builds are
// measured against the peer in the same session. With --count, each page is loaded once instead and
// what it did until its first frame with the board is counted: calls to the 2D canvas, calls from
// the module to the page's script, canvases. With --trace, the first round's cold and warm loads of
// each page are also recorded with the main thread's work (script, wasm, style, layout, paint,
// requests) and written to DIR as SITE-cold.json and SITE-warm.json, for trace_summary.mjs or
// DevTools; those recordings cost time themselves, so that round's times are not comparable. With
// --profile, each build is loaded cold LOADS times under V8's sampling profiler instead, and the
// main thread's self time is listed by function: the module's own functions are named in a build
// linked with --profiling-funcs, the browser's own work is "(program)". The sampling slows the
// load: its figures are shares, not times.
// The hand-written peer is put together from bench/peers/page with the page's own two faces.
//
// Both folders are served from 127.0.0.1 by one plain static server: it sends a file's .br or .gz
// sibling when the browser accepts that encoding, as nginx's gzip_static and brotli_static do, and
// answers a question whether a file changed (If-Modified-Since) as every static server does.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { makePeer } from './peer.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, all) => {
  if (word.startsWith('--')) pairs.push([word.slice(2), all[i + 1]]);
  return pairs;
}, []));
const PAIRS = Number(args.pairs ?? 10);
const SITES = { numira: path.resolve(args.numira), peer: '', ...(args.before ? { before: path.resolve(args.before) } : {}) };
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.woff2': 'font/woff2', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

let bytesSent = 0;
function serve() {
  const server = http.createServer((req, res) => {
    const [, site, ...rest] = decodeURIComponent(req.url.split('?')[0]).split('/');
    let name = rest.join('/') || 'index.html';
    const root = SITES[site];
    const file = root && path.join(root, name);
    if (!file || !file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    // A file not changed since the browser's copy is answered without its body, as any server does.
    const modified = fs.statSync(file).mtime;
    const since = Date.parse(req.headers['if-modified-since'] ?? '');
    if (since >= Math.floor(modified.getTime() / 1000) * 1000) {
      res.writeHead(304, { 'Last-Modified': modified.toUTCString(), Vary: 'Accept-Encoding' }).end();
      return;
    }
    const accepts = req.headers['accept-encoding'] ?? '';
    const headers = { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
                      'Last-Modified': fs.statSync(file).mtime.toUTCString(), Vary: 'Accept-Encoding' };
    let body = file;
    for (const [token, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepts.includes(token) && fs.existsSync(file + ext)) {
        body = file + ext;
        headers['Content-Encoding'] = token;
        break;
      }
    }
    const data = fs.readFileSync(body);
    bytesSent += data.length;
    headers['Content-Length'] = data.length;
    res.writeHead(200, headers).end(data);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The board is whole once the page shows its last picture: the form's text is in and nothing moves.
const READY = {
  numira: () => document.getElementById('numira')?.dataset.state === 'running',
  before: () => document.getElementById('numira')?.dataset.state === 'running',
  peer: () => document.fonts.status === 'loaded' && document.getElementById('logo').complete,
};

function rendererPss(browserPid) {
  // The largest renderer: the page's own, not a spare one the browser keeps at hand.
  let largest = 0;
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes('--type=renderer')) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      const ppid = Number(/PPid:\s+(\d+)/.exec(status)[1]);
      const parent = fs.readFileSync(`/proc/${ppid}/cmdline`, 'utf8');
      if (ppid !== browserPid && !parent.includes('--type=zygote')) continue;
      const pss = Number(/Pss:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]);
      largest = Math.max(largest, pss);
    } catch { /* gone meanwhile */ }
  }
  return largest;
}

const SCREENSHOTS = ['disabled-by-default-devtools.screenshot', 'blink.user_timing', 'devtools.timeline'];
const DETAIL = [...SCREENSHOTS, 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm', 'v8.execute', 'blink',
  'loading', 'netlog', 'cc', 'gpu', 'toplevel', 'disabled-by-default-devtools.timeline.frame'];

// The machine's idle share over the next `ms`, from both cores' counters.
async function idleShare(ms) {
  const read = () => fs.readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
  const a = read();
  await sleep(ms);
  const b = read();
  const d = b.map((v, i) => v - a[i]);
  const total = d.reduce((x, y) => x + y, 0);
  return total > 0 ? (d[3] + d[4]) / total : 1;
}

// A new tab has Chromium build its own interface in a renderer beside the page's (the address bar's
// suggestions are a web page of their own): 150 to 350 ms of CPU on this machine's two cores,
// taken from whichever page is loading meanwhile, more from the one that loads longer. The clock
// starts at navigation, so the tab is opened first and the browser left to finish (at most 3 s).
async function settle() {
  await sleep(300);
  for (let waited = 300; waited < 3000; waited += 200) {
    if (await idleShare(200) >= 0.85) return;
  }
}

async function traced(context, url, ready, keep) {
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await settle();
  await page.tracing.start({ categories: keep ? DETAIL : SCREENSHOTS });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(ready, { polling: 20, timeout: 30000 });
  await sleep(800);
  const raw = await page.tracing.stop();
  if (keep) fs.writeFileSync(keep, raw);
  const trace = JSON.parse(new TextDecoder().decode(raw));
  const events = trace.traceEvents;
  // The page's own navigation: the browser's own pages (the omnibox's, at times) start beside it.
  const start = events.filter((e) => e.name === 'navigationStart' && e.args?.data?.documentLoaderURL === url)
    .map((e) => e.ts).sort((a, b) => a - b)[0];
  const shots = events.filter((e) => e.name === 'Screenshot' && e.ts >= start).sort((a, b) => a.ts - b.ts)
    .map((e) => ({ t: (e.ts - start) / 1000, jpeg: e.args.snapshot }));
  return { page, shots };
}

async function boardTime(decoder, shots) {
  // The first screenshot that shows what the last one shows, to a few JPEG levels.
  return decoder.evaluate(async (frames) => {
    const decode = async (b64) => {
      const img = new Image();
      img.src = 'data:image/jpeg;base64,' + b64;
      await img.decode();
      const c = new OffscreenCanvas(img.naturalWidth, img.naturalHeight);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const last = await decode(frames[frames.length - 1].jpeg);
    for (const f of frames) {
      const px = await decode(f.jpeg);
      if (px.length !== last.length) continue;
      let off = 0;
      for (let i = 0; i < px.length; i += 4) {
        if (Math.abs(px[i] - last[i]) > 40 || Math.abs(px[i + 1] - last[i + 1]) > 40 ||
            Math.abs(px[i + 2] - last[i + 2]) > 40) off++;
      }
      if (off <= px.length / 4 / 2000) return f.t;
    }
    return NaN;
  }, shots);
}

// Counts, from the page's first script on, the calls a page makes to any 2D canvas (methods and
// settings), the calls from its module to the page's script (every function the module imports),
// and the canvases it makes; read at the first frame after the page says it runs.
function countCalls() {
  const counts = { canvas: {}, module: 0, canvases: 0 };
  window.__numiraCounts = counts;
  const add = (name) => { counts.canvas[name] = (counts.canvas[name] ?? 0) + 1; };
  const P = CanvasRenderingContext2D.prototype;
  for (const name of Object.getOwnPropertyNames(P)) {
    const d = Object.getOwnPropertyDescriptor(P, name);
    if (typeof d.value === 'function' && name !== 'constructor') {
      const f = d.value;
      P[name] = function (...a) { add(name); return f.apply(this, a); };
    } else if (d.set) {
      Object.defineProperty(P, name, { ...d, set(v) { add(name + ' ='); d.set.call(this, v); } });
    }
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...a) { add('getContext'); return getContext.apply(this, a); };
  const create = Document.prototype.createElement;
  Document.prototype.createElement = function (tag, ...a) {
    if (String(tag).toLowerCase() === 'canvas') counts.canvases++;
    return create.call(this, tag, ...a);
  };
  const wrap = (imports) => {
    for (const space of Object.values(imports ?? {})) {
      for (const [name, f] of Object.entries(space)) {
        if (typeof f === 'function') space[name] = function (...a) { counts.module++; return f.apply(this, a); };
      }
    }
    return imports;
  };
  const streaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = (source, imports) => streaming(source, wrap(imports));
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (source, imports) => instantiate(source, wrap(imports));
  // The first frame once the page runs: a page that paints in its frame callbacks has painted.
  new MutationObserver((_, observer) => {
    if (document.getElementById('numira')?.dataset.state !== 'running') return;
    observer.disconnect();
    requestAnimationFrame(() => { window.__numiraFirstFrame = JSON.parse(JSON.stringify(counts)); });
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-state'] });
}

async function count(browser, base) {
  for (const site of Object.keys(SITES).filter((n) => n !== 'peer')) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.evaluateOnNewDocument(countCalls);
    await page.goto(`${base}/${site}/`, { waitUntil: 'load' });
    const c = await page.waitForFunction(() => window.__numiraFirstFrame, { polling: 20, timeout: 30000 })
      .then((h) => h.jsonValue());
    const total = Object.values(c.canvas).reduce((a, b) => a + b, 0);
    const top = Object.entries(c.canvas).sort((a, b) => b[1] - a[1]).map(([k, v]) => `${k} ${v}`).join(', ');
    console.log(`${site}: ${c.canvases} canvases, ${total} canvas calls (${top}), ${c.module} calls from the module to the page`);
    await context.close();
  }
}

async function profileCpu(browser, base, loads) {
  for (const site of Object.keys(SITES).filter((n) => n !== 'peer')) {
    const byFunction = new Map();
    let sampled = 0;
    for (let i = 0; i < loads; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 800, height: 600 });
      await settle();
      const cdp = await page.createCDPSession();
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
      await cdp.send('Profiler.start');
      await page.goto(`${base}/${site}/`, { waitUntil: 'load' });
      await page.waitForFunction(READY[site], { polling: 20, timeout: 30000 });
      // Until the first frame with the board is drawn.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const { profile } = await cdp.send('Profiler.stop');
      const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
      profile.samples.forEach((id, s) => {
        const { functionName, url } = nodes.get(id).callFrame;
        if (functionName === '(idle)') return;
        const name = `${functionName || '(anonymous)'} ${url.split('/').pop()}`.trim();
        const ms = (profile.timeDeltas[s + 1] ?? 0) / 1000;
        byFunction.set(name, (byFunction.get(name) ?? 0) + ms);
        sampled += ms;
      });
      await context.close();
    }
    console.log(`${site}: ${(sampled / loads).toFixed(1)} ms sampled per cold load, ${loads} loads; self time per load:`);
    for (const [name, ms] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, 45)) {
      console.log(`${(ms / loads).toFixed(1).padStart(7)}  ${name}`);
    }
  }
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numira-page-bench-'));
  SITES.peer = path.join(profile, 'peer');
  makePeer({ out: SITES.peer, logo: args.logo, fonts: SITES.numira });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true,
    userDataDir: path.join(profile, 'profile'),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--no-proxy-server', '--force-color-profile=srgb', '--disable-gpu',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  for (const p of await browser.pages()) await p.close();
  if (args.count || args.profile) {
    try {
      if (args.count) await count(browser, base);
      else await profileCpu(browser, base, Number(args.profile));
    } finally {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
    return;
  }
  const names = Object.keys(SITES);
  const runs = Object.fromEntries(names.map((n) => [n, []]));
  try {
    for (let i = 0; i < PAIRS; i++) {
      for (const site of i % 2 ? [...names].reverse() : names) {
        const context = await browser.createBrowserContext();
        bytesSent = 0;
        const keep = (when) => (args.trace && i === 0 ? path.join(args.trace, `${site}-${when}.json`) : undefined);
        if (args.trace) fs.mkdirSync(args.trace, { recursive: true });
        const cold = await traced(context, `${base}/${site}/`, READY[site], keep('cold'));
        const coldBytes = bytesSent;
        const pss = rendererPss(browser.process().pid);
        // Warm: once the service worker holds every file, the same page again in the same context.
        await cold.page.evaluate(async () => {
          const reg = await navigator.serviceWorker.ready;
          while (!navigator.serviceWorker.controller && reg.active?.state !== 'activated') await new Promise((r) => setTimeout(r, 20));
        });
        await sleep(300);
        await cold.page.close();
        bytesSent = 0;
        const warm = await traced(context, `${base}/${site}/`, READY[site], keep('warm'));
        const warmBytes = bytesSent;
        await warm.page.close();
        await context.close();
        runs[site].push({ coldShots: cold.shots, warmShots: warm.shots, pss, coldBytes, warmBytes });
      }
      process.stderr.write(`pair ${i + 1}/${PAIRS}\n`);
    }
    const decoder = await browser.newPage();
    const result = {};
    for (const site of names) {
      result[site] = [];
      for (const r of runs[site]) {
        result[site].push({ cold: await boardTime(decoder, r.coldShots), warm: await boardTime(decoder, r.warmShots),
                            pss: r.pss, coldBytes: r.coldBytes, warmBytes: r.warmBytes });
      }
    }
    const line = (what, key, unit, digits = 0, site = 'numira') => {
      const n = result[site].map((r) => r[key]);
      const p = result.peer.map((r) => r[key]);
      const ratios = n.map((v, i) => v / p[i]);
      console.log(`${what.padEnd(28)} ${site} ${median(n).toFixed(digits)} ${unit}, peer ${median(p).toFixed(digits)} ${unit}; ` +
                  `ratio of medians ${(median(n) / median(p)).toFixed(2)}, median of pair ratios ` +
                  `${median(ratios).toFixed(2)} (${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)})`);
    };
    console.log(`${PAIRS} rounds of ${names.join(', ')}, alternating; medians`);
    for (const site of names.filter((n) => n !== 'peer')) {
      line('cold, navigation to board', 'cold', 'ms', 0, site);
      line('warm, navigation to board', 'warm', 'ms', 0, site);
      line('renderer PSS after cold', 'pss', 'KiB', 0, site);
      line('bytes sent, cold', 'coldBytes', 'B', 0, site);
    }
    if (args.out) fs.writeFileSync(args.out, JSON.stringify(result, null, 1));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

await main();
