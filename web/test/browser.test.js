// The browser build's tests (./zb web test): the page in Debian's chromium, headless, driven by
// Playwright with real input events; the kept replays in the wasm level runner beside the native
// one of the same tree. Screenshots go to build-web/shots/; the figures are printed, not asserted.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFile, execFileSync } = require('node:child_process');
const execFileAsync = require('node:util').promisify(execFile);
const os = require('node:os');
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

// The page in a new tab of `context`, up to its first frame.
async function openGame(context) {
  const page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') pageErrors.push(m.text()); });
  const warnings = [];
  page.on('console', (m) => { if (/warning/.test(m.text())) warnings.push(m.text()); });
  page.warnings = warnings;
  await page.goto(server.url);
  await waitForFirstFrame(page);
  assert.ok(!(await page.evaluate(() => window.zbNoWebGL)), 'the browser offered no WebGL');
  return page;
}
// After a load or a reload (waits across the navigation).
const waitForFirstFrame = (page) =>
  page.waitForFunction(() => window.zbFirstFrameMs || window.zbNoWebGL, null, { timeout: 90000 });
async function reloadGame(page) {
  await page.reload();
  await waitForFirstFrame(page);
}
const probe = (page, name) => page.evaluate((n) => Module['_' + n](), name);
const pageOnTop = (page) => probe(page, 'zb_web_page');
const recordInt = (page, key) => page.evaluate((k) => Module.ccall('zb_web_record_int', 'number', ['string'], [k]), key);
async function waitForPage(page, ids, timeout = 30000) {
  await page.waitForFunction((want) => [].concat(want).includes(Module._zb_web_page()), ids, { timeout });
}
// Screens take touches once their entry animation is done: tap until the page comes. Returns
// how many taps it took.
async function tapUntil(page, point, ids, tap = (p) => page.mouse.click(p.x, p.y)) {
  const deadline = Date.now() + 45000;
  for (let taps = 1; ; ++taps) {
    await tap(point);
    try {
      await waitForPage(page, ids, 1000);
      return taps;
    } catch (e) {
      if (Date.now() > deadline) throw e;  // still animating in, unless it never comes
    }
  }
}
// The title takes touches once its splash is over: game frames, not wall time, so a slow
// machine waits as long as it needs.
const SPLASH_FRAMES = 6 * 60;
async function toTitle(page) {
  await page.waitForFunction((frames) => Module._zb_web_on_title() && Module._zb_web_frames() >= frames,
    SPLASH_FRAMES, { timeout: 90000 });
}
// In a level, past "ready... go!": the player is placed half a second into the level's clock.
const toPlay = (page) => page.waitForFunction(() => Module._zb_web_level_seconds() > 1, null, { timeout: 60000 });
// Design points (480 x 320, origin bottom-left) to the 960 x 640 page.
const at = (x, y) => ({ x: x * 2, y: view.height - y * 2 });
const shot = (page, name) => page.screenshot({ path: path.join(shots, `${name}.png`) });
const TITLE_LEVEL_SELECT = at(240 - 25, 160 - 25);
const LEVEL_1 = { x: 240, y: 190 };
const SHOP_PLAY = { x: 840, y: 420 };
const PAUSE_BACK = at(240 + 40, 160 + 60);  // the pause panel's back button

