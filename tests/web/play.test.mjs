// Plays the browser build in headless Chromium as a person on a phone would: the session of
// session.mjs with touch (as engines.test.mjs plays it in Firefox and WebKit), then M switches
// the sound, a second tab of the game waits until the first is closed, a lease stands in for
// missing locks, a hidden page stops, a refused save is one line, the back key, a cut download
// is said and carried on (also in the rest of the game, with a run waiting for it), the screen
// kept on in a run, the whole screen on the first touch, a game controller, the profile
// exported and imported, the finer atlases fetched only by a screen that draws them (from its
// second visit on), the safe area beside a notch, and a second visit plays offline.
// The game's state is read through the page's probe (window.runner.probe()); screenshots go to
// $RUNNER_WEB_ARTIFACTS.
//   RUNNER_WEB_SITE        the built site (default: build-web/site)
//   RUNNER_WEB_ARTIFACTS   where screenshots go (default: build-web/web-test)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serveSite } from './serve.mjs';
import { Game, exportAndImport, playSession } from './session.mjs';
import { puppeteerTab } from './tabs.mjs';

const root = resolve(import.meta.dirname, '../..');
const site = process.env.RUNNER_WEB_SITE || join(root, 'build-web/site');
const artifacts = process.env.RUNNER_WEB_ARTIFACTS || join(root, 'build-web/web-test');
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

let server, browser, page, url, profileDir, served;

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
async function phonePage(owner = browser) {
  const tab = await owner.newPage();
  tab.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  tab.on('console', (m) => { if (m.type() === 'warn' || m.type() === 'error') console.log(`page: ${m.text()}`); });
  await tab.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  return tab;
}

/// Makes `tab` the page the helpers below read and press.
async function usePage(tab) {
  page = tab;
  await page.bringToFront();  // a tab behind others gets no animation frames
}

after(async () => {
  await browser?.close();
  server?.close();
  if (profileDir) rmSync(profileDir, { recursive: true, force: true });
  if (served) rmSync(served, { recursive: true, force: true });
});

/// The game's state, or null while there is none (loading, or the page reloading itself).
const probe = (tab = page) => new Game(tab).probe();
/// Waits until `check(state)` holds for the game's state; fails after `seconds` with the last state.
const waitFor = (what, check, seconds) => new Game(page).waitFor(what, check, seconds);

/// Resolves with whether the profile's next write-back reached the browser's storage.
const nextSave = (tab = page) => tab.evaluate(() => new Promise((done) => {
  Module.onProfileSaved = (ok) => { Module.onProfileSaved = null; done(ok); };
}));

/// Whether the page shows its "the game is open elsewhere" notice.
const waitingNoticeShown = (tab) => tab.$eval('#elsewhere', (e) => getComputedStyle(e).display !== 'none');

async function shot(name, tab = page) {
  await tab.screenshot({ path: join(artifacts, `${name}.png`) });
}

