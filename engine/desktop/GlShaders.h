// GLSL 3.30 sources of the desktop renderer's programs: lit meshes, terrain, unlit lines and particles, sky, the
// sun's shadow depth, and the camera effects (bloom, the composite of the others, edge smoothing).
#pragma once

namespace Engine::GlShaders {

// Fog and sun shading shared by the lit programs.
inline constexpr const char* kCommon = R"(
uniform vec3 uCameraPos;
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // density, start, end
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;  // colour times intensity, black without a light
uniform vec3 uAmbient;
// The sun's shadow map: 0 no shadows, 1 hard, 2 soft (filtered over 3 x 3 texels).
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;     // world to shadow-map texture coordinates and depth
uniform float uShadowDistance;  // metres from the camera where shadows end
uniform float uShadowTexel;     // one shadow-map texel, in metres

float FogFactor(float d) {
    if (uFogMode == 1) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) return clamp(exp(-uFogParams.x * d), 0.0, 1.0);
    if (uFogMode == 3) { float k = uFogParams.x * d; return clamp(exp(-k * k), 0.0, 1.0); }
    return 1.0;
}
vec3 Fogged(vec3 rgb, vec3 world) { return mix(uFogColor, rgb, FogFactor(length(world - uCameraPos))); }
// How much of the sunlight reaches the point: 0 in shadow, 1 in the open; shadows fade out over the last tenth
// of the shadow distance so their end does not show as a line.
float Sunlit(vec3 world, vec3 n) {
    if (uShadows == 0) return 1.0;
    float d = length(world - uCameraPos);
    if (d >= uShadowDistance) return 1.0;
    // Looked up a little off the surface, so a face does not shadow itself.
    vec4 s = uShadowMatrix * vec4(world + normalize(n) * uShadowTexel * 1.5, 1.0);
    vec3 c = s.xyz / s.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    c.z -= 0.0005;
    float lit = 0.0;
    if (uShadows == 1) {
        lit = texture(uShadowMap, c);
    } else {
        vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(c.xy + vec2(x, y) * texel, c.z));
        lit /= 9.0;
    }
    return mix(1.0, lit, clamp((uShadowDistance - d) / (0.1 * uShadowDistance), 0.0, 1.0));
}
vec3 Shade(vec3 albedo, vec3 n, vec3 world) {
    float lambert = max(dot(normalize(n), -uLightDir), 0.0);
    float sun = lambert > 0.0 ? Sunlit(world, n) : 1.0;
    return albedo * (uAmbient + uLightColor * lambert * sun);
}
)";

// The world position is worked out once and feeds both vWorld, which fog and shadows measure from,
// and gl_Position, so the two cannot disagree. Normals take their own matrix because a uModel with
// uneven scale would tilt them off the surface. They leave here at whatever length results, and
// Shade normalizes them per pixel, since interpolation shortens them anyway. The text has no
// #version line: one must come before it when compiling, or the layout and in/out syntax is
// rejected.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV;
    gl_Position = uViewProj * w;
}
)";

// Fogged and Shade come from kCommon, which has to be placed ahead of this text. The camouflage
// mixes run in order, so a later channel covers an earlier one: a mask of (0, 0, 0) leaves uCamoD,
// (1, 1, 0) gives pure uCamoG, and (0.5, 0.5, 0) gives a quarter uCamoD, a quarter uCamoR and half
// uCamoG. The result multiplies the texture colour, so its detail stays visible. Unlit meshes skip
// Shade but are still fogged, and alpha passes through light, camouflage and fog unchanged.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform int uLit;
uniform int uCamo;
uniform sampler2D uCamoMap;
uniform vec4 uCamoST;
uniform vec4 uCamoD;
uniform vec4 uCamoR;
uniform vec4 uCamoG;
uniform vec4 uCamoB;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUV * uMainST.xy + uMainST.zw) * uColor;
    if (uCamo == 1) {
        vec3 m = texture(uCamoMap, vUV * uCamoST.xy + uCamoST.zw).rgb;
        vec3 t = uCamoD.rgb;
        t = mix(t, uCamoR.rgb, m.r);
        t = mix(t, uCamoG.rgb, m.g);
        t = mix(t, uCamoB.rgb, m.b);
        c.rgb *= t;
    }
    vec3 rgb = uLit == 1 ? Shade(c.rgb, vNormal, vWorld) : c.rgb;
    fragColor = vec4(Fogged(rgb, vWorld), c.a);
}
)";

