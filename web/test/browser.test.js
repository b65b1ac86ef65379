// The browser build's tests (./zb web test): the page in Debian's chromium, headless, driven by
// Playwright with real input events; the kept replays in the wasm level runner beside the native
// one of the same tree. Screenshots go to build-web/shots/; the figures are printed, not asserted.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { startServer } = require('./server');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const webDir = path.join(root, 'build-web');
const shots = path.join(webDir, 'shots');
const PAGE = { levelSelect: 901, game: 902 };
// The shop before a level: whichever shop page the record calls for.
const SHOP_PAGES = [903, 904, 905];
const view = { width: 960, height: 640 };

let server, browser;
const figures = [];
const pageErrors = [];

function chromiumPath() {
  if (process.env.ZB_CHROMIUM) return process.env.ZB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await startServer(webDir);
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // WebGL on the CPU (no GPU here), and nothing that reaches for the network.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--disable-default-apps'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  for (const line of figures) console.log(`# figure: ${line}`);
});

// A fresh profile (an empty IndexedDB) unless a context is given.
async function openGame(context) {
  const page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') pageErrors.push(m.text()); });
  const warnings = [];
  page.on('console', (m) => { if (/warning/.test(m.text())) warnings.push(m.text()); });
  page.warnings = warnings;
  await page.goto(server.url);
  await page.waitForFunction(() => window.zbFirstFrameMs || window.zbNoWebGL, null, { timeout: 60000 });
  assert.ok(!(await page.evaluate(() => window.zbNoWebGL)), 'the browser offered no WebGL');
  return page;
}
const pageOnTop = (page) => page.evaluate(() => Module._zb_web_page());
const recordInt = (page, key) => page.evaluate((k) => Module.ccall('zb_web_record_int', 'number', ['string'], [k]), key);
async function waitForPage(page, ids, timeout = 15000) {
  await page.waitForFunction((want) => [].concat(want).includes(Module._zb_web_page()), ids, { timeout });
}
// Screens take touches once their entry animation is done: tap until the page comes.
async function tapUntil(page, point, ids) {
  for (let i = 0; i < 12; ++i) {
    await page.mouse.click(point.x, point.y);
    try { await waitForPage(page, ids, 1500); return; } catch (e) { /* still animating in */ }
  }
  await waitForPage(page, ids, 1);
}
// The title comes after the splash (the title is the launch scene: no page is on the stack yet).
async function toTitle(page) { await page.waitForTimeout(6000); }
// Design points (480 x 320, origin bottom-left) to the 960 x 640 page.
const at = (x, y) => ({ x: x * 2, y: view.height - y * 2 });
const shot = (page, name) => page.screenshot({ path: path.join(shots, `${name}.png`) });

test('the page plays title, level select, level 1-1, a jump, pause and back by real input', async () => {
  const context = await browser.newContext({ viewport: view });
  const started = Date.now();
  const page = await openGame(context);
  const desktop = path.join(root, 'build/desktop/zunbaro');
  if (fs.existsSync(desktop)) {
    const t = process.hrtime.bigint();
    execFileSync(desktop, ['--headless', '--frames', '1', '--screenshot', path.join(shots, 'native-first-frame.png'),
      '--data', fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'zb-web-native-'))]);
    figures.push(`native headless launch to first frame (process start to exit): ${(Number(process.hrtime.bigint() - t) / 1e6).toFixed(0)} ms`);
  }
  figures.push(`page load to first frame in headless chromium: ${Math.round(await page.evaluate(() => window.zbFirstFrameMs))} ms (page clock), ${Date.now() - started} ms (test clock)`);
  await toTitle(page);
  await shot(page, '1-title');

  await tapUntil(page, at(240 - 25, 160 - 25), PAGE.levelSelect);
  await page.waitForTimeout(800);
  await shot(page, '2-level-select');

  await tapUntil(page, { x: 240, y: 190 }, SHOP_PAGES);  // level 1, through its shop
  await tapUntil(page, { x: 840, y: 420 }, PAGE.game);     // play
  await page.waitForTimeout(5000);  // past "ready... go!"
  const before = await page.screenshot();
  await page.mouse.click(480, 320);
  await page.waitForTimeout(250);
  const during = await page.screenshot();
  await shot(page, '3-level-1-1-jump');
  assert.notDeepStrictEqual(before, during, 'the touch changed nothing on the screen');

  await page.keyboard.press('Escape');
  await page.waitForTimeout(800);
  await shot(page, '4-pause');
  assert.strictEqual(await pageOnTop(page), PAGE.game, 'the back key in a level pauses it there');
  const back = at(240 + 40, 160 + 60);  // the pause panel's back button
  await tapUntil(page, back, PAGE.levelSelect);
  await page.waitForTimeout(800);
  await shot(page, '5-back-to-level-select');
  await context.close();
  assert.deepStrictEqual(pageErrors, []);
});

// Buys one heart on level 1's shop page: a save of the record.
async function buyHeart(page) {
  await tapUntil(page, at(215, 135), PAGE.levelSelect);
  await tapUntil(page, { x: 240, y: 190 }, SHOP_PAGES);
  await page.waitForTimeout(1500);
  await page.mouse.click(400, 415);
}

