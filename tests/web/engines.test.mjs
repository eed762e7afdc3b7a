// Plays the phone session of session.mjs in the two other engines phones run: Gecko (Firefox
// ESR through puppeteer over WebDriver BiDi, headful, WebGL forced on) and WebKit (MiniBrowser
// through WebKitWebDriver), both with the mouse and keys, under the X display the caller
// provides (scripts/test.sh --web starts one); then the profile exported as a download and
// imported through the file picker. Each on a fresh profile and its own copy of the site.
//   RUNNER_WEB_SITE        the built site (default: build-web/site)
//   RUNNER_WEB_ARTIFACTS   where screenshots go (default: build-web/web-test), one folder per engine
import { test } from 'node:test';
import { cpSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serveSite } from './serve.mjs';
import { exportAndImport, playSession } from './session.mjs';
import { launchFirefox, puppeteerTab, webkitTab } from './tabs.mjs';

const root = resolve(import.meta.dirname, '../..');
const site = process.env.RUNNER_WEB_SITE || join(root, 'build-web/site');
const artifacts = process.env.RUNNER_WEB_ARTIFACTS || join(root, 'build-web/web-test');

/// Serves a copy of the site (the session publishes a newer build over it) while `work` runs.
async function withSite(engine, work) {
  const folder = mkdtempSync(join(tmpdir(), `runner-web-${engine}-`));
  cpSync(site, folder, { recursive: true });
  const server = await serveSite(folder);
  const shots = join(artifacts, engine);
  mkdirSync(shots, { recursive: true });
  const downloads = mkdtempSync(join(tmpdir(), `runner-web-${engine}-downloads-`));
  try {
    // English, so the page's notices can be read by the session.
    const url = `http://127.0.0.1:${server.address().port}/?lang=en`;
    await work((tab) => ({ server, folder, url, downloads, shot: (name) => tab.screenshot(join(shots, `${name}.png`)) }));
  } finally {
    server.close();
    rmSync(folder, { recursive: true, force: true });
    rmSync(downloads, { recursive: true, force: true });
  }
}

test('Firefox ESR plays the phone session with the mouse and keys, and moves the profile out and in', { timeout: 300000 }, async () => {
  await withSite('firefox', async (session) => {
    const profile = mkdtempSync(join(tmpdir(), 'runner-web-firefox-profile-'));
    const browser = await launchFirefox(profile, session(null).downloads);
    try {
      const page = await browser.newPage();
      page.on('pageerror', (e) => console.log(`firefox page error: ${e.message}`));
      const tab = await puppeteerTab(page);
      await playSession(tab, session(tab));
      await exportAndImport(tab, session(tab));
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
});

test('WebKitGTK plays the phone session with the mouse and keys, and moves the profile out and in', { timeout: 300000 }, async () => {
  await withSite('webkit', async (session) => {
    const tab = await webkitTab({ downloads: session(null).downloads });
    try {
      await playSession(tab, session(tab));
      await exportAndImport(tab, session(tab));
    } finally {
      await tab.close();
    }
  });
});
