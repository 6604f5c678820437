// The web build in a real browser: Debian's Chromium, headless with software WebGL, driven by
// playwright-core. The page is served from the folder scripts/web-build wrote
// (PEBBLEWICK_WEB_OUT, else build/web) and the clock is held (?hold=1), so that the test runs
// the game's frames itself, one 1/60 s step at a time, and every pointer event lands in the frame
// the runner script names. The browser's profile lives in a temporary folder of the test's own.
//   PEBBLEWICK_WEB_OUT=build/web node --test tests/web/browser.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { pageQuery, parseScript, replay } from './replay.mjs';

const checkout = resolve(import.meta.dirname, '../..');
const out = resolve(process.env.PEBBLEWICK_WEB_OUT ?? join(checkout, 'build/web'));
const design = { width: 1024, height: 768 };
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString().trim();
}

// A static server for OUT on a free loopback port.
function serve(folder) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    try {
      if (!file.startsWith(folder) || !statSync(file).isFile()) throw new Error('no file');
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      res.end(readFileSync(file));
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

let server, base;
const problems = [];
const profiles = [];
const browsers = [];

// A browser with a new profile (its own IndexedDB) in a temporary folder of the test's.
async function browser() {
  const profile = mkdtempSync(join(tmpdir(), 'pebblewick-web-'));
  profiles.push(profile);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    viewport: design,
    deviceScaleFactor: 1,
    args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
  browsers.push(context);
  return context;
}

before(async () => {
  assert.ok(statSync(join(out, 'index.html'), { throwIfNoEntry: false }),
    `no web build in ${out} (scripts/web-build ${out})`);
  server = await serve(out);
  base = `http://127.0.0.1:${server.address().port}/`;
});

after(async () => {
  for (const b of browsers) await b.close();
  server?.close();
  for (const p of profiles) rmSync(p, { recursive: true, force: true });
});

// Every error the page reports, in the console or uncaught.
function watch(page) {
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
}

const walkthroughText =
  readFileSync(join(checkout, 'tests/scripts/level1_walkthrough.txt'), 'utf8');

// Opens the game (or loads it again) with its clock held at frame 0 and the ad stand-in set as
// the level 1 walkthrough's "#!" line has it, once main has run and (unless `whole` is false)
// every part of the asset pack is in.
async function openGame(page, { reload = false, whole = true } = {}) {
  if (reload) await page.reload();
  else await page.goto(`${base}index.html?hold=1&${pageQuery(walkthroughText)}`);
  await page.waitForFunction((w) => typeof Module !== 'undefined' && Module.calledRun &&
    (!w || Module.pebblewickPartsIn()) && Module._pebblewick_step(0) >= 0, whole,
  { timeout: 60_000 });
  return {
    step: (n) => page.evaluate((k) => Module._pebblewick_step(k), n),
    scene: () => page.evaluate(() => UTF8ToString(Module._pebblewick_scene())),
    saved: () => page.evaluate(() => Module.pebblewickSettingsSaved()),
  };
}

// The share of pixels whose colour differs by more than `tolerance` in any channel.
async function differingShare(page, pngA, pngB, tolerance) {
  return page.evaluate(async ({ a, b, tolerance }) => {
    const pixels = async (b64) => {
      const bitmap = await createImageBitmap(
        await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.width !== q.width || p.height !== q.height) return 1;
    let differ = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      for (let k = 0; k < 3; ++k) {
        if (Math.abs(p.data[i + k] - q.data[i + k]) > tolerance) {
          ++differ;
          break;
        }
      }
    }
    return differ / (p.width * p.height);
  }, { a: pngA.toString('base64'), b: pngB.toString('base64'), tolerance });
}

// From the title to the level selection, as tests/scripts/screens_screenshots.txt goes.
const toLevelSelection = parseScript(`
tap 674 136
until main_screen 1
tap 512 384
wait 5.5
tap 813 101
until level_screen 2
`);

test('the title screen, level 1 played to level 2, and level 2 still open after a reload',
  { timeout: 15 * 60_000 }, async () => {
    const context = await browser();
    const page = await context.newPage();
    watch(page);
    const game = await openGame(page);
    // The README's title screenshot is taken 9 s in.
    assert.equal(await game.scene(), 'lodingscreen');
    await game.step(540);
    // The page's full-screen button is not part of the game's picture.
    await page.addStyleTag({ content: '#fullscreen { display: none; }' });
    const shot = await page.locator('#canvas').screenshot();
    const share = await differingShare(page, shot,
      readFileSync(join(checkout, 'docs/screenshots/title.png')), 24);
    assert.ok(share <= 0.001, `the title screen differs from the desktop's in ${
      (share * 100).toFixed(2)} % of its pixels`);

    await replay(page, game, toLevelSelection, design);
    const walkthrough = parseScript(walkthroughText);
    await replay(page, game, walkthrough, design);
    await replay(page, game, parseScript('until room_cleaning_view 5'), design);
    await game.saved();

    const again = await openGame(page, { reload: true });
    await again.step(540);
    await replay(page, again, toLevelSelection, design);
    // Level 2's icon: open, it sparkles and leads into the level.
    await replay(page, again, parseScript('wait 1\ntap 525 480\nuntil room_cleaning_view 5'),
      design);

    // A window of another shape: the canvas follows it, pixel for pixel.
    await page.setViewportSize({ width: 800, height: 450 });
    await page.waitForFunction(() => Module.canvas.width === 800 && Module.canvas.height === 450,
      null, { timeout: 10_000 });
    await again.step(2);
    assert.deepEqual(problems, []);
  });

const stored = (page) => page.evaluate(() => {
  const file = '/settings/settings.json';
  return FS.analyzePath(file).exists ? JSON.parse(FS.readFile(file, { encoding: 'utf8' })) : {};
});

// From the level selection into level 1, to the room where level 2 opens.
const intoLevel1 = parseScript(`
wait 1
tap 160 507
until home_outside_view 2
until room_view 6
`);

test('two tabs that unlock levels keep each other\'s unlocks', { timeout: 10 * 60_000 },
  async () => {
    const context = await browser();
    // Level 2 is open.
    const first = await context.newPage();
    watch(first);
    const game = await openGame(first);
    await game.step(540);
    await replay(first, game, [...toLevelSelection, ...intoLevel1], design);
    await game.saved();
    await first.close();

    // Two tabs read that. The first enters level 2, which opens level 3; then the second, which
    // has not heard of level 3, enters level 1 (and writes level 2 again). A tab in the
    // background is paused, as the game is on a phone: each is brought forward in turn.
    const [a, b] = [await context.newPage(), await context.newPage()];
    const tabs = [];
    for (const page of [a, b]) {
      watch(page);
      await page.bringToFront();
      const tab = await openGame(page);
      await tab.step(540);
      await replay(page, tab, toLevelSelection, design);
      tabs.push(tab);
    }
    await a.bringToFront();
    await replay(a, tabs[0], parseScript('wait 1\ntap 525 480\nuntil room_cleaning_view 5'),
      design);
    await tabs[0].saved();
    await b.bringToFront();
    await replay(b, tabs[1], intoLevel1, design);
    await tabs[1].saved();

    const later = await context.newPage();
    watch(later);
    await openGame(later);
    assert.deepEqual(await stored(later), { level2: true, level3: true });
    // The second tab has taken in the first one's unlock too.
    assert.equal((await stored(b)).level3, true);
    assert.deepEqual(problems, []);
  });

// Holds back the page's requests for a part's data until the returned function is called.
async function holdBack(page, file) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(`**/${file}`, async (route) => {
    await held;
    // (a request the page has called off meanwhile is gone)
    await route.continue().catch(() => {});
  });
  return release;
}

