// The bare page the browser benchmarks measure the game's page against: it
// does the least a frame of the game must, upload a 256 x 144 picture to
// WebGL 1 and draw it as one quad, into a drawing buffer of width x height
// shown at 1280 x 720 (scaled by whole pixels when it is smaller). With
// sixty, it holds itself to 60 frames a second, as the game's page does on a
// faster display; without, it draws at every animation frame. It counts its
// frames in window.velmoraTest.frames.
export const barePage = ({ width, height, sixty }) => `<!doctype html><html>
<body style="margin:0;background:#000">
<canvas id="c" width="${width}" height="${height}"
        style="display:block;width:1280px;height:720px;image-rendering:pixelated"></canvas><script>
const gl = document.getElementById('c').getContext('webgl', { alpha: false, depth: false, antialias: false });
const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER,
  'attribute vec2 p; varying vec2 t; void main() { t = vec2(p.x + 1.0, 1.0 - p.y) * 0.5; gl_Position = vec4(p, 0.0, 1.0); }'));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
  'precision mediump float; varying vec2 t; uniform sampler2D s; void main() { gl_FragColor = texture2D(s, t); }'));
gl.bindAttribLocation(program, 0, 'p');
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
const pixels = new Uint8Array(256 * 144 * 4).fill(128);
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 144, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
window.velmoraTest = { frames: 0 };
const SIXTY = ${sixty ? 'true' : 'false'};
let due;
const frame = (now) => {
  requestAnimationFrame(frame);
  if (SIXTY) {
    if (due !== undefined && now - due < 1000 / 60 * 0.75) return;
    due = due !== undefined && now - due < 1000 / 60 * 1.5 ? due + 1000 / 60 : now;
  }
  pixels[(window.velmoraTest.frames * 4) % pixels.length] ^= 0xff;
  gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 144, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  window.velmoraTest.frames++;
};
requestAnimationFrame(frame);
</script></body></html>`;
