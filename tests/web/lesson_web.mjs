// Plays the lesson in the page the way a learner does and reads the answers back off screenshots.
//
// Usage: node lesson_web.mjs --browser chromium|firefox --dist DIR [--scale N]
//                            [--mode lesson|keyboard_exit|focus|density|metrics|missing_file|unknown_types|offline]
//
// The page is served from 127.0.0.1 by a server this test starts on a port of its own, and opened
// in Debian's browser with a fresh profile. Every action is a real mouse or keyboard event sent
// through the browser's input pipeline; every check reads pixels of a screenshot. Set
// NUMIRA_SCREENSHOTS to a folder to keep a picture of the page at each step.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

const CAPTION = 'Vantiso\u2500\u2500Numira';
const VIEWPORT = { width: 800, height: 600 };
const CLIENT = { width: 640, height: 436 };

const GREEN = [0x80, 0xff, 0x80];
const BLUE = [0x00, 0x00, 0xff];
const AQUA = [0x00, 0xff, 0xff];
const WHITE = [0xff, 0xff, 0xff];
const NAVY = [0x00, 0x00, 0x80];
const RED = [0xff, 0x00, 0x00];

// Form rectangles (x, y, w, h), in the form's own pixels.
export const NEXT = [416, 278, 130, 82];
export const EXIT = [472, 400, 75, 33];
const HINT_BOX = [416, 23, 217, 249];
export const TITLE = [424, 28, 66, 21];
const BOARD = [8, 8, 402, 402];
const QUIET_SPOT = [590, 320]; // plain form surface: no cell, button or picture under it

export const PRIMES = [2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97];

// The lesson as the learner plays it; "wrong" is a slip sent first, read, clicked away and put right.
const LESSON = [
  { marks: [1], wrong: null },
  { multiplesOf: 2, wrong: ['forget', 100] },
  { multiplesOf: 3, wrong: null },
  // The warning lies over the board: a click where cell 7 is beneath it is the warning's.
  { marks: [25, 35, 55, 65, 85, 95], wrong: ['also', 5], putAwayOn: 7 },
  { marks: [49, 77, 91], wrong: ['also', 97] },
];

const DOUBLE_CLICK_GAP = 600; // ms: longer than any double-click interval, so two clicks stay two
export const POLL_TIMEOUT = 20000;

const BROWSERS = {
  chromium: { browser: 'chrome', executablePath: '/usr/bin/chromium' },
  firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr' },
};

export class Failure extends Error {}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const hex = (c) => '#' + c.map((v) => v.toString(16).padStart(2, '0').toUpperCase()).join('');
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

export function cellRect(n) {
  return [((n - 1) % 10) * 40 + 10, Math.floor((n - 1) / 10) * 40 + 10, 38, 38];
}

export function centre([x, y, w, h]) {
  return [x + Math.floor(w / 2), y + Math.floor(h / 2)];
}

export async function poll(what, probe, timeout = POLL_TIMEOUT) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const [ok, detail] = await probe();
    if (ok) return detail;
    if (Date.now() > deadline) throw new Failure(`${what}: ${detail}`);
    await sleep(50);
  }
}

// One screenshot of the form, read in the form's own pixels whatever the density.
class Shot {
  constructor(png, scale) {
    this.png = png;
    this.image = decodePng(png);
    this.scale = scale;
  }

  px(x, y) {
    const s = this.scale;
    const { width, channels, pixels } = this.image;
    const i = ((y * s + Math.floor(s / 2)) * width + x * s + Math.floor(s / 2)) * channels;
    return [pixels[i], pixels[i + 1], pixels[i + 2]];
  }

  // Every device pixel of the rectangle, so a density shows all it draws.
  *devicePixels([x0, y0, w, h]) {
    const s = this.scale;
    const { width, channels, pixels } = this.image;
    for (let y = y0 * s; y < (y0 + h) * s; y++) {
      for (let x = x0 * s; x < (x0 + w) * s; x++) {
        const i = (y * width + x) * channels;
        yield [pixels[i], pixels[i + 1], pixels[i + 2]];
      }
    }
  }

  count(rect, colour) {
    let n = 0;
    for (const p of this.devicePixels(rect)) if (same(p, colour)) n++;
    return n;
  }

  share(rect, colour) {
    return this.count(rect, colour) / (rect[2] * rect[3] * this.scale * this.scale);
  }

  raw(rect) {
    return Buffer.from([...this.devicePixels(rect)].flat()).toString('base64');
  }

  cellState(n) {
    const rect = cellRect(n);
    if (this.share(rect, GREEN) === 1) return 'gone';
    const blue = this.count(rect, BLUE);
    const aqua = this.count(rect, AQUA);
    if (blue && !aqua) return 'plain';
    if (aqua && !blue) return 'marked';
    return `unreadable (blue ${blue}, aqua ${aqua} px)`;
  }
}

