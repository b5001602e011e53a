// Whether two builds of the page draw the same pictures, device pixel for device pixel: the form at
// the start, with a number marked under the pointer, with the warning up and once it is put away,
// at several densities, in Chromium and Firefox. A change to how the page paints must leave them all
// as they were.
//
// Usage: node pictures.mjs --before OLD_DIST_WEB --after NEW_DIST_WEB [--out DIR]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, all) => {
  if (word.startsWith('--')) pairs.push([word.slice(2), all[i + 1]]);
  return pairs;
}, []));
const SITES = { before: path.resolve(args.before), after: path.resolve(args.after) };
const RUNS = [['chromium', 1], ['chromium', 1.25], ['chromium', 1.5], ['chromium', 2], ['firefox', 1]];
const BROWSERS = { chromium: ['chrome', '/usr/bin/chromium'], firefox: ['firefox', '/usr/bin/firefox-esr'] };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.woff2': 'font/woff2' };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = http.createServer((req, res) => {
  const [, site, ...rest] = decodeURIComponent(req.url.split('?')[0]).split('/');
  const root = SITES[site];
  const file = root && path.join(root, rest.join('/') || 'index.html');
  if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' }).end(fs.readFileSync(file));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}`;

const cell = (n) => [((n - 1) % 10) * 40 + 29, Math.floor((n - 1) / 10) * 40 + 29];

// The pictures of one build, each once the page has stopped changing.
async function pictures(browser, site, scale) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: scale });
  await page.goto(`${base}/${site}/`);
  await page.waitForFunction(() => document.getElementById('numira').dataset.state === 'running', { timeout: 30000 });
  const box = await page.evaluate(() => {
    const r = document.querySelector('.numira-form').getBoundingClientRect();
    return [r.x, r.y];
  });
  const at = ([x, y]) => [box[0] + x, box[1] + y];
  const shot = async () => {
    let last = null;
    for (;;) {
      await sleep(300);
      const png = Buffer.from(await page.screenshot({ clip: { x: box[0], y: box[1], width: 640, height: 436 } }));
      if (last && png.equals(last)) return png;
      last = png;
    }
  };
  const shots = { start: await shot() };
  await page.mouse.click(...at(cell(50)));
  shots.marked = await shot();
  await page.mouse.click(...at([481, 319]));
  shots.warning = await shot();
  await page.mouse.click(...at([590, 320]));
  await page.mouse.move(...at(cell(34)));
  shots.away = await shot();
  await page.close();
  return shots;
}

// Differing bytes of the two pictures' pixels, decoded in the browser.
async function differing(browser, a, b) {
  const page = await browser.newPage();
  const n = await page.evaluate(async (a, b) => {
    const load = async (s) => {
      const i = new Image();
      i.src = 'data:image/png;base64,' + s;
      await i.decode();
      const c = new OffscreenCanvas(i.width, i.height);
      const g = c.getContext('2d');
      g.drawImage(i, 0, 0);
      return g.getImageData(0, 0, i.width, i.height).data;
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.length !== y.length) return -1;
    let n = 0;
    for (let i = 0; i < x.length; i += 4) if (x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2]) n++;
    return n;
  }, a.toString('base64'), b.toString('base64'));
  await page.close();
  return n;
}

const out = args.out && path.resolve(args.out);
if (out) fs.mkdirSync(out, { recursive: true });
let changed = 0;
try {
  for (const [kind, scale] of RUNS) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numira-pictures-'));
    const [name, executablePath] = BROWSERS[kind];
    const browser = await puppeteer.launch({
      browser: name, executablePath, headless: true, userDataDir: path.join(profile, 'p'),
      args: name === 'chrome' ? ['--force-color-profile=srgb', '--disable-gpu', '--no-first-run',
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])] : [],
      extraPrefsFirefox: { 'gfx.color_management.mode': 0 },
    });
    try {
      const before = await pictures(browser, 'before', scale);
      const after = await pictures(browser, 'after', scale);
      // Chromium decodes; Firefox only takes the pictures.
      const decoder = kind === 'chromium' ? browser : null;
      for (const state of Object.keys(before)) {
        const same = before[state].equals(after[state]);
        const n = same ? 0 : decoder ? await differing(decoder, before[state], after[state]) : 'some';
        if (n !== 0) changed++;
        console.log(`${kind} ${scale} ${state}: ${n === 0 ? 'same' : `${n} device pixels differ`}`);
        if (out && n !== 0) {
          for (const [which, shots] of [['before', before], ['after', after]]) {
            fs.writeFileSync(path.join(out, `${kind}-${scale}-${state}-${which}.png`), shots[state]);
          }
        }
      }
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.close();
}
process.exitCode = changed ? 1 : 0;