test('the page plays title, level select, level 1-1, a jump, pause and back by real input', async () => {
  const context = await browser.newContext({ viewport: view });
  const started = Date.now();
  const page = await openGame(context);
  const desktop = path.join(root, 'build/desktop/zunbaro');
  if (fs.existsSync(desktop)) {
    const t = process.hrtime.bigint();
    execFileSync(desktop, ['--headless', '--frames', '1', '--screenshot', path.join(shots, 'native-first-frame.png'),
      '--data', fs.mkdtempSync(path.join(os.tmpdir(), 'zb-web-native-'))]);
    figures.push(`native headless launch to first frame (process start to exit): ${(Number(process.hrtime.bigint() - t) / 1e6).toFixed(0)} ms`);
  }
  figures.push(`page load to first frame in headless chromium: ${Math.round(await page.evaluate(() => window.zbFirstFrameMs))} ms (page clock), ${Date.now() - started} ms (test clock)`);
  await toTitle(page);
  await shot(page, '1-title');

  await tapUntil(page, TITLE_LEVEL_SELECT, PAGE.levelSelect);
  await shot(page, '2-level-select');

  await tapUntil(page, LEVEL_1, SHOP_PAGES);  // level 1, through its shop
  await tapUntil(page, SHOP_PLAY, PAGE.game);
  await toPlay(page);
  const jumps = await probe(page, 'zb_web_touch_jumps');
  await page.mouse.click(480, 320);
  await shot(page, '3-level-1-1-jump');
  assert.strictEqual(await probe(page, 'zb_web_touch_jumps'), jumps + 1, 'a click in the level jumps once');

  await page.keyboard.press('Escape');
  await shot(page, '4-pause');
  assert.strictEqual(await pageOnTop(page), PAGE.game, 'the back key in a level pauses it there');
  await tapUntil(page, PAUSE_BACK, PAGE.levelSelect);
  await shot(page, '5-back-to-level-select');
  await context.close();
  assert.deepStrictEqual(pageErrors, []);
});

test('on a touch screen a tap is one touch: menu buttons, a jump, no mouse echo', async () => {
  const context = await browser.newContext({ viewport: view, hasTouch: true });
  const page = await openGame(context);
  let taps = 0;
  const tap = async (p) => { await page.touchscreen.tap(p.x, p.y); ++taps; };
  const touches = () => probe(page, 'zb_web_touches_began');
  await toTitle(page);
  const before = await touches();
  await tapUntil(page, TITLE_LEVEL_SELECT, PAGE.levelSelect, tap);
  await tapUntil(page, LEVEL_1, SHOP_PAGES, tap);
  await tapUntil(page, SHOP_PLAY, PAGE.game, tap);
  await toPlay(page);
  const jumps = await probe(page, 'zb_web_touch_jumps');
  await tap({ x: 480, y: 320 });
  // Any echo the browser made of the touch as a mouse would have arrived by the next frames.
  const frame = await probe(page, 'zb_web_frames');
  await page.waitForFunction((f) => Module._zb_web_frames() > f + 2, frame);
  await shot(page, '6-touch-jump');
  assert.strictEqual(await probe(page, 'zb_web_touch_jumps'), jumps + 1, 'a tap in the level jumps once');
  assert.strictEqual(await touches() - before, taps, `${taps} taps reached the game as that many touches`);
  await context.close();
  assert.deepStrictEqual(pageErrors, []);
});

// Level 1's shop page, from the title.
async function toShop(page) {
  await tapUntil(page, TITLE_LEVEL_SELECT, PAGE.levelSelect);
  await tapUntil(page, LEVEL_1, SHOP_PAGES);
}
// Buys one heart on the shop page: a save of the record.
async function buyHeart(page) {
  const gold = await recordInt(page, 'golds');
  const deadline = Date.now() + 30000;
  while (await recordInt(page, 'golds') === gold) {  // the shop's buttons come in with the page
    assert.ok(Date.now() < deadline, 'the heart was not bought');
    await page.mouse.click(400, 415);
    await page.waitForTimeout(300);
  }
}
// Every change made so far has been copied to IndexedDB (or the copy was refused).
const waitForCopy = (page) => page.waitForFunction(() => Module._zb_web_storage_settled(), null, { timeout: 30000 });

