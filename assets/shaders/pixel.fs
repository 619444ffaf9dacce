#version 110
// Shows the canvas as it is: nearest texel, no tint. The sampler keeps its
// default unit 0, since no uniform is ever set.
uniform sampler2D texture0;
varying vec2 texel;

void main()
{
    gl_FragColor = texture2D(texture0, texel);
}
