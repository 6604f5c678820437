// The web build's numbers in headless Chromium (software WebGL): the size of each file, raw and
// after brotli; the time from navigation to the first frame, and until the whole asset pack is
// in (the game takes touches from then on), on an unthrottled loopback and on an emulated
// 20 Mbit/s link, with an empty cache (cold) and again from the browser's cache (warm);
// and the main thread's time per frame over level 1, replayed from
// tests/scripts/level1_walkthrough.txt on the held clock. Prints a table; sets no target.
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
const out = resolve(process.argv[2] ?? join(checkout, 'build/web'));
const design = { width: 1024, height: 768 };
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

console.log('file          raw bytes   brotli bytes');
for (const f of readdirSync(out).sort()) {
  const raw = statSync(join(out, f)).size;
  const br = execFileSync('brotli', ['-c', '-q', '11', join(out, f)], { maxBuffer: 1 << 28 }).length;
  console.log(`${f.padEnd(12)} ${String(raw).padStart(10)} ${String(br).padStart(14)}`);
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

async function firstFrame(page, query) {
  await page.goto(`${base}${query}`);
  await page.waitForFunction(() => performance.getEntriesByName('pebblewick-first-frame').length,
    null, { timeout: 120_000, polling: 50 });
  const first = await page.evaluate(
    () => performance.getEntriesByName('pebblewick-first-frame')[0].startTime);
  await page.waitForFunction(() => Module.pebblewickRestLoaded, null,
    { timeout: 120_000, polling: 50 });
  return [first, await page.evaluate(() => performance.now())];
}

console.log('\nms from navigation     first frame cold, warm   whole pack in cold, warm');
for (const [name, mbit] of [['loopback', 0], ['20 Mbit/s', 20]]) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.clearBrowserCache');
  if (mbit) {
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20,
      downloadThroughput: (mbit * 1e6) / 8, uploadThroughput: (mbit * 1e6) / 8 });
  }
  const cold = await firstFrame(page, '');
  const warm = await firstFrame(page, '');
  const ms = (v) => v.toFixed(0).padStart(8);
  console.log(`${name.padEnd(22)} ${ms(cold[0])} ${ms(warm[0])}      ${ms(cold[1])} ${ms(warm[1])}`);
  await page.close();
}

// Level 1 on the held clock: the time each frame's turn takes on the page's main thread.
const walkthrough = readFileSync(join(checkout, 'tests/scripts/level1_walkthrough.txt'), 'utf8');
const page = await context.newPage();
await page.goto(`${base}?hold=1&${pageQuery(walkthrough)}`);
await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
  Module.pebblewickRestLoaded);
await page.evaluate(() => {
  window.frameTimes = [];
  Module._pebblewick_step(0);  // the first call puts the compiled function in the stub's place
  const step = Module._pebblewick_step;
  Module._pebblewick_step = (n) => {
    let f = 0;
    for (let i = 0; i < Math.max(n, 1); ++i) {
      const t = performance.now();
      f = step(n === 0 ? 0 : 1);
      if (n) window.frameTimes.push(performance.now() - t);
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
const times = (await page.evaluate(() => window.frameTimes)).sort((a, b) => a - b);
const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(2);
console.log(`\nlevel 1, ${times.length} frames: main-thread ms a frame median ${at(0.5)}, ` +
  `p95 ${at(0.95)}, p99 ${at(0.99)}, max ${times[times.length - 1].toFixed(2)}`);
await context.close();
server.close();
rmSync(profile, { recursive: true, force: true });
