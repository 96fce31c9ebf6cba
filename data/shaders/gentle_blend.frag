// The gentle pass's output: each pixel of the frame as drawn, blended in linear light toward the
// previous output by its cell's hold share (0: the new frame as it is, untouched).
uniform sampler2D drawn;
uniform sampler2D shown;
uniform sampler2D hold;
uniform float hold_x;
uniform float hold_y;
varying vec2 coord;

vec3 toLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
vec3 toSrgb(vec3 c) { return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }

void main() {
    vec4 now = texture2D(drawn, coord);
    float share = texture2D(hold, coord * vec2(hold_x, hold_y)).r;
    if (share > 0.0) {
        vec3 before = texture2D(shown, coord).rgb;
        now.rgb = toSrgb(mix(toLinear(now.rgb), toLinear(before), share));
    }
    gl_FragColor = now;
}
