// The lesson by keyboard alone, and what a screen reader finds in the page, read from the browser's
// own accessibility tree while the lesson is played with real key events.
//
// Usage: node access_web.mjs --browser chromium|firefox --dist DIR [--mode keyboard|tree]
//
// Chromium's tree comes whole through the DevTools protocol (Accessibility.getFullAXTree). Firefox
// gives no tree to a driver; its accessibility engine answers role and name queries (WebDriver
// BiDi's accessibility locator), and the states are read off the elements it names. Set
// NUMIRA_AX_EXCERPTS to a file to keep an excerpt of the tree at each point, NUMIRA_SCREENSHOTS
// to a folder to keep the keyboard lesson's pictures.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  EXIT, Failure, Lesson, NEXT, PRIMES, TITLE, buttonHidden, buttonShown, centre, cellRect, checkEnded,
  differingPixels, hoverFrameOn, openPage, poll, samePicture, serve, withBrowser,
} from './lesson_web.mjs';

const BOARD_NAME = '1 到 100 的數';
const FIRST = { title: '步驟一', hint: '請把 1 刪除，因為它既不是質數，也不是合成數。' };
const SECOND = { title: '步驟二', hint: '除了 2 ，請把所有 2 的倍數刪掉。' };
const FIRST_ERROR = '錯誤：正確的步驟是把 1 刪除，其餘的數目暫時不用刪去。';

// The tree as a screen reader meets it, the same shape from either browser.
//   cells: [{ name, checked, focused, disabled, readonly }] in reading order
//   group: the name of the group holding the cells; texts: the page's text, in reading order
//   alert: { role, name, focused, modal } or null; focused: "role name" of the focused node
class ChromiumTree {
  constructor(page) {
    this.page = page;
  }

  async read() {
    this.cdp ??= await this.page.page.createCDPSession();
    const { nodes } = await this.cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const flat = [];
    const walk = (node, depth, parent) => {
      const shown = !node.ignored;
      const prop = (name) => node.properties?.find((p) => p.name === name)?.value.value;
      const entry = shown && {
        role: node.role?.value, name: node.name?.value ?? '', depth, parent, parentRole: parent?.role,
        checked: prop('checked'), focused: prop('focused') === true, disabled: prop('disabled') === true,
        readonly: prop('readonly') === true, modal: prop('modal') === true,
      };
      if (entry) flat.push(entry);
      for (const id of node.childIds ?? []) {
        walk(byId.get(id), shown ? depth + 1 : depth, shown ? entry : parent);
      }
    };
    walk(nodes[0], 0, null);
    const boxes = flat.filter((n) => n.role === 'checkbox');
    const cells = boxes.map((n) => ({
      name: n.name, checked: n.checked === 'true', focused: n.focused, disabled: n.disabled, readonly: n.readonly,
    }));
    const group = boxes.length && boxes.every((n) => n.parent === boxes[0].parent) && boxes[0].parent.role === 'group'
      ? boxes[0].parent : undefined;
    const alert = flat.find((n) => n.role === 'alertdialog' || n.role === 'alert');
    const focused = flat.find((n) => n.focused && n.role !== 'RootWebArea');
    // The form's own element holds the focus when no control does.
    const onForm = await this.page.frame.evaluate(() => document.activeElement.matches('.numira-form'));
    const stops = await tabStops(this.page);
    return {
      cells,
      stops,
      group: group?.name,
      texts: flat.filter((n) => n.role === 'StaticText' && !['checkbox', 'button', 'status'].includes(n.parentRole))
        .map((n) => n.name),
      alert: alert ? { role: alert.role, name: alert.name, focused: alert.focused, modal: alert.modal } : null,
      focused: onForm ? 'the form' : focused ? `${focused.role} ${focused.name}` : 'nothing',
      excerpt: flat.filter((n) => n.role !== 'InlineTextBox' && !(n.role === 'StaticText' && n.parentRole === 'checkbox'))
        .map((n) => `${'  '.repeat(n.depth)}${n.role} ${JSON.stringify(n.name)}` +
          ['checked', 'focused', 'disabled', 'readonly', 'modal'].filter((k) => n[k] && n[k] !== 'false')
            .map((k) => ` ${k}${n[k] === true ? '' : '=' + n[k]}`).join('')),
    };
  }
}