test('the record survives reloads, also a reload in the middle of a save, and a refused copy warns once', async () => {
  const context = await browser.newContext({ viewport: view });
  let page = await openGame(context);
  await toTitle(page);
  const fresh = await recordInt(page, 'golds');
  await buyHeart(page);
  await page.waitForTimeout(1000);
  const bought = await recordInt(page, 'golds');
  assert.ok(bought < fresh, `a heart costs gold (${fresh} -> ${bought})`);
  await page.reload();
  await page.waitForFunction(() => window.zbFirstFrameMs, null, { timeout: 60000 });
  assert.strictEqual(await recordInt(page, 'golds'), bought, 'the purchase survived the reload');

  // Reload while the save and its copy to IndexedDB are under way: each load reads a whole save.
  let seen = new Set([bought]);
  for (let i = 0; i < 6; ++i) {
    await toTitle(page);
    const was = await recordInt(page, 'golds');
    await buyHeart(page);
    await page.waitForTimeout(i * 7);
    await page.reload();
    await page.waitForFunction(() => window.zbFirstFrameMs, null, { timeout: 60000 });
    const now = await recordInt(page, 'golds');
    assert.ok(now === was || now < was, `after a reload the gold is one whole save (${was} -> ${now})`);
    seen.add(now);
  }
  assert.ok(page.warnings.every((w) => !/corrupt|set aside/.test(w)), page.warnings.join('\n'));

  // The browser refuses the copy (full or private storage): one warning, the game goes on.
  await toTitle(page);
  const kept = await recordInt(page, 'golds');
  await page.evaluate(() => { Module.zbFailStorage = true; });
  await buyHeart(page);
  await page.waitForTimeout(1000);
  await page.waitForTimeout(1000);
  const inMemory = await recordInt(page, 'golds');
  assert.ok(inMemory < kept, 'the purchase stands in memory');
  const refused = page.warnings.filter((w) => /did not store the record/.test(w));
  assert.strictEqual(refused.length, 1, refused.join('\n'));
  await page.reload();
  await page.waitForFunction(() => window.zbFirstFrameMs, null, { timeout: 60000 });
  assert.strictEqual(await recordInt(page, 'golds'), kept, 'the next load reads the last whole save');
  await context.close();
  assert.deepStrictEqual(pageErrors, []);
});

test('every kept replay gives the native line in wasm', () => {
  const dir = path.join(root, 'assets-src/levels/replays');
  const files = fs.readdirSync(dir).filter((f) => f.endsWith('.replay')).sort();
  assert.ok(files.length > 0);
  const runs = [];
  const timed = (cmd, args) => {
    const t = process.hrtime.bigint();
    const out = execFileSync(cmd, args).toString();
    return { out, seconds: Number(process.hrtime.bigint() - t) / 1e9 };
  };
  for (const f of files) {
    const file = path.join(dir, f);
    const wasm = timed('node', [path.join(webDir, 'tools/zb-level.js'), '--replay', file]);
    const native = timed(path.join(root, 'build/tools/zb-level'), ['--replay', file]);
    assert.strictEqual(wasm.out, native.out, f);
    runs.push({ file, frames: JSON.parse(native.out).frames, wasm: wasm.seconds, native: native.seconds });
  }
  // A level's frame: the longest replay, less the same run stopped after two seconds of level
  // time (the same process start and level load), each the fastest of five, since the machine's
  // other load only adds.
  const long = runs.reduce((a, b) => (b.frames > a.frames ? b : a));
  const text = fs.readFileSync(long.file, 'utf8');
  const field = (name) => (text.match(new RegExp(`^${name} (.*)$`, 'm')) || [])[1];
  const shortArgs = [field('level'), '--seed', field('seed'), '--touches', field('touches'), '--max-seconds', '2'];
  if (field('challenge') === '1') shortArgs.push('--challenge');
  const fastest = (cmd, args) => {
    let best = Infinity, out = '';
    for (let i = 0; i < 5; ++i) { const r = timed(cmd, args); best = Math.min(best, r.seconds); out = r.out; }
    return { seconds: best, frames: JSON.parse(out).frames };
  };
  const wasmRunner = (args) => fastest('node', [path.join(webDir, 'tools/zb-level.js')].concat(args));
  const nativeRunner = (args) => fastest(path.join(root, 'build/tools/zb-level'), args);
  const perFrame = (runner) => {
    const full = runner(['--replay', long.file]), short = runner(shortArgs);
    return { seconds: (full.seconds - short.seconds) / (full.frames - short.frames), frames: full.frames - short.frames };
  };
  const wasmFrame = perFrame(wasmRunner), nativeFrame = perFrame(nativeRunner);
  figures.push(`simulated level frame: wasm (Node) ${(wasmFrame.seconds * 1e6).toFixed(1)} us, native ${(nativeFrame.seconds * 1e6).toFixed(1)} us, ratio ${(wasmFrame.seconds / nativeFrame.seconds).toFixed(2)} (${wasmFrame.frames} frames of ${path.basename(long.file)})`);
  figures.push(`${files.length} replays once each: wasm ${runs.reduce((t, r) => t + r.wasm, 0).toFixed(1)} s, native ${runs.reduce((t, r) => t + r.native, 0).toFixed(1)} s, each with its process start`);
});

test('download size', () => {
  let raw = 0, gzipped = 0;
  for (const f of ['zunbaro.wasm', 'zunbaro.data', 'zunbaro.js', 'index.html', 'page.js']) {
    const bytes = fs.readFileSync(path.join(webDir, f));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  figures.push(`download: ${(raw / 1048576).toFixed(2)} MB, ${(gzipped / 1048576).toFixed(2)} MB gzip-compressed`);
  assert.ok(raw > 0);
});