// Serves the page folder, as any static server would; names in `hidden` answer 404.
// `types` overrides what a name's extension is served as, as a server that does not know one does.
export async function serve(dir, hidden = [], types = {}) {
  types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.woff2': 'font/woff2', '.png': 'image/png', '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json', ...types,
  };
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, name);
    if (hidden.includes(name) || !file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      for (const s of sockets) s.destroy();
      server.close(resolve);
    }),
  };
}

async function launch(kind, profile) {
  const { browser, executablePath } = BROWSERS[kind];
  if (!fs.existsSync(executablePath)) {
    throw new Failure(`${executablePath} is not installed (scripts/install-dependencies.sh installs it)`);
  }
  // Nothing of the caller's: no proxy, no home, no display; the network here is closed.
  const env = { PATH: process.env.PATH, HOME: profile, TMPDIR: profile, LANG: 'C.UTF-8' };
  const args = browser === 'chrome'
    ? ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--no-proxy-server', '--force-color-profile=srgb', '--disable-gpu',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])]
    : [];
  return puppeteer.launch({
    browser, executablePath, headless: true, userDataDir: path.join(profile, 'profile'), env, args,
    extraPrefsFirefox: { 'network.proxy.type': 0, 'app.update.enabled': false, 'gfx.color_management.mode': 0 },
  });
}

// Where a frame's content starts in the top page.
async function frameOffset(frame) {
  const element = await frame.frameElement();
  if (!element) return [0, 0];
  const [x, y] = await element.evaluate((e) => {
    const r = e.getBoundingClientRect();
    return [r.x + e.clientLeft, r.y + e.clientTop];
  });
  const [outerX, outerY] = await frameOffset(frame.parentFrame());
  return [outerX + x, outerY + y];
}

// `frame` is the page's own frame when a host page frames it.
export class Page {
  constructor(page, scale, shots, frame = page.mainFrame()) {
    this.page = page;
    this.frame = frame;
    this.scale = scale;
    this.shots = shots;
  }

  async open(url) {
    await this.page.setViewport({ ...VIEWPORT, deviceScaleFactor: this.scale });
    await this.page.goto(url);
    // The module has run once the page says what became of it.
    await this.page.waitForFunction(() => document.getElementById('numira').dataset.state !== 'loading',
      { timeout: POLL_TIMEOUT });
    return this.state();
  }

  state() {
    return this.frame.evaluate(() => document.getElementById('numira').dataset.state);
  }

  text() {
    return this.frame.evaluate(() => document.getElementById('numira').innerText.trim());
  }

