// The gentle pass's output, blended on the CPU, drawn over the window texel for pixel.
uniform sampler2D shown;
varying vec2 coord;

void main() { gl_FragColor = texture2D(shown, coord); }
