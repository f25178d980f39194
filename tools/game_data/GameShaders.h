// The game's shader programs in GLSL ES: the engine's standard inputs, and the uniforms by the
// names the controllers look up.
#pragma once

namespace gamedata {

constexpr const char* kVertex = R"(attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform mat4 qv_Matrices[5];
void main() {
    gl_Position = qv_Matrices[4] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
}
)";

// The glitch's vertex program also hands the position on, for the noise.
constexpr const char* kGlitchVertex = R"(attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
varying vec2 v_vPosition;
uniform mat4 qv_Matrices[5];
void main() {
    gl_Position = qv_Matrices[4] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
    v_vPosition = in_Position.xy;
}
)";

// The split of both glitch programs: red and green-blue copies of the image shifted apart. A copy
// that is not shifted reads the image's own tap: its loop runs once only for a shift (a software
// rasteriser takes every tap of both sides of a branch, and leaves a loop that no pixel stays in).
#define SKARROW_GLITCH_SPLIT \
    "vec4 split() {\n" \
    "    vec4 image = texture2D(qv_BaseTexture, v_vTexcoord);\n" \
    "    vec4 shifted = image;\n" \
    "    for (int k = 0; k < (u_Distance == 0.0 ? 0 : 1); ++k)\n" \
    "        shifted = texture2D(qv_BaseTexture, v_vTexcoord + 0.002 * u_Distance);\n" \
    "    vec4 shifted2 = image;\n" \
    "    for (int k = 0; k < (u_Distance2 == 0.0 ? 0 : 1); ++k)\n" \
    "        shifted2 = texture2D(qv_BaseTexture, v_vTexcoord - 0.002 * u_Distance2);\n" \
    "    vec4 c1 = image * 2.0 / 3.0;\n" \
    "    vec4 c2 = shifted / 3.0;\n" \
    "    c2.g = 0.0;\n" \
    "    c2.b = 0.0;\n" \
    "    vec4 c3 = shifted2 / 3.0;\n" \
    "    c3.r = 0.0;\n" \
    "    return v_vColour * (c1 + c2 + c3);\n" \
    "}\n"

// The split mixed towards value noise by u_Alpha.
constexpr const char* kGlitchFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
varying vec2 v_vPosition;
uniform sampler2D qv_BaseTexture;
uniform float u_Distance;
uniform float u_Distance2;
uniform float u_Distance3;
uniform float u_Alpha;
float rand(vec2 p) { return fract(cos(p.x * 5.237 + p.y * 6.378) * u_Distance3); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 t = f * f * (3.0 - 2.0 * f);
    float a = mix(rand(i), rand(i + vec2(1.0, 0.0)), t.x);
    float b = mix(rand(i + vec2(0.0, 1.0)), rand(i + vec2(1.0, 1.0)), t.x);
    return mix(a, b, t.y);
}
)" SKARROW_GLITCH_SPLIT R"(void main() {
    vec2 P = v_vPosition;
    float n = 0.1 * noise(P / 8.0) + 0.2 * noise(P / 32.0) + 0.3 * noise(P / 128.0) + 0.4 * noise(P / 256.0);
    gl_FragColor = mix(split(), vec4(n, n, n, 1.0), u_Alpha);
}
)";

// The same split without the noise.
constexpr const char* kShizoFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D qv_BaseTexture;
uniform float u_Distance;
uniform float u_Distance2;
)" SKARROW_GLITCH_SPLIT R"(void main() { gl_FragColor = split(); }
)";
#undef SKARROW_GLITCH_SPLIT