  async findForm() {
    const box = await this.frame.evaluate(() => {
      const r = document.querySelector('.numira-form')?.getBoundingClientRect();
      return r && { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    if (!box) throw new Failure('the page shows no form');
    const [x, y] = await frameOffset(this.frame);
    this.origin = [x + box.x, y + box.y];
    return box;
  }

  async grab() {
    const png = await this.page.screenshot({
      clip: { x: this.origin[0], y: this.origin[1], width: CLIENT.width, height: CLIENT.height },
    });
    return new Shot(Buffer.from(png), this.scale);
  }

  keep(shot, name) {
    if (this.shots) fs.writeFileSync(path.join(this.shots, name), shot.png);
  }

  async click(...points) {
    for (const [x, y] of points) await this.page.mouse.click(this.origin[0] + x, this.origin[1] + y);
  }

  async doubleClick([x, y]) {
    await this.page.mouse.click(this.origin[0] + x, this.origin[1] + y, { count: 2 });
  }

  async moveTo([x, y]) {
    await this.page.mouse.move(this.origin[0] + x, this.origin[1] + y);
  }
}

export class Lesson {
  constructor(page) {
    this.page = page;
    this.present = new Set(Array.from({ length: 100 }, (_, i) => i + 1));
    this.marked = new Set();
    this.keptWarning = false;
  }

  expectedState(n) {
    if (!this.present.has(n)) return 'gone';
    return this.marked.has(n) ? 'marked' : 'plain';
  }

  mismatches(shot, cells = range(1, 100)) {
    return cells.filter((n) => shot.cellState(n) !== this.expectedState(n))
      .map((n) => `cell ${n} is ${shot.cellState(n)}, expected ${this.expectedState(n)}`);
  }

  waitBoard(what, cells) {
    return poll(what, async () => {
      const shot = await this.page.grab();
      if (warningShown(shot)) throw new Failure(`${what}: a warning covers the board instead`);
      const bad = this.mismatches(shot, cells);
      return [!bad.length, bad.length ? bad.slice(0, 6).join('; ') : shot];
    });
  }

  async clickCells(cells) {
    await this.page.click(...cells.map((n) => centre(cellRect(n))));
  }

  async settleOn(n) {
    await this.page.moveTo(centre(cellRect(n)));
    await poll(`no red hover frame drew itself around cell ${n}`,
      async () => [hoverFrameOn(await this.page.grab(), n), `pixel at cell ${n}'s left edge is not ${hex(RED)}`]);
  }

  async checkToggle() {
    const n = 50;
    await this.clickCells([n]);
    this.marked.add(n);
    const shot = await this.waitBoard(`clicking cell ${n} did not mark it`, [n]);
    if (!buttonShown(shot, NEXT)) throw new Failure('the Next button did not appear after the first click');
    await sleep(DOUBLE_CLICK_GAP);
    await this.clickCells([n]);
    this.marked.delete(n);
    await this.waitBoard(`a second click on cell ${n} did not unmark it`, [n]);
  }

  async checkDoubleClick() {
    const n = 60;
    await sleep(DOUBLE_CLICK_GAP);
    await this.page.doubleClick(centre(cellRect(n)));
    this.marked.add(n);
    await this.settleOn(n);
    const bad = this.mismatches(await this.page.grab(), [n]);
    if (bad.length) throw new Failure(`a double click on cell ${n} did not toggle it exactly once: ${bad[0]}`);
    await sleep(DOUBLE_CLICK_GAP);
    await this.clickCells([n]);
    this.marked.delete(n);
    await this.waitBoard(`a click on cell ${n} after its double click did not unmark it`, [n]);
  }

  async checkHoverStaysOnCells() {
    await this.settleOn(34);
    for (const spot of [QUIET_SPOT, centre(HINT_BOX), centre(EXIT)]) {
      await this.page.moveTo(spot);
      await sleep(100);
      if (!hoverFrameOn(await this.page.grab(), 34)) {
        throw new Failure(`the hover frame left cell 34 when the pointer moved to (${spot}), which is no cell`);
      }
    }
  }

  stepMarks(step) {
    if (step.multiplesOf) {
      const p = step.multiplesOf;
      return [...this.present].sort((a, b) => a - b).filter((n) => n % p === 0 && n !== p);
    }
    return [...step.marks];
  }

  async mark(cells, what) {
    const todo = cells.filter((n) => !this.marked.has(n));
    await this.clickCells(todo);
    todo.forEach((n) => this.marked.add(n));
    return this.waitBoard(what);
  }

  async unmark(cells, what) {
    await this.clickCells(cells);
    cells.forEach((n) => this.marked.delete(n));
    return this.waitBoard(what);
  }

  // `putAway` is how the learner makes the warning go: a click on it unless told otherwise.
  async checkWarning(step, before, slip, putAway = () => this.page.click(QUIET_SPOT)) {
    const shot = await poll(`step ${step}: sending a board with ${slip} brought up no warning over the board`,
      async () => {
        const s = await this.page.grab();
        const visible = [...this.present].filter((n) =>
          s.count(cellRect(n), WHITE) || s.count(cellRect(n), BLUE) || s.count(cellRect(n), AQUA));
        const navy = s.count(BOARD, NAVY);
        if (visible.length) return [false, `cells ${visible.slice(0, 8)} still show their bevel or number`];
        if (navy < 500 * this.page.scale ** 2) return [false, `only ${navy} ${hex(NAVY)} message pixels over the board`];
        if (!buttonHidden(s, EXIT)) return [false, 'the Exit button still shows'];
        return [true, s];
      });
    const white = shot.share(HINT_BOX, WHITE);
    if (white < 0.6) {
      throw new Failure(`step ${step}: the hint box does not show through the warning (${Math.round(white * 100)}% white)`);
    }
    if (!this.keptWarning) {
      await this.page.keep(shot, 'step-wrong.png');
      this.keptWarning = true;
    }
    await putAway();
    await poll(`step ${step}: putting the warning away`, async () => {
      const s = await this.page.grab();
      if (!buttonShown(s, EXIT)) return [false, 'the Exit button is still covered'];
      const changed = range(1, 100).filter((n) => s.raw(cellRect(n)) !== before.raw(cellRect(n)));
      if (changed.length) return [false, `the board is not as it was before Next, cells ${changed.slice(0, 10)} differ`];
      if (!buttonShown(s, NEXT)) return [false, 'the Next button did not come back'];
      return [true, s];
    });
  }

  async checkPassed(step, titleBefore) {
    const removed = [...this.marked].sort((a, b) => a - b);
    for (const n of this.marked) this.present.delete(n);
    this.marked.clear();
    await this.waitBoard(`step ${step}: Next did not remove the marked numbers ${removed}`);
    return poll(`step ${step}: after a right board`, async () => {
      const s = await this.page.grab();
      if (!buttonHidden(s, NEXT)) return [false, 'the Next button still shows'];
      if (s.raw(TITLE) === titleBefore) return [false, 'the step title did not change'];
      return [true, s];
    });
  }

  // Keys pressed right after a passed step: Next had the focus and is gone, so they press nothing.
  async checkKeysPressNothing() {
    for (const key of ['Enter', ' ']) await this.page.page.keyboard.press(key);
    await this.settleOn(3);
    if ((await this.page.state()) !== 'running') {
      throw new Failure(`pressing Enter and Space after a passed step ended the lesson: the page says "${await this.page.text()}"`);
    }
    const bad = this.mismatches(await this.page.grab());
    if (bad.length) throw new Failure('a key press after a passed step changed the board: ' + bad.slice(0, 6).join('; '));
  }

  async clicksChangeNothing(when, cells, settle) {
    const before = await this.page.grab();
    await this.clickCells(cells);
    await this.settleOn(settle);
    const shot = await this.page.grab();
    const bad = this.mismatches(shot);
    if (bad.length) throw new Failure(`${when}: a click changed the board: ` + bad.slice(0, 6).join('; '));
    if (buttonShown(shot, NEXT) !== buttonShown(before, NEXT)) {
      throw new Failure(`${when}: a click that should be ignored changed the Next button`);
    }
  }

  async play() {
    const start = await this.page.grab();
    const startTitle = start.raw(TITLE);
    const bad = this.mismatches(start);
    if (bad.length) throw new Failure('the board at the start is not 1 to 100 in blue: ' + bad.slice(0, 6).join('; '));
    if (!buttonHidden(start, NEXT)) throw new Failure('the Next button shows before any number was clicked');
    if (start.share(HINT_BOX, WHITE) < 0.9) throw new Failure('the hint box is not white at the start');
    await this.page.keep(start, 'start.png');

    await this.checkToggle();
    await this.checkDoubleClick();
    await this.checkHoverStaysOnCells();
    let title = startTitle;
    for (const [index, step] of LESSON.entries()) {
      const i = index + 1;
      const marks = this.stepMarks(step);
      if (step.wrong) {
        const [kind, n] = step.wrong;
        const slip = kind === 'forget' ? `${n} left unmarked` : `${n} marked too`;
        const sent = kind === 'forget' ? marks.filter((m) => m !== n) : [...marks, n];
        const before = await this.mark(sent, `step ${i}: the board did not show the marks`);
        await this.page.click(centre(NEXT));
        const putAway = step.putAwayOn ? () => this.page.click(centre(cellRect(step.putAwayOn))) : undefined;
        await this.checkWarning(i, before, slip, putAway);
        if (kind === 'forget') {
          await this.mark([n], `step ${i}: marking ${n} after the warning failed`);
        } else {
          await sleep(DOUBLE_CLICK_GAP);
          await this.unmark([n], `step ${i}: unmarking ${n} after the warning failed`);
        }
      }
      const shot = await this.mark(marks, `step ${i}: the board did not show the marks`);
      await this.page.keep(shot, `step-${i}.png`);
      await this.page.click(centre(NEXT));
      title = (await this.checkPassed(i, title)).raw(TITLE);
      if (i === 1) {
        await this.checkKeysPressNothing();
        await this.clicksChangeNothing('step 2, clicking where 1 was', [1], 2);
      }
    }
    const left = [...this.present].sort((a, b) => a - b);
    if (left.join() !== PRIMES.join()) throw new Failure(`the numbers left are ${left}, not the primes below 100`);
    const done = await this.page.grab();
    if (done.raw(TITLE) === startTitle) throw new Failure('the title still reads as at the start after the last step');
    await this.page.keep(done, 'step-done.png');
    await this.clicksChangeNothing('after the last step', [2, 97, 4], 3);
  }
}

export function range(from, to) {
  return Array.from({ length: to - from + 1 }, (_, i) => from + i);
}

export function warningShown(shot) {
  return shot.count(BOARD, NAVY) >= 500 * shot.scale ** 2 && buttonHidden(shot, EXIT);
}

export function differingPixels(a, b) {
  const [p, q] = [a.image.pixels, b.image.pixels];
  if (a.image.width !== b.image.width || p.length !== q.length) return `all (${a.image.width} and ${b.image.width} wide)`;
  let n = 0;
  for (let i = 0; i < p.length; i++) if (p[i] !== q[i]) n++;
  return n;
}

export const samePicture = (a, b) => differingPixels(a, b) === 0;

export function hoverFrameOn(shot, n) {
  const [x, y, w, h] = cellRect(n);
  return same(shot.px(x - 1, y + h / 2), RED) && same(shot.px(x + w, y + h / 2), RED);
}

// Whether a cell's top and left bevel each hold a whole device row or column of pure white, as a
// crisp drawing of a bevel at least one device pixel wide does; at any density.
function whiteEdges(shot, [x, y, w, h]) {
  const { width, channels, pixels } = shot.image;
  const s = shot.scale;
  const white = (px, py) => {
    const i = (py * width + px) * channels;
    return pixels[i] === 255 && pixels[i + 1] === 255 && pixels[i + 2] === 255;
  };
  const across = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);
  // Clear of the corners, where the dark bevel meets the light one.
  const xs = across(Math.ceil((x + 2) * s), Math.floor((x + w - 2) * s));
  const ys = across(Math.ceil((y + 2) * s), Math.floor((y + h - 2) * s));
  const top = across(Math.floor((y - 1) * s), Math.ceil((y + 2) * s)).some((py) => xs.every((px) => white(px, py)));
  const left = across(Math.floor((x - 1) * s), Math.ceil((x + 2) * s)).some((px) => ys.every((py) => white(px, py)));
  return top && left;
}

export const buttonShown = (shot, rect) => shot.share(rect, GREEN) < 0.1;
export const buttonHidden = (shot, rect) => shot.share(rect, GREEN) > 0.9;

async function checkLayout(page) {
  const title = await page.page.title();
  if (title !== CAPTION) throw new Failure(`the page title is ${JSON.stringify(title)}, not ${JSON.stringify(CAPTION)}`);
  const box = await page.findForm();
  const want = [(VIEWPORT.width - CLIENT.width) / 2, (VIEWPORT.height - CLIENT.height) / 2];
  if (box.width !== CLIENT.width || box.height !== CLIENT.height) {
    throw new Failure(`the form is ${box.width}x${box.height}, not ${CLIENT.width}x${CLIENT.height}`);
  }
  if (Math.abs(box.x - want[0]) > 1 || Math.abs(box.y - want[1]) > 1) {
    throw new Failure(`the form is at (${box.x},${box.y}), not centred at (${want}) in a ${VIEWPORT.width}x${VIEWPORT.height} page`);
  }
}

export async function checkEnded(page, how) {
  await poll(`the lesson did not end after ${how}`, async () => {
    const state = await page.state();
    return [state === 'ended', `the page's state is ${state}`];
  }, 10000);
  const left = await page.frame.evaluate(() => ({
    forms: document.querySelectorAll('.numira-form').length,
    links: [...document.querySelectorAll('#numira a')].map((a) => a.getAttribute('href')),
    linkText: document.querySelector('#numira a')?.textContent,
    text: document.getElementById('numira').innerText.trim(),
  }));
  if (left.forms) throw new Failure(`after ${how} the form is still in the page`);
  if (left.links.length !== 1 || !left.text) {
    throw new Failure(`after ${how} the page does not show one line with a link to start again: ${JSON.stringify(left)}`);
  }
  if (left.linkText !== '再上一次' || !inChinese(left.text)) {
    throw new Failure(`after ${how} the page reads ${JSON.stringify(left.text)}, its link ${JSON.stringify(left.linkText)}`);
  }
}

// Chinese characters and punctuation only: no English, and no UTF-8 read as Latin-1.
function inChinese(text) {
  return /^[\p{Script=Han}\u3000-\u303f\uff00-\uffef]+$/u.test(text.replace(/\s/g, ''));
}

// The caption of the button holding the focus, a number's check box by its number, or where
// else the focus is.
function focusedButton(page) {
  return page.frame.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return 'nothing (the page itself)';
    if (!active.closest('.numira-form')) return `${active.tagName} outside the form`;
    if (active.getAttribute('role') === 'checkbox') return `check box ${active.textContent}`;
    return active.tagName === 'BUTTON' ? active.textContent : `the form's ${active.className || active.tagName}`;
  });
}

