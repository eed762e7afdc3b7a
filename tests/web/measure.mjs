// Measures the browser build in Chromium, Firefox ESR and WebKitGTK on a phone-sized screen and prints one JSON
// report: what a first (cold) and a second (warm) visit cost in bytes sent, counted at the
// server, and the time from navigation to the main menu's first frame, on an unthrottled link
// and on a slow 4G one made at the server (1.6 Mbit/s, 150 ms) with the CPU slowed 4x, in
// Chromium and (under an X display; no CPU slowing there) Firefox ESR and WebKitGTK; the
// files' sizes; and over `--minutes` (default 2) of runs the script time of each run frame and
// the long tasks (over 50 ms) of Chromium's performance trace, with the CPU slowed `--cpu` times
// (default 1); `--frames-only` measures only those. Run by scripts/web-measure.sh.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import puppeteer from 'puppeteer-core';
import { serveSite } from './serve.mjs';
import { launchFirefox, puppeteerTab, webkitTab } from './tabs.mjs';

const root = resolve(import.meta.dirname, '../..');
const site = process.env.RUNNER_WEB_SITE || join(root, 'build-web/site');
const minutesArg = process.argv.indexOf('--minutes');
const minutes = minutesArg > 0 ? Number(process.argv[minutesArg + 1]) : 2;
const cpuArg = process.argv.indexOf('--cpu');
const framesCpu = cpuArg > 0 ? Number(process.argv[cpuArg + 1]) : 1;
const framesOnly = process.argv.includes('--frames-only');
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const STARTS = 3;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const LINKS = { unthrottled: { kbit: 0, latency: 0, cpu: 1 }, slow4g: { kbit: 1600, latency: 150, cpu: 4 } };
async function withBrowser(work) {
  const profile = mkdtempSync(join(tmpdir(), 'runner-web-measure-'));
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    userDataDir: profile, args });
  try {
    return await work(browser);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function phonePage(browser, cpu = 1) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  if (cpu > 1) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: cpu });
  return page;
}

// Notes the time of the first animation frame that finds the main menu on screen.
function watchForMenu() {
  window.__menuAt = null;
  const look = () => {
    if (window.runner && window.runner.ready && window.runner.probe().scene === 'menu') {
      window.__menuAt = performance.now();
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

/// A visit: the time to the menu's first frame and the bytes the server sent until then (and,
/// on a first visit, until the offline copy is installed).
async function visit(page, server, url) {
  const before = server.sent;
  await page.evaluateOnNewDocument(watchForMenu);
  await page.goto(url);
  await page.waitForFunction(() => window.__menuAt !== null, { timeout: 120000, polling: 100 });
  const menuAt = Math.round(await page.evaluate(() => window.__menuAt));
  const atMenu = server.sent - before;
  await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active, { timeout: 120000, polling: 200 });
  await sleep(2000);  // the worker's own fetches, if any
  return { menuMs: menuAt, bytesToMenu: atMenu, bytesSent: server.sent - before };
}

/// A first visit on a fresh profile, then a second once its tab is closed.
async function coldAndWarm(link) {
  const server = await serveSite(site, link);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    return await withBrowser(async (browser) => {
      const first = await phonePage(browser, link.cpu);
      const cold = await visit(first, server, url);
      await first.close();
      const warm = await visit(await phonePage(browser, link.cpu), server, url);
      return { cold, warm };
    });
  } finally {
    server.close();
  }
}

/// The same visit in another engine through tabs.mjs, the menu's first frame found by
/// polling every 50 ms (no script can be put in before the page there).
async function visitTab(tab, server, url) {
  const before = server.sent;
  await tab.goto(url);
  let menuMs = null;
  for (const end = Date.now() + 120000; menuMs === null && Date.now() < end; await sleep(50)) {
    menuMs = await tab.evaluate(() => (window.runner && window.runner.ready && window.runner.probe().scene === 'menu'
      ? performance.now() : null)).catch(() => null);
  }
  const atMenu = server.sent - before;
  for (const end = Date.now() + 120000; Date.now() < end; await sleep(200)) {
    if (await tab.evaluate(async () => !!(await navigator.serviceWorker.ready).active).catch(() => false)) break;
  }
  await sleep(2000);
  return { menuMs: Math.round(menuMs), bytesToMenu: atMenu, bytesSent: server.sent - before };
}

/// Cold and warm visits in Firefox (a new tab for the second) and WebKit (the same window
/// sent away and back); neither can slow its CPU, so the throttled link is the server's alone.
async function coldAndWarmIn(engine, link) {
  const server = await serveSite(site, link);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    if (engine === 'webkit') {
      const tab = await webkitTab();
      try {
        const cold = await visitTab(tab, server, url);
        await tab.goto('about:blank');
        return { cold, warm: await visitTab(tab, server, url) };
      } finally {
        await tab.close();
      }
    }
    const profile = mkdtempSync(join(tmpdir(), 'runner-web-measure-firefox-'));
    const browser = await launchFirefox(profile);
    try {
      const first = await browser.newPage();
      const cold = await visitTab(await puppeteerTab(first), server, url);
      await first.close();
      return { cold, warm: await visitTab(await puppeteerTab(await browser.newPage()), server, url) };
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  } finally {
    server.close();
  }
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : null;
}

// Times every animation frame's callbacks (the game's frame) and tags it with the screens shown
// before and after it (read outside the timed part).
function timeFrames() {
  window.__frames = [];
  let scene = 'none';
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    const ms = performance.now() - start;
    const before = scene;
    if (window.runner && window.runner.ready) scene = window.runner.probe().scene;
    window.__frames.push([ms, before, scene]);
  });
}