const partState = (page, sceneClass) =>
  page.evaluate((c) => Module.pebblewickPartState(c), sceneClass);
// Waits until a scene class's part (with '', the common part alone) is in (0), on its way (1) or
// failed (2).
const partComes = (page, sceneClass, state) => page.waitForFunction(
  ([c, s]) => Module.pebblewickPartState(c) === s, [sceneClass, state], { timeout: 60_000 });
// A new browser with the game opened in it while one part's data is held back; with the page's
// requests, by file name.
async function gameHoldingBack(file) {
  const context = await browser();
  const page = await context.newPage();
  watch(page);
  const requests = [];
  page.on('request', (r) => requests.push(new URL(r.url()).pathname.slice(1)));
  const release = await holdBack(page, file);
  const game = await openGame(page, { whole: false });
  return { context, page, game, release, requests };
}
// Once the common part is in, from the title to the level selection.
async function toLevelsOnceCommonIsIn(page, game) {
  await partComes(page, '', 0);
  await game.step(540);
  await replay(page, game, toLevelSelection, design);
}

test('the title plays while the common part loads, and takes touches once it is in',
  { timeout: 5 * 60_000 }, async () => {
    const { page, game, release } = await gameHoldingBack('common.data');
    await game.step(540);
    // The play button is up, but what it opens is still on its way: the tap is not taken.
    await replay(page, game, parseScript('tap 674 136\nwait 1'), design);
    assert.equal(await game.scene(), 'lodingscreen');
    assert.equal(await partState(page, ''), 1);
    release();
    await partComes(page, '', 0);
    await replay(page, game, toLevelSelection, design);
    assert.deepEqual(problems, []);
  });

