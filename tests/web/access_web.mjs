// What a screen reader finds in the page, read from the browser's own accessibility tree while the
// lesson is played with real input events.
//
// Usage: node access_web.mjs --browser chromium|firefox --dist DIR
//
// Chromium's tree comes whole through the DevTools protocol (Accessibility.getFullAXTree). Firefox
// gives no tree to a driver; its accessibility engine answers role and name queries (WebDriver
// BiDi's accessibility locator), and the states are read off the elements it names. Set
// NUMIRA_AX_EXCERPTS to a file to keep an excerpt of the tree at each point.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  Failure, NEXT, centre, cellRect, openPage, poll, samePicture, differingPixels, serve, withBrowser,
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
    const onForm = focused?.role === 'generic' &&
      await this.page.frame.evaluate(() => document.activeElement.matches('.numira-form'));
    return {
      cells,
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
      cells, group, texts: page.texts, alert, focused: page.focused,
      excerpt: [`group ${JSON.stringify(group)}`,
        ...cells.map((c) => `  checkbox ${JSON.stringify(c.name)}${c.checked ? ' checked' : ''}${c.focused ? ' focused' : ''}` +
          `${c.disabled ? ' disabled' : ''}${c.readonly ? ' readonly' : ''}`),
        ...page.texts.map((t) => `text ${JSON.stringify(t)}`),
        alert ? `${alert.role} ${JSON.stringify(alert.name)}${alert.focused ? ' focused' : ''}${alert.modal ? ' modal' : ''}` : 'no alert',
        `focus on ${page.focused}`],
    };
  }
}

// What the tree must say at one point of the lesson; each check says what it found.
function judge(when, tree, want) {
  const faults = [];
  const names = tree.cells.map((c) => c.name);
  if (names.join() !== want.cells.map(String).join()) {
    faults.push(`the check boxes are named ${JSON.stringify(names.slice(0, 12))}${names.length > 12 ? '…' : ''} (${names.length}), not 1 to 100 without ${want.gone ?? 'none'}`);
  }
  const checked = tree.cells.filter((c) => c.checked).map((c) => c.name);
  if (checked.join() !== (want.checked ?? []).join()) faults.push(`the checked ones are [${checked}], not [${want.checked ?? []}]`);
  const inert = tree.cells.filter((c) => c.disabled || c.readonly).map((c) => c.name);
  if (inert.length !== (want.inert ? tree.cells.length : 0)) {
    faults.push(want.inert ? `only [${inert.slice(0, 10)}] of ${tree.cells.length} read as not operable` : `[${inert.slice(0, 10)}] read as not operable`);
  }
  if (tree.group !== BOARD_NAME) faults.push(`the check boxes' group is named ${JSON.stringify(tree.group)}, not ${JSON.stringify(BOARD_NAME)}`);
  for (const text of [want.title, want.hint]) {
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
      await at('at the start', { cells: allBut([]), ...FIRST, focused: 'button Exit' });
      await page.click(centre(cellRect(1)));
      await at('after 1 was marked', { cells: allBut([]), checked: ['1'], ...FIRST });
      await page.click(centre(cellRect(2)));
      await poll('Next did not show', async () => [await page.frame.evaluate(() =>
        [...document.querySelectorAll('button')].some((b) => b.textContent === '下一步' && b.style.display !== 'none')), 'hidden']);
      await page.click(centre(NEXT));
      await at('with the warning up', { cells: allBut([]), checked: ['1', '2'], ...FIRST, alert: FIRST_ERROR });
      await page.click(centre(cellRect(50)));
      await at('after the warning went', { cells: allBut([]), checked: ['1', '2'], ...FIRST });
      await page.click(centre(cellRect(2)), centre(NEXT));
      await at('after the first step passed', { cells: allBut([1]), gone: '1', ...SECOND });
      const said = await page.frame.evaluate(() => document.querySelector('[role=status]').textContent);
      if (said !== `${SECOND.title} ${SECOND.hint}`) throw new Failure(`after the first step passed the status region says ${JSON.stringify(said)}`);
      if (page.errors.length) throw new Failure('the page reported errors: ' + page.errors.join('; '));
    });
  } finally {
    await server.close();
  }
}

function parseArgs(argv) {
  const args = { kind: 'chromium', dist: null };
  for (let i = 2; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === '--browser') args.kind = value;
    else if (flag === '--dist') args.dist = path.resolve(value);
    else throw new Failure(`unknown argument ${flag}`);
  }
  if (!['chromium', 'firefox'].includes(args.kind)) throw new Failure(`unknown browser ${args.kind}`);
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
    await treeRun(args);
    console.log(`ok (tree, ${args.kind}, ${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    console.error(`FAIL (tree, ${args?.kind ?? '?'}): ${e instanceof Failure ? e.message : e.stack}`);
    process.exitCode = 1;
  }
}
