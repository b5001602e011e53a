// Where a page's cold load spends the main thread's CPU, by function: V8's sampling profiler from
// navigation until two frames after the page says it runs, over fresh browser contexts. Names of
// the module's own functions show only for a build linked with --profiling-funcs; the rest of the
// browser's work is "(program)". The sampling slows the load: read shares, not times.
//
// Usage: node cpu_profile.mjs URL [LOADS] [TOP]
import puppeteer from 'puppeteer-core';

const [url, loadsArg = '4', topArg = '45'] = process.argv.slice(2);
if (!url) {
  console.error('usage: node cpu_profile.mjs URL [LOADS] [TOP]');
  process.exit(2);
}
const loads = Number(loadsArg);
const browser = await puppeteer.launch({
  browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--no-proxy-server', '--force-color-profile=srgb', '--disable-gpu',
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});
const byFunction = new Map();
let sampled = 0;
try {
  for (let i = 0; i < loads; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 800, height: 600 });
    // A new tab has the browser build its own interface first, beside the page.
    await new Promise((done) => setTimeout(done, 1500));
    const cdp = await page.createCDPSession();
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
    await cdp.send('Profiler.start');
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('numira')?.dataset.state !== 'loading');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const { profile } = await cdp.send('Profiler.stop');
    const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
    profile.samples.forEach((id, s) => {
      const { functionName, url: from } = nodes.get(id).callFrame;
      if (functionName === '(idle)') return;
      const name = `${functionName || '(anonymous)'} ${from.split('/').pop()}`.trim();
      const ms = (profile.timeDeltas[s + 1] ?? 0) / 1000;
      byFunction.set(name, (byFunction.get(name) ?? 0) + ms);
      sampled += ms;
    });
    await context.close();
  }
} finally {
  await browser.close();
}
console.log(`${(sampled / loads).toFixed(1)} ms sampled per load, ${loads} loads; self time per load:`);
for (const [name, ms] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, Number(topArg))) {
  console.log(`${(ms / loads).toFixed(1).padStart(7)}  ${name}`);
}