class FirefoxTree {
  constructor(page) {
    this.page = page;
  }

  // The elements Firefox's accessibility engine gives this role (and name).
  async find(role, name) {
    const selector = name === undefined ? `::-p-aria([role="${role}"])` : `::-p-aria([name=${JSON.stringify(name)}][role="${role}"])`;
    return this.page.frame.$$(selector);
  }

  async read() {
    const cells = await this.page.frame.evaluate((...found) => found.map((e) => ({
      name: e.textContent,
      checked: e.getAttribute('aria-checked') === 'true',
      focused: e === document.activeElement,
      disabled: e.getAttribute('aria-disabled') === 'true',
      readonly: e.getAttribute('aria-readonly') === 'true',
    })), ...await this.find('checkbox'));
    // The names are the engine's own: the first, the last and the focused cell are found again by
    // their numbers (each query takes the engine a while).
    for (const cell of new Set([cells[0], cells.at(-1), ...cells.filter((c) => c.focused)])) {
      if (!cell) continue;
      const found = await this.find('checkbox', cell.name);
      if (found.length !== 1) cell.name = `(Firefox names ${found.length} check boxes "${cell.name}")`;
    }
    const groups = await this.find('group', BOARD_NAME);
    const group = groups.length === 1 ? BOARD_NAME : `(Firefox names ${groups.length} groups so)`;
    let alert = null;
    for (const role of ['alertdialog', 'alert']) {
      const [handle] = await this.find(role);
      if (!handle) continue;
      const name = await handle.evaluate((e) => e.getAttribute('aria-label') ?? e.textContent);
      const byName = await this.find(role, name);
      alert = {
        role, name: byName.length === 1 ? name : `(Firefox names ${byName.length} alerts so)`,
        focused: await handle.evaluate((e) => e === document.activeElement),
        modal: await handle.evaluate((e) => e.getAttribute('aria-modal') === 'true'),
      };
    }
    const page = await this.page.frame.evaluate(() => {
      const active = document.activeElement;
      const role = active?.getAttribute('role') ?? active?.tagName.toLowerCase();
      // What is read as text: every text node outside the named controls, in document order.
      const texts = [];
      const walker = document.createTreeWalker(document.querySelector('.numira-form'), NodeFilter.SHOW_TEXT);
      for (let t = walker.nextNode(); t; t = walker.nextNode()) {
        const holder = t.parentElement;
        if (holder.closest('[role=checkbox], [role=status], button, [aria-hidden=true]') || holder.hidden) continue;
        if (t.textContent.trim()) texts.push(t.textContent);
      }
      const focused = !active || active === document.body ? 'nothing'
        : active.matches('.numira-form') ? 'the form'
          : `${role} ${active.getAttribute('aria-label') ?? active.textContent}`;
      return { focused, texts };
    });
    return {
      cells, group, texts: page.texts, alert, focused: page.focused, stops: await tabStops(this.page),
      excerpt: [`group ${JSON.stringify(group)}`,
        ...cells.map((c) => `  checkbox ${JSON.stringify(c.name)}${c.checked ? ' checked' : ''}${c.focused ? ' focused' : ''}` +
          `${c.disabled ? ' disabled' : ''}${c.readonly ? ' readonly' : ''}`),
        ...page.texts.map((t) => `text ${JSON.stringify(t)}`),
        alert ? `${alert.role} ${JSON.stringify(alert.name)}${alert.focused ? ' focused' : ''}${alert.modal ? ' modal' : ''}` : 'no alert',
        `focus on ${page.focused}`],
    };
  }
}

