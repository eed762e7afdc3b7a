// Plays the browser build in headless Chromium as a person on a phone would: a landscape
// phone screen with touch, a first visit that sends each file once, the loading screen, the
// main menu and its gift bag, a new build offered, a run with two fingers on the fly and jump
// buttons, portrait and pause, death, the results, back to the menu and into the new build;
// then M switches the sound, a second tab of the game waits until the first is closed, a cut
// download is said and carried on, and a second visit plays offline. The game's state is read through
// the page's probe (window.runner.probe()); screenshots go to $RUNNER_WEB_ARTIFACTS.
//   RUNNER_WEB_SITE        the built site (default: build-web/site)
//   RUNNER_WEB_ARTIFACTS   where screenshots go (default: build-web/web-test)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serveSite } from './serve.mjs';

const root = resolve(import.meta.dirname, '../..');
const site = process.env.RUNNER_WEB_SITE || join(root, 'build-web/site');
const artifacts = process.env.RUNNER_WEB_ARTIFACTS || join(root, 'build-web/web-test');
const DESIGN = { width: 800, height: 480 };
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

let server, browser, page, cdp, url, profileDir, served;

/// Chromium's flags: quiet (no updates, sync or outside traffic) and sound kept off until a gesture, as on a phone.
function chromiumArgs() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required',
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  // Chromium's sandbox cannot start as root; as anyone else it stays on.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return args;
}

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  // A copy, so a test can publish a newer build over it.
  served = mkdtempSync(join(tmpdir(), 'runner-web-site-'));
  cpSync(site, served, { recursive: true });
  server = await serveSite(served);
  url = `http://127.0.0.1:${server.address().port}/`;
  profileDir = mkdtempSync(join(tmpdir(), 'runner-web-test-'));
  browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    userDataDir: profileDir, args: chromiumArgs() });
  await usePage(await phonePage());
});

/// A new tab of the browser on a phone's screen, its errors and warnings in the test's output.
async function phonePage() {
  const tab = await browser.newPage();
  tab.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  tab.on('console', (m) => { if (m.type() === 'warn' || m.type() === 'error') console.log(`page: ${m.text()}`); });
  await tab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  return tab;
}

/// Makes `tab` the page the helpers below read and press.
async function usePage(tab) {
  page = tab;
  await page.bringToFront();  // a tab behind others gets no animation frames
  cdp = await page.createCDPSession();
}

after(async () => {
  await browser?.close();
  server?.close();
  if (profileDir) rmSync(profileDir, { recursive: true, force: true });
  if (served) rmSync(served, { recursive: true, force: true });
});

/// The game's state, or null while there is none (loading, or the page reloading itself).
const probe = (tab = page) => tab.evaluate(() => (window.runner && window.runner.ready ? window.runner.probe() : null))
  .catch((error) => { if (/context was destroyed|navigat/i.test(error.message)) return null; throw error; });

/// Resolves with whether the profile's next write-back reached the browser's storage.
const nextSave = (tab = page) => tab.evaluate(() => new Promise((done) => {
  Module.onProfileSaved = (ok) => { Module.onProfileSaved = null; done(ok); };
}));

/// Whether the page shows its "the game is open elsewhere" notice.
const waitingNoticeShown = (tab) => tab.$eval('#elsewhere', (e) => getComputedStyle(e).display !== 'none');

/// Waits until `check(state)` holds for the game's state; fails after `seconds` with the last state.
async function waitFor(what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let state = null;
  while (Date.now() < end) {
    state = await probe();
    if (state && check(state)) return state;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`${what}: not within ${seconds} s; last state ${JSON.stringify(state)}`);
}

/// Publishes a new build over the served one in which only page.js changed, as a rebuild would:
/// the worker's list names page.js's new version.
function publishNextBuild() {
  const script = join(served, 'page.js');
  writeFileSync(script, readFileSync(script, 'utf8') + "\nwindow.pageBuild = 'next';\n");
  rmSync(`${script}.br`, { force: true });
  rmSync(`${script}.gz`, { force: true });
  const version = createHash('sha256').update(readFileSync(script)).digest('hex').slice(0, 16);
  const worker = join(served, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/"page\.js": \["[0-9a-f]+", \d+\]/,
    `"page.js": ["${version}", ${readFileSync(script).length}]`));
  for (const suffix of ['.br', '.gz']) rmSync(`${worker}${suffix}`, { force: true });
}