// The blend is divided by the sum of the weights, so a splat texel that does not add up to 1
// changes neither brightness nor balance: (0.5, 0.25, 0, 0) sums to 0.75 and gives two thirds of
// layer 0 and one third of layer 1. With all weights at zero, the 1e-4 floor avoids a division by
// zero and the ground comes out black before fog. The splat is read at plain vUV, so vUV must span
// the terrain once. uShadowMap needs a texture unit apart from these five, because GL refuses a
// draw where two sampler types share one.
inline constexpr const char* kTerrainFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform sampler2D uSplat;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerColor[4];
uniform vec2 uLayerTiles[4];  // repeats across the terrain
out vec4 fragColor;
void main() {
    vec4 s = texture(uSplat, vUV);
    float sum = max(s.r + s.g + s.b + s.a, 1e-4);
    vec3 c = s.r * texture(uLayer0, vUV * uLayerTiles[0]).rgb * uLayerColor[0].rgb
           + s.g * texture(uLayer1, vUV * uLayerTiles[1]).rgb * uLayerColor[1].rgb
           + s.b * texture(uLayer2, vUV * uLayerTiles[2]).rgb * uLayerColor[2].rgb
           + s.a * texture(uLayer3, vUV * uLayerTiles[3]).rgb * uLayerColor[3].rgb;
    fragColor = vec4(Fogged(Shade(c / sum, vNormal, vWorld), vWorld), 1.0);
}
)";

// There is no model matrix here: positions must already be in world space, and vWorld hands them
// on unchanged for the fog distance. Colour travels with each vertex, so differently coloured
// lines or billboards can share one draw call. Location 1 holds a four-part colour where
// kMeshVertex expects a normal, so a vertex array set up for one program does not suit the other.
// The outputs must keep matching kUnlitFragment's inputs in name and type, or the program will not
// link.
inline constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUV;
void main() {
    vWorld = aPos;
    vColor = aColor;
    vUV = aUV;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kUnlitFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform int uRound;  // untextured particles: a soft round spot
out vec4 fragColor;
void main() {
    vec4 c = vColor * uTint * texture(uTex, vUV);
    if (uRound == 1) c.a *= smoothstep(1.0, 0.5, length(vUV - vec2(0.5)) * 2.0);
    fragColor = vec4(Fogged(c.rgb, vWorld), c.a);
}
)";

// Depth only, from the sun: what casts the shadows.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// The body is empty because the rasterizer writes gl_Position's depth by itself, and with no
// colour output the program can draw into a framebuffer that has only a depth attachment. Nothing
// is sampled or discarded, so a mesh with see-through texels still casts the shadow of its whole
// geometry. The offsets that stop faces shadowing themselves are applied when the map is read, in
// Sunlit, and not while it is drawn here.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// No vertex attributes are read: drawing three vertices gives the corners (-1, -1), (3, -1) and
// (-1, 3), one triangle that covers the whole screen without a diagonal seam. A core profile still
// wants a vertex array object bound for that draw. The triangle lies at clip depth 0, not at the
// far plane, so depth writes must be off: otherwise it would hide distant geometry, and Occlusion
// in the composite, which takes a depth of 1.0 as empty, would treat the sky as a surface.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, pow(-d.y, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

// Post-processing: one triangle over the picture.
inline constexpr const char* kPostVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Bloom's first step: the parts brighter than the threshold, at half size (four texels averaged).
inline constexpr const char* kBrightFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel;  // of the source
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = 0.25 * (texture(uSource, vUV + uTexel * vec2(-0.5, -0.5)).rgb + texture(uSource, vUV + uTexel * vec2(0.5, -0.5)).rgb +
                     texture(uSource, vUV + uTexel * vec2(-0.5, 0.5)).rgb + texture(uSource, vUV + uTexel * vec2(0.5, 0.5)).rgb);
    float b = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * (max(b - uThreshold, 0.0) / max(b, 1e-4)), 1.0);
}
)";

// A 9-tap Gaussian along one axis.
inline constexpr const char* kBlurFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur's axis
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(uSource, vUV).rgb * w[0];
    for (int i = 1; i < 5; ++i)
        c += (texture(uSource, vUV + uStep * float(i)).rgb + texture(uSource, vUV - uStep * float(i)).rgb) * w[i];
    fragColor = vec4(c, 1.0);
}
)";