// The check boxes Tab can reach: one, the board's cursor, however many there are.
function tabStops(page) {
  return page.frame.evaluate(() => [...document.querySelectorAll('[role=checkbox]')]
    .filter((e) => e.tabIndex === 0).map((e) => e.textContent));
}

// What the tree must say at one point of the lesson; each check says what it found.
function judge(when, tree, want) {
  const faults = [];
  const names = tree.cells.map((c) => c.name);
  // A modal warning may take what lies behind it out of the tree: then there is nothing to count.
  const behind = !(want.alert && !names.length);
  if (behind && names.join() !== want.cells.map(String).join()) {
    faults.push(`the check boxes are named ${JSON.stringify(names.slice(0, 12))}${names.length > 12 ? '…' : ''} (${names.length}), not 1 to 100 without ${want.gone ?? 'none'}`);
  }
  const checked = tree.cells.filter((c) => c.checked).map((c) => c.name);
  if (behind && checked.join() !== (want.checked ?? []).join()) faults.push(`the checked ones are [${checked}], not [${want.checked ?? []}]`);
  const inert = tree.cells.filter((c) => c.disabled || c.readonly).map((c) => c.name);
  if (inert.length !== (want.inert ? tree.cells.length : 0)) {
    faults.push(want.inert ? `only [${inert.slice(0, 10)}] of ${tree.cells.length} read as not operable` : `[${inert.slice(0, 10)}] read as not operable`);
  }
  if (behind && tree.group !== BOARD_NAME) faults.push(`the check boxes' group is named ${JSON.stringify(tree.group)}, not ${JSON.stringify(BOARD_NAME)}`);
  for (const text of [want.title, want.hint].filter((t) => behind && t !== undefined)) {
    if (!tree.texts.includes(text)) faults.push(`no text ${JSON.stringify(text)} among ${JSON.stringify(tree.texts)}`);
  }
  if (want.alert) {
    if (!tree.alert) faults.push('no alert');
    else if (tree.alert.name !== want.alert) faults.push(`the ${tree.alert.role} is named ${JSON.stringify(tree.alert.name)}, not ${JSON.stringify(want.alert)}`);
    else if (tree.alert.role === 'alertdialog' && !tree.alert.modal) faults.push('the alert dialog leaves the board behind it reachable');
  } else if (tree.alert) {
    faults.push(`an alert ${JSON.stringify(tree.alert.name)} is in the tree while no warning shows`);
  }
  if (want.focused && tree.focused !== want.focused) faults.push(`the focus is on ${tree.focused}, not on ${want.focused}`);
  if (want.stop && tree.stops.join() !== want.stop) faults.push(`Tab reaches the check boxes [${tree.stops}], not [${want.stop}] alone`);
  if (faults.length) throw new Failure(`${when}: ${faults.join('; ')}`);
}

const allBut = (gone) => Array.from({ length: 100 }, (_, i) => i + 1).filter((n) => !gone.includes(n));

// The layer a screen reader reads lies beneath the paint: the form looks the same without it.
async function checkUnseen(page, when) {
  const seen = await page.grab();
  const flip = (opacity) => page.frame.evaluate((o) => {
    document.querySelector('.numira-accessible').style.opacity = o;
  }, opacity);
  await flip('0');
  const without = await page.grab();
  await flip('');
  if (!samePicture(seen, without)) {
    page.keep(seen, 'layer-shown.png');
    throw new Failure(`${when}: what a screen reader reads shows on screen (${differingPixels(seen, without)} device pixels differ without it)`);
  }
}

