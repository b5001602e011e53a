// Plays the SCORM package the way a learning platform plays it: the package unpacked under a
// sub-path of the platform's site, framed by the platform's player page, which sets scorm-again's
// SCORM 1.2 runtime as window.API. The learner's side is real mouse input on the frame; what the
// platform records is read off the player's runtime.
//
// Usage: node scorm_web.mjs --browser chromium|firefox --package ZIP [--mode lesson|platforms]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  EXIT, Failure, Lesson, POLL_TIMEOUT, Page, centre, checkEnded, poll, serve, withBrowser,
} from './lesson_web.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const COURSE = 'lms/course/numira/'; // where the platform unpacked the package
const VIEWPORT = { width: 900, height: 700 };
const LAST_STEP = 5;
const TIMESPAN = /^(\d{2,4}):(\d{2}):(\d{2})(\.\d{1,2})?$/;

// The platform's site: its player page, its runtime and the unpacked package.
function makeSite(zip) {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'numira-lms-'));
  fs.mkdirSync(path.join(site, COURSE), { recursive: true });
  execFileSync('python3', ['-m', 'zipfile', '-e', zip, path.join(site, COURSE)]);
  fs.copyFileSync(path.join(HERE, 'scorm_host.html'), path.join(site, 'lms', 'host.html'));
  fs.copyFileSync(createRequire(import.meta.url).resolve('scorm-again/scorm12'), path.join(site, 'lms', 'scorm12.js'));
  return site;
}

const seconds = (timespan) => {
  const [, h, m, s, f] = TIMESPAN.exec(timespan);
  return Number(h) * 3600 + Number(m) * 60 + Number(s) + Number(f ?? 0);
};

// The player page in a tab of its own, with what it and the lesson in it say.
class Player {
  static async open(browser, server, query, scale = 1) {
    const tab = await browser.newPage();
    const player = new Player(tab);
    await tab.setViewport({ ...VIEWPORT, deviceScaleFactor: scale });
    await tab.goto(`${server.url}lms/host.html?${query}`);
    return player;
  }

  constructor(tab) {
    this.tab = tab;
    this.errors = [];
    this.console = [];
    tab.on('pageerror', (e) => this.errors.push(e.message));
    tab.on('console', (m) => this.console.push(m.text()));
  }

  calls() {
    return this.tab.evaluate(() => window.calls);
  }

  status() {
    return this.tab.evaluate(() => window.API.cmi.core.lesson_status);
  }

  async expectStatus(want, when) {
    await poll(`${when} the platform's lesson_status is not "${want}"`, async () => {
      const status = await this.status();
      return [status === want, `it is "${status}"`];
    }, 5000);
  }

  async finishes() {
    return (await this.calls()).filter((c) => c.name === 'LMSFinish');
  }

  // The lesson's page once its program has run, wherever the player put it.
  async lesson(tab = this.tab) {
    const frame = await poll('the package\'s page did not load', async () => {
      const found = tab.frames().find((f) => f.url().endsWith(`${COURSE}index.html`));
      return [Boolean(found), found ?? `frames: ${tab.frames().map((f) => f.url())}`];
    });
    await frame.waitForFunction(() => document.getElementById('numira')?.dataset.state !== 'loading',
      { timeout: POLL_TIMEOUT });
    const page = new Page(tab, 1, null, frame);
    const state = await page.state();
    if (state !== 'running') throw new Failure(`the framed lesson did not start (state ${state}): "${await page.text()}"`);
    await page.findForm();
    return page;
  }

  // The link to start again is the package's folder, which a platform's server need not know.
  async startAgain(page) {
    await (await page.frame.$('#numira a')).click();
    await poll('the link to start again did not start the lesson again in the frame', async () => {
      const frame = this.tab.frames().find((f) => f.url().endsWith(COURSE));
      const state = await frame?.evaluate(() => document.getElementById('numira')?.dataset.state).catch(() => null);
      return [state === 'running', `the frame shows ${frame?.url()}, its state is ${state}`];
    });
  }

