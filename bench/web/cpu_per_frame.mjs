// Main-thread work per frame of the game page against a bare page that does
// the least a frame of the game must: upload a 256 x 144 picture to WebGL 1
// and draw one quad, at every animation frame, on a canvas of the same size
// (a 256 x 144 drawing buffer the browser scales to 1280 x 720, as the game's).
// Both run in one browser, one after the other, animation frames unthrottled
// (as a fast display or a browser told not to wait gives them). Measured,
// never asserted:
//   node bench/web/cpu_per_frame.mjs [seconds]
// after the web preset is built and `npm ci --prefix tests/web`.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, serve, site, watchGame } from '../../tests/web/page.mjs';
import { barePage } from './bare_page.mjs';

const seconds = Number(process.argv[2] || 5);

const bareDir = mkdtempSync(join(tmpdir(), 'velmora-bare-'));
writeFileSync(join(bareDir, 'index.html'), barePage({ width: 256, height: 144, sixty: false }));
const game = await serve(site);
const bare = await serve(bareDir);
const { browser, profile } = await launch();

// Main-thread busy time (the browser's TaskDuration) and frames over the span.
async function measure(page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const frames0 = await page.evaluate(() => window.velmoraTest.frames);
  const busy0 = await busy();
  const t0 = Date.now();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const frames = (await page.evaluate(() => window.velmoraTest.frames)) - frames0;
  const ms = ((await busy()) - busy0) * 1000;
  const span = (Date.now() - t0) / 1000;
  await session.detach();
  return { perFrame: ms / frames, rate: frames / span, frames };
}

try {
  const results = {};
  for (const [name, server] of [['bare page', bare], ['game page', game]]) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    if (name === 'game page') await page.evaluateOnNewDocument(watchGame);
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
    if (name === 'game page') {
      // At rest on level 1, the intro skipped: the halves' own animation
      // still runs, so every frame is drawn, uploaded and shown.
      await page.waitForFunction(() => window.velmoraTest.notes.includes('intro'), { timeout: 120_000 });
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.velmoraTest.notes.includes('level 1') && window.velmoraTest.still > 30,
                                 { timeout: 120_000 });
    } else {
      await page.waitForFunction(() => window.velmoraTest.frames > 30, { timeout: 120_000 });
    }
    results[name] = await measure(page);
    const r = results[name];
    console.log(`${name}: ${r.perFrame.toFixed(3)} ms of main thread a frame, ${r.rate.toFixed(1)} frames a second ` +
                `(${r.frames} frames in ${seconds} s)`);
    await page.close();
  }
  console.log(`ratio: ${(results['game page'].perFrame / results['bare page'].perFrame).toFixed(2)} x the bare page ` +
              `a frame; frames ${(results['game page'].rate / results['bare page'].rate).toFixed(2)} x its rate`);
} finally {
  await browser.close();
  game.close();
  bare.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(bareDir, { recursive: true, force: true });
}
