// One source for desktop GLSL 1.10 and GLSL ES 1.00 (WebGL). ES fragment
// shaders have no default float precision; the texture coordinate needs more
// than the 10 bits mediump may give once the display is a few canvases wide.
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
// Shows the canvas as it is: nearest texel, no tint. The sampler keeps its
// default unit 0, since no uniform is ever set.
uniform sampler2D texture0;
varying vec2 texel;

void main()
{
    gl_FragColor = texture2D(texture0, texel);
}