test('a level chosen before its files are in opens once they are; one that cannot be fetched ' +
  'is reported, and fetched again when chosen again', { timeout: 5 * 60_000 }, async () => {
    // Level 1's files are held back.
    const { context, page, game, release } = await gameHoldingBack('level1.data');
    await toLevelsOnceCommonIsIn(page, game);
    await replay(page, game, parseScript('wait 1\ntap 160 507\nwait 2'), design);
    assert.equal(await game.scene(), 'level_screen', 'the level waits for its files');
    assert.equal(await partState(page, 'home_outside_view'), 1);
    release();
    await partComes(page, 'home_outside_view', 0);
    await replay(page, game, parseScript('until home_outside_view 1'), design);
    assert.deepEqual(problems, []);

    // Another tab, in which level 1's files cannot be fetched.
    const other = await context.newPage();
    const errors = [];
    other.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    other.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    await other.route('**/level1.data', (route) => route.fulfill({ status: 404 }));
    const tab = await openGame(other, { whole: false });
    await toLevelsOnceCommonIsIn(other, tab);
    await replay(other, tab, parseScript('wait 1\ntap 160 507\nwait 1'), design);
    await partComes(other, 'home_outside_view', 2);
    await other.waitForFunction(() => document.getElementById('status').textContent !== '',
      null, { timeout: 60_000 });
    await tab.step(60);
    assert.equal(await tab.scene(), 'level_screen');
    assert.match(errors.join('\n'), /"level1" could not be loaded \(level1\.data: 404/);
    assert.match(await other.locator('#status').textContent(), /could not be loaded/);
    // The connection is back: choosing the level again fetches its files and opens it.
    await other.unroute('**/level1.data');
    await replay(other, tab, parseScript('tap 160 507\nwait 1'), design);
    await partComes(other, 'home_outside_view', 0);
    await replay(other, tab, parseScript('until home_outside_view 1'), design);
    assert.equal(await other.locator('#status').isVisible(), false);
    // The game's own report, once (besides the browser's line for each refused request).
    assert.equal(errors.filter((e) => e.startsWith('pebblewick:')).length, 1, errors.join('\n'));
    assert.deepEqual(problems, []);
  });

test('a level wanted while another one loads in the background comes first, and the other ' +
  'one after it', { timeout: 5 * 60_000 }, async () => {
    const { page, release, requests } = await gameHoldingBack('level1.data');
    await partComes(page, '', 0);
    await page.waitForFunction(() => Module.pebblewickPartState('home_outside_view') === 1);
    // Level 3 is wanted while level 1's files are held on their way: level 1's fetch is called
    // off, level 3's files come in.
    await page.evaluate(() => Module.pebblewickWantPart('doctor_view'));
    await partComes(page, 'doctor_view', 0);
    assert.equal(await partState(page, 'home_outside_view'), 1);
    release();
    await page.waitForFunction(() => Module.pebblewickPartsIn(), null, { timeout: 60_000 });
    const data = requests.filter((r) => r.endsWith('.data'));
    assert.deepEqual(data.slice(0, 4), ['title.data', 'common.data', 'level1.data', 'level3.data']);
    assert.equal(data.filter((r) => r === 'level1.data').length, 2, data.join(' '));
    assert.equal(data.filter((r) => r === 'level3.data').length, 1, data.join(' '));
    assert.deepEqual(problems, []);
  });
