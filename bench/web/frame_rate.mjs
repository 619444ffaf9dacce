// The web build's frame rate in Debian's headless Chromium (software WebGL),
// and the size of what a player downloads. Measured, never asserted:
//   node bench/web/frame_rate.mjs [seconds]
// after the web preset is built and `npm ci --prefix tests/web`.
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { launch, serve, site, watchGame } from '../../tests/web/page.mjs';

const seconds = Number(process.argv[2] || 10);
const server = await serve(site);
const { browser, profile } = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(watchGame);
  await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.velmoraTest.notes.includes('level 1') && window.velmoraTest.still > 2,
                             { timeout: 120_000 });
  // Frames are counted at rest on level 1: every frame the page runs, also
  // those that draw nothing new (the halves' own animation changes the
  // picture eight times a second; the others leave the canvas alone).
  const frames = await page.evaluate(async (span) => {
    const first = window.velmoraTest.times.length;
    await new Promise((done) => setTimeout(done, span * 1000));
    return window.velmoraTest.times.slice(first);
  }, seconds);
  const rate = (frames.length - 1) / ((frames[frames.length - 1] - frames[0]) / 1000);
  const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
  const slowest = gaps[Math.floor(gaps.length * 0.99)];
  console.log(`frame rate: ${rate.toFixed(1)} frames a second over ${seconds} s at 1280 x 720 ` +
              `(99th percentile frame ${slowest.toFixed(1)} ms)`);
  let total = 0;
  for (const name of ['velmora.js', 'velmora.wasm', 'velmora.data']) {
    const bytes = readFileSync(join(site, name)).length;
    total += bytes;
    console.log(`download: ${name} ${bytes} bytes`);
  }
  console.log(`download: total ${total} bytes`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
