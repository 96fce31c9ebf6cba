// The gentle pass's cell means: one fragment a cell of SIDE x SIDE pixels of `drawn` (smaller at
// the right and top edges), its mean linear colour stored encoded as sRGB, as the pixels are, so a
// cell of one pixel comes back as that pixel exactly. SIDE is defined ahead of this source when the
// program is built, so the loops have constant bounds.
uniform sampler2D drawn;
uniform float width;
uniform float height;

vec3 toLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
vec3 toSrgb(vec3 c) { return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }

void main() {
    vec2 first = floor(gl_FragCoord.xy) * float(SIDE);
    vec3 sum = vec3(0.0);
    float count = 0.0;
    for (int j = 0; j < SIDE; ++j) {
        for (int i = 0; i < SIDE; ++i) {
            vec2 p = first + vec2(float(i), float(j));
            if (p.x < width && p.y < height) {
                sum += toLinear(texture2D(drawn, (p + 0.5) / vec2(width, height)).rgb);
                count += 1.0;
            }
        }
    }
    gl_FragColor = vec4(toSrgb(sum / max(count, 1.0)), 1.0);
}