// The page's test hooks, in every document of a context: the test flag, the events the page
// tells (copies, the end of a replayed run) with their times, and a reload a set time after the
// copy that follows a win starts (what the copy had reached is kept in sessionStorage, which
// outlives the reload).
function testHooks() {
  window.zbTest = true;
  window.zbEvents = [];
  let armed = false, copyEnded = false;
  window.zbOnTestEvent = (name) => {
    window.zbEvents.push({ name, t: performance.now() });
    if (name === 'copy-end' && armed) copyEnded = true;
    if (name !== 'copy-start' || armed || typeof window.zbReloadAfterMs !== 'number') return;
    if (!window.zbEvents.some((e) => e.name === 'won')) return;
    armed = true;
    const reload = () => {
      window.zbReloading = true;
      sessionStorage.setItem('zbReload', JSON.stringify({ delay: window.zbReloadAfterMs, copyEnded }));
      location.reload();
    };
    // A tab closed at that moment: the page stops in a request the test's server never answers,
    // and the test closes the tab.
    const hold = () => {
      const xhr = new XMLHttpRequest();
      xhr.open('GET', `/zb-test-hold?delay=${window.zbReloadAfterMs}&copyEnded=${copyEnded}`, false);
      try { xhr.send(); } catch (e) { /* the tab is going */ }
    };
    const cut = window.zbCloseTab ? hold : reload;
    if (window.zbReloadAfterMs === 0) cut(); else setTimeout(cut, window.zbReloadAfterMs);
  };
}

test('the record survives reloads, and a refused copy warns once, keeps the record in memory and the last whole save', async () => {
  const context = await browser.newContext({ viewport: view });
  await context.addInitScript(testHooks);
  let page = await openGame(context);
  await toTitle(page);
  const fresh = await recordInt(page, 'golds');
  await toShop(page);
  await buyHeart(page);
  await waitForCopy(page);
  const bought = await recordInt(page, 'golds');
  assert.ok(bought < fresh, `a heart costs gold (${fresh} -> ${bought})`);
  await reloadGame(page);
  assert.strictEqual(await recordInt(page, 'golds'), bought, 'the purchase survived the reload');

  // The browser refuses the copy (full or private storage): one warning, the game goes on.
  await toTitle(page);
  await page.evaluate(() => { Module.zbFailStorage = true; });
  await toShop(page);
  await buyHeart(page);
  await waitForCopy(page);
  await buyHeart(page);  // a second refused save: still the one warning
  await waitForCopy(page);
  const inMemory = await recordInt(page, 'golds');
  assert.ok(inMemory < bought, 'the purchases stand in memory');
  const refused = page.warnings.filter((w) => /did not store the record/.test(w));
  assert.strictEqual(refused.length, 1, refused.join('\n'));
  await reloadGame(page);
  assert.strictEqual(await recordInt(page, 'golds'), bought, 'the next load reads the last whole save');
  assert.strictEqual(await probe(page, 'zb_web_set_aside_files'), 0, 'no store was set aside');
  await context.close();
  assert.deepStrictEqual(pageErrors, []);
});

// What a won level 1-1 saves: its score, its suns, the next level open, the statistics.
const WIN_REPLAY = path.join(root, 'assets-src/levels/replays/Level1_01.replay');
const STEPS_PER_FRAME = 240;
function winRecord(page) {
  return page.evaluate(() => {
    const int = (k) => Module.ccall('zb_web_record_int', 'number', ['string'], [k]);
    const text = (k) => Module.ccall('zb_web_record_text', 'string', ['string'], [k]);
    return JSON.stringify({ score: int('score0'), level0: text('level0'), level1: text('level1'),
      suns: int('sun'), hearts: int('vc'), plane: int('onplane'), leaf: int('onleaf'), ufo: int('onufo') });
  });
}
// A fresh profile, the replay played through the page's touches, `reloadAfterMs` (or none)
// after the win's copy starts. Resolves once the win is in (no reload) or the reloaded page is up.
async function winLevel(reloadAfterMs, closeTab = false) {
  const context = await browser.newContext({ viewport: view });
  await context.addInitScript(testHooks);
  const page = await openGame(context);
  const fresh = await winRecord(page);
  const replay = fs.readFileSync(WIN_REPLAY, 'utf8');
  const ok = await page.evaluate(({ text, steps, delay, closeTab }) => {
    if (delay !== null) window.zbReloadAfterMs = delay;
    window.zbCloseTab = closeTab;
    window.zbEvents.push({ name: 'play', t: performance.now() });
    return Module.ccall('zb_web_test_play_replay', 'number', ['string', 'number'], [text, steps]);
  }, { text: replay, steps: STEPS_PER_FRAME, delay: reloadAfterMs, closeTab });
  assert.strictEqual(ok, 0, 'the page played the replay');
  return { context, page, fresh };
}