/// The answers with a body the server sent for `path` since `from` (an index into its log).
const sentBodies = (path, from = 0) => server.log.slice(from).filter((e) => e.path === path && e.status === 200);

async function shot(name, tab = page) {
  await tab.screenshot({ path: join(artifacts, `${name}.png`) });
}

/// A design position (units, origin bottom-left) as a point on the phone's screen (CSS pixels).
function onScreen([x, y]) {
  return { x: (x / DESIGN.width) * PHONE.width, y: (1 - y / DESIGN.height) * PHONE.height };
}

/// Fingers down, moved or up: `points` maps a finger's id to its design position.
async function fingers(type, points) {
  const touchPoints = Object.entries(points).map(([id, at]) => ({ id: Number(id), ...onScreen(at), radiusX: 8, radiusY: 8, force: 1 }));
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
}

/// Waits until the button `name` is on screen and keeps its place over a few game frames (a
/// panel that grows in moves its buttons; a slow phone may show only a few frames of it a second).
async function stillAt(name) {
  let last = await waitFor(`the ${name} button`, (s) => s.buttons[name]);
  return waitFor(`the ${name} button at rest`, (s) => {
    if (!s.buttons[name]) return false;
    if (s.frame < last.frame + 2) return false;
    const [x, y] = s.buttons[name], [lx, ly] = last.buttons[name] ?? [NaN, NaN];
    const rest = x === lx && y === ly;
    last = s;
    return rest;
  });
}

/// One finger taps the button `name` where the game shows it once it is at rest.
async function tap(name) {
  const state = await stillAt(name);
  const at = state.buttons[name];
  await fingers('touchStart', { 1: at });
  await new Promise((r) => setTimeout(r, 80));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return state;
}

/// Takes a gift bag if one is on screen (one can open by chance at the end of a run).
async function takeGiftBagIfShown() {
  const state = await probe();
  if (state.buttons.giftTake) {
    await tap('giftTake');
    await waitFor('the gift bag gone', (s) => !s.buttons.giftTake);
  }
}