async function treeRun({ kind, dist }) {
  const server = await serve(dist);
  const excerpts = process.env.NUMIRA_AX_EXCERPTS;
  try {
    await withBrowser(kind, async (browser) => {
      const page = await openPage(browser, server, 1);
      await page.findForm();
      const reader = kind === 'chromium' ? new ChromiumTree(page) : new FirefoxTree(page);
      const at = async (when, want) => {
        const tree = await poll(`${when}: the tree never settled`, async () => {
          const t = await reader.read();
          try {
            judge(when, t, want);
            return [true, t];
          } catch (e) {
            if (!(e instanceof Failure)) throw e;
            return [false, e.message];
          }
        }, 5000);
        await checkUnseen(page, when);
        if (excerpts) fs.appendFileSync(excerpts, `== ${kind}: ${when}\n${tree.excerpt.join('\n')}\n`);
      };
      const keys = page.page.keyboard;
      const press = async (...names) => {
        for (const name of names) {
          const shift = name.startsWith('Shift+');
          if (shift) await keys.down('Shift');
          await keys.press(shift ? name.slice(6) : name);
          if (shift) await keys.up('Shift');
        }
      };
      const all = allBut([]);
      await at('at the start', { cells: all, ...FIRST, focused: 'button Exit', stop: '1' });
      await press('Tab');
      await at('after Tab from Exit', { cells: all, ...FIRST, focused: 'checkbox 1', stop: '1' });
      await press(' ');
      await at('after Space', { cells: all, checked: ['1'], ...FIRST, focused: 'checkbox 1', stop: '1' });
      await press('ArrowRight', ' ', 'Tab', 'Enter');
      await at('with the warning up', { cells: all, checked: ['1', '2'], ...FIRST, alert: FIRST_ERROR, focused: `alertdialog ${FIRST_ERROR}` });
      await press('Escape');
      await at('after Escape', { cells: all, checked: ['1', '2'], ...FIRST, focused: 'button 下一步', stop: '2' });
      await press('Shift+Tab', ' ', 'Tab', 'Enter');
      await at('after the first step passed', { cells: allBut([1]), gone: '1', ...SECOND, focused: 'the form', stop: '2' });
      const said = await page.frame.evaluate(() => document.querySelector('[role=status]').textContent);
      if (said !== `${SECOND.title} ${SECOND.hint}`) throw new Failure(`after the first step passed the status region says ${JSON.stringify(said)}`);
      await press('Shift+Tab');
      await at('after Shift+Tab from the form', { cells: allBut([1]), ...SECOND, focused: 'checkbox 2', stop: '2' });
      if (kind === 'chromium') {
        // A screen reader moves its focus by itself, as an assistive tool's focus action does through
        // the browser: the board's cursor follows it, and Space then toggles that number.
        const cdp = await page.page.createCDPSession();
        const { nodes } = await cdp.send('Accessibility.queryAXTree', {
          backendNodeId: (await cdp.send('DOM.getDocument', { depth: 0 })).root.backendNodeId,
          role: 'checkbox', accessibleName: '47',
        });
        if (nodes.length !== 1) throw new Failure(`Chromium finds ${nodes.length} check boxes named 47`);
        await cdp.send('DOM.focus', { backendNodeId: nodes[0].backendDOMNodeId });
        await at('after a screen reader moved its focus to 47', { cells: allBut([1]), ...SECOND, focused: 'checkbox 47', stop: '47' });
        await poll('the red frame did not follow the screen reader to 47', async () => [hoverFrameOn(await page.grab(), 47), 'it is elsewhere']);
        await press(' ');
        await at('after Space there', { cells: allBut([1]), checked: ['47'], ...SECOND, focused: 'checkbox 47', stop: '47' });
      }
      if (page.errors.length) throw new Failure('the page reported errors: ' + page.errors.join('; '));
    });
  } finally {
    await server.close();
  }
}

// The lesson by keyboard alone, judged on screenshots as the mouse's lesson is: the board is one
// Tab stop whose cursor the arrows move and Space toggles, a wrong board's warning goes with
// Escape, Next is pressed by Enter and by Space, and Exit ends it.
const KEYBOARD_LESSON = [
  { marks: [1], next: 'Enter' },
  { multiplesOf: 2, forget: 100, next: ' ' },
  { multiplesOf: 3, next: 'Enter' },
  { multiplesOf: 5, next: ' ' },
  { multiplesOf: 7, next: 'Enter' },
];