// The camera's effects in one pass, in the order a lens and film would apply them: motion blur, ambient
// occlusion, bloom, tone mapping of the high dynamic range, colour grading, vignette.
inline constexpr const char* kCompositeFragment = R"(
in vec2 vUV;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform sampler2D uBloom;
uniform int uMotionBlur, uOcclusion, uBloomOn, uToneMap, uGrade, uVignette;
uniform vec2 uTexel;
uniform mat4 uInvViewProj;   // this frame's clip space to world
uniform mat4 uPrevViewProj;  // world to last frame's clip space
uniform vec3 uCameraPos;
uniform float uProjScale;    // pixels a metre at one metre's distance
uniform vec3 uVignetteColor;
uniform vec2 uVignetteCenter;
uniform vec4 uVignetteShape;  // strength, smoothness, roundness exponent, rounded (0 or 1)
uniform float uAspect;
out vec4 fragColor;

vec3 WorldAt(vec2 uv) {
    vec4 w = uInvViewProj * vec4(uv * 2.0 - 1.0, texture(uDepth, uv).r * 2.0 - 1.0, 1.0);
    return w.xyz / w.w;
}

vec3 Blurred(vec2 uv) {
    float d = texture(uDepth, uv).r;
    vec4 w = uInvViewProj * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec4 prev = uPrevViewProj * vec4(w.xyz / w.w, 1.0);
    vec2 before = prev.xy / prev.w * 0.5 + 0.5;
    // Half a frame's movement, as a shutter open for half the frame would catch it.
    vec2 v = (uv - before) * 0.5;
    float len = length(v);
    if (len > 0.05) v *= 0.05 / len;
    vec3 c = vec3(0.0);
    for (int i = 0; i < 8; ++i) c += texture(uScene, uv - v * (float(i) / 7.0)).rgb;
    return c / 8.0;
}

// How open the point is: geometry within a metre above its surface (a wall beside the ground, the hull over
// its tracks) shuts out part of the sky's light.
float Occlusion(vec2 uv) {
    vec3 p = WorldAt(uv);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (dot(n, uCameraPos - p) < 0.0) n = -n;
    if (texture(uDepth, uv).r >= 1.0) return 1.0;
    float radius = clamp(0.5 * uProjScale / max(length(uCameraPos - p), 0.1), 2.0, 40.0);
    float occluded = 0.0;
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 2.39996;
        float r = radius * (float(i) + 1.0) / 12.0;
        vec3 v = WorldAt(uv + vec2(cos(a), sin(a)) * r * uTexel) - p;
        float l = length(v);
        if (l > 1e-3 && l < 1.0) occluded += max(dot(n, v / l) - 0.1, 0.0) * (1.0 - l);
    }
    return clamp(1.0 - 1.2 * occluded / 12.0, 0.0, 1.0);
}

vec3 ToneMapped(vec3 x) {
    // Tones up to the knee stay as they are; brighter ones roll off towards white instead of clipping.
    const float knee = 0.8;
    vec3 over = max(x - knee, 0.0);
    return min(x, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}

void main() {
    vec3 c = uMotionBlur == 1 ? Blurred(vUV) : texture(uScene, vUV).rgb;
    if (uOcclusion == 1) c *= Occlusion(vUV);
    if (uBloomOn == 1) c += texture(uBloom, vUV).rgb * 1.5;
    if (uToneMap == 1) c = ToneMapped(c);
    c = clamp(c, 0.0, 1.0);
    if (uGrade == 1) {
        // The game's look: a touch more contrast and colour, warmer light.
        c = clamp((c - 0.5) * 1.12 + 0.5, 0.0, 1.0);
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = clamp(mix(vec3(luma), c, 1.2) * vec3(1.02, 1.0, 0.97), 0.0, 1.0);
    }
    if (uVignette == 1) {
        vec2 d = abs(vUV - uVignetteCenter) * uVignetteShape.x;
        d.x *= mix(1.0, uAspect, uVignetteShape.w);
        d = pow(clamp(d, 0.0, 1.0), vec2(uVignetteShape.z));
        float f = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(uVignetteShape.y * 5.0, 1e-3));
        c *= mix(uVignetteColor, vec3(1.0), f);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Edge smoothing on the finished picture: where the brightness changes sharply, blend along the edge.
inline constexpr const char* kFxaaFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uSource, vUV).rgb;
    float lm = Luma(m);
    float nw = Luma(texture(uSource, vUV + vec2(-1.0, 1.0) * uTexel).rgb);
    float ne = Luma(texture(uSource, vUV + vec2(1.0, 1.0) * uTexel).rgb);
    float sw = Luma(texture(uSource, vUV + vec2(-1.0, -1.0) * uTexel).rgb);
    float se = Luma(texture(uSource, vUV + vec2(1.0, -1.0) * uTexel).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uSource, vUV + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uSource, vUV + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uSource, vUV - dir * 0.5).rgb + texture(uSource, vUV + dir * 0.5).rgb);
    float lb = Luma(b);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

}  // namespace Engine::GlShaders