test('a phone plays a session: menu, gift bag, a run with two fingers, pause, death, results, reload', { timeout: 300000 }, async () => {
  await page.goto(url);
  // The page shows the download's progress until the game starts, then the game's own loading screen.
  assert.ok(await page.$('#status'), 'no progress display while the game downloads');
  await waitFor('the loading screen', (s) => s.scene === 'loading' || s.scene === 'menu');
  await shot('1-loading');
  assert.equal(await page.$('#status'), null, 'the progress display stays over the game');

  // Sound waits for a gesture on a phone. Headless Chromium does not hold it back, so the test
  // holds it as a phone would and sees the first touch let it go.
  const menu = await waitFor('the main menu with its first gift bag', (s) => s.scene === 'menu' && s.buttons.giftTake);
  assert.equal(await page.evaluate(async () => { await Module.SDL2.audioContext.suspend(); return Module.SDL2.audioContext.state; }),
    'suspended');
  await stillAt('giftTake');
  await shot('2-menu-gift-bag');
  // The first visit sent each of the game's files once, compressed, the offline copy included.
  await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active && !!navigator.serviceWorker.controller,
    { timeout: 30000, polling: 200 });
  for (const file of ['/runner.js', '/runner.wasm', '/runner.data']) {
    const sent = sentBodies(file);
    assert.equal(sent.length, 1, `${file} was sent ${sent.length} times`);
    assert.equal(sent[0].encoding, 'br', `${file} was not sent compressed`);
  }
  // A new build published now is offered between runs and taken on the way back to the menu.
  const published = server.log.length;
  publishNextBuild();
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update().catch(() => {}));
  await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 30000, polling: 200 });
  assert.match(await page.$eval('#update', (e) => e.innerText), /^A new version is ready/);
  await tap('giftTake');
  const afterGift = await waitFor('the bag closed and the start button', (s) => s.buttons.start);
  assert.ok(afterGift.coins > menu.coins, `the gift bag gave no coins (${menu.coins} -> ${afterGift.coins})`);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });

  await tap('start');
  await waitFor('the run with its buttons', (s) => s.scene === 'run' && s.buttons.fly && s.hero);
  await waitFor('the hero running', (s) => s.hero.state === 'run', 10);
  await page.waitForFunction(() => document.getElementById('update').hidden, { timeout: 1000, polling: 50 })
    .catch(() => assert.fail('the update notice shows in a run'));
  await shot('3-run');

  // Hold fly with one finger, then tap jump with another while the first stays down: the
  // hero flies, then jumps out of the flight. (Lifting a finger is a move without it.)
  const { buttons } = await probe();
  await fingers('touchStart', { 1: buttons.fly });
  await waitFor('the hero flying', (s) => s.hero.state === 'fly', 5);
  await shot('4-flying');
  await fingers('touchStart', { 1: buttons.fly, 2: buttons.jump });
  await new Promise((r) => setTimeout(r, 80));
  await fingers('touchMove', { 1: buttons.fly });
  await waitFor('the hero jumping from the flight', (s) => s.hero.state === 'jump', 5);
  // The fly finger's release is judged by where that finger began: the flight ends.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitFor('the hero falling once the fly finger is up', (s) => s.hero.state === 'fall', 5);
  // Fingers neither scrolled nor zoomed the page.
  assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);

  // Turned to portrait the run pauses, as when the page is left, and stays paused when turned back.
  const turned = await probe();
  await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false });
  assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display !== 'none'), true);
  await new Promise((r) => setTimeout(r, 500));
  assert.ok((await probe()).frame <= turned.frame + 5, 'the run went on in portrait');
  await shot('4-portrait');
  await page.setViewport(PHONE);
  await waitFor('the run paused after portrait', (s) => s.buttons.continue, 5);
  await tap('continue');
  await waitFor('the run again after the countdown', (s) => s.buttons.pause && !s.buttons.continue, 10);

  await tap('pause');
  await waitFor('the pause overlay', (s) => s.buttons.continue);
  await shot('5-paused');
  await tap('continue');
  await waitFor('the run again after the countdown', (s) => s.buttons.pause && !s.buttons.continue, 10);

  // Nobody plays now: sooner or later the hero falls, is caught or hits an enemy.
  await waitFor('the end of the run', (s) => s.over || s.buttons.giftTake, 150);
  await takeGiftBagIfShown();
  await shot('6-game-over');
  await tap('gameOverClose');
  await waitFor('the results', (s) => s.scene === 'results', 10);
  await new Promise((r) => setTimeout(r, 3000));  // the counters run up
  await shot('7-results');
  // A gift bag may open by chance over the results, also a little later: take it, then leave.
  for (let end = Date.now() + 20000; Date.now() < end;) {
    const state = await probe();
    if (!state || state.scene !== 'results') break;
    if (state.buttons.giftTake) await takeGiftBagIfShown();
    else if (state.buttons.resultsClose) await tap('resultsClose');
    await new Promise((r) => setTimeout(r, 300));
  }
  // Back at the menu the new build takes over: the page reloads into it, keeping the profile.
  await page.waitForFunction(() => window.pageBuild === 'next', { timeout: 30000, polling: 200 });
  const reloaded = await waitFor('the main menu on the new build', (s) => s.scene === 'menu', 20);
  assert.ok(reloaded.best > 0, 'the run\'s best score was lost');
  assert.ok(reloaded.coins >= afterGift.coins, `coins lost over the update (${afterGift.coins} -> ${reloaded.coins})`);
  assert.deepEqual(await page.evaluate(() => caches.keys()), ['runner-files']);
  // The update sent what changed, nothing else.
  assert.equal(sentBodies('/page.js', published).length, 1);
  for (const file of ['/runner.js', '/runner.wasm', '/runner.data']) assert.equal(sentBodies(file, published).length, 0, `${file} sent again`);
  await shot('8-after-reload');

  // Every start opens the gift bag again; its X closes it and gives nothing.
  const bag = await waitFor('the gift bag after the reload', (s) => s.buttons.giftClose);
  await tap('giftClose');
  const closed = await waitFor('the bag closed by its X and the start button', (s) => s.buttons.start);
  assert.equal(closed.coins, bag.coins);
});

