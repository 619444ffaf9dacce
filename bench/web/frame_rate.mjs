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

const seconds = Number(process.argv[2] || 10);

// A page that uploads a canvas of the game's size and draws it as one quad 60
// times a second, into a drawing buffer of width x height shown at 1280 x 720.
const barePage = (width, height) => `<style>body { margin: 0; }</style>
  <canvas id="c" width="${width}" height="${height}"
          style="width: 1280px; height: 720px; display: block; image-rendering: pixelated"></canvas><script>
    const gl = document.getElementById('c').getContext('webgl', { alpha: false, antialias: false });
    const program = gl.createProgram();
    for (const [kind, text] of [[gl.VERTEX_SHADER, 'attribute vec2 p; varying vec2 t; void main() {' +
                                   ' t = vec2(p.x + 1.0, 1.0 - p.y) * 0.5; gl_Position = vec4(p, 0.0, 1.0); }'],
                                  [gl.FRAGMENT_SHADER, 'precision mediump float; uniform sampler2D s; varying vec2 t;' +
                                   ' void main() { gl_FragColor = texture2D(s, t); }']]) {
      const shader = gl.createShader(kind);
      gl.shaderSource(shader, text);
      gl.compileShader(shader);
      gl.attachShader(program, shader);
    }
    gl.bindAttribLocation(program, 0, 'p');
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    const pixels = new Uint8Array(256 * 144 * 4).fill(128);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 144, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    let frame = 0, due;
    const draw = (now) => {
      requestAnimationFrame(draw);
      // 60 a second, as the game's page holds itself to on a faster display.
      if (due !== undefined && now - due < 1000 / 60 * 0.75) return;
      due = due !== undefined && now - due < 1000 / 60 * 1.5 ? due + 1000 / 60 : now;
      pixels[(frame++ * 4) % pixels.length] ^= 255;
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 144, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      gl.drawArrays(gl.TRIANGLES, 0, 6);
    };
    requestAnimationFrame(draw);
  </script>`;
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
    await bare.setContent(barePage(width, height));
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
