// The web build's frame rate in Debian's headless Chromium (software WebGL),
// the browser's CPU at rest on level 1 beside a bare page that uploads a
// canvas of the game's size and draws it as one quad 60 times a second (the
// CPU of every process of the browser, from /proc, over the same span, one
// after the other; the bare page both at the page's size and at the picture's
// own, scaled by the browser as the game's is), and the size of what a player
// downloads. Measured, never asserted:
//   node bench/web/frame_rate.mjs [seconds]
// after the web preset is built and `npm ci --prefix tests/web`.
import { existsSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { launch, serve, site, watchGame } from '../../tests/web/page.mjs';
import { barePage } from './bare_page.mjs';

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
  // The browser's CPU seconds: its own process and every one below it.
  const root = browser.process().pid;
  const cpu = () => {
    const stats = [];
    for (const name of readdirSync('/proc')) {
      if (!/^\d+$/.test(name)) continue;
      try {
        const fields = readFileSync(`/proc/${name}/stat`, 'utf8').split(') ')[1].split(' ');
        stats.push({ pid: Number(name), ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
      } catch { /* gone meanwhile */ }
    }
    const mine = new Set([root]);
    for (let grew = true; grew;) {
      grew = false;
      for (const p of stats) if (!mine.has(p.pid) && mine.has(p.ppid)) { mine.add(p.pid); grew = true; }
    }
    return stats.filter((p) => mine.has(p.pid)).reduce((sum, p) => sum + p.ticks, 0) / 100;
  };
  const span = async () => {
    const start = cpu();
    await new Promise((done) => setTimeout(done, seconds * 1000));
    return (cpu() - start) / seconds;
  };
  // As a player's page runs: no test hook counting every frame, so at rest
  // the page waits for input or the next change with no frame at all.
  await page.evaluate(() => { delete window.velmoraHooks.frame; });
  const atRest = await span();
  await page.close();
  // The bare page, twice: with a drawing buffer of the page's size, as a
  // window would draw (the anchor the figure is given against), and with one
  // of the picture's own size that the browser scales, as the game now shows
  // its picture; the second says what the rest itself saves.
  const bareCpu = async (width, height) => {
    const bare = await browser.newPage();
    await bare.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    await bare.setContent(barePage({ width, height, sixty: true }));
    await new Promise((done) => setTimeout(done, 1000));
    const used = await span();
    await bare.close();
    return used;
  };
  const wholeCpu = await bareCpu(1280, 720);
  const scaledCpu = await bareCpu(256, 144);
  console.log(`CPU at rest on level 1: ${(atRest * 100).toFixed(1)} % beside the bare page's ` +
              `${(wholeCpu * 100).toFixed(1)} %, game / bare ${(atRest / wholeCpu).toFixed(2)} (over ${seconds} s each)`);
  console.log(`CPU at rest on level 1 beside the bare page drawing the picture at its own size for the browser ` +
              `to scale: ${(scaledCpu * 100).toFixed(1)} %, game / bare ${(atRest / scaledCpu).toFixed(2)}`);
  let total = 0, packed = 0;
  for (const name of ['index.html', 'velmora.js', 'velmora.wasm', 'velmora.data']) {
    const bytes = readFileSync(join(site, name)).length;
    const gz = existsSync(join(site, name + '.gz')) ? readFileSync(join(site, name + '.gz')).length : bytes;
    total += bytes;
    packed += gz;
    console.log(`download: ${name} ${bytes} bytes, ${gz} as served gzip-compressed`);
  }
  console.log(`download: total ${total} bytes, ${packed} gzip-compressed`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
