// Where a page's time to its board goes, from a trace that page_bench.mjs kept with --trace: each
// request (asked, first byte, done), the page renderer's main-thread work in order (every task of
// 1 ms or more, with what took most of it), and that work summed by kind, all in ms after
// navigation and up to the last change on screen.
//
// Usage: node trace_summary.mjs TRACE.json [--until MS]
import fs from 'node:fs';

const file = process.argv[2];
const untilArg = process.argv.indexOf('--until');
const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;

// The page's own navigation, not one of the browser's own pages (chrome://) loading beside it.
const start = Math.min(...events.filter((e) => e.name === 'navigationStart' &&
  /^https?:/.test(e.args?.data?.documentLoaderURL ?? '')).map((e) => e.ts));
const ms = (ts) => (ts - start) / 1000;
// The page's renderer: the process whose main thread ran the navigation's document.
const thread = (e) => `${e.pid}:${e.tid}`;
const names = new Map(events.filter((e) => e.name === 'thread_name').map((e) => [thread(e), e.args.name]));
const nav = events.find((e) => e.name === 'navigationStart' && e.ts === start);
const main = thread(nav);

// The last screenshot that differs from the one before it is when the board was whole.
const shots = events.filter((e) => e.name === 'Screenshot' && e.ts >= start).sort((a, b) => a.ts - b.ts);
let board = shots.length ? shots[shots.length - 1].ts : Infinity;
for (let i = shots.length - 1; i > 0; i--) {
  if (shots[i].args.snapshot !== shots[i - 1].args.snapshot) { board = shots[i].ts; break; }
}
const until = untilArg > 0 ? start + Number(process.argv[untilArg + 1]) * 1000 : board;
console.log(`${file}: last change on screen at ${ms(board).toFixed(0)} ms; counting to ${ms(until).toFixed(0)} ms`);

console.log('\nrequests (asked / first byte / done, ms):');
const requests = new Map();
for (const e of events) {
  const d = e.args?.data;
  if (!d?.requestId) continue;
  const r = requests.get(d.requestId) ?? {};
  if (e.name === 'ResourceSendRequest') Object.assign(r, { url: d.url, asked: ms(e.ts) });
  if (e.name === 'ResourceReceiveResponse') Object.assign(r, { first: ms(e.ts), sw: d.fromServiceWorker, cache: d.fromCache });
  if (e.name === 'ResourceFinish') r.done = ms(e.ts);
  requests.set(d.requestId, r);
}
// The browser's own pages (chrome://) load beside it; only the page's requests count here.
for (const r of [...requests.values()].filter((r) => /^https?:/.test(r.url ?? '')).sort((a, b) => a.asked - b.asked)) {
  const f = (v) => (v === undefined ? '-' : v.toFixed(0)).padStart(6);
  console.log(`  ${f(r.asked)} ${f(r.first)} ${f(r.done)}  ${r.url.split('/').pop() || '/'}${r.sw ? ' (service worker)' : ''}${r.cache ? ' (cache)' : ''}`);
}

// Complete events on the page's main thread, nested by time; B/E pairs made complete.
const slices = [];
const open = [];
for (const e of events.filter((e) => thread(e) === main).sort((a, b) => a.ts - b.ts)) {
  if (e.ph === 'X') slices.push({ name: e.name, ts: e.ts, end: e.ts + (e.dur ?? 0), args: e.args });
  else if (e.ph === 'B') open.push({ name: e.name, ts: e.ts, args: e.args });
  else if (e.ph === 'E') {
    const b = open.pop();
    if (b) slices.push({ ...b, end: e.ts });
  }
}
slices.sort((a, b) => a.ts - b.ts || b.end - a.end);
const stack = [];
for (const s of slices) {
  while (stack.length && stack[stack.length - 1].end <= s.ts) stack.pop();
  s.parent = stack[stack.length - 1];
  s.children = [];
  if (s.parent) s.parent.children.push(s);
  stack.push(s);
}
const inWindow = (s) => s.end > start && s.ts < until;
const label = (s) => {
  const d = s.args?.data ?? s.args?.beginData ?? {};
  const what = d.url?.split('/').pop() || d.functionName || d.type || d.name || '';
  return what ? `${s.name}(${what})` : s.name;
};
const selfTime = (s) => (s.end - s.ts) - s.children.reduce((t, c) => t + (c.end - c.ts), 0);

console.log(`\nmain thread (${names.get(main) ?? main}), tasks of 1 ms or more: start, length, and their largest parts`);
let busy = 0;
for (const s of slices.filter((s) => !s.parent && inWindow(s))) {
  const d = (s.end - s.ts) / 1000;
  busy += d;
  if (d < 1) continue;
  const parts = new Map();
  const walk = (n) => { parts.set(label(n), (parts.get(label(n)) ?? 0) + selfTime(n)); n.children.forEach(walk); };
  s.children.forEach(walk);
  const top = [...parts].sort((a, b) => b[1] - a[1]).slice(0, 4).filter(([, t]) => t >= 500)
    .map(([n, t]) => `${n} ${(t / 1000).toFixed(1)}`).join(', ');
  console.log(`  ${ms(s.ts).toFixed(0).padStart(6)} ${d.toFixed(1).padStart(6)}  ${top}`);
}
console.log(`  busy ${busy.toFixed(0)} ms of ${ms(until).toFixed(0)}`);

console.log('\nby kind (self time, ms):');
const kinds = new Map();
for (const s of slices.filter(inWindow)) kinds.set(label(s).replace(/\(.*\)$/, ''), (kinds.get(label(s).replace(/\(.*\)$/, '')) ?? 0) + selfTime(s));
for (const [n, t] of [...kinds].sort((a, b) => b[1] - a[1]).filter(([, t]) => t >= 1000)) {
  console.log(`  ${(t / 1000).toFixed(1).padStart(7)}  ${n}`);
}

// Work on the renderer's other threads (compositor, raster, wasm compiling), summed by thread.
console.log('\nother threads of the renderer (top-level work, ms):');
const other = new Map();
const ends = new Map();
for (const e of events.filter((e) => e.ph === 'X').sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0))) {
  if (e.pid !== nav.pid || thread(e) === main || e.ts < start || e.ts > until) continue;
  // Only what runs inside nothing else on its thread, so nothing counts twice.
  if (e.ts < (ends.get(thread(e)) ?? 0)) continue;
  ends.set(thread(e), e.ts + (e.dur ?? 0));
  const n = names.get(thread(e)) ?? thread(e);
  other.set(n, (other.get(n) ?? 0) + (e.dur ?? 0));
}
for (const [n, t] of [...other].sort((a, b) => b[1] - a[1]).slice(0, 8)) console.log(`  ${(t / 1000).toFixed(1).padStart(7)}  ${n}`);