test('Chromium plays the phone session with touch; its death vibrates, its results ask to keep the profile, the screen stays on only while it plays', { timeout: 300000 }, async () => {
  // What the page asks of the phone, noted where the session's reload into the new build keeps it.
  const spy = await page.evaluateOnNewDocument(() => {
    const note = (what) => sessionStorage.setItem('asked', `${sessionStorage.getItem('asked') || ''}${what} `);
    navigator.vibrate = (ms) => { note(`vibrate:${ms}`); return true; };
    navigator.storage.persist = () => { note('persist'); return Promise.resolve(true); };
    if (!navigator.wakeLock) return;
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    navigator.wakeLock.request = (type) => request(type).then((lock) => {
      note('screen-on');
      lock.addEventListener('release', () => note('screen-off'));
      return lock;
    });
  });
  // Headless Chromium does not hold sound back until a gesture: the session holds it as a phone would.
  await playSession(await puppeteerTab(page, { touch: true }), { server, folder: served, url, shot: (name) => shot(name), holdSound: true });
  const asked = (await page.evaluate(() => sessionStorage.getItem('asked'))).trim().split(' ');
  // Hits the session happened to take vibrate shortly; its one death longer, before the results.
  const vibrations = asked.filter((a) => a.startsWith('vibrate'));
  assert.deepEqual(vibrations.filter((v) => v !== 'vibrate:40'), ['vibrate:200'], asked.join(' '));
  assert.ok(asked.indexOf('vibrate:200') < asked.indexOf('persist'), asked.join(' '));
  // On in the run, off at each pause and on again after it, off once it ended.
  const screen = asked.filter((a) => a.startsWith('screen'));
  assert.ok(screen.length >= 4, asked.join(' '));
  screen.forEach((s, i) => assert.equal(s, i % 2 ? 'screen-off' : 'screen-on', asked.join(' ')));
  assert.equal(screen.length % 2, 0, `the screen kept on after the run: ${asked.join(' ')}`);
  await page.removeScriptToEvaluateOnNewDocument(spy.identifier);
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

test('without the browser\'s locks a tab whose claim loses to another page\'s at the same moment shows the notice', { timeout: 60000 }, async () => {
  const tab = await phonePage();
  try {
    // Another page's claim lands just after this tab's own, as when two tabs open together.
    await tab.evaluateOnNewDocument(() => {
      Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
      const set = Storage.prototype.setItem;
      let raced = false;
      Storage.prototype.setItem = function (key, value) {
        set.call(this, key, value);
        if (key === 'runner.profileLease' && !raced) {
          raced = true;
          set.call(this, key, JSON.stringify({ id: 'other', at: Date.now() }));
        }
      };
    });
    await tab.goto(url);
    await tab.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none',
      { timeout: 5000, polling: 100 });
    assert.equal(await probe(tab), null, 'a game started under the other page\'s claim');
  } finally {
    await tab.evaluate(() => localStorage.removeItem('runner.profileLease')).catch(() => {});
    await tab.close();
    await page.bringToFront();
  }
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

test('a cut in the rest of the download is said over the menu and retried by itself; a run asked for meanwhile waits, then plays', { timeout: 90000 }, async () => {
  // A first visit (a browser context of its own keeps nothing of the others); the rest of the
  // game is cut mid-way, then refused.
  const cold = `http://localhost:${server.address().port}/?lang=en`;
  const context = await browser.createBrowserContext();
  let cuts = 0;
  server.fault = (path) => {
    if (path !== '/runner-rest.data') return null;
    cuts += 1;
    return cuts === 1 ? { cutAfter: 200000 } : { refuse: true };
  };
  const tab = await phonePage(context);
  try {
    await tab.goto(cold);
    const game = new Game(await puppeteerTab(tab, { touch: true }));
    await tab.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 30000, polling: 100 });
    assert.match(await tab.$eval('#failure', (e) => e.innerText), /^The download stopped/);
    await game.waitFor('the gift bag every start opens', (s) => s.buttons.giftClose, 30);
    await game.tap('giftClose');
    await game.tap('start');  // under the notice's words, which let a finger through
    await game.waitFor('the run waiting for the rest', (s) => s.scene === 'waiting', 10);
    await shot('12-run-waits-for-the-rest', tab);
    for (const end = Date.now() + 15000; cuts < 2 && Date.now() < end;) await new Promise((r) => setTimeout(r, 100));
    assert.ok(cuts >= 2, 'the page did not try again while the link was down');
    assert.equal((await game.probe()).scene, 'waiting');
    server.fault = null;
    await game.waitFor('the run once the rest is in', (s) => s.scene === 'run' && s.hero, 40);
    assert.equal(await tab.$eval('#failure', (e) => e.hidden), true);
  } finally {
    server.fault = null;
    await context.close();
  }
});

test('the manifest names its id and icons of 192 and 512 pixels, one maskable, each served at its size', { timeout: 30000 }, async () => {
  const manifest = await (await fetch(`${url}manifest.webmanifest`)).json();
  assert.equal(manifest.id, './');
  const sizes = manifest.icons.map((i) => `${i.sizes}${i.purpose === 'maskable' ? ' maskable' : ''}`);
  for (const wanted of ['192x192', '512x512', '512x512 maskable']) assert.ok(sizes.includes(wanted), `no ${wanted} icon`);
  for (const icon of manifest.icons) {
    const png = Buffer.from(await (await fetch(`${url}${icon.src}`)).arrayBuffer());
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);  // the PNG header's width and height
  }
});