test('M mutes the sound and unmutes it, and the choice is kept over a reload', { timeout: 60000 }, async () => {
  await waitFor('the main menu, sound on', (s) => s.scene === 'menu' && !s.muted);
  const saved = nextSave();
  await page.keyboard.press('m');
  await waitFor('the sound muted', (s) => s.muted, 5);
  assert.equal(await saved, true);
  await page.reload();
  await waitFor('the main menu after a reload, still muted', (s) => s.scene === 'menu' && s.muted, 20);
  await page.keyboard.press('m');
  await waitFor('the sound on again', (s) => !s.muted, 5);
});

test('a second tab of the game waits with a notice while the first plays, then takes over with its progress', { timeout: 90000 }, async () => {
  const first = page;
  await waitFor('the main menu', (s) => s.scene === 'menu');
  const second = await phonePage();
  await second.goto(url);
  await second.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none',
    { timeout: 10000, polling: 100 });
  // In the game's language (the test's browser asks for English), and no game started under it.
  assert.match(await second.$eval('#elsewhere', (e) => e.innerText), /^The game is open in another tab or window/);
  assert.equal(await probe(second), null);
  await shot('10-open-elsewhere', second);

  // The first tab saves while the second waits; once it closes, the second reads that save.
  await first.bringToFront();
  const muted = (await probe()).muted;
  const saved = nextSave();
  await page.keyboard.press('m');
  assert.equal(await saved, true);
  await first.close();
  await usePage(second);
  const taken = await waitFor('the game in the second tab', (s) => s.scene === 'menu', 30);
  assert.equal(taken.muted, !muted);
  assert.equal(await waitingNoticeShown(page), false);
  await page.keyboard.press('m');
  await waitFor('the sound as it was', (s) => s.muted === muted, 5);
});

test('without the browser\'s locks a lease keeps to one tab; a tab whose lease is taken stops and comes back', { timeout: 120000 }, async () => {
  // Browsers without navigator.locks, and pages served over plain http, have no locks.
  const lockless = async () => {
    const tab = await phonePage();
    await tab.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
    return tab;
  };
  await page.close();
  await usePage(await lockless());
  await page.goto(url);
  await waitFor('the main menu in the first tab', (s) => s.scene === 'menu', 30);
  const second = await lockless();
  await second.goto(url);
  await second.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none',
    { timeout: 10000, polling: 100 });
  assert.equal(await probe(second), null);

  await page.bringToFront();
  const muted = (await probe()).muted;
  const saved = nextSave();
  await page.keyboard.press('m');
  assert.equal(await saved, true);
  await page.close();
  await usePage(second);
  assert.equal((await waitFor('the game in the second tab', (s) => s.scene === 'menu', 30)).muted, !muted);

  // A page of the origin that takes the lease, as a tab does after this one's lease lapsed in
  // the background: this tab stops at once and shows the notice...
  const other = await browser.newPage();
  await other.goto(`${url}icon-128.png`);
  await other.evaluate(() => localStorage.setItem('runner.profileLease', JSON.stringify({ id: 'other', at: Date.now() })));
  await page.bringToFront();
  await page.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none',
    { timeout: 5000, polling: 100 });
  const stopped = await probe();
  await new Promise((r) => setTimeout(r, 500));
  assert.equal((await probe()).frame, stopped.frame, 'a tab that lost the profile went on playing');
  // ...and once the other lets go, it reloads to read the newer profile and plays.
  const reloaded = page.waitForNavigation({ timeout: 20000 });
  await other.evaluate(() => localStorage.removeItem('runner.profileLease'));
  await other.close();
  await reloaded;
  await waitFor('the game again', (s) => s.scene === 'menu', 30);
  assert.equal(await waitingNoticeShown(page), false);
  await page.keyboard.press('m');
  await waitFor('the sound as it was', (s) => s.muted === muted, 5);
});

