// A phone player's session, played in any browser engine through a small tab interface (see
// tabs.mjs): a first visit that sends each file once, the loading screen, the main menu and its
// gift bag, a new build offered, a run with two fingers (or the keys that hold the same two
// buttons), portrait and pause, death, the results, back to the menu and into the new build.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { join } from 'node:path';

const DESIGN = { width: 800, height: 480 };
export const PHONE = { width: 844, height: 390 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// The game in `tab`, read through the page's probe and pressed where its buttons are.
export class Game {
  constructor(tab) { this.tab = tab; }

  /// The game's state, or null while there is none (loading, or the page reloading itself).
  probe() {
    return this.tab.evaluate(() => (window.runner && window.runner.ready ? window.runner.probe() : null))
      .catch((error) => { if (/context was destroyed|navigat|unload/i.test(error.message)) return null; throw error; });
  }

  /// Waits until `check(state)` holds; fails after `seconds` with the last state.
  async waitFor(what, check, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let state = null;
    while (Date.now() < end) {
      state = await this.probe();
      if (state && check(state)) return state;
      await sleep(50);
    }
    assert.fail(`${what}: not within ${seconds} s; last state ${JSON.stringify(state)}`);
  }

  /// Waits until `check()` (run in the page) is true.
  async until(what, check, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (await this.tab.evaluate(check).catch(() => false)) return;
      await sleep(100);
    }
    assert.fail(`${what}: not within ${seconds} s`);
  }

  /// A design position (units, origin bottom-left) as a point in the page (CSS pixels).
  async onScreen([x, y]) {
    const [w, h] = await this.tab.evaluate(() => [innerWidth, innerHeight]);
    return { x: (x / DESIGN.width) * w, y: (1 - y / DESIGN.height) * h };
  }

  /// Waits until the button `name` is on screen and keeps its place over a few game frames (a
  /// panel that grows in moves its buttons; a slow phone may show only a few frames of it a second).
  async stillAt(name) {
    let last = await this.waitFor(`the ${name} button`, (s) => s.buttons[name]);
    return this.waitFor(`the ${name} button at rest`, (s) => {
      if (!s.buttons[name]) return false;
      if (s.frame < last.frame + 2) return false;
      const [x, y] = s.buttons[name], [lx, ly] = last.buttons[name] ?? [NaN, NaN];
      const rest = x === lx && y === ly;
      last = s;
      return rest;
    });
  }

  /// One finger (or the mouse) taps the button `name` where the game shows it once it is at rest.
  async tap(name) {
    const state = await this.stillAt(name);
    const at = await this.onScreen(state.buttons[name]);
    await this.tab.tap(at.x, at.y);
    return state;
  }

  /// Takes a gift bag if one is on screen (one can open by chance at the end of a run).
  async takeGiftBagIfShown() {
    const state = await this.probe();
    if (state && state.buttons.giftTake) {
      await this.tap('giftTake');
      await this.waitFor('the gift bag gone', (s) => !s.buttons.giftTake);
    }
  }
}

/// Publishes a new build over the site in `folder` in which only page.js changed, as a rebuild
/// would: the worker's list names page.js's new version.
export function publishNextBuild(folder) {
  const script = join(folder, 'page.js');
  writeFileSync(script, readFileSync(script, 'utf8') + "\nwindow.pageBuild = 'next';\n");
  rmSync(`${script}.br`, { force: true });
  rmSync(`${script}.gz`, { force: true });
  const version = createHash('sha256').update(readFileSync(script)).digest('hex').slice(0, 16);
  const worker = join(folder, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/"page\.js": \["[0-9a-f]+", \d+\]/,
    `"page.js": ["${version}", ${readFileSync(script).length}]`));
  for (const suffix of ['.br', '.gz']) rmSync(`${worker}${suffix}`, { force: true });
}

/// The answers with a body `server` sent for `path` since `from` (an index into its log).
export const sentBodies = (server, path, from = 0) => server.log.slice(from).filter((e) => e.path === path && e.status === 200);