/// The game's state in `page` (null while loading) and a finger's tap at a design position.
async function player(page) {
  const cdp = await page.createCDPSession();
  const probe = () => page.evaluate(() => (window.runner && window.runner.ready ? window.runner.probe() : null));
  const tap = async ([x, y]) => {
    const at = { x: (x / 800) * PHONE.width, y: (1 - y / 480) * PHONE.height };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ id: 1, ...at }] });
    await sleep(60);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  return { probe, tap };
}

async function runFrames() {
  const server = await serveSite(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  return withBrowser(async (browser) => {
    const page = await phonePage(browser, framesCpu);
    await page.evaluateOnNewDocument(timeFrames);
    await page.goto(url);
    const { probe, tap } = await player(page);
    const next = ['giftTake', 'giftClose', 'start', 'gameOverClose', 'resultsClose'];
    let state;
    while (!(state = await probe()) || state.scene !== 'menu') await sleep(200);
    await page.evaluate(() => { window.__frames = []; });
    await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    const end = Date.now() + minutes * 60000;
    let runs = 0;
    // Keeps the game in runs: whenever a screen offers its way on, a finger takes it; in a run it
    // jumps now and then, as a player would.
    while (Date.now() < end) {
      state = await probe();
      const button = next.find((b) => state.buttons[b]);
      if (button) {
        if (button === 'start') ++runs;
        await sleep(button.startsWith('gift') ? 400 : 100);
        await tap(state.buttons[button]);
      } else if (state.scene === 'run' && state.buttons.jump && Math.random() < 0.3) {
        await tap(state.buttons.jump);
      }
      await sleep(300);
    }
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
    const frames = await page.evaluate(() => window.__frames);
    const events = trace.traceEvents;
    // The game's thread: the one that ran the animation frames.
    const perThread = new Map();
    for (const e of events) if (e.name === 'FireAnimationFrame') perThread.set(`${e.pid}/${e.tid}`, (perThread.get(`${e.pid}/${e.tid}`) || 0) + 1);
    const gameThread = [...perThread].sort((a, b) => b[1] - a[1])[0]?.[0];
    const onMain = events.filter((e) => `${e.pid}/${e.tid}` === gameThread && e.ph === 'X');
    const longTasks = onMain.filter((e) => e.name === 'RunTask' && e.dur > 50000).map((e) => +(e.dur / 1000).toFixed(1));
    const animationFrames = onMain.filter((e) => e.name === 'FireAnimationFrame').map((e) => e.dur / 1000);
    // A run frame: the run was on screen before and after it (the frame that builds a run or
    // leaves one is a change of screen, counted apart).
    const inRun = frames.filter(([, before, after]) => before === 'run' && after === 'run').map(([ms]) => ms);
    const slowFrames = frames.filter(([ms]) => ms > 50).map(([ms, before, after]) => `${ms.toFixed(0)} ms ${before}->${after}`);
    return {
      framesCpu,
      runs,
      runFrames: inRun.length,
      runFrameScriptMs: { median: +median(inRun).toFixed(2), p95: +inRun.sort((a, b) => a - b)[Math.floor(inRun.length * 0.95)].toFixed(2), max: +Math.max(...inRun).toFixed(2) },
      traceAnimationFrameMs: { count: animationFrames.length, median: +median(animationFrames).toFixed(2) },
      longTasksOver50ms: longTasks,
      framesOver50ms: slowFrames,
    };
  }).finally(() => server.close());
}

/// The busy time of a thread's outermost slices that falls in [from, to).
function busyIn(slices, from, to) {
  let busy = 0;
  for (const [start, end] of slices) busy += Math.max(0, Math.min(end, to) - Math.max(start, from));
  return busy;
}

/// A thread's outermost complete slices as [start, end] in µs, sorted (nested ones dropped).
function outermost(events) {
  const spans = events.filter((e) => e.ph === 'X' && e.dur > 0).map((e) => [e.ts, e.ts + e.dur]).sort((a, b) => a[0] - b[0]);
  const out = [];
  for (const span of spans) if (!out.length || span[0] >= out[out.length - 1][1]) out.push(span);
  return out;
}

/// The CPU time so far (ms, every thread) of the browser's GPU process: the process with
/// --type=gpu-process below the one puppeteer started (a wrapper script may stand between). Linux only.
function gpuProcessCpuMs(browser) {
  const stat = (pid) => {
    const line = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return line.slice(line.lastIndexOf(')') + 2).split(' ');  // from the state on
  };
  const below = (pid, root) => {
    for (let at = pid; at > 1; at = Number(stat(at)[1])) if (at === root) return true;
    return false;
  };
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map(Number)) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process') || !below(pid, browser.process().pid)) continue;
      const fields = stat(pid);
      return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;  // utime + stime, in ticks of 1/100 s
    } catch { /* gone meanwhile */ }
  }
  throw new Error('no GPU process under the browser');
}

