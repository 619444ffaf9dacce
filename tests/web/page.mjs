// What the browser test and the frame-rate benchmark share: the built site
// served as a static host would (serve.mjs), Debian's Chromium started headless with the
// flags this machine needs, and the hooks a page gets before its scripts.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.VELMORA_WEB_SITE || join(root, 'build/web/site');
export const chromium = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';

export { serve } from './serve.mjs';

// A fresh profile in its own folder: no first-run pages, no updates, no sync,
// nothing fetched from outside 127.0.0.1. Throws when the browser cannot start.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'velmora-browser-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // Animation frames at the page's own pace, not throttled for a headless screen.
    '--disable-gpu-vsync', '--disable-frame-rate-limit',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                           userDataDir: profile, timeout: 60_000 });
  return { browser, profile };
}

// The same, for a test that skips where no browser can start: the browser and
// its profile, or cannotStart saying why.
export async function launchOrSay() {
  try {
    return { ...(await launch()), cannotStart: null };
  } catch (error) {
    return { cannotStart: `the browser cannot start here (${chromium}): ${error.message.split('\n')[0]}` };
  }
}

// What a suite started, stopped: the browser, the server, and the folders
// (the browser's profile, a work folder) removed. Each may be missing.
export async function stopAll({ browser, server, folders = [] }) {
  if (browser) await browser.close();
  if (server) server.close();
  for (const folder of folders) if (folder) rmSync(folder, { recursive: true, force: true });
}

// A file of the player's folder as the browser keeps it, read from IndexedDB
// itself (IDBFS: one database per folder, an entry per path); null when absent.
export function storedFile(path) {
  return new Promise((done) => {
    const open = indexedDB.open('/state');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      get.onsuccess = () => done(get.result && get.result.contents ? Array.from(get.result.contents) : null);
      get.onerror = () => done(null);
    };
  });
}

// In every page before its scripts: the game's notes, whether each frame's
// board is at rest, and a way to hold the game on one frame.
export function watchGame() {
  const watch = { notes: [], frames: 0, moving: 0, still: 0, glides: 0, sample: false, changes: 0, times: [],
                  holdAt: null, held: null, release: null, afterNote: null, sinceNote: -1e9 };
  let copy = null, last = null;
  window.velmoraTest = watch;
  window.velmoraHooks = {
    note(event) {
      watch.notes.push(event);
      if (event === watch.afterNote) watch.sinceNote = 0;
    },
    frame(atRest) {
      watch.frames++;
      if (window.velmoraClockTick) window.velmoraClockTick();
      watch.sinceNote++;
      watch.times.push(performance.now());
      if (atRest) {
        watch.still++;
      } else {
        // A glide begins: a frame in motion after one at rest.
        if (watch.still > 0 || watch.moving === 0) watch.glides++;
        watch.moving++;
        watch.still = 0;
      }
      if (watch.sample) {
        // A quarter-size copy of the frame as drawn: does the picture move?
        const canvas = document.getElementById('canvas');
        copy = copy || Object.assign(document.createElement('canvas'), { width: 256, height: 144 });
        const context = copy.getContext('2d', { willReadFrequently: true });
        context.imageSmoothingEnabled = false;
        context.drawImage(canvas, 0, 0, 256, 144);
        const pixels = context.getImageData(0, 0, 256, 144).data;
        let same = last !== null;
        for (let i = 0; same && i < pixels.length; i++) same = pixels[i] === last[i];
        if (!same) watch.changes++;
        last = pixels;
      }
      if (watch.holdAt !== null && watch.afterNote !== null && watch.sinceNote - 1 === watch.holdAt) {
        watch.holdAt = null;
        watch.held = watch.sinceNote - 1;
        return new Promise((resolve) => { watch.release = resolve; });
      }
      return null;
    },
  };
}


// In every page before its scripts, for a run that must match the headless
// host frame for frame: the page's clock (performance.now, which the game
// reads) stands still within a frame and moves exactly one 60 Hz period from
// one frame to the next, as the headless host's virtual clock does; with
// velmoraClockStill set it stands still, and so does every animation.
export function virtualClock() {
  let now = performance.now();
  performance.now = () => now;
  window.velmoraClockTick = () => { if (!window.velmoraClockStill) now += 1000 / 60; };
}