const ARROWS = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0] };
const keyName = (key) => (key === ' ' ? 'Space' : key);

class KeyboardLesson extends Lesson {
  constructor(page) {
    super(page);
    this.keys = page.page.keyboard;
    this.cursor = 1;
  }

  async press(key, { shift = false } = {}) {
    if (shift) await this.keys.down('Shift');
    await this.keys.press(key);
    if (shift) await this.keys.up('Shift');
  }

  // Where an arrow takes the cursor: the nearest number still on the board that way in its row or
  // column; where there is none, nowhere.
  arrow(from, key) {
    const [dr, dc] = ARROWS[key];
    let [r, c] = [Math.floor((from - 1) / 10), (from - 1) % 10];
    for (;;) {
      [r, c] = [r + dr, c + dc];
      if (r < 0 || r > 9 || c < 0 || c > 9) return from;
      if (this.present.has(r * 10 + c + 1)) return r * 10 + c + 1;
    }
  }

  // The fewest arrows from the cursor to `n`.
  route(n) {
    const via = new Map([[this.cursor, null]]);
    const queue = [this.cursor];
    while (queue.length && !via.has(n)) {
      const at = queue.shift();
      for (const key of Object.keys(ARROWS)) {
        const to = this.arrow(at, key);
        if (!via.has(to)) {
          via.set(to, [at, key]);
          queue.push(to);
        }
      }
    }
    if (!via.has(n)) throw new Failure(`no arrows lead from ${this.cursor} to ${n}`);
    const keys = [];
    for (let at = n; via.get(at); at = via.get(at)[0]) keys.unshift(via.get(at)[1]);
    return keys;
  }

  async cursorOn(n, what) {
    await poll(`${what}: the red frame is not around cell ${n}`, async () => [hoverFrameOn(await this.page.grab(), n), 'no frame there']);
  }

  async toggle(cells) {
    for (const n of cells) {
      for (const key of this.route(n)) await this.press(key);
      this.cursor = n;
      await this.press(' ');
      if (this.marked.has(n)) this.marked.delete(n);
      else this.marked.add(n);
    }
  }

  async play() {
    let title = (await this.page.grab()).raw(TITLE);
    // From Exit, where the focus starts, Tab reaches the board with its cursor on the lowest number.
    await this.press('Tab');
    await this.cursorOn(1, 'Tab from Exit');
    for (const [index, step] of KEYBOARD_LESSON.entries()) {
      const i = index + 1;
      const marks = this.stepMarks(step);
      if (step.forget) {
        await this.toggle(marks.filter((n) => n !== step.forget));
        const before = await this.waitBoard(`step ${i}: the board did not show the marks made by Space`);
        await this.press('Tab');
        await this.press('Enter');
        await this.checkWarning(i, before, `${step.forget} left unmarked`, () => this.press('Escape'));
        // The focus went back to Next, and the board is the stop before it.
        await this.press('Tab', { shift: true });
        await this.cursorOn(this.cursor, `step ${i}: Shift+Tab from Next after the warning`);
      }
      await this.toggle(marks.filter((n) => !this.marked.has(n)));
      const shot = await this.waitBoard(`step ${i}: the board did not show the marks made by Space`);
      this.page.keep(shot, `keys-step-${i}.png`);
      if (!buttonShown(shot, NEXT)) throw new Failure(`step ${i}: Next does not show after marks made by Space`);
      await this.press('Tab');
      await this.press(step.next);
      const gone = [...this.marked];
      title = (await this.checkPassed(i, title)).raw(TITLE);
      // A pass leaves the focus with the form: the board is the last stop, and its cursor moved off a
      // number that went to the lowest one above it, or else the highest below.
      if (gone.includes(this.cursor)) {
        const above = [...this.present].filter((n) => n > this.cursor);
        this.cursor = above.length ? Math.min(...above) : Math.max(...this.present);
      }
      await this.press('Tab', { shift: true });
      await this.cursorOn(this.cursor, `step ${i}: Shift+Tab after ${keyName(step.next)} on Next passed it`);
    }
    const left = [...this.present].sort((a, b) => a - b);
    if (left.join() !== PRIMES.join()) throw new Failure(`the numbers left are ${left}, not the primes below 100`);
    // After the last step Space marks nothing.
    await this.press(' ');
    await this.cursorOn(this.cursor, 'Space after the last step');
    const done = await this.page.grab();
    this.page.keep(done, 'keys-done.png');
    const bad = this.mismatches(done);
    if (bad.length) throw new Failure('Space after the last step changed the board: ' + bad.slice(0, 6).join('; '));
    if (!buttonHidden(done, NEXT)) throw new Failure('Space after the last step brought Next back');
  }
}

