// The web build played in Debian's headless Chromium, as a person would: the
// page served from 127.0.0.1, keys sent as key events, the picture read from
// the screen. Run by scripts/test.sh after the web preset is built:
//   node --test tests/web/web_test.mjs
// VELMORA_WEB_SITE (default build/web/site), VELMORA_HEADLESS (default
// build/default/velmora-headless), VELMORA_SOLVE (default
// build/default/tools/levels/velmora-solve) and VELMORA_CHROMIUM (default
// /usr/bin/chromium) say where things are.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchOrSay, root, serve, site, stopAll, storedFile, virtualClock, watchGame } from './page.mjs';

const headless = process.env.VELMORA_HEADLESS || join(root, 'build/default/velmora-headless');
const solver = process.env.VELMORA_SOLVE || join(root, 'build/default/tools/levels/velmora-solve');
// Level 1's shortest solution (CONTRIBUTING.md, "Adding a level").
const LEVEL_1 = ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowUp', 'ArrowUp'];
const LEVEL_2 = ['ArrowUp', 'ArrowUp', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft'];
// Conditions are waited on, never slept for; this only bounds a wait that fails.
const PATIENCE = 120_000;
// Frames to let pass at rest before a picture, and to watch for a move that
// must not come: a glide takes 12.
const STILL_FRAMES = 20;

async function note(page, text) {
  await page.waitForFunction((wanted) => window.velmoraTest.notes.includes(wanted), { timeout: PATIENCE }, text);
}

// Both halves still, no curtain or repair: the moment to press the next key.
async function rest(page) {
  await page.waitForFunction(() => window.velmoraTest.still >= 2, { timeout: PATIENCE });
}

// The frames the page has drawn so far, and a wait until it has drawn more
// than a number of them.
const framesDrawn = (page) => page.evaluate(() => window.velmoraTest.frames);
async function pastFrame(page, frame) {
  await page.waitForFunction((last) => window.velmoraTest.frames > last, { timeout: PATIENCE }, frame);
}

// A key pressed and let go, then the halves moving and coming to rest.
async function move(page, key) {
  const before = await page.evaluate(() => window.velmoraTest.moving);
  await page.keyboard.press(key);
  await page.waitForFunction((count) => window.velmoraTest.moving > count, { timeout: PATIENCE }, before);
  await rest(page);
}

// A cue file's length in whole milliseconds, from its RIFF chunks.
function cueMs(name) {
  const bytes = readFileSync(join(site, '..', 'assets', 'sounds', name));
  let rate = 0, frame = 0, data = 0;
  for (let at = 12; at + 8 <= bytes.length; at += 8 + bytes.readUInt32LE(at + 4) + (bytes.readUInt32LE(at + 4) & 1)) {
    const id = bytes.toString('latin1', at, at + 4);
    if (id === 'fmt ') {
      rate = bytes.readUInt32LE(at + 12);
      frame = bytes.readUInt16LE(at + 20);
    }
    if (id === 'data') data = bytes.readUInt32LE(at + 4);
  }
  return Math.round((data / frame / rate) * 1000);
}

// An undo key let go, and the game saying it took the move back.
async function undo(page, key) {
  const before = await page.evaluate(() => window.velmoraTest.notes.filter((n) => n === 'undo').length);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => window.velmoraTest.notes.filter((e) => e === 'undo').length > n,
                             { timeout: PATIENCE }, before);
  await rest(page);
}

const text = (bytes) => (bytes ? String.fromCharCode(...bytes) : null);

function differingPixels(a, b) {
  // ImageMagick prints the count on stderr and exits 1 when pictures differ.
  try {
    execFileSync('compare', ['-metric', 'AE', '-alpha', 'off', a, b, 'null:'], { stdio: 'pipe' });
    return 0;
  } catch (error) {
    const count = Number(String(error.stderr).trim().split(/\s/)[0]);
    if (Number.isNaN(count)) throw error;
    return count;
  }
}