// The in-game treatment: cross blur, radial motion blur, vignette, tint, desaturation, colour
// curves and the scope magnifier.
//
// A software rasteriser runs both sides of a branch for every pixel, taps and all; only a loop
// ends early, once every pixel of a block has left it. So the taps that cannot change the result
// are left out by loop counts the uniforms decide: with no bloom weight the cross blur adds
// nothing and takes no taps, and with the radial blur at rest all its taps fall on the pixel's own
// place, so the base tap is their mean (under the magnifier the base tap is elsewhere, but there
// the blur is not used). No texture is ever bound to the mask, which reads as zero, so the
// vignette alone mixes the blur and uTextureMask, still declared, takes no tap. The magnifier reads
// its own place in the one tap the pixel needs (the rest of the pixel's result is then not used),
// and its direction is the offset over its length, which is the cosine and sine of the offset's
// angle.
constexpr const char* kBWFragment = R"(precision mediump float;
varying vec2 v_vTexcoord;
varying vec4 v_vColour;
uniform sampler2D qv_BaseTexture;
uniform float Alpha;
uniform float Alpha2;
uniform vec4 Colo;
uniform float blurSize;
uniform float intensity;
uniform float MotionBlur;
uniform vec2 pos;
uniform vec4 u_settings;
uniform sampler2D uTextureMask;
uniform sampler2D texCurve;
uniform vec2 mouse_pos;
uniform vec2 resolution;
uniform float scope;
uniform float circleRadius;
uniform float minZoom;
uniform float maxZoom;
float weight(int k) {
    int a = k < 0 ? -k : k;
    if (a == 4) return 0.05;
    if (a == 3) return 0.09;
    if (a == 2) return 0.12;
    if (a == 1) return 0.15;
    return 0.16;
}
void main() {
    vec2 uv = v_vTexcoord;
    float aspect = resolution.x / resolution.y;
    vec2 p = vec2(uv.x * aspect, uv.y);
    vec2 centre = vec2(mouse_pos.x / resolution.x * aspect, mouse_pos.y / resolution.y);
    vec2 d2 = p - centre;
    float d = length(d2);
    bool magnify = scope == 1.0 && abs(d2.x) < circleRadius && abs(d2.y) < circleRadius && d <= circleRadius;
    float r = d * (maxZoom * d / circleRadius + minZoom);
    vec2 towards = d > 0.0 ? d2 / d : vec2(1.0, 0.0);
    vec2 q = vec2((centre.x + towards.x * r) / aspect, centre.y + towards.y * r);
    vec4 base = texture2D(qv_BaseTexture, magnify ? q : uv);
    vec4 sum = vec4(0.0);
    int crossTaps = intensity == 0.0 ? 0 : 18;
    for (int j = 0; j < crossTaps; ++j) {
        int k = j / 2 - 4;
        vec2 offset = (j - (j / 2) * 2) == 0 ? vec2(float(k) * blurSize, 0.0) : vec2(0.0, float(k) * blurSize);
        sum += texture2D(qv_BaseTexture, uv + offset) * weight(k);
    }
    float vignette = u_settings.x - distance(vec2(0.5, 0.5), uv) * u_settings.y;
    vec4 radial = vec4(0.0);
    int radialTaps = 0.1 - MotionBlur == 0.0 ? 0 : 30;
    for (int s = 0; s < radialTaps; ++s) {
        float i = float(s) / 30.0;
        float v = (0.9 + MotionBlur) + i * (0.1 - MotionBlur);
        radial += texture2D(qv_BaseTexture, uv * v + pos * (1.0 - v));
    }
    radial = radialTaps == 0 ? base : radial / 30.0;
    radial.rgb = mix(radial.rgb, base.rgb, vignette);
    vec4 colour1 = sum * intensity + radial;
    vec4 tinted = mix(vec4(colour1.rgb, 1.0), Colo, 0.05);
    float grey = 0.299 * colour1.r + 0.587 * colour1.g + 0.114 * colour1.b;
    vec4 final = mix(tinted, vec4(grey, grey, grey, colour1.a), Alpha);
    vec4 curved = vec4(texture2D(texCurve, vec2(tinted.r, 0.5)).r, texture2D(texCurve, vec2(tinted.g, 0.5)).g,
                       texture2D(texCurve, vec2(tinted.b, 0.5)).b, tinted.a);
    vec4 result = mix(curved, final, Alpha2);
    if (magnify) result = v_vColour * base;
    gl_FragColor = result;
}
)";
}  // namespace gamedata
