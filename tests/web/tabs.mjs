// One tab interface over the three engines' automation, for the session in session.mjs:
// Chromium and Firefox through puppeteer (CDP, WebDriver BiDi), WebKitGTK through its classic
// WebDriver (WebKitWebDriver driving MiniBrowser). Each tab is a landscape phone screen of
// 844 x 390 CSS pixels at pixel ratio 3; touch where the automation has it (Chromium), the
// mouse and the keys that hold the same buttons otherwise.
//   tab.evaluate(fn, ...args)  runs fn in the page (args and result as JSON)
//   tab.goto(url), tab.screenshot(path), tab.turn(portrait), tab.tap(x, y)
//   tab.touch / tab.keys       .hold(button, at) -> {release()}: a finger or key held on 'fly' or 'jump'
//   tab.pickFile(path, open)   runs open() (a tap that opens the page's file picker) and hands the picker `path`
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { request } from 'node:http';
import { createServer } from 'node:net';
import puppeteer from 'puppeteer-core';
import { PHONE } from './session.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const LANDSCAPE = { ...PHONE, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { ...LANDSCAPE, width: PHONE.height, height: PHONE.width, isLandscape: false };
const KEYS = { fly: 'f', jump: ' ' };  // the keys that hold the fly and jump buttons

/// Runs `open()`, which makes the page open its file picker, with the picker's window held back
/// (no automation can answer a native one; the engines' own handling of it would cancel it),
/// and waits for the page's file input, for the automation to hand it a file as the picker would.
async function holdFilePicker(evaluate, open) {
  await evaluate(() => {
    const click = HTMLInputElement.prototype.click;
    HTMLInputElement.prototype.click = function () { if (this.type !== 'file') click.call(this); };
  });
  await open();
  for (let end = Date.now() + 10000; !(await evaluate(() => !!document.querySelector('input[type=file]')));) {
    if (Date.now() > end) throw new Error('the page opened no file picker');
    await sleep(100);
  }
}

/// A puppeteer page (Chromium or Firefox). `touch`: fingers through CDP's touch events.
export async function puppeteerTab(page, { touch = false } = {}) {
  await page.setViewport(LANDSCAPE);
  const cdp = touch ? await page.createCDPSession() : null;
  const down = new Map();  // finger id -> its point
  const send = (type) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...down].map(([id, at]) => ({ id, ...at, radiusX: 8, radiusY: 8, force: 1 })) });
  let nextFinger = 1;
  const finger = async (at) => {
    const id = nextFinger++;
    down.set(id, at);
    await send('touchStart');
    // Lifting one finger of several is a move of the others.
    return { release: async () => { down.delete(id); await send(down.size ? 'touchMove' : 'touchEnd'); } };
  };
  return {
    page,
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    goto: (url) => page.goto(url),
    screenshot: (path) => page.screenshot({ path }),
    turn: (portrait) => page.setViewport(portrait ? PORTRAIT : LANDSCAPE),
    tap: async (x, y) => {
      if (!touch) return page.mouse.click(x, y, { delay: 80 });
      const f = await finger({ x, y });
      await sleep(80);
      await f.release();
    },
    pickFile: async (path, open) => {
      await holdFilePicker((fn) => page.evaluate(fn), open);
      await (await page.$('input[type=file]')).uploadFile(path);
    },
    touch: touch ? { hold: (button, at) => finger(at) } : null,
    keys: {
      hold: async (button) => {
        const key = KEYS[button];
        await page.keyboard.down(key);
        return { release: () => page.keyboard.up(key) };
      },
    },
  };
}

/// Firefox ESR over WebDriver BiDi on the profile folder `profile`: headful (it has WebGL only
/// so, on the display the caller gives), WebGL forced on for the software renderer, downloads
/// saved in the folder `downloads` without a question.
export function launchFirefox(profile, downloads) {
  return puppeteer.launch({ browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: false, userDataDir: profile, extraPrefsFirefox: { 'webgl.force-enabled': true,
      'browser.download.dir': downloads, 'browser.download.folderList': 2, 'browser.download.useDownloadDir': true } });
}

