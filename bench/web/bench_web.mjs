// The web build's numbers in headless Chromium (software WebGL): the size of each file, raw and
// after brotli; on an unthrottled loopback and on an emulated 20 Mbit/s link (20 ms each way),
// with an empty cache (cold) and again from the browser's cache (warm): the time from navigation
// to the first frame, until the common part is in (the title's buttons take touches from then
// on) and until every part is in; the wait for level 1 and for level 7 when each is chosen the
// moment the title's buttons take touches (a page of its own for each, cold); and the main
// thread's time per frame over level 1, replayed from tests/scripts/level1_walkthrough.txt on the
// held clock. Prints a table; sets no target.
//   scripts/web-build build/web && tests/web/run build/web   (installs playwright-core)
//   node bench/web/bench_web.mjs build/web
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { pageQuery, parseScript, replay } from '../../tests/web/replay.mjs';

const checkout = resolve(import.meta.dirname, '../..');
const args = process.argv.slice(2);
const out = resolve(args.find((a) => !a.startsWith('--')) ?? join(checkout, 'build/web'));
// --frames: only the frame times over level 1.
const framesOnly = args.includes('--frames');
const design = { width: 1024, height: 768 };
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

if (!framesOnly) {
  console.log('file          raw bytes   brotli bytes');
  for (const f of readdirSync(out).sort()) {
    const raw = statSync(join(out, f)).size;
    const br = execFileSync('brotli', ['-c', '-q', '11', join(out, f)], { maxBuffer: 1 << 28 }).length;
    console.log(`${f.padEnd(12)} ${String(raw).padStart(10)} ${String(br).padStart(14)}`);
  }
}

const server = createServer((req, res) => {
  const file = join(out, new URL(req.url, 'http://x').pathname);
  let body;
  try {
    body = readFileSync(file);
  } catch {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
    'Cache-Control': 'max-age=3600' });
  res.end(body);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = mkdtempSync(join(tmpdir(), 'pebblewick-bench-web-'));
const chromiumPath = process.env.CHROMIUM ??
  execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath, headless: true, viewport: design,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});

// The page of an older build loads the rest of its pack in one part (pebblewickRestLoaded).
const allIn = () => (Module.pebblewickPartsIn ? Module.pebblewickPartsIn()
  : Module.pebblewickRestLoaded);
const commonIn = () => (Module.pebblewickPartState ? Module.pebblewickPartState('') === 0
  : Module.pebblewickRestLoaded);

async function loadTimes(page, query) {
  await page.goto(`${base}${query}`);
  const wait = (f) => page.waitForFunction(f, null, { timeout: 120_000, polling: 10 });
  await wait(() => performance.getEntriesByName('pebblewick-first-frame').length);
  const first = await page.evaluate(
    () => performance.getEntriesByName('pebblewick-first-frame')[0].startTime);
  await wait(commonIn);
  const common = await page.evaluate(() => performance.now());
  await wait(allIn);
  return [first, common, await page.evaluate(() => performance.now())];
}

// The wait for a level's files when it is chosen as the title's buttons take touches, cold.
async function levelWait(page, sceneClass) {
  await page.goto(base);
  await page.waitForFunction(commonIn, null, { timeout: 120_000, polling: 10 });
  if (!(await page.evaluate(() => !!Module.pebblewickWantPart))) return NaN;
  return page.evaluate((c) => new Promise((resolve) => {
    const t = performance.now();
    Module.pebblewickWantPart(c);
    (function poll() {
      if (Module.pebblewickPartState(c) === 0) resolve(performance.now() - t);
      else setTimeout(poll, 5);
    })();
  }), sceneClass);
}

async function emulated(mbit) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.clearBrowserCache');
  if (mbit) {
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20,
      downloadThroughput: (mbit * 1e6) / 8, uploadThroughput: (mbit * 1e6) / 8 });
  }
  return [page, cdp];
}

const ms = (v) => (Number.isNaN(v) ? '-' : v.toFixed(0)).padStart(7);
if (!framesOnly) {
  console.log('\nms from navigation   first frame cold, warm   common in cold, warm   ' +
    'all in cold, warm   level 1 wait, level 7 wait (cold)');
  for (const [name, mbit] of [['loopback', 0], ['20 Mbit/s', 20]]) {
    const [page] = await emulated(mbit);
    const cold = await loadTimes(page, '');
    const warm = await loadTimes(page, '');
    await page.close();
    const waits = [];
    for (const sceneClass of ['home_outside_view', 'play_area_view']) {
      const [p] = await emulated(mbit);
      waits.push(await levelWait(p, sceneClass));
      await p.close();
    }
    console.log(`${name.padEnd(18)} ${ms(cold[0])} ${ms(warm[0])}        ${ms(cold[1])} ${
      ms(warm[1])}     ${ms(cold[2])} ${ms(warm[2])}     ${ms(waits[0])} ${ms(waits[1])}`);
  }
}

// Level 1 on the held clock: the time each frame's turn takes on the page's main thread.
const walkthrough = readFileSync(join(checkout, 'tests/scripts/level1_walkthrough.txt'), 'utf8');
const page = await context.newPage();
await page.goto(`${base}?hold=1&${pageQuery(walkthrough)}`);
await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
  (Module.pebblewickPartsIn ? Module.pebblewickPartsIn() : Module.pebblewickRestLoaded));
await page.evaluate(() => {
  window.frameTimes = [];
  Module._pebblewick_step(0);  // the first call puts the compiled function in the stub's place
  const step = Module._pebblewick_step;
  Module._pebblewick_step = (n) => {
    let f = 0;
    for (let i = 0; i < Math.max(n, 1); ++i) {
      const t = performance.now();
      f = step(n === 0 ? 0 : 1);
      if (n) window.frameTimes.push([performance.now() - t, UTF8ToString(Module._pebblewick_scene())]);
    }
    return f;
  };
});
const game = {
  step: (n) => page.evaluate((k) => Module._pebblewick_step(k), n),
  scene: () => page.evaluate(() => UTF8ToString(Module._pebblewick_scene())),
};
await game.step(540);
await replay(page, game, parseScript(`tap 674 136\nuntil main_screen 1\ntap 512 384\nwait 5.5
tap 813 101\nuntil level_screen 2`), design);
await page.evaluate(() => { window.frameTimes = []; });
await replay(page, game, parseScript(walkthrough), design);
const rows = await page.evaluate(() => window.frameTimes);
const times = rows.map(([t]) => t).sort((a, b) => a - b);
const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(2);
console.log(`\nlevel 1, ${times.length} frames: main-thread ms a frame median ${at(0.5)}, ` +
  `p95 ${at(0.95)}, p99 ${at(0.99)}, max ${times[times.length - 1].toFixed(2)}`);
// The slowest frames, each with its number in the walkthrough and the scene it ended in.
const slowest = rows.map(([t, scene], i) => [t, i, scene]).sort((a, b) => b[0] - a[0]).slice(0, 6);
// Each scene entry: the slowest of the frame that made the scene and the five after it.
const entries = [];
rows.forEach(([, scene], i) => {
  if (i > 0 && scene !== rows[i - 1][1]) {
    const worst = Math.max(...rows.slice(Math.max(0, i - 1), i + 5).map(([t]) => t));
    entries.push(`${scene} ${worst.toFixed(0)} ms`);
  }
});
console.log(`scene entries: ${entries.join(', ')}`);
console.log(`slowest: ${slowest.map(([t, i, scene]) => `${t.toFixed(0)} ms (frame ${i}, ${scene})`)
  .join(', ')}`);
await context.close();
server.close();
rmSync(profile, { recursive: true, force: true });