async function keyboardRun({ kind, dist, shots }) {
  const server = await serve(dist);
  try {
    await withBrowser(kind, async (browser) => {
      const page = await openPage(browser, server, 1, shots);
      await page.findForm();
      // The pointer rests where it changes nothing: the frame moves by keys alone.
      await page.moveTo([EXIT[0] + EXIT[2] + 8, EXIT[1] + 4]);
      const lesson = new KeyboardLesson(page);
      await lesson.play();
      const tree = await (kind === 'chromium' ? new ChromiumTree(page) : new FirefoxTree(page)).read();
      judge('after the last step', tree, {
        cells: PRIMES, title: '完成', hint: '恭喜你完成了，現在剩下的數目全都是質數了。', inert: true,
        focused: `checkbox ${lesson.cursor}`, stop: String(lesson.cursor),
      });
      if (process.env.NUMIRA_AX_EXCERPTS) {
        fs.appendFileSync(process.env.NUMIRA_AX_EXCERPTS, `== ${kind}: after the last step\n${tree.excerpt.join('\n')}\n`);
      }
      // Tab skips the hidden Next: from the board to Exit, and Enter presses it.
      await lesson.press('Tab');
      await lesson.press('Enter');
      await checkEnded(page, 'Tab to Exit and Enter after the last step');
      if (page.errors.length) throw new Failure('the page reported errors: ' + page.errors.join('; '));
    });
  } finally {
    await server.close();
  }
}

const MODES = { tree: treeRun, keyboard: keyboardRun };

function parseArgs(argv) {
  const args = { kind: 'chromium', dist: null, mode: 'tree', shots: process.env.NUMIRA_SCREENSHOTS };
  for (let i = 2; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === '--browser') args.kind = value;
    else if (flag === '--dist') args.dist = path.resolve(value);
    else if (flag === '--mode') args.mode = value;
    else throw new Failure(`unknown argument ${flag}`);
  }
  if (!['chromium', 'firefox'].includes(args.kind)) throw new Failure(`unknown browser ${args.kind}`);
  if (!MODES[args.mode]) throw new Failure(`unknown mode ${args.mode}`);
  if (args.shots) fs.mkdirSync(args.shots, { recursive: true });
  if (!args.dist || !fs.existsSync(path.join(args.dist, 'index.html'))) {
    throw new Failure(`${args.dist} holds no page (build it with the web-release preset)`);
  }
  return args;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const began = Date.now();
  let args;
  try {
    args = parseArgs(process.argv);
    await MODES[args.mode](args);
    console.log(`ok (${args.mode}, ${args.kind}, ${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    console.error(`FAIL (${args?.mode ?? '?'}, ${args?.kind ?? '?'}): ${e instanceof Failure ? e.message : e.stack}`);
    process.exitCode = 1;
  }
}
