// One page at a time plays on the saved profile. Every page keeps the whole profile in memory
// and writes all of it back after each save, so two pages of the game (two tabs, or the
// installed app and a tab) would each write over the other's progress. The page that holds the
// profile plays; any other shows a notice and starts by itself once the holder is gone.
//
// The browser's own locks (navigator.locks) do it where they exist: a lock is let go only when
// its page closes. Where they are missing (older browsers, and pages served over plain http to
// a phone on the local network) a lease in localStorage stands in: the holder renews it every
// second, and a page may take a lease that is gone or has not been renewed for a while. A
// background tab's timers can be slowed so much that its lease lapses and another page takes
// it; the old holder then stops, never writes the profile again, and reloads (reading the newer
// profile) once it holds the lease again.
'use strict';
var profileLock = (function () {
  var NAME = 'runner-profile';
  var NOTICE_DELAY_MS = 300;    // a reload's new page briefly waits for its old page's lock
  var LEASE_RENEW_MS = 1000;
  var LEASE_LAPSE_MS = 5000;    // unrenewed this long, a lease is free
  var LEASE_SETTLE_MS = 150;    // two pages claiming at once: the later write wins, both see it

  var held = false;
  var notice = null;

  function showNotice(shown) {
    notice = notice || document.getElementById('elsewhere');
    if (notice) notice.style.display = shown ? 'flex' : 'none';
  }

  // The game's language where the page can tell it: asked for in the address, else the one the
  // game ran in last (the game tells the page), else the browser's; else both are shown.
  function showLanguage(box) {
    var known = ['zh', 'en'];
    var asked = new URLSearchParams(location.search).get('lang');
    var last = null;
    try { last = localStorage.getItem('runner.language'); } catch (e) { /* storage refused */ }
    var browser = (navigator.language || '').slice(0, 2);
    var lang = [asked, last, browser].filter(function (c) { return known.indexOf(c) >= 0; })[0];
    if (!lang) return;
    box.querySelectorAll('[lang]').forEach(function (line) {
      line.hidden = line.getAttribute('lang') !== lang;
    });
  }

  function withWebLocks(start) {
    var shown = setTimeout(function () { showNotice(true); }, NOTICE_DELAY_MS);
    navigator.locks.request(NAME, function () {
      clearTimeout(shown);
      held = true;
      showNotice(false);
      start();
      return new Promise(function () {});  // held until the page closes
    });
  }

  function withLease(start) {
    var KEY = 'runner.profileLease';
    var id = Math.random().toString(36).slice(2) + Date.now().toString(36);
    var started = false, renewing = null, retry = null;

    function read() {
      try { return JSON.parse(localStorage.getItem(KEY) || 'null'); } catch (e) { return null; }
    }
    function write() {
      try { localStorage.setItem(KEY, JSON.stringify({ id: id, at: Date.now() })); } catch (e) { /* refused */ }
    }
    function ours() { var lease = read(); return !!lease && lease.id === id; }
    function free() { var lease = read(); return !lease || lease.id === id || Date.now() - lease.at > LEASE_LAPSE_MS; }

    function lost() {
      if (!held) return;
      held = false;
      clearInterval(renewing);
      // Stopped where it stands: everything it saved is already stored, and it writes no more.
      if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop();
      var audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
      if (audio) audio.suspend();
      showNotice(true);
      wait();
    }
    function got() {
      held = true;
      showNotice(false);
      renewing = setInterval(function () { if (ours()) write(); else lost(); }, LEASE_RENEW_MS);
      if (started) location.reload();  // back after losing it: the profile may have moved on
      else { started = true; start(); }
    }
    function claim() {
      if (held || !free()) return false;
      write();
      setTimeout(function () {
        if (held) return;
        if (ours()) { clearInterval(retry); got(); } else showNotice(true);  // the other page's claim won
      }, LEASE_SETTLE_MS);
      return true;
    }
    function wait() {
      clearInterval(retry);
      retry = setInterval(claim, LEASE_RENEW_MS);
    }

    // Without storage there is nothing to share a lease through, nor much of a profile to lose.
    try { localStorage.setItem(KEY + '.probe', '1'); localStorage.removeItem(KEY + '.probe'); } catch (e) {
      held = true;
      start();
      return;
    }
    window.addEventListener('storage', function (e) {
      if (e.key !== KEY && e.key !== null) return;
      if (held && !ours()) lost();
      else if (!held) claim();
    });
    window.addEventListener('pagehide', function () {
      if (held && ours()) try { localStorage.removeItem(KEY); } catch (e) { /* refused */ }
    });
    if (!claim()) showNotice(true);
    wait();
  }

  return {
    /// Calls `start` once this page holds the profile.
    acquire: function (start) {
      showLanguage(document.getElementById('elsewhere'));
      if (navigator.locks && navigator.locks.request) withWebLocks(start);
      else withLease(start);
    },
    /// True while this page may write the profile.
    held: function () { return held; },
    /// Shows only the lines of `box` in the game's language (the page's notices).
    showLanguage: showLanguage,
  };
})();
