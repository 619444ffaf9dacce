// The web build as a phone shows it, played by touch alone; offline after one
// visit, and what a visit downloads; and a browser that keeps nothing. Run with
// the other browser test after the web preset is built:
//   node --test tests/web/phone_test.mjs
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { launchOrSay, serve, site, stopAll, storedFile, virtualClock, watchGame } from './page.mjs';

const LEVEL_1 = ['left', 'left', 'left', 'left', 'up', 'up'];
const LEVEL_1_KEYS = ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowUp', 'ArrowUp'];
const PATIENCE = 120_000;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LYING = { ...PHONE, width: 844, height: 390 };

const until = (page, check, ...args) => page.waitForFunction(check, { timeout: PATIENCE }, ...args);
const note = (page, text) => until(page, (wanted) => window.velmoraTest.notes.includes(wanted), text);
const notes = (page, text) => page.evaluate((wanted) => window.velmoraTest.notes.filter((n) => n === wanted).length, text);
const rest = (page) => until(page, () => window.velmoraTest.still >= 2);
const framesDrawn = (page) => page.evaluate(() => window.velmoraTest.frames);

// Where the canvas and each button lie, in CSS pixels, and the page's size.
async function placed(page) {
  return page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    const canvas = document.getElementById('canvas');
    return { ratio: devicePixelRatio, width: innerWidth, height: innerHeight, canvas: box(canvas),
             buffer: [canvas.width, canvas.height],
             buttons: Array.from(document.querySelectorAll('#buttons button'), (b) => ({
               label: b.getAttribute('aria-label'), hidden: b.offsetParent === null, ...box(b) })) };
  });
}

async function button(page, label) {
  const at = (await placed(page)).buttons.find((b) => b.label === label);
  return [at.x + at.width / 2, at.y + at.height / 2];
}

async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
}

// A finger put down on the picture, drawn `steps` times 40 CSS px the way
// asked, and lifted.
async function swipe(page, way, steps = 1) {
  const { canvas } = await placed(page);
  const x = canvas.x + canvas.width / 2, y = canvas.y + canvas.height / 2;
  const [dx, dy] = { left: [-1, 0], right: [1, 0], up: [0, -1], down: [0, 1] }[way];
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= steps; i++) await page.touchscreen.touchMove(x + dx * 40 * i, y + dy * 40 * i);
  await page.touchscreen.touchEnd();
}

async function swipeMove(page, way) {
  const glides = await page.evaluate(() => window.velmoraTest.glides);
  await swipe(page, way);
  await until(page, (n) => window.velmoraTest.glides > n, glides);
  await rest(page);
}

function inView(box, view) {
  return box.x >= 0 && box.y >= 0 && box.x + box.width <= view.width + 0.01 && box.y + box.height <= view.height + 0.01;
}
function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