  // The platform takes the lesson off the screen, as when the learner goes elsewhere in the course.
  async unloadLesson() {
    await this.tab.evaluate(() => {
      document.querySelector('iframe').src = 'about:blank';
    });
    await poll('the frame did not leave the lesson',
      async () => [!this.tab.frames().some((f) => f.url().includes(COURSE)), 'it still shows the lesson']);
  }

  checkQuiet() {
    if (this.errors.length) throw new Failure('the page reported errors: ' + this.errors.join('; '));
  }
}

// The lesson as a learner plays it, with the platform's record read after every passed step.
class RecordedLesson extends Lesson {
  constructor(page, player) {
    super(page);
    this.player = player;
  }

  async checkPassed(step, titleBefore) {
    const shot = await super.checkPassed(step, titleBefore);
    await this.player.expectStatus(step < LAST_STEP ? 'incomplete' : 'completed', `after step ${step} passed`);
    return shot;
  }
}

function checkSessionEnd(calls, longest, shortest = 0) {
  const finishes = calls.filter((c) => c.name === 'LMSFinish');
  if (finishes.length !== 1) throw new Failure(`the lesson called LMSFinish ${finishes.length} times, not once`);
  const last = calls.indexOf(finishes[0]);
  const time = calls.slice(0, last).filter((c) => c.name === 'LMSSetValue' && c.args[0] === 'cmi.core.session_time');
  if (time.length !== 1 || time[0].result !== 'true') {
    throw new Failure(`before LMSFinish the lesson set cmi.core.session_time as ${JSON.stringify(time)}, not once and accepted`);
  }
  const value = time[0].args[1];
  if (!TIMESPAN.test(value) || seconds(value) < shortest || seconds(value) > longest) {
    throw new Failure(`the session time ${value} is not a CMITimespan between ${shortest} and ${longest} s`);
  }
  if (finishes[0].result !== 'true') throw new Failure(`the runtime refused LMSFinish: ${JSON.stringify(finishes[0])}`);
}

function report(kind, calls) {
  const seen = calls.filter((c) => !c.name.startsWith('LMSGetLastError') && !c.name.startsWith('LMSGetErrorString'));
  for (const c of seen) console.log(`  ${kind}: ${c.name}(${c.args.map((a) => JSON.stringify(a)).join(', ')}) -> ${c.result}`);
}

// Ways a platform plays the package, and what its runtime must hold once the lesson is up.
const PLATFORMS = [
  { name: 'in a frame, taken away without Exit', query: 'place=frame', status: 'incomplete', unload: true },
  { name: 'in a frame inside a frame', query: 'place=nested', status: 'incomplete' },
  { name: 'in a window the player opened', query: 'place=window', status: 'incomplete' },
  { name: 'for a learner who already completed it', query: 'status=completed', status: 'completed' },
  { name: 'for a learner who already passed it', query: 'status=passed', status: 'passed' },
  { name: 'by a runtime that throws after LMSInitialize', query: 'api=throwing', exit: /LMSFinish\(\) threw/ },
  { name: 'by a runtime that fails every call', query: 'api=refusing', exit: /LMSSetValue\(.*\) failed: error 101 General exception/ },
];