test('a run keeps the screen on; a pause and leaving the page let it go', { timeout: 60000 }, async () => {
  await page.evaluateOnNewDocument(() => {
    window.__screenLocks = 0;
    if (!navigator.wakeLock) return;  // none in a page that is not the game's (not a secure context)
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    navigator.wakeLock.request = (type) => request(type).then((lock) => {
      window.__screenLocks += 1;
      lock.addEventListener('release', () => { window.__screenLocks -= 1; });
      return lock;
    });
  });
  await page.goto(url);
  const game = new Game(await puppeteerTab(page, { touch: true }));
  await game.waitFor('the main menu', (s) => s.scene === 'menu', 30);
  await game.waitFor('the gift bag every start opens', (s) => s.buttons.giftClose);
  await game.tap('giftClose');
  await game.waitFor('the start button', (s) => s.buttons.start);
  assert.equal(await page.evaluate(() => window.__screenLocks), 0, 'the screen kept on in the menu');
  await game.tap('start');
  await game.waitFor('the run', (s) => s.scene === 'run' && s.hero, 20);
  await page.waitForFunction(() => window.__screenLocks === 1, { timeout: 5000, polling: 100 });
  await game.tap('pause');
  await page.waitForFunction(() => window.__screenLocks === 0, { timeout: 5000, polling: 100 });
  await game.tap('continue');
  await page.waitForFunction(() => window.__screenLocks === 1, { timeout: 5000, polling: 100 });
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => window.__screenLocks === 0, { timeout: 5000, polling: 100 });
  await page.reload();  // a visible page for the tests after this one
});

test('the first touch in a tab asks for the whole screen, and only the first', { timeout: 60000 }, async () => {
  const spy = await page.evaluateOnNewDocument(() => {
    window.__wholeScreenAsked = 0;
    Element.prototype.requestFullscreen = function () { window.__wholeScreenAsked += 1; return Promise.resolve(); };
  });
  try {
    await page.goto(url);
    const game = new Game(await puppeteerTab(page, { touch: true }));
    await game.waitFor('the gift bag every start opens', (s) => s.buttons.giftClose, 30);
    assert.equal(await page.evaluate(() => window.__wholeScreenAsked), 0);
    await game.tap('giftClose');
    await game.tap('options');
    await game.tap('optionsBack');
    await game.waitFor('the start button', (s) => s.buttons.start);
    assert.equal(await page.evaluate(() => window.__wholeScreenAsked), 1);
  } finally {
    await page.removeScriptToEvaluateOnNewDocument(spy.identifier);
  }
});

test('a game controller plays through the browser\'s Gamepad API: its south button presses in the menu, Start pauses a run', { timeout: 60000 }, async () => {
  // A standard-mapping controller as the browser would report it; a press is a new sample.
  const spy = await page.evaluateOnNewDocument(() => {
    const up = () => ({ pressed: false, touched: false, value: 0 });
    const pad = { id: 'Test controller (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: 1, axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, up) };
    navigator.getGamepads = () => [pad, null, null, null];
    window.__padButton = (index, down) => {
      pad.buttons[index] = down ? { pressed: true, touched: true, value: 1 } : up();
      pad.timestamp += 1;
    };
  });
  const press = async (index) => {
    await page.evaluate((i) => window.__padButton(i, true), index);
    await new Promise((r) => setTimeout(r, 150));
    await page.evaluate((i) => window.__padButton(i, false), index);
    await new Promise((r) => setTimeout(r, 150));
  };
  const SOUTH = 0, START = 9;
  try {
    await page.goto(url);
    const game = new Game(await puppeteerTab(page, { touch: true }));
    await game.stillAt('giftClose');
    await press(SOUTH);  // the focus comes to a button of the bag
    await press(SOUTH);  // and presses it
    await game.waitFor('the gift bag closed by the controller', (s) => s.buttons.start && !s.buttons.giftClose, 5);
    await game.tap('start');
    await game.waitFor('the run with its buttons', (s) => s.scene === 'run' && s.buttons.pause, 20);
    await press(START);
    await game.waitFor('the run paused by the controller', (s) => s.buttons.continue, 5);
  } finally {
    await page.removeScriptToEvaluateOnNewDocument(spy.identifier);
    await page.reload();  // no controller for the tests after this one
  }
});

test('the options screen exports the profile as a download that imports back; a document that is no profile changes nothing', { timeout: 90000 }, async () => {
  const downloads = mkdtempSync(join(tmpdir(), 'runner-web-downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  try {
    await page.goto(url);
    // Chromium's automation answers the browser's own file picker.
    const tab = { ...await puppeteerTab(page, { touch: true }), pickFile: async (path, open) => {
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), open()]);
      await chooser.accept([path]);
    } };
    const game = new Game(tab);
    await game.waitFor('the gift bag every start opens', (s) => s.buttons.giftClose, 30);
    await game.tap('giftClose');
    await exportAndImport(tab, { url, downloads });

    const { coins } = await game.waitFor('the gift bag every start opens', (s) => s.buttons.giftClose, 30);
    await game.tap('giftClose');
    await game.tap('options');
    const refused = new Promise((done) => {
      const listen = (m) => { if (/the profile offered is not taken/.test(m.text())) { page.off('console', listen); done(); } };
      page.on('console', listen);
    });
    const strange = join(downloads, 'strange.xml');
    writeFileSync(strange, readFileSync(join(downloads, 'runner-profile.xml'), 'utf8')
      .replace(/key="goldenNumber">\d+</, 'key="goldenNumber">lots<'));
    await tab.pickFile(strange, () => game.tap('import'));
    await refused;
    const after = await game.waitFor('the options screen still open', (s) => s.buttons.export, 5);
    assert.equal(after.coins, coins);
    await game.tap('optionsBack');
  } finally {
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'default' });
    rmSync(downloads, { recursive: true, force: true });
  }
});