test('a reload during a won level\'s save, many times: each load reads one whole save', async () => {
  // Once without a reload: the whole win, and how long its copy takes.
  const won = await winLevel(null);
  await won.page.waitForFunction(() => {
    const e = window.zbEvents, w = e.findIndex((x) => x.name === 'won');
    return w >= 0 && e.slice(w).some((x) => x.name === 'copy-end');
  }, null, { timeout: 60000 });
  const events = await won.page.evaluate(() => window.zbEvents);
  const wonAt = events.findIndex((e) => e.name === 'won');
  const copyStart = events.slice(wonAt).find((e) => e.name === 'copy-start');
  const copyEnd = events.slice(wonAt).find((e) => e.name === 'copy-end');
  const copyMs = copyEnd.t - copyStart.t;
  const fresh = won.fresh, whole = await winRecord(won.page);
  const expect = JSON.parse(fs.readFileSync(WIN_REPLAY, 'utf8').match(/^expect (.*)$/m)[1]);
  assert.strictEqual(JSON.parse(whole).score, expect.score, 'the page\'s run scored what the replay expects');
  assert.notStrictEqual(whole, fresh, 'the win changed the record');
  const playAt = events.find((e) => e.name === 'play');
  figures.push(`a won level 1-1 replayed in the page: ${((events[wonAt].t - playAt.t) / 1000).toFixed(2)} s of wall time ` +
    `to the saved win; its copy to IndexedDB ${copyMs.toFixed(1)} ms`);
  const pageStepUs = await probe(won.page, 'zb_web_test_step_us');
  const native = JSON.parse(execFileSync(path.join(root, 'build/tools/web/zb-frame-time'), [WIN_REPLAY, '5']).toString());
  figures.push(`simulated level frame in the page (chromium, undrawn steps of level 1-1): ${pageStepUs.toFixed(1)} us, ` +
    `native ${native.us_per_frame.toFixed(1)} us, ratio ${(pageStepUs / native.us_per_frame).toFixed(2)}`);
  await reloadGame(won.page);
  assert.strictEqual(await winRecord(won.page), whole, 'the win survived a reload');
  await won.context.close();

  // Reloads spread from the copy's start to past its end.
  const delays = [...new Set(Array.from({ length: 12 }, (_, i) => Math.round((i * copyMs * 1.5) / 11)))];
  while (delays.length < 12) delays.push(delays[delays.length - 1] + 1);
  const outcomes = { whole: 0, none: 0, duringCopy: 0 };
  for (const delay of delays) {
    const run = await winLevel(delay);
    await run.page.waitForFunction(() => sessionStorage.getItem('zbReload') && !window.zbReloading && window.zbFirstFrameMs,
      null, { timeout: 90000 });
    const reload = JSON.parse(await run.page.evaluate(() => sessionStorage.getItem('zbReload')));
    const record = await winRecord(run.page);
    assert.ok(record === whole || record === fresh,
      `reloaded ${delay} ms into the copy: the record is one whole save\n  got   ${record}\n  whole ${whole}\n  fresh ${fresh}`);
    assert.strictEqual(await probe(run.page, 'zb_web_set_aside_files'), 0, `reloaded at ${delay} ms: no store set aside`);
    assert.ok(run.page.warnings.every((w) => !/corrupt|set aside/.test(w)), run.page.warnings.join('\n'));
    outcomes[record === whole ? 'whole' : 'none'] += 1;
    if (!reload.copyEnded) outcomes.duringCopy += 1;
    await run.context.close();
  }
  assert.ok(outcomes.duringCopy > 0, 'at least one reload came while the copy was running');
  figures.push(`reloads during a won level's save: ${delays.length} at ${delays.join(', ')} ms after the copy started ` +
    `(${outcomes.duringCopy} before it ended): ${outcomes.whole} loaded the whole win, ${outcomes.none} the save before`);

  // The tab closed at the same moments, with the page stopped there, so the copy cannot finish
  // behind the close as it can behind a reload's navigation: the next tab reads one whole save.
  const cuts = { whole: 0, none: 0, duringCopy: 0 };
  for (const delay of delays) {
    const run = await winLevel(delay, true);
    const held = await server.nextHold();
    await run.page.close();
    const next = await openGame(run.context);
    const record = await winRecord(next);
    assert.ok(record === whole || record === fresh,
      `tab closed ${delay} ms into the copy: the record is one whole save\n  got   ${record}\n  whole ${whole}\n  fresh ${fresh}`);
    assert.strictEqual(await probe(next, 'zb_web_set_aside_files'), 0, `tab closed at ${delay} ms: no store set aside`);
    assert.ok(next.warnings.every((w) => !/corrupt|set aside/.test(w)), next.warnings.join('\n'));
    cuts[record === whole ? 'whole' : 'none'] += 1;
    if (held.copyEnded === 'false') cuts.duringCopy += 1;
    await run.context.close();
  }
  figures.push(`tabs closed during a won level's save at the same delays (${cuts.duringCopy} before the copy ended): ` +
    `${cuts.whole} next loads read the whole win, ${cuts.none} the save before`);
  assert.deepStrictEqual(pageErrors, []);
});