test('a hidden page is in the background: no steps until it shows again', { timeout: 60000 }, async () => {
  await waitFor('the main menu', (s) => s.scene === 'menu');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hidden = await probe();
  await new Promise((r) => setTimeout(r, 500));
  assert.equal((await probe()).frame, hidden.frame);
  await setHidden(false);
  await waitFor('steps again', (s) => s.frame > hidden.frame + 10, 5);
});

test('a save the browser refuses to store is one line in the console, and the game goes on', { timeout: 60000 }, async () => {
  await waitFor('the main menu', (s) => s.scene === 'menu');
  const lines = [];
  const listen = (m) => { if (/profile: saving to browser storage failed/.test(m.text())) lines.push(m.text()); };
  page.on('console', listen);
  try {
    // Every IndexedDB transaction fails from now on, as on a full disk or a private window.
    await page.evaluate(() => {
      IDBDatabase.prototype.transaction = () => { throw new DOMException('no room', 'QuotaExceededError'); };
    });
    const saved = nextSave();
    await page.keyboard.press('m');  // the mute switch saves the profile
    assert.equal(await saved, false);
    const before = await probe();
    await waitFor('steps after the failed write', (s) => s.frame > before.frame + 10, 5);
    assert.equal(lines.length, 1, lines.join('\n'));
  } finally {
    page.off('console', listen);
    await page.reload();  // a page with working storage for the tests after this one
  }
});

test('the back key shows no host dialog in a browser and the game goes on', { timeout: 60000 }, async () => {
  await waitFor('the main menu', (s) => s.scene === 'menu');
  const dialogs = [];
  const onDialog = async (d) => { dialogs.push(d.message()); await d.dismiss(); };
  page.on('dialog', onDialog);
  try {
    await page.keyboard.press('Escape');  // the desktop asks whether to quit here
    const before = await probe();
    await waitFor('steps after the back key', (s) => s.frame > before.frame + 10, 5);
    assert.deepEqual(dialogs, []);
    assert.equal((await probe()).scene, 'menu');
  } finally {
    page.off('dialog', onDialog);
  }
});

test('a download cut on a first visit is said in the game\'s language and carried on by itself once the link is back', { timeout: 90000 }, async () => {
  // Another origin of the same server: a first visit, with nothing kept from the others.
  const cold = `http://localhost:${server.address().port}/?lang=en`;
  let cuts = 0;
  server.fault = (path) => {
    if (path !== '/runner.data') return null;
    cuts += 1;
    return cuts === 1 ? { cutAfter: 400000 } : { refuse: true };  // cut mid-way, then no link at all
  };
  const tab = await phonePage();
  try {
    await tab.goto(cold);
    await tab.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 20000, polling: 100 });
    assert.match(await tab.$eval('#failure', (e) => e.innerText), /^The download stopped/);
    await shot('11-download-failed', tab);
    // The page tries again by itself while the link is down, and once it is back the game starts.
    for (const end = Date.now() + 15000; cuts < 2 && Date.now() < end;) await new Promise((r) => setTimeout(r, 100));
    server.fault = null;
    await tab.waitForFunction(() => window.runner && window.runner.ready, { timeout: 40000, polling: 200 });
    assert.equal(await probe(tab).then((s) => s !== null), true);
    assert.ok(cuts >= 2, 'the page did not try again while the link was down');
  } finally {
    server.fault = null;
    await tab.close();
  }
});

// Last: Chromium keeps the service worker offline after the page goes back online.
test('after the first visit the game plays offline', { timeout: 60000 }, async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  try {
    await page.reload();
    await waitFor('the main menu offline', (s) => s.scene === 'menu', 20);
  } finally {
    await page.setOfflineMode(false);
  }
});