export async function withBrowser(kind, fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numira-web-'));
  let browser;
  try {
    browser = await launch(kind, profile);
    return await fn(browser);
  } finally {
    await browser?.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// `before`, when given, runs in the page ahead of the page's own scripts.
export async function openPage(browser, server, scale, shots, before) {
  const page = new Page(await browser.newPage(), scale, shots);
  if (before) await page.page.evaluateOnNewDocument(before);
  const errors = [];
  page.page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  const state = await page.open(server.url);
  if (state !== 'running') {
    throw new Failure(`the page did not start the lesson (state ${state}): "${await page.text()}" ${errors.join('; ')}`);
  }
  return page;
}

const MODES = {
  async lesson({ kind, dist, scale, shots }) {
    const server = await serve(dist);
    try {
      await withBrowser(kind, async (browser) => {
        const page = await openPage(browser, server, scale, shots);
        await checkLayout(page);
        await new Lesson(page).play();
        await page.click(centre(EXIT));
        await checkEnded(page, 'clicking Exit');
        if (page.errors.length) throw new Failure('the page reported errors: ' + page.errors.join('; '));
      });
    } finally {
      await server.close();
    }
  },

  // Exit holds the focus at the start, so Enter or Space alone ends the lesson.
  async keyboard_exit({ kind, dist, scale }) {
    const server = await serve(dist);
    try {
      await withBrowser(kind, async (browser) => {
        for (const key of ['Enter', ' ']) {
          const page = await openPage(browser, server, scale);
          await page.page.keyboard.press(key);
          await checkEnded(page, `pressing ${key === ' ' ? 'Space' : key} at the start`);
          await page.page.close();
        }
      });
    } finally {
      await server.close();
    }
  },

  // Tab and Shift+Tab go round the form's stops (Next when it shows, Exit, the board) and never out
  // of the page, wherever the focus was, even nowhere; a click on the board leaves the focus where
  // it was, as on the desktops.
  async focus({ kind, dist, scale }) {
    const server = await serve(dist);
    try {
      await withBrowser(kind, async (browser) => {
        const page = await openPage(browser, server, scale);
        await page.findForm();
        const keys = async (steps) => {
          for (const [key, want] of steps) {
            const shift = key.startsWith('Shift+');
            if (shift) await page.page.keyboard.down('Shift');
            await page.page.keyboard.press('Tab');
            if (shift) await page.page.keyboard.up('Shift');
            const got = await focusedButton(page);
            if (got !== want) throw new Failure(`${key} put the focus on ${got}, not on ${want}`);
          }
        };
        // Outside the form: the page's margin, which takes no focus.
        const away = async () => {
          await page.page.mouse.click(page.origin[0] - 20, page.origin[1] - 20);
          const got = await focusedButton(page);
          if (got !== 'nothing (the page itself)') throw new Failure(`a click beside the form left the focus on ${got}`);
        };
        if ((await focusedButton(page)) !== 'Exit') throw new Failure(`the focus starts on ${await focusedButton(page)}`);
        // Next is hidden at the start, so Exit and the board are the form's stops.
        await keys([['Tab', 'check box 1'], ['Tab', 'Exit'], ['Shift+Tab', 'check box 1'], ['Shift+Tab', 'Exit']]);
        await page.click(centre(cellRect(50)));
        await poll('clicking cell 50 did not bring up Next', async () => [buttonShown(await page.grab(), NEXT), 'Next is hidden']);
        const afterClick = await focusedButton(page);
        if (afterClick !== 'Exit') throw new Failure(`clicking cell 50 took the focus from Exit to ${afterClick}`);
        await keys([['Shift+Tab', '下一步'], ['Shift+Tab', 'check box 1'], ['Shift+Tab', 'Exit'], ['Tab', 'check box 1'],
          ['Tab', '下一步'], ['Tab', 'Exit']]);
        // With nothing focused, Tab starts at the first stop and Shift+Tab at the last.
        await away();
        await keys([['Tab', '下一步']]);
        await away();
        await keys([['Shift+Tab', 'check box 1']]);
        await keys([['Tab', '下一步'], ['Tab', 'Exit']]);
        // The focus the page reports is the one the keys act on.
        await page.page.keyboard.press('Enter');
        await checkEnded(page, 'pressing Enter on Exit after Tab');
      });
    } finally {
      await server.close();
    }
  },

  // A file the server cannot give brings one plain line into the page, in the lesson's language,
  // never a blank page.
  async missing_file({ kind, dist, scale }) {
    for (const name of ['numira.wasm', 'numira.js', 'kai.woff2', 'serif.woff2']) {
      const server = await serve(dist, [name]);
      try {
        await withBrowser(kind, async (browser) => {
          const page = new Page(await browser.newPage(), scale);
          const state = await page.open(server.url);
          const text = await page.text();
          if (state !== 'failed' || !text || text.includes('\n') || !inChinese(text)) {
            throw new Failure(`without ${name} the page is "${state}" and shows ${JSON.stringify(text)}, not one plain line in Chinese`);
          }
        });
      } finally {
        await server.close();
      }
    }
  },

  // A server that does not know what a WebAssembly module is (a learning platform's, a plain file
  // server) sends it as bytes of no particular type, or as text: the lesson starts all the same.
  async unknown_types({ kind, dist, scale }) {
    for (const type of ['application/octet-stream', 'text/plain']) {
      const server = await serve(dist, [], { '.wasm': type });
      try {
        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server, scale).catch((e) => {
            throw new Failure(`with the module sent as ${type}: ${e.message}`);
          });
          await checkLayout(page);
          if (page.errors.length) throw new Failure(`with the module sent as ${type}: ${page.errors.join('; ')}`);
        });
      } finally {
        await server.close();
      }
    }
  },

  // A new density after load (zoom, another monitor; here the browser's own emulation, which fires
  // no resize) redraws the form as crisp as a page loaded at that density.
  async density({ kind, dist, scale }) {
    const server = await serve(dist);
    try {
      await withBrowser(kind, async (browser) => {
        const fresh = await openPage(browser, server, 2);
        await fresh.findForm();
        const want = await fresh.grab();
        await fresh.page.close();
        const page = await openPage(browser, server, scale);
        await page.findForm();
        await page.page.setViewport({ ...VIEWPORT, deviceScaleFactor: 2 });
        page.scale = 2;
        // Taking a screenshot makes the browser tell the page of its new density, so the page must
        // have found out by itself before the first one.
        await poll(`after the density went from ${scale} to 2 the form's canvases kept their old size`, async () => {
          const sizes = await page.frame.evaluate(() => [...document.querySelectorAll('.numira-form canvas')]
            .filter((c) => c.getClientRects().length)
            .map((c) => [c.width, Math.round(c.getBoundingClientRect().width * devicePixelRatio)]));
          return [sizes.every(([has, wants]) => has === wants), JSON.stringify(sizes.slice(0, 3))];
        });
        await poll(`after the density went from ${scale} to 2 the form is not drawn as a page loaded at 2`, async () => {
          const got = await page.grab();
          return [samePicture(got, want), `${differingPixels(got, want)} device pixels differ`];
        });
        if (page.errors.length) throw new Failure('the page reported errors: ' + page.errors.join('; '));
      });
    } finally {
      await server.close();
    }
  },

  // A page left alone asks the browser for no frames: one asked for at every frame keeps the browser
  // making sixty a second for as long as the page is open, with nothing on the screen changing.
  async idle({ kind, dist, scale }) {
    const server = await serve(dist);
    try {
      await withBrowser(kind, async (browser) => {
        const page = await openPage(browser, server, scale, undefined, () => {
          const ask = window.requestAnimationFrame;
          window.numiraFramesAsked = 0;
          window.requestAnimationFrame = function (callback) {
            window.numiraFramesAsked++;
            return ask.call(window, callback);
          };
        });
        await page.findForm();
        const bad = new Lesson(page).mismatches(await page.grab());
        if (bad.length) throw new Failure('the board is not whole: ' + bad.slice(0, 6).join('; '));
        // What follows the first frame (keeping the page's files) has had its time.
        await sleep(1000);
        const asked = () => page.frame.evaluate(() => window.numiraFramesAsked);
        const before = await asked();
        await sleep(1500);
        const during = (await asked()) - before;
        if (during) throw new Failure(`left alone for 1.5 s, the page asked for ${during} animation frames`);
      });
    } finally {
      await server.close();
    }
  },

  // At a density whose logical pixels are not whole device pixels, with the form centred half a
  // device pixel off the grid (800 x 600 at 1.25), the board is drawn crisp, not resampled between
  // device pixels: every cell shows a row and a column of pure white along its top and left bevel.
  // And what the hover frame paints over leaves no trace at the edges of what it repaints: the
  // board after it went round a block of cells is that of a fresh page where it did not.
  async fractional({ kind, dist, scale }) {
    const server = await serve(dist);
    try {
      await withBrowser(kind, async (browser) => {
        const settled = async (page) => poll('the form kept changing', async () => {
          const a = await page.grab();
          await sleep(200);
          const b = await page.grab();
          return [samePicture(a, b), 'two pictures in a row differ'];
        }).then(() => page.grab());
        const fresh = await openPage(browser, server, scale);
        await fresh.findForm();
        const start = await settled(fresh);
        const blurred = range(1, 100).filter((n) => !whiteEdges(start, cellRect(n)));
        if (blurred.length) {
          fresh.keep(start, 'fractional-start.png');
          throw new Failure(`at ${scale} the bevels of cells ${blurred.slice(0, 10)} have no pure white row and column: drawn between device pixels`);
        }
        // Marked and unmarked, which brings up Next for good; the frame stays on the last cell.
        const markTwice = async (page) => {
          await page.click(centre(cellRect(50)));
          await sleep(DOUBLE_CLICK_GAP);
          await page.click(centre(cellRect(50)));
          await page.moveTo(QUIET_SPOT);
          return settled(page);
        };
        const want = await markTwice(fresh);
        await fresh.page.close();

        const page = await openPage(browser, server, scale);
        await page.findForm();
        for (const n of [45, 46, 56, 55, 54, 44, 34, 35, 36, 37, 47, 57, 50]) await page.moveTo(centre(cellRect(n)));
        const got = await markTwice(page);
        if (!samePicture(got, want)) {
          page.keep(got, 'fractional-after.png');
          throw new Failure(`at ${scale}, after marks and hover frames came and went, ${differingPixels(got, want)} device pixels differ from a fresh page's`);
        }
        if (page.errors.length) throw new Failure('the page reported errors: ' + page.errors.join('; '));
      });
    } finally {
      await server.close();
    }
  },

  // Where a browser's text metrics lack the font's own ascent and descent, the page draws the
  // same picture as where they are there: at the start, and with a warning's big text up.
  async metrics({ kind, dist, scale }) {
    const server = await serve(dist);
    try {
      await withBrowser(kind, async (browser) => {
        const pictures = async (page, which) => {
          await page.findForm();
          const start = await page.grab();
          await page.click(centre(cellRect(50)));
          await poll(`${which}, clicking cell 50 did not bring up Next`, async () => [buttonShown(await page.grab(), NEXT), 'Next is hidden']);
          await page.click(centre(NEXT));
          const warning = await poll(`${which}, a wrong board brought up no warning`, async () => {
            const shot = await page.grab();
            return warningShown(shot) ? [true, shot] : [false, 'no warning over the board'];
          });
          return { start, warning };
        };
        const want = await pictures(await openPage(browser, server, scale), 'with the font\'s metrics');
        const page = await openPage(browser, server, scale, undefined, () => {
          delete TextMetrics.prototype.fontBoundingBoxAscent;
          delete TextMetrics.prototype.fontBoundingBoxDescent;
        }).catch((e) => {
          throw new Failure(`without the font's metrics: ${e.message}`);
        });
        const got = await pictures(page, 'without the font\'s metrics');
        for (const name of ['start', 'warning']) {
          if (!samePicture(got[name], want[name])) {
            page.keep(got[name], `metrics-${name}.png`);
            throw new Failure(`without the font's metrics the ${name} picture differs in ${differingPixels(got[name], want[name])} device pixels`);
          }
        }
      });
    } finally {
      await server.close();
    }
  },

  // Once loaded, the page starts again with the server gone.
  async offline({ kind, dist, scale }) {
    const server = await serve(dist);
    let closed = false;
    try {
      await withBrowser(kind, async (browser) => {
        const page = await openPage(browser, server, scale);
        await page.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
        await server.close();
        closed = true;
        await page.page.reload();
        await page.page.waitForFunction(() => document.getElementById('numira').dataset.state !== 'loading',
          { timeout: POLL_TIMEOUT });
        const state = await page.state();
        if (state !== 'running') throw new Failure(`with the server gone the page is "${state}": "${await page.text()}"`);
        await page.findForm();
        const bad = new Lesson(page).mismatches(await page.grab());
        if (bad.length) throw new Failure('with the server gone the board is not whole: ' + bad.slice(0, 6).join('; '));
      });
    } finally {
      if (!closed) await server.close();
    }
  },
};