test('every kept replay gives the native line in wasm', async () => {
  const dir = path.join(root, 'assets-src/levels/replays');
  const files = fs.readdirSync(dir).filter((f) => f.endsWith('.replay')).sort();
  assert.ok(files.length > 0);
  const run = async (cmd, args) => (await execFileAsync(cmd, args, { maxBuffer: 1 << 20 })).stdout;
  // As many at once as there are cores: each run is one process, mostly Node compiling the wasm.
  const runs = [];
  let next = 0;
  const started = process.hrtime.bigint();
  await Promise.all(Array.from({ length: Math.min(os.availableParallelism(), files.length) }, async () => {
    while (next < files.length) {
      const file = path.join(dir, files[next++]);
      const wasm = await run('node', [path.join(webDir, 'tools/zb-level.js'), '--replay', file]);
      const native = await run(path.join(root, 'build/tools/zb-level'), ['--replay', file]);
      assert.strictEqual(wasm, native, path.basename(file));
      runs.push({ file, frames: JSON.parse(native).frames });
    }
  }));
  const allSeconds = Number(process.hrtime.bigint() - started) / 1e9;
  // A level's frame: the longest replay played five times in one process by the same frame-cost
  // tool built both ways, the fastest run's frames from the player's placing on (the machine's
  // other load only adds).
  const long = runs.reduce((a, b) => (b.frames > a.frames ? b : a));
  const frameCost = async (cmd, args) => JSON.parse(await run(cmd, args.concat([long.file, '5'])));
  const wasmFrame = await frameCost('node', [path.join(webDir, 'tools/web/zb-frame-time.js')]);
  const nativeFrame = await frameCost(path.join(root, 'build/tools/web/zb-frame-time'), []);
  assert.strictEqual(wasmFrame.frames, nativeFrame.frames, 'both played the same frames');
  figures.push(`simulated level frame: wasm (Node) ${wasmFrame.us_per_frame.toFixed(1)} us, native ${nativeFrame.us_per_frame.toFixed(1)} us, ` +
    `ratio ${(wasmFrame.us_per_frame / nativeFrame.us_per_frame).toFixed(2)} (${nativeFrame.frames} frames of ${path.basename(long.file)})`);
  figures.push(`${files.length} replays, wasm and native, ${os.availableParallelism()} at a time: ${allSeconds.toFixed(1)} s`);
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