describe('the web build on a phone, by touch alone', () => {
  let server, browser, profile, context, page, cannotStart = null;
  const problems = [];

  before(async () => {
    assert.ok(existsSync(join(site, 'velmora.html')), `no web build at ${site}: build the web preset first`);
    server = await serve(site);
    ({ browser, profile, cannotStart } = await launchOrSay());
    if (cannotStart) return;
    context = await browser.createBrowserContext();
    page = await context.newPage();
    await page.setViewport(PHONE);
    await page.evaluateOnNewDocument(watchGame);
    await page.evaluateOnNewDocument(virtualClock);
    await page.evaluateOnNewDocument(() => {
      window.cues = { started: 0, stopped: 0 };
      const { start, stop } = AudioBufferSourceNode.prototype;
      AudioBufferSourceNode.prototype.start = function (...rest) { window.cues.started++; return start.apply(this, rest); };
      AudioBufferSourceNode.prototype.stop = function (...rest) { window.cues.stopped++; return stop.apply(this, rest); };
    });
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load', timeout: PATIENCE });
  });

  after(() => stopAll({ browser, server, folders: [profile] }));

  it('shows the whole picture and every button in view, on whole device pixels, standing and lying', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    await note(page, 'intro');
    // The page's size changes before its resize event comes: wait for the
    // event (this listener runs after the page's own) and a game frame after it.
    await page.evaluate(() => addEventListener('resize', () => { window.framesAtResize = window.velmoraTest.frames; }));
    let shown = PHONE;
    for (const view of [PHONE, LYING, PHONE]) {
      await page.evaluate(() => { window.framesAtResize = null; });
      await page.setViewport(view);
      await until(page, (w, resized) => innerWidth === w &&
        (!resized || (window.framesAtResize !== null && window.velmoraTest.frames > window.framesAtResize)) &&
        Math.round(document.getElementById('canvas').getBoundingClientRect().width * devicePixelRatio) % 256 === 0,
        view.width, view !== shown);
      shown = view;
      const at = await placed(page);
      const where = `${view.width} x ${view.height}`;
      assert.ok(inView(at.canvas, at), `${where}: the picture is in view`);
      const device = [at.canvas.x, at.canvas.y, at.canvas.width, at.canvas.height].map((v) => v * at.ratio);
      for (const v of device) assert.ok(Math.abs(v - Math.round(v)) < 0.05, `${where}: ${v} is a whole device pixel`);
      // The picture at its own size, each of its pixels a square of device pixels.
      assert.deepEqual(at.buffer, [256, 144]);
      const scale = Math.round(device[2]) / 256;
      assert.ok(Number.isInteger(scale), `${where}: a whole scale`);
      assert.equal(Math.round(device[3]), 144 * scale);
      if (view === LYING) {
        assert.equal(scale, 8, 'lying, the picture fills the height (scale 8 of 1170 device pixels)');
      } else {
        assert.equal(scale, 4, 'standing, the largest scale that fits the width (4 of 1170)');
      }
      for (const b of at.buttons) {
        assert.ok(!b.hidden && inView(b, at), `${where}: ${b.label} is in view`);
        assert.ok(b.width >= 44 && b.height >= 44, `${where}: ${b.label} is at least 44 px`);
        assert.ok(!overlap(b, at.canvas), `${where}: ${b.label} is outside the picture`);
        if (view === LYING) assert.ok(b.x >= at.canvas.x + at.canvas.width, `${where}: ${b.label} beside the picture`);
        else assert.ok(b.y >= at.canvas.y + at.canvas.height, `${where}: ${b.label} below the picture`);
      }
    }
  });

  it('cuts the playing cue when the mute button is tapped', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    // The intro's cue is playing.
    await until(page, () => window.cues.started > 0);
    const { started, stopped } = await page.evaluate(() => window.cues);
    await tap(page, ...(await button(page, 'Mute')));
    await until(page, (n) => window.cues.stopped > n, stopped);
    assert.equal((await page.evaluate(() => window.cues)).started, started, 'no cue started by muting');
    await tap(page, ...(await button(page, 'Mute')));  // sound back on
  });

  it('skips the intro with a tap and wins level 1 by swipes alone', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const { canvas } = await placed(page);
    const tapped = await framesDrawn(page);
    await tap(page, canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
    await note(page, 'level 1');
    // The intro alone is 28 pictures of 125 ms: 200 frames and more.
    assert.ok((await framesDrawn(page)) - tapped < 100, 'the tap ended the intro');
    await rest(page);
    for (const way of LEVEL_1) await swipeMove(page, way);
    await note(page, 'win');
    await note(page, 'level 2');
    await rest(page);
  });

  it('moves once for a swipe however far the finger goes', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const glides = await page.evaluate(() => window.velmoraTest.glides);
    await swipe(page, 'up', 4);  // 160 px without lifting: level 2's first move, once
    await until(page, (n) => window.velmoraTest.glides > n, glides);
    await rest(page);
    const frames = await framesDrawn(page);
    await until(page, (f) => window.velmoraTest.frames > f + 30, frames);
    assert.equal(await page.evaluate(() => window.velmoraTest.glides), glides + 1);
  });

  it('undoes and restarts by the buttons', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const undos = await notes(page, 'undo');
    await tap(page, ...(await button(page, 'Undo')));
    await until(page, (n) => window.velmoraTest.notes.filter((e) => e === 'undo').length > n, undos);
    await rest(page);
    await swipeMove(page, 'up');
    const starts = await notes(page, 'level 2');
    await tap(page, ...(await button(page, 'Restart')));
    await until(page, (n) => window.velmoraTest.notes.filter((e) => e === 'level 2').length > n, starts);
    await rest(page);
  });

  it('opens the menu and takes its line by taps', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const menus = await notes(page, 'menu');
    await tap(page, ...(await button(page, 'Menu')));
    await until(page, (n) => window.velmoraTest.notes.filter((e) => e === 'menu').length > n, menus);
    // Continue, the line chosen first, goes on at level 2.
    const starts = await notes(page, 'level 2');
    const { canvas } = await placed(page);
    await tap(page, canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
    await until(page, (n) => window.velmoraTest.notes.filter((e) => e === 'level 2').length > n, starts);
    assert.deepEqual(problems, []);
  });

  it('makes a level by taps, keeps it with the menu button, and lists it after a reload', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    // Does what it is given and waits for the game to say the words once more.
    const then = async (words, act) => {
      const before = await notes(page, words);
      await act();
      await until(page, (w, n) => window.velmoraTest.notes.filter((e) => e === w).length > n, words, before);
    };
    const swipeOnly = (way) => () => swipe(page, way);
    // A picture pixel of the 256 x 144 picture, by the world's coordinates (y up).
    const at = async (x, y) => {
      const { canvas } = await placed(page);
      return [canvas.x + (128 + x + 0.5) * canvas.width / 256, canvas.y + (72 - y + 0.5) * canvas.height / 144];
    };
    const tapAt = (x, y) => async () => tap(page, ...(await at(x, y)));
    // The palette's tiles in rows of 2, 3, 3 and 2, 14 apart, the rows 12 apart.
    const tool = (n) => {
      const starts = [0, 2, 5, 8, 10];
      let row = 0;
      while (n >= starts[row + 1]) row++;
      return tapAt(-90 + (n - starts[row] - (starts[row + 1] - starts[row] - 1) / 2) * 14, 32 - row * 12);
    };
    const cell = (bx, by) => tapAt(bx * 10, by * 10 - 11);
    await rest(page);
    await then('menu main 0', async () => tap(page, ...(await button(page, 'Menu'))));
    for (const line of [8, 7, 6]) await then(`menu main ${line}`, swipeOnly('up'));
    await then('editor', tapAt(0, 0));
    // Both halves and a wall beside the right one: won by one move left.
    await then('editor tool Right', tool(8));
    await then('editor put R 5 5', cell(0, 0));
    await then('editor tool Left', tool(9));
    await then('editor put L 4 5', cell(-1, 0));
    await then('editor tool Wall', tool(1));
    await then('editor put # 6 5', cell(1, 0));
    await note(page, 'editor winnable par 1');
    await then('editor name', tapAt(90, -36));  // the controls card's "K: keep"
    // No keyboard to name it: the menu button is Enter, and the game names it.
    await then('editor kept My-level.txt', async () => tap(page, ...(await button(page, 'Menu'))));
    // The browser writes its storage out soon after: waited for, as a person
    // would give it a moment before reloading.
    await until(page, storedFile, '/state/levels/My-level.txt');
    await page.reload({ waitUntil: 'load', timeout: PATIENCE });
    await note(page, 'menu main 0');
    for (const line of [8, 7, 6, 5]) await then(`menu main ${line}`, swipeOnly('up'));
    await then('your levels 1 in /state/levels', tapAt(0, 0));
    assert.deepEqual(problems, []);
  });
});