function freePort() {
  return new Promise((done) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

/// MiniBrowser driven by WebKitWebDriver; its pixel ratio comes from GDK_SCALE, and it saves
/// downloads in the folder `downloads` (the desktop's download folder, named in a settings
/// folder of its own). Close with tab.close().
export async function webkitTab({ downloads, binary = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser' } = {}) {
  const port = await freePort();
  const settings = mkdtempSync(join(tmpdir(), 'runner-web-webkit-settings-'));
  writeFileSync(join(settings, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore',
    env: { ...process.env, GDK_SCALE: '3', XDG_CONFIG_HOME: settings } });
  const call = (method, path, body) => new Promise((done, fail) => {
    const data = body ? JSON.stringify(body) : '';
    const req = request(`http://127.0.0.1:${port}${path}`, {
      method, headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) } }, (res) => {
      let text = '';
      res.on('data', (c) => { text += c; });
      res.on('end', () => {
        let value = null;
        try { value = JSON.parse(text).value; } catch { /* not JSON */ }
        if (res.statusCode >= 400) fail(new Error(`WebDriver ${path}: ${value && value.message ? value.message : text}`));
        else done(value);
      });
    });
    req.on('error', fail);
    req.end(data);
  });
  let session = null;
  for (let end = Date.now() + 10000; !session;) {
    try {
      session = (await call('POST', '/session', { capabilities: { alwaysMatch: { browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary, args: ['--automation'] } } } })).sessionId;
    } catch (error) {
      if (Date.now() > end || !/ECONNREFUSED/.test(error.message)) { driver.kill(); rmSync(settings, { recursive: true, force: true }); throw error; }
      await sleep(200);
    }
  }
  const s = (path) => `/session/${session}${path}`;
  const evaluate = async (fn, ...args) => {
    const script = `var done = arguments[arguments.length - 1];
      Promise.resolve().then(function () { return (${fn}).apply(null, ${JSON.stringify(args)}); })
        .then(function (v) { done({ ok: v === undefined ? null : v }); }, function (e) { done({ error: String(e && e.message || e) }); });`;
    const result = await call('POST', s('/execute/async'), { script, args: [] });
    if (result && 'error' in result) throw new Error(result.error);
    return result ? result.ok : null;
  };
  // The window holds a toolbar as well: sized so the page itself is the phone's screen.
  const size = async ({ width, height }) => {
    await call('POST', s('/window/rect'), { width, height });
    const [w, h] = await evaluate(() => [innerWidth, innerHeight]).catch(() => [width, height]);
    await call('POST', s('/window/rect'), { width: 2 * width - w, height: 2 * height - h });
  };
  const pointer = (actions) => call('POST', s('/actions'), { actions: [{ type: 'pointer', id: 'mouse',
    parameters: { pointerType: 'mouse' }, actions }] });
  const key = (type, value) => call('POST', s('/actions'), { actions: [{ type: 'key', id: 'keys', actions: [{ type, value }] }] });
  await call('POST', s('/url'), { url: 'about:blank' });
  await size(PHONE);
  return {
    evaluate,
    goto: (url) => call('POST', s('/url'), { url }),
    screenshot: async (path) => writeFileSync(path, Buffer.from(await call('GET', s('/screenshot')), 'base64')),
    turn: async (portrait) => {
      await size(portrait ? { width: PHONE.height, height: PHONE.width } : PHONE);
      await sleep(300);  // the page's resize and orientation change arrive a moment later
    },
    tap: (x, y) => pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 80 }, { type: 'pointerUp', button: 0 }]),
    touch: null,
    keys: {
      hold: async (button) => {
        const value = KEYS[button] === ' ' ? '\uE00D' : KEYS[button];
        await key('keyDown', value);
        return { release: () => key('keyUp', value) };
      },
    },
    pickFile: async (path, open) => {
      await holdFilePicker(evaluate, open);
      const found = await call('POST', s('/element'), { using: 'css selector', value: 'input[type=file]' });
      await call('POST', s(`/element/${Object.values(found)[0]}/value`), { text: path });
    },
    close: async () => {
      await call('DELETE', s('')).catch(() => {});
      driver.kill();
      rmSync(settings, { recursive: true, force: true });
    },
  };
}