const MODES = {
  // The whole lesson in the player's frame, then Exit.
  async lesson({ kind, site }) {
    const server = await serve(site);
    try {
      await withBrowser(kind, async (browser) => {
        const began = Date.now();
        const player = await Player.open(browser, server, 'place=frame');
        const page = await player.lesson();
        await player.expectStatus('incomplete', 'once the lesson opened');
        const scope = await page.frame.evaluate(() => Promise.race([navigator.serviceWorker.ready.then((r) => r.scope),
          new Promise((resolve) => setTimeout(resolve, 10000, 'none: no service worker came up in 10 s'))]));
        if (scope !== `${server.url}${COURSE}`) throw new Failure(`the service worker's scope is ${scope}, not the package's folder`);
        const playing = Date.now();
        await new RecordedLesson(page, player).play();
        if ((await player.finishes()).length) throw new Failure('the lesson called LMSFinish before Exit');
        await page.click(centre(EXIT));
        await checkEnded(page, 'clicking Exit');
        checkSessionEnd(await player.calls(), (Date.now() - began) / 1000, (Date.now() - playing) / 1000 - 2);
        await player.startAgain(page);
        await player.unloadLesson();
        checkSessionEnd(await player.calls(), (Date.now() - began) / 1000);
        if ((await player.status()) !== 'completed') throw new Failure(`after the lesson the status is ${await player.status()}`);
        player.checkQuiet();
        report(kind, await player.calls());
      });
    } finally {
      await server.close();
    }
  },

  async platforms({ kind, site }) {
    const server = await serve(site);
    try {
      await withBrowser(kind, async (browser) => {
        for (const platform of PLATFORMS) {
          const fail = (e) => new Failure(`${platform.name}: ${e instanceof Failure ? e.message : e.stack}`);
          const began = Date.now();
          const player = await Player.open(browser, server, platform.query);
          try {
            let tab = player.tab;
            if (platform.query.includes('place=window')) {
              const opened = new Promise((resolve) => player.tab.once('popup', resolve));
              const button = await player.tab.$('#open');
              const box = await button.boundingBox();
              await player.tab.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
              tab = await opened;
            }
            const page = await player.lesson(tab);
            if (platform.status) {
              await player.expectStatus(platform.status, 'once the lesson opened');
              const sets = (await player.calls()).filter((c) => c.name === 'LMSSetValue' && c.args[0] === 'cmi.core.lesson_status');
              if (platform.status !== 'incomplete' && sets.length) {
                throw new Failure(`the lesson set a status over "${platform.status}": ${JSON.stringify(sets)}`);
              }
            }
            if (platform.unload) {
              await player.unloadLesson();
              checkSessionEnd(await player.calls(), (Date.now() - began) / 1000);
            }
            if (platform.exit) {
              await page.click(centre(EXIT));
              await checkEnded(page, 'clicking Exit');
              const calls = (await player.calls()).map((c) => c.name);
              if (!calls.includes('LMSFinish')) throw new Failure(`the lesson never tried LMSFinish: ${calls}`);
              if (!player.console.some((line) => platform.exit.test(line))) {
                throw new Failure(`the console does not say ${platform.exit}: ${JSON.stringify(player.console)}`);
              }
            }
            player.checkQuiet();
            if (tab !== player.tab) await tab.close();
            await player.tab.close();
          } catch (e) {
            throw fail(e);
          }
        }
      });
    } finally {
      await server.close();
    }
  },
};

function parseArgs(argv) {
  const args = { kind: 'chromium', zip: null, mode: 'lesson' };
  for (let i = 2; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === '--browser') args.kind = value;
    else if (flag === '--package') args.zip = path.resolve(value);
    else if (flag === '--mode') args.mode = value;
    else throw new Failure(`unknown argument ${flag}`);
  }
  if (!MODES[args.mode]) throw new Failure(`unknown mode ${args.mode}`);
  if (!args.zip || !fs.existsSync(args.zip)) throw new Failure(`${args.zip} is missing (the web-release build makes it)`);
  return args;
}

const began = Date.now();
let args;
try {
  args = parseArgs(process.argv);
  args.site = makeSite(args.zip);
  await MODES[args.mode](args);
  console.log(`ok (scorm ${args.mode}, ${args.kind}, ${((Date.now() - began) / 1000).toFixed(1)} s)`);
} catch (e) {
  console.error(`FAIL (scorm ${args?.mode ?? '?'}, ${args?.kind ?? '?'}): ${e instanceof Failure ? e.message : e.stack}`);
  process.exitCode = 1;
} finally {
  if (args?.site) fs.rmSync(args.site, { recursive: true, force: true });
}