describe('the web build offline, and what a visit downloads', () => {
  let server, browser, profile, context, page, cannotStart = null;

  before(async () => {
    server = await serve(site);
    ({ browser, profile, cannotStart } = await launchOrSay());
    if (cannotStart) return;
    context = await browser.createBrowserContext();
    page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(watchGame);
  });

  after(() => stopAll({ browser, server, folders: [profile] }));

  it('downloads at most 1 MB on the first visit, and nothing on the second', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load', timeout: PATIENCE });
    await note(page, 'intro');
    // The service worker has kept every file of the site.
    await until(page, () => navigator.serviceWorker.controller !== null ||
                            navigator.serviceWorker.ready.then(() => true));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until(page, async () => {
      const names = await caches.keys();
      if (names.length !== 1) return false;
      return (await (await caches.open(names[0])).keys()).length >= 8;
    });
    const first = server.served.reduce((sum, r) => sum + r.bytes, 0);
    console.log(`first visit: ${first} bytes in ${server.served.length} responses`);
    assert.ok(first <= 1_000_000, `the first visit took ${first} bytes`);
    const before = server.served.length;
    await page.reload({ waitUntil: 'load', timeout: PATIENCE });
    await note(page, 'intro');
    const second = server.served.slice(before);
    console.log(`second visit: ${second.reduce((sum, r) => sum + r.bytes, 0)} bytes in ${second.length} responses`);
    assert.deepEqual(second.filter((r) => r.bytes > 0), [], 'the second visit is served by the page itself');
  });

  it('loads and plays with the network gone, progress included', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    server.closeAllConnections();
    server.close();
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load', timeout: PATIENCE });
    await note(page, 'intro');
    await page.keyboard.press('Enter');
    await note(page, 'level 1');
    await rest(page);
    for (const key of LEVEL_1_KEYS) {
      const glides = await page.evaluate(() => window.velmoraTest.glides);
      await page.keyboard.press(key);
      await until(page, (n) => window.velmoraTest.glides > n, glides);
      await rest(page);
    }
    await note(page, 'progress write 2');
    // Written out to the browser's storage (the folder as last written: each
    // file's path and bytes).
    await until(page, () => {
      const storage = window.Module.velmoraStorage;
      const line = storage && storage.written.split('\n').find((l) => l.startsWith('/state/progress.txt:'));
      return line && /reached 2/.test(String.fromCharCode(...line.split(':')[1].split(',').map(Number)));
    });
    await page.reload({ waitUntil: 'load', timeout: PATIENCE });
    // Progress kept: the game opens on its menu, not the intro, and Continue
    // goes on at level 2.
    await note(page, 'menu');
    assert.equal(await page.evaluate(() => window.velmoraTest.notes.includes('intro')), false);
    await page.keyboard.press('Enter');
    await note(page, 'menu level 2');
  });
});