/// Plays the session in `tab` on the site `server` serves from `folder`; screenshots through
/// `shot(name)`. `holdSound`: the engine lets sound start without a gesture, so the session
/// holds it as a phone would and sees the first touch let it go.
export async function playSession(tab, { server, folder, url, shot, holdSound = false }) {
  const game = new Game(tab);
  const noticeHidden = () => tab.evaluate(() => document.getElementById('update').hidden);
  await tab.goto(url);
  // The page shows the download's progress until the game starts, then the game's own loading screen.
  await game.waitFor('the loading screen', (s) => s.scene === 'loading' || s.scene === 'menu', 60);
  await shot('1-loading');
  assert.equal(await tab.evaluate(() => !!document.getElementById('status')), false, 'the progress display stays over the game');
  const title = await tab.evaluate(() => document.title);
  assert.ok(['Runner', '奔跑者'].includes(title), `the tab is titled ${title}, not the game's name`);

  const menu = await game.waitFor('the main menu with its first gift bag', (s) => s.scene === 'menu' && s.buttons.giftTake);
  if (holdSound) {
    assert.equal(await tab.evaluate(async () => { await Module.SDL2.audioContext.suspend(); return Module.SDL2.audioContext.state; }),
      'suspended');
  }
  await game.stillAt('giftTake');
  await shot('2-menu-gift-bag');
  // The first visit sent each of the game's files once, compressed, the offline copy included.
  await game.until('the offline copy in charge', async () => !!(await navigator.serviceWorker.ready).active
    && !!navigator.serviceWorker.controller, 30);
  for (const file of ['/runner.js', '/runner.wasm', '/runner.data', '/runner-rest.data']) {
    const sent = sentBodies(server, file);
    assert.equal(sent.length, 1, `${file} was sent ${sent.length} times`);
    // Brotli where the engine takes it (WebKit asks for it over https only).
    assert.ok(['br', 'gzip'].includes(sent[0].encoding), `${file} was not sent compressed`);
  }
  // A new build published now is offered between runs and taken on the way back to the menu.
  const published = server.log.length;
  publishNextBuild(folder);
  await tab.evaluate(async () => { await (await navigator.serviceWorker.getRegistration()).update().catch(() => {}); });
  await game.until('the update notice', () => !document.getElementById('update').hidden, 30);
  assert.match(await tab.evaluate(() => document.getElementById('update').innerText), /^A new version is ready/);

  await game.tap('giftTake');
  const afterGift = await game.waitFor('the bag closed and the start button', (s) => s.buttons.start);
  assert.ok(afterGift.coins > menu.coins, `the gift bag gave no coins (${menu.coins} -> ${afterGift.coins})`);
  if (holdSound) await game.until('sound on after the first touch', () => Module.SDL2.audioContext.state === 'running', 5);

  await game.tap('start');
  await game.waitFor('the run with its buttons', (s) => s.scene === 'run' && s.buttons.fly && s.hero);
  await game.waitFor('the hero running', (s) => s.hero.state === 'run', 10);
  for (let end = Date.now() + 1000; !(await noticeHidden());) {
    assert.ok(Date.now() < end, 'the update notice shows in a run');
    await sleep(50);
  }
  await shot('3-run');

  // Fly held, jump pressed by another finger while the first stays down: the hero flies, then
  // jumps out of the flight; lifting the fly finger, judged by where it began, ends the flight.
  const { buttons } = await game.probe();
  const fly = await game.onScreen(buttons.fly), jump = await game.onScreen(buttons.jump);
  const hands = tab.touch ? tab.touch : tab.keys;  // without touch, the keys hold the same buttons
  const flyFinger = await hands.hold('fly', fly);
  await game.waitFor('the hero flying', (s) => s.hero.state === 'fly', 5);
  await shot('4-flying');
  const jumpFinger = await hands.hold('jump', jump);
  await sleep(80);
  await jumpFinger.release();
  await game.waitFor('the hero jumping from the flight', (s) => s.hero.state === 'jump', 5);
  await flyFinger.release();
  await game.waitFor('the hero falling once the fly finger is up', (s) => s.hero.state === 'fall', 5);
  // Fingers neither scrolled nor zoomed the page.
  assert.deepEqual(await tab.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);

  // Turned to portrait the run pauses, as when the page is left, and stays paused when turned back.
  const turned = await game.probe();
  await tab.turn(true);
  await game.until('the turn-your-phone notice', () => getComputedStyle(document.getElementById('turn')).display !== 'none', 5);
  await sleep(500);
  assert.ok((await game.probe()).frame <= turned.frame + 5, 'the run went on in portrait');
  await shot('5-portrait');
  await tab.turn(false);
  await game.waitFor('the run paused after portrait', (s) => s.buttons.continue, 5);
  await game.tap('continue');
  await game.waitFor('the run again after the countdown', (s) => s.buttons.pause && !s.buttons.continue, 10);

  await game.tap('pause');
  await game.waitFor('the pause overlay', (s) => s.buttons.continue);
  await shot('6-paused');
  await game.tap('continue');
  await game.waitFor('the run again after the countdown', (s) => s.buttons.pause && !s.buttons.continue, 10);

  // Nobody plays now: sooner or later the hero falls, is caught or hits an enemy.
  await game.waitFor('the end of the run', (s) => s.over || s.buttons.giftTake, 150);
  await game.takeGiftBagIfShown();
  await shot('7-game-over');
  await game.tap('gameOverClose');
  await game.waitFor('the results', (s) => s.scene === 'results', 10);
  await sleep(3000);  // the counters run up
  await shot('8-results');
  // A gift bag may open by chance over the results, also a little later: take it, then leave.
  for (let end = Date.now() + 20000; Date.now() < end;) {
    const state = await game.probe();
    if (!state || state.scene !== 'results') break;
    if (state.buttons.giftTake) await game.takeGiftBagIfShown();
    else if (state.buttons.resultsClose) await game.tap('resultsClose');
    await sleep(300);
  }
  // Back at the menu the new build takes over: the page reloads into it, keeping the profile.
  await game.until('the new build', () => window.pageBuild === 'next', 30);
  const reloaded = await game.waitFor('the main menu on the new build', (s) => s.scene === 'menu', 20);
  assert.ok(reloaded.best > 0, 'the run\'s best score was lost');
  assert.ok(reloaded.coins >= afterGift.coins, `coins lost over the update (${afterGift.coins} -> ${reloaded.coins})`);
  assert.deepEqual(await tab.evaluate(() => caches.keys()), ['runner-files']);
  // The update sent what changed, nothing else.
  assert.equal(sentBodies(server, '/page.js', published).length, 1);
  for (const file of ['/runner.js', '/runner.wasm', '/runner.data', '/runner-rest.data']) {
    assert.equal(sentBodies(server, file, published).length, 0, `${file} sent again`);
  }
  await shot('9-new-build');

  // Every start opens the gift bag again; its X closes it and gives nothing.
  const bag = await game.waitFor('the gift bag after the reload', (s) => s.buttons.giftClose);
  await game.tap('giftClose');
  const closed = await game.waitFor('the bag closed by its X and the start button', (s) => s.buttons.start);
  assert.equal(closed.coins, bag.coins);
}