test('a phone\'s screen of 3 pixels a unit fetches the finer atlases on its second visit, after the rest, and draws them; a window of the design size never asks for them', { timeout: 150000 }, async () => {
  // A first visit and a second, in a browser context of their own; each waits for the menu to
  // show `until` with the rest of the download in for a second (when the finer atlases are asked for).
  const cold = `http://localhost:${server.address().port}/?lang=en`;
  const visits = async (viewport, until) => {
    const context = await browser.createBrowserContext();
    const seen = [];
    try {
      const tab = await context.newPage();
      await tab.emulate({ viewport, userAgent: await browser.userAgent() });
      for (const [index, check] of until.entries()) {
        const from = server.log.length;
        const asked = () => server.log.slice(from).map((e) => e.path);
        await (index === 0 ? tab.goto(cold) : tab.reload());
        const restIn = () => index > 0 || asked().includes('/runner-rest.data');
        const state = await new Game(tab).waitFor(`visit ${index + 1}`, (s) => s.scene === 'menu' && check(s) && restIn(), 60);
        await new Promise((r) => setTimeout(r, 1000));
        if (viewport === PHONE && index > 0) await shot('13-finer-atlases', tab);
        seen.push({ state, finer: asked().filter((p) => p === '/runner-2x.data').length });
      }
      return seen;
    } finally {
      await context.close();
    }
  };
  const [first, second] = await visits(PHONE, [(s) => s.art === 1, (s) => s.art === 2]);
  assert.equal(first.finer, 0, 'the first visit downloaded more than playing needs');
  assert.equal(second.finer, 1);
  const desk = await visits({ width: 800, height: 480, deviceScaleFactor: 1 }, [(s) => s.art === 1, (s) => s.art === 1]);
  assert.deepEqual(desk.map((v) => [v.state.art, v.finer]), [[1, 0], [1, 0]]);
});

test('under a notch the game keeps to the safe area: the picture fills what is left at pixel ratio 3, as finely as its art, and a touch lands on the button it shows', { timeout: 60000 }, async () => {
  // A landscape phone with its notch on the left, as wide on the right, and the home bar below.
  const insets = { top: 0, left: 47, right: 47, bottom: 21 };
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  try {
    await page.goto(url);
    const tab = await puppeteerTab(page, { touch: true });
    const game = new Game(tab);
    const bag = await game.stillAt('giftClose');
    const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; });
    assert.deepEqual(box, [insets.left, insets.top, PHONE.width - insets.right, PHONE.height - insets.bottom]);
    // Drawn as finely as the finest art (at most 2 pixels a design unit, reached on one axis),
    // not at all of the screen's pixels, in the box's own shape.
    const [w, h] = await page.$eval('#canvas', (c) => [c.width, c.height]);
    assert.ok(Math.abs(Math.max(w / 800, h / 480) - 2) < 0.01, `the picture is drawn at ${w} × ${h}`);
    assert.ok(Math.abs(w / h - (box[2] - box[0]) / (box[3] - box[1])) < 0.01, `the picture is drawn at ${w} × ${h}`);
    await shot('14-notch');
    // Where the game shows the bag's X inside the safe area, a finger closes it.
    const [x, y] = bag.buttons.giftClose;
    await tab.tap(box[0] + (x / 800) * (box[2] - box[0]), box[1] + (1 - y / 480) * (box[3] - box[1]));
    await game.waitFor('the gift bag closed by a touch beside the notch', (s) => s.buttons.start && !s.buttons.giftClose, 5);
  } finally {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
    await cdp.detach();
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
