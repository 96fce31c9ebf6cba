// The gentle pass's output: each pixel of the frame as drawn, blended in linear light as its cell's
// hold says: red toward white, green toward black, blue toward the previous output (all zero: the
// new frame as it is, untouched).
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
    vec3 share = texture2D(hold, coord * vec2(hold_x, hold_y)).rgb;
    if (share.r + share.g + share.b > 0.0) {
        vec3 c = mix(toLinear(now.rgb), vec3(1.0), share.r) * (1.0 - share.g);
        now.rgb = toSrgb(mix(c, toLinear(texture2D(shown, coord).rgb), share.b));
    }
    gl_FragColor = now;
}