/// From the main menu: the options screen exports the profile as a download (saved by the engine
/// in `downloads`), imports an edited copy through the file picker (tab.pickFile), and the menu
/// comes back built from it, as a reload at `url` reads it too.
export async function exportAndImport(tab, { url, downloads }) {
  const game = new Game(tab);
  const before = await game.tap('options');
  await game.tap('export');
  const file = join(downloads, 'runner-profile.xml');
  // A browser may make the file before it writes it: wait for the profile's closing tag.
  const written = () => existsSync(file) && readFileSync(file, 'utf8').trimEnd().endsWith('</settings>');
  for (let end = Date.now() + 10000; !written();) {
    assert.ok(Date.now() < end, 'no download of the profile');
    await sleep(100);
  }
  const exported = readFileSync(file, 'utf8');
  assert.match(exported, new RegExp(`key="goldenNumber">${before.coins}<`));
  const coins = before.coins + 4321;
  const changed = join(downloads, 'changed.xml');
  writeFileSync(changed, exported.replace(/(key="goldenNumber">)\d+</, `$1${coins}<`));
  await tab.pickFile(changed, () => game.tap('import'));
  await game.waitFor('the menu built from the imported profile', (s) => s.scene === 'menu' && s.coins === coins, 30);
  // In browser storage before the reload, as a player's would be by then: a reload at once can lose the write-back.
  await tab.evaluate(async () => { await Module.profileSaved(); });
  await tab.goto(url);
  await game.waitFor('the imported profile after a reload', (s) => s.scene === 'menu' && s.coins === coins, 30);
}