const quantile = (values, q) => { const v = [...values].sort((a, b) => a - b); return v[Math.min(v.length - 1, Math.floor(v.length * q))]; };

/// `seconds` of a run in Chromium at the phone's pixel ratio 3, traced: the GPU process's main
/// thread's busy time in each frame (between the starts of two animation frames of the game's
/// thread), the game's script time a frame, the canvas's backing store and a screenshot.
async function gpuFrames(seconds, shotPath) {
  const server = await serveSite(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  return withBrowser(async (browser) => {
    const page = await phonePage(browser);
    await page.goto(url);
    const { probe, tap } = await player(page);
    // Into a run (the gift bag taken on the way), two seconds in it, the screenshot, then the trace.
    for (let state; !(state = await probe()) || state.scene !== 'run'; await sleep(300)) {
      const button = state && ['giftTake', 'giftClose', 'start'].find((b) => state.buttons[b]);
      if (button) { await sleep(400); await tap(state.buttons[button]); }
    }
    await sleep(2000);
    if (shotPath) await page.screenshot({ path: shotPath });
    await page.tracing.start({ categories: ['toplevel', 'gpu', 'viz', 'devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    const cpuBefore = gpuProcessCpuMs(browser), cpuFrom = Date.now();
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(500)) {
      const state = await probe();
      if (state.scene === 'run' && state.buttons.jump) await tap(state.buttons.jump);
    }
    const gpuCpuMs = gpuProcessCpuMs(browser) - cpuBefore, cpuSeconds = (Date.now() - cpuFrom) / 1000;
    const trace = await page.tracing.stop();
    const events = JSON.parse(Buffer.from(trace).toString('utf8')).traceEvents;
    const scene = (await probe()).scene;
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const names = (kind) => new Map(events.filter((e) => e.ph === 'M' && e.name === kind).map((e) => [kind === 'process_name' ? `${e.pid}` : `${e.pid}/${e.tid}`, e.args.name]));
    const processes = names('process_name'), threads = names('thread_name');
    const gpuMain = [...threads].find(([key, name]) => name === 'CrGpuMain' && processes.get(key.split('/')[0]) === 'GPU Process')?.[0];
    if (!gpuMain) throw new Error('the trace names no GPU process main thread');
    const on = (thread) => events.filter((e) => `${e.pid}/${e.tid}` === thread);
    const perThread = new Map();
    for (const e of events) if (e.name === 'FireAnimationFrame') perThread.set(`${e.pid}/${e.tid}`, (perThread.get(`${e.pid}/${e.tid}`) || 0) + 1);
    const gameThread = [...perThread].sort((a, b) => b[1] - a[1])[0][0];
    const animationFrames = on(gameThread).filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X').sort((a, b) => a.ts - b.ts);
    const gpuSlices = outermost(on(gpuMain));
    const gpuMs = [];
    for (let i = 1; i < animationFrames.length; ++i) gpuMs.push(busyIn(gpuSlices, animationFrames[i - 1].ts, animationFrames[i].ts) / 1000);
    const scriptMs = animationFrames.map((e) => e.dur / 1000);
    const fps = gpuMs.length / ((animationFrames.at(-1).ts - animationFrames[0].ts) / 1e6);
    const round = (v) => +v.toFixed(2);
    return {
      canvas, sceneAtEnd: scene, frames: gpuMs.length,
      framesPerSecond: round(fps),
      // Wall time, mostly waiting in the swap for SwiftShader's own threads to draw.
      gpuMainBusyMsPerFrame: { median: round(quantile(gpuMs, 0.5)), p90: round(quantile(gpuMs, 0.9)) },
      // Every thread of the GPU process (SwiftShader's too) a frame drawn.
      gpuProcessCpuMsPerFrame: round(gpuCpuMs / (fps * cpuSeconds)),
      scriptMsPerFrame: { median: round(quantile(scriptMs, 0.5)), p90: round(quantile(scriptMs, 0.9)) },
    };
  }).finally(() => server.close());
}

const gpuArg = process.argv.indexOf('--gpu');
if (gpuArg > 0) {
  const shot = process.argv.indexOf('--shot');
  console.log(JSON.stringify(await gpuFrames(Number(process.argv[gpuArg + 1]) || 5, shot > 0 ? process.argv[shot + 1] : null), null, 2));
  process.exit(0);
}

const sizes = (name) => ({ raw: statSync(join(site, name)).size,
  br: existsSync(join(site, `${name}.br`)) ? statSync(join(site, `${name}.br`)).size : null });
const report = { files: Object.fromEntries(['runner.js', 'runner.wasm', 'runner.data'].map((n) => [n, sizes(n)])) };
for (const engine of framesOnly ? [] : ['chromium', 'firefox', 'webkit']) {
  report[engine] = {};
  for (const [name, link] of Object.entries(LINKS)) {
    report[engine][name] = engine === 'chromium' ? await coldAndWarm(link) : await coldAndWarmIn(engine, link);
  }
}
if (minutes > 0) Object.assign(report, await runFrames());
console.log(JSON.stringify(report, null, 2));