describe('the web build in headless Chromium', () => {
  let server, browser, profile, page, work, base, reference, captureFrame;
  const problems = [];
  let cannotStart = null;

  before(async () => {
    assert.ok(existsSync(join(site, 'velmora.html')), `no web build at ${site}: build the web preset first`);
    work = mkdtempSync(join(tmpdir(), 'velmora-web-'));
    reference = join(work, 'headless.png');
    server = await serve(site);
    base = `http://127.0.0.1:${server.address().port}/`;
    ({ browser, profile, cannotStart } = await launchOrSay());
    if (cannotStart) return;
    page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(watchGame);
    // Game time as the headless host keeps it, so a frame can be compared.
    await page.evaluateOnNewDocument(virtualClock);
    // The cues as the page's audio plays them: the length of each buffer started.
    await page.evaluateOnNewDocument(() => {
      window.cuesStarted = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...rest) {
        window.cuesStarted.push(this.buffer ? this.buffer.duration : 0);
        return start.apply(this, rest);
      };
    });
    page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('requestfailed', (request) => problems.push(`failed request ${request.url()}`));
  });

  after(() => stopAll({ browser, server, folders: [work, profile] }));

  it('loads with no console error and plays the intro', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    // The moment the picture test takes, counted in frames from the level's
    // start as the headless host counts them. The page's Escape pauses, and
    // its controls card says so: the headless host is given the page's word.
    const log = execFileSync(headless, ['--display-size', '--size', '1280x720', '--frames', '3000',
      '--escape', 'pause', '-e', 'until level 1', '-e', 'until rest', '-e', `+${STILL_FRAMES} capture ${reference}`,
      '-e', '+1 key escape'], { cwd: work, encoding: 'utf8',
      env: { ...process.env, VELMORA_STATE_DIR: join(work, 'headless-state') } });
    const frameOf = (pattern) => Number(log.split('\n').find((line) => pattern.test(line)).split(' ')[0]);
    captureFrame = frameOf(/ capture /) - frameOf(/^\d+ level 1$/);

    await page.goto(base, { waitUntil: 'load', timeout: PATIENCE });
    await page.evaluate((frame) => Object.assign(window.velmoraTest, { afterNote: 'level 1', holdAt: frame,
                                                                       sample: true }), captureFrame);
    await note(page, 'intro');
    // The intro is a moving picture: frames change while it plays.
    await page.waitForFunction(() => window.velmoraTest.changes >= 10, { timeout: PATIENCE });
    await page.evaluate(() => { window.velmoraTest.sample = false; });
    assert.notEqual(await page.evaluate(() => Module.velmoraPage.showing), 'loading', 'the loading bar is gone');
    await note(page, 'level 1');
    // The intro's cue and the level's, decoded whole: as long as their files.
    const started = await page.evaluate(() => window.cuesStarted.slice(0, 2));
    assert.deepEqual(started.map((d) => Math.round(d * 1000)), ['start.wav', 'move.wav'].map(cueMs));
    assert.deepEqual(problems, []);
  });

  it('fills the page at a whole scale, pixel for pixel as the headless host draws it', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const canvas = await page.$eval('#canvas', (c) => ({ width: c.width, height: c.height,
      box: c.getBoundingClientRect().toJSON() }));
    // The picture at its own size, which the browser shows at scale 5.
    assert.deepEqual([canvas.width, canvas.height], [256, 144]);
    assert.deepEqual([canvas.box.x, canvas.box.y, canvas.box.width, canvas.box.height], [0, 0, 1280, 720],
                     'scale 5 in a 1280 x 720 page');

    // Held on the frame the headless host captured: the page shows that frame.
    await page.waitForFunction(() => window.velmoraTest.held !== null, { timeout: PATIENCE });
    const shot = join(work, 'browser.png');
    await page.screenshot({ path: shot, clip: { x: 0, y: 0, width: 1280, height: 720 } });
    await page.evaluate(() => window.velmoraTest.release());
    const differing = differingPixels(shot, reference);
    assert.equal(differing, 0,
      `level 1, ${captureFrame} frames in: ${differing} pixels differ (${shot} against ${reference})`);
    await rest(page);
  });

  it('places the picture on whole device pixels on a high-density page', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    // 1000 x 700 CSS pixels at 1.5 are 1500 x 1050 device pixels: scale 5
    // across (1500 / 256) and 7 down, so 5, and 1280 x 720 device pixels.
    await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1.5 });
    // The picture is 1280 device pixels wide before the change too: wait for
    // the page to have laid the canvas out again at the new density.
    await page.waitForFunction(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return Math.round(box.width * devicePixelRatio) === 1280 && Math.round(box.x * devicePixelRatio) === 110;
    }, { timeout: PATIENCE });
    const placed = await page.$eval('#canvas', (c) => {
      const box = c.getBoundingClientRect();
      const ratio = devicePixelRatio;
      return { buffer: [c.width, c.height], device: [box.x * ratio, box.y * ratio, box.width * ratio,
        box.height * ratio] };
    });
    assert.deepEqual(placed.buffer, [256, 144]);
    // Centred on whole device pixels: (1500 - 1280) / 2 and (1050 - 720) / 2.
    // The layout keeps positions in 64ths of a CSS pixel; painting snaps them
    // to the device pixels asked for.
    assert.deepEqual(placed.device.map((v) => Math.round(v)), [110, 165, 1280, 720]);
    for (const v of placed.device) assert.ok(Math.abs(v - Math.round(v)) < 0.02, `${v} is a whole device pixel`);
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    await page.waitForFunction(() => document.getElementById('canvas').getBoundingClientRect().x === 0,
                               { timeout: PATIENCE });
  });

  it('wins level 1 by its solution sent as key events', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    for (const key of LEVEL_1) await move(page, key);
    await note(page, 'win');
    await note(page, 'level 2');
    await note(page, 'progress write 2');
    await rest(page);
  });

  it('takes no move from a key let go after the page lost focus', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    await page.keyboard.down('ArrowRight');
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await page.keyboard.up('ArrowRight');
    const frames = await framesDrawn(page);
    const moving = await page.evaluate(() => window.velmoraTest.moving);
    await pastFrame(page, frames + 2 * STILL_FRAMES);
    assert.equal(await page.evaluate(() => window.velmoraTest.moving), moving, 'the halves stayed');
    // The keys still move the halves afterwards (up is level 2's first move).
    await move(page, 'ArrowUp');
  });

  it('pauses on Escape and goes on from the very same board', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    // Two moves into level 2 (the first made above), then the clock stood
    // still, so that the halves' own animation holds too: the picture before
    // Escape and after Enter must be the same, pixel for pixel.
    await move(page, LEVEL_2[1]);
    const levels = await page.evaluate(() => window.velmoraTest.notes.filter((n) => n.startsWith('level ')).length);
    await page.evaluate(() => { window.velmoraClockStill = true; });
    await pastFrame(page, (await framesDrawn(page)) + 3);
    const before = join(work, 'before-pause.png'), paused = join(work, 'paused.png'), after = join(work, 'after-pause.png');
    await page.screenshot({ path: before, clip: { x: 0, y: 0, width: 1280, height: 720 } });
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => Module.velmoraPage.showing === 'Paused', { timeout: PATIENCE });
    // The card covers only the band above the board: below it, the picture stands.
    const frames = await framesDrawn(page);
    await page.screenshot({ path: paused, clip: { x: 0, y: 0, width: 1280, height: 720 } });
    execFileSync('convert', [before, '-crop', '1280x580+0+140', '+repage', join(work, 'before-low.png')]);
    execFileSync('convert', [paused, '-crop', '1280x580+0+140', '+repage', join(work, 'paused-low.png')]);
    assert.equal(differingPixels(join(work, 'before-low.png'), join(work, 'paused-low.png')), 0,
                 'the board under the card is the board before Escape');
    assert.notEqual(differingPixels(before, paused), 0, 'the card is drawn over the picture');
    assert.equal(await framesDrawn(page), frames, 'no frame while paused');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Module.velmoraPage.showing === null, { timeout: PATIENCE });
    await pastFrame(page, (await framesDrawn(page)) + 3);
    await page.screenshot({ path: after, clip: { x: 0, y: 0, width: 1280, height: 720 } });
    const differing = differingPixels(before, after);
    assert.equal(differing, 0, `${differing} pixels differ after the pause (${before} against ${after})`);
    assert.equal(await page.evaluate(() => window.velmoraTest.notes.filter((n) => n.startsWith('level ')).length),
                 levels, 'the level did not start again');
    await page.evaluate(() => { window.velmoraClockStill = false; });
    // Both moves are still there to take back: the level's start again.
    await undo(page, 'KeyZ');
    await undo(page, 'KeyZ');
  });

  it('undoes a move', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    // Level 2 from its start (both moves taken back): a move, its undo, and
    // then the whole solution from the start wins, so the undo put both halves
    // back where they began.
    await move(page, LEVEL_2[0]);
    await undo(page, 'KeyZ');
    for (const key of LEVEL_2) await move(page, key);
    await note(page, 'level 3');
    await rest(page);
  });

  it('takes the moves by where the keys sit, whatever the layout types', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const session = await page.createCDPSession();
    const press = async (code, key) => {
      for (const type of ['keyDown', 'keyUp'])
        await session.send('Input.dispatchKeyEvent', { type, code, key, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0) });
    };
    // On AZERTY the key where W sits types z, and w is where Z sits.
    const frames = await framesDrawn(page);
    const moving = await page.evaluate(() => window.velmoraTest.moving);
    await press('KeyZ', 'w');
    await pastFrame(page, frames + 2 * STILL_FRAMES);
    assert.equal(await page.evaluate(() => window.velmoraTest.moving), moving, 'w typed at Z\'s place is no move');
    await press('KeyA', 'q');  // A's place moves left
    await page.waitForFunction((count) => window.velmoraTest.moving > count, { timeout: PATIENCE }, moving);
    await rest(page);
    await undo(page, 'KeyU');  // and U takes it back
    await session.detach();
  });

  it('keeps the progress in the browser storage over a reload', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const reached = (bytes) => /^reached 3$/m.test(text(bytes) || '');
    // Written out soon after the game wrote it: waited for, as a person would.
    const until = Date.now() + PATIENCE;
    while (!reached(await page.evaluate(storedFile, '/state/progress.txt'))) {
      assert.ok(Date.now() < until, 'progress.txt reached the browser storage');
      await pastFrame(page, (await framesDrawn(page)) + 10);
    }
    // The reloaded page is read before the game's script runs, so what is seen
    // is what the browser kept, not what the game writes anew.
    await page.setRequestInterception(true);
    const held = [];
    const hold = (request) => (request.url().endsWith('/velmora.js') ? held.push(request) : request.continue());
    page.on('request', hold);
    await page.reload({ waitUntil: 'domcontentloaded', timeout: PATIENCE });
    const kept = await page.evaluate(storedFile, '/state/progress.txt');
    assert.ok(reached(kept), `progress.txt after the reload: ${JSON.stringify(text(kept))}`);
    assert.deepEqual(await page.evaluate(storedFile, '/state/state.dat'), [3], 'state.dat after the reload');
    page.off('request', hold);
    await page.setRequestInterception(false);
    for (const request of held) await request.continue();
    // With progress kept the game opens on its menu, not the intro.
    await note(page, 'menu');
    assert.equal(await page.evaluate(() => window.velmoraTest.notes.includes('intro')), false);
    assert.deepEqual(problems, []);
  });

  it('keeps the settings in the browser storage over a reload', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    // Muted in the menu, then the page loaded again: the game starts muted,
    // so the next M unmutes.
    await page.keyboard.press('KeyM');
    await note(page, 'muted');
    const muted = (bytes) => /^muted yes$/m.test(text(bytes) || '');
    const until = Date.now() + PATIENCE;
    while (!muted(await page.evaluate(storedFile, '/state/settings.txt'))) {
      assert.ok(Date.now() < until, 'settings.txt reached the browser storage');
      await pastFrame(page, (await framesDrawn(page)) + 10);
    }
    await page.reload({ waitUntil: 'domcontentloaded', timeout: PATIENCE });
    await note(page, 'menu');
    await page.keyboard.press('KeyM');
    await note(page, 'unmuted');
    assert.equal(await page.evaluate(() => window.velmoraTest.notes.includes('muted')), false,
                 'the game started muted, as kept');
  });

  it('pauses while its tab is hidden', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: PATIENCE });
    const frames = await framesDrawn(page);
    // Long enough to see: the tab in front draws 60 frames of its own meanwhile.
    await other.evaluate(() => new Promise((done) => {
      let left = 60;
      const tick = () => (--left > 0 ? requestAnimationFrame(tick) : done());
      requestAnimationFrame(tick);
    }));
    assert.equal(await framesDrawn(page), frames, 'no frame while hidden');
    await page.bringToFront();
    await other.close();
    await pastFrame(page, frames + 10);
  });

  it('says clearly when the browser has no WebGL', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    });
    const requested = [];
    bare.on('request', (request) => requested.push(request.url()));
    await bare.goto(base, { waitUntil: 'load', timeout: PATIENCE });
    assert.equal(await bare.$eval('#problem', (card) => card.hidden), false);
    assert.match(await bare.$eval('#problem p', (p) => p.textContent), /no WebGL/);
    assert.ok(!requested.some((url) => /velmora\.(js|data|wasm)$/.test(url)), 'nothing of the game is downloaded');
    await bare.close();
  });

  // A page of its own in a browser that has kept nothing, with a script run
  // before the page's own, on level 1 after a skipped intro; then closed.
  const onLevelOne = async (script, play) => {
    const context = await browser.createBrowserContext();
    try {
      const tab = await context.newPage();
      await tab.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
      await tab.evaluateOnNewDocument(watchGame);
      await tab.evaluateOnNewDocument(script);
      tab.on('pageerror', (error) => problems.push(error.message));
      await tab.goto(base, { waitUntil: 'load', timeout: PATIENCE });
      await note(tab, 'intro');
      await tab.keyboard.press('Enter');
      await note(tab, 'level 1');
      await play(tab);
    } finally {
      await context.close();
    }
  };

  it('draws at the scale itself in a browser that cannot scale pixel art by whole pixels', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    await onLevelOne(() => {
      const supports = CSS.supports.bind(CSS);
      CSS.supports = (property, value) => property !== 'image-rendering' && supports(property, value);
    }, async (tab) => {
      const canvas = await tab.$eval('#canvas', (c) => ({ width: c.width, height: c.height,
        box: c.getBoundingClientRect().toJSON() }));
      assert.deepEqual([canvas.width, canvas.height], [1280, 720], 'the buffer at scale 5');
      assert.deepEqual([canvas.box.x, canvas.box.y, canvas.box.width, canvas.box.height], [0, 0, 1280, 720]);
    });
  });

  // As a player's page runs, with nothing counting its frames: at rest it
  // waits for input or the next change with no browser frame in between.
  it('at rest with no hook on its frames, beats the halves on time and answers keys', async (t) => {
    if (cannotStart) return t.skip(cannotStart);
    await onLevelOne(() => {
      delete window.velmoraHooks.frame;
      // A move is heard: the cues started, counted.
      window.cuesStarted = 0;
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...rest) {
        window.cuesStarted++;
        return start.apply(this, rest);
      };
    }, async (tab) => {
      // The halves' own two-picture loop goes on while the board rests.
      const shot = () => tab.screenshot({ encoding: 'base64', clip: { x: 320, y: 100, width: 640, height: 520 } });
      const first = await shot();
      let changed = false;
      for (const deadline = Date.now() + PATIENCE; !changed && Date.now() < deadline;) changed = (await shot()) !== first;
      assert.ok(changed, 'the halves beat at rest');
      // Keys wake it: the solution, each key once the last one's move is heard.
      for (const key of LEVEL_1) {
        const cues = await tab.evaluate(() => window.cuesStarted);
        await tab.keyboard.press(key);
        await tab.waitForFunction((n) => window.cuesStarted > n, { timeout: PATIENCE }, cues);
      }
      await note(tab, 'win');
    });
  });

  // Links, each opened in a page of its own in a browser that has kept
  // nothing yet, as a link sent to a friend is.
  describe('links', () => {
    let context;
    const open = async (address) => {
      const tab = await context.newPage();
      await tab.evaluateOnNewDocument(watchGame);
      tab.on('pageerror', (error) => problems.push(error.message));
      await tab.goto(address, { waitUntil: 'load', timeout: PATIENCE });
      return tab;
    };
    const notesOf = (tab) => tab.evaluate(() => window.velmoraTest.notes);

    before(async () => {
      if (cannotStart) return;
      context = await browser.createBrowserContext();
      await context.overridePermissions(base, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    });
    after(async () => { if (context) await context.close(); });

    it('copies a link to a win with C, and the link plays that win back', async (t) => {
      if (cannotStart) return t.skip(cannotStart);
      const tab = await open(base);
      await note(tab, 'intro');
      await tab.keyboard.press('Enter');
      await note(tab, 'level 1');
      await rest(tab);
      for (const key of LEVEL_1) await move(tab, key);
      await note(tab, 'win');
      const code = (await notesOf(tab)).find((n) => n.startsWith('replay ')).slice('replay '.length);
      // The win offered the link while its card showed, and C copies it in
      // the next level too.
      assert.deepEqual(await tab.evaluate(() => Module.velmoraPage.offered),
                       ['Won! C copies a link that plays this win back']);
      await tab.keyboard.press('KeyC');
      await note(tab, 'copy replay');
      await tab.waitForFunction(() => /^Link copied/.test(Module.velmoraPage.showing), { timeout: PATIENCE });
      const link = await tab.evaluate(() => navigator.clipboard.readText());
      assert.equal(link, `${base}#replay=${code}`);
      await tab.close();

      const watched = await open(link);
      await note(watched, 'replay watch');
      await note(watched, 'win');
      await note(watched, 'menu');
      const seen = await notesOf(watched);
      assert.equal(seen.includes('intro'), false, 'a link goes straight to its replay');
      assert.equal(seen.filter((n) => n.startsWith('replay ') && n !== 'replay watch').length, 0,
                   'watching makes no new win');
      await watched.close();
    });

    it('opens a #level link on its level, and says why a code it cannot play is refused', async (t) => {
      if (cannotStart) return t.skip(cannotStart);
      const level = execFileSync(solver, ['--code', join(root, 'content/levels/level1.txt')], { encoding: 'utf8' }).trim();
      const tab = await open(`${base}#level=${level}`);
      await note(tab, 'level code');
      await rest(tab);
      // The winning move leads to the menu, where the halves never rest.
      for (const key of LEVEL_1.slice(0, -1)) await move(tab, key);
      await tab.keyboard.press(LEVEL_1.at(-1));
      await note(tab, 'win');
      await note(tab, 'menu');
      // The same code copied from elsewhere: the menu's Play a code (line 7) reads the
      // system clipboard.
      await tab.evaluate((code) => navigator.clipboard.writeText(code), level);
      await note(tab, 'menu main 0');
      for (let line = 1; line <= 7; line++) {
        await tab.keyboard.press('ArrowDown');
        await note(tab, `menu main ${line}`);
      }
      await tab.keyboard.press('Enter');
      await note(tab, 'menu code');
      await tab.close();

      // Level 1's solution as the headless host plays it: the code of its win.
      const log = execFileSync(headless, ['--level', '1', '--frames', '600', ...LEVEL_1.flatMap((key) =>
        ['-e', 'until rest', '-e', `+1 key ${key.slice('Arrow'.length).toLowerCase()}`]), '-e', 'until win',
        '-e', '+1 close'], { cwd: work, encoding: 'utf8', env: { ...process.env, VELMORA_STATE_DIR: join(work, 'links') } });
      const replay = log.split('\n').find((line) => / replay /.test(line)).split(' ').pop();
      const altered = (code) => code.slice(0, 6) + (code[6] === 'A' ? 'B' : 'A') + code.slice(7);
      const refused = [
        [`#level=${altered(level)}`, 'This link cannot be played Code altered or cut', /checksum/],
        [`#level=${level.slice(0, 9)}`, 'This link cannot be played The code is cut short', /cut short/],
        [`#level=${replay}`, 'This link cannot be played That is a replay code', /not a level code/],
        [`#replay=${altered(replay)}`, 'This replay link cannot be played Code altered or cut', /checksum/],
        ['#somewhere', 'This link cannot be played The link asks for nothing', /no level or replay/],
      ];
      let bad = null;
      for (const [fragment, said, why] of refused) {
        if (bad) await bad.close();
        bad = await open(base + fragment);
        await bad.waitForFunction(() => window.velmoraTest.notes.some((n) => n.startsWith('link refused: ')),
                                  { timeout: PATIENCE });
        await bad.waitForFunction((text) => Module.velmoraPage.showing === text, { timeout: PATIENCE }, said);
        const seen = await notesOf(bad);
        assert.match(seen.find((n) => n.startsWith('link refused: ')), why, fragment);
        // And nothing else happens: the game starts as it would have.
        await bad.waitForFunction(() => window.velmoraTest.notes.some((n) => n === 'menu' || n === 'intro'),
                                  { timeout: PATIENCE });
        assert.equal((await notesOf(bad)).some((n) => n === 'level code' || n === 'replay watch'), false, fragment);
      }
      // A good link pasted into the same tab's address bar starts the page on it.
      await Promise.all([bad.waitForNavigation({ waitUntil: 'load', timeout: PATIENCE }),
                         bad.evaluate((code) => { location.hash = `level=${code}`; }, level)]);
      await note(bad, 'level code');
      await bad.close();
      assert.deepEqual(problems, []);
    });
  });
});