function parseArgs(argv) {
  const args = { kind: 'chromium', dist: null, scale: 1, mode: 'lesson', shots: process.env.NUMIRA_SCREENSHOTS };
  for (let i = 2; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === '--browser') args.kind = value;
    else if (flag === '--dist') args.dist = path.resolve(value);
    else if (flag === '--scale') args.scale = Number(value);
    else if (flag === '--mode') args.mode = value;
    else throw new Failure(`unknown argument ${flag}`);
  }
  if (!BROWSERS[args.kind]) throw new Failure(`unknown browser ${args.kind}`);
  if (!MODES[args.mode]) throw new Failure(`unknown mode ${args.mode}`);
  if (!args.dist || !fs.existsSync(path.join(args.dist, 'index.html'))) {
    throw new Failure(`${args.dist} holds no page (build it with the web-release preset)`);
  }
  if (args.shots) fs.mkdirSync(args.shots, { recursive: true });
  return args;
}

// Run as a test, not imported for its parts.
if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const began = Date.now();
  let args;
  try {
    args = parseArgs(process.argv);
    await MODES[args.mode](args);
    console.log(`ok (${args.mode}, ${args.kind}, scale ${args.scale}, ${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    console.error(`FAIL (${args?.mode ?? '?'}, ${args?.kind ?? '?'}): ${e instanceof Failure ? e.message : e.stack}`);
    process.exitCode = 1;
  }
}
