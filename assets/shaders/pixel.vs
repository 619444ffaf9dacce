// One source for desktop GLSL 1.10 and GLSL ES 1.00 (WebGL): no version line,
// which both read as their first version.
// The quad arrives in normalised device coordinates; the texture coordinate
// has t = 0 at the canvas's top row.
attribute vec2 vertex_location;
attribute vec2 texture_location;
varying vec2 texel;

void main()
{
    texel = texture_location;
    gl_Position = vec4(vertex_location, 0.0, 1.0);
}