describe('the web build in a browser that keeps nothing', () => {
  let server, browser, profile, cannotStart = null;

  before(async () => {
    server = await serve(site);
    ({ browser, profile, cannotStart } = await launchOrSay());
  });

  after(() => stopAll({ browser, server, folders: [profile] }));

  const cases = [
    { what: 'has no IndexedDB', said: 'Progress cannot be kept in this browser.',
      setup: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); } },
    { what: 'refuses every write', said: 'This browser did not keep the last win: progress is not kept.',
      setup: () => {
        IDBObjectStore.prototype.put = function () { throw new DOMException('The quota is full', 'QuotaExceededError'); };
      } },
  ];
  for (const c of cases) {
    it(`plays and says so once when the browser ${c.what}`, async (t) => {
      if (cannotStart) return t.skip(cannotStart);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
      await page.evaluateOnNewDocument(watchGame);
      await page.evaluateOnNewDocument(c.setup);
      await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load', timeout: PATIENCE });
      await note(page, 'intro');
      await page.keyboard.press('Enter');
      await note(page, 'level 1');
      await rest(page);
      // Two level starts write the player's files twice: said once all the same.
      await page.keyboard.press('KeyR');
      await until(page, () => window.velmoraTest.notes.filter((n) => n === 'level 1').length >= 2);
      await until(page, (said) => window.Module.velmoraPage.said.includes(said), c.said);
      await rest(page);
      for (const key of LEVEL_1_KEYS) {
        const glides = await page.evaluate(() => window.velmoraTest.glides);
        await page.keyboard.press(key);
        await until(page, (n) => window.velmoraTest.glides > n, glides);
        await rest(page);
      }
      await note(page, 'level 2');
      await rest(page);
      assert.deepEqual(await page.evaluate(() => window.Module.velmoraPage.said), [c.said]);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});
