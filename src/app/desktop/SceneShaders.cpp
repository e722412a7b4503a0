/*
 * Supplies the shader text that turns meshes, lines, particles and the sky into pixels. The vertex
 * stages hand a world position or a view ray to the fragment stages, which shade it and fade it
 * with distance where fog or haze applies. The lit and sky programs both start from kCommon, so
 * reflections in water and windows take their colour from the same SkyColor as the sky behind
 * them, before its clouds. The texts joined from kCommon are built during static initialisation in
 * the order they stand here, so kCommon has to stay above them.
 */
#include "app/desktop/SceneShaders.h"

#include <string>

namespace desktop::shaders {

namespace {

// Value noise and the sky's colour, shared by the lit and the sky programs.
const std::string kCommon = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;    // the direction sunlight travels
uniform float uTime;     // seconds, for waves and clouds

float Hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), u.x), u.y);
}
float Fbm(vec2 p) {
    return 0.5 * Noise(p) + 0.25 * Noise(p * 2.03 + 17.0) + 0.125 * Noise(p * 4.01 + 41.0);
}
vec3 SkyColor(vec3 dir) {
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(smoothstep(0.0, 0.55, dir.y), 0.7))
                          : mix(uHorizon, uGround, smoothstep(0.0, 0.2, -dir.y));
    float sun = max(dot(dir, -uSunDir), 0.0);
    c += vec3(1.0, 0.92, 0.75) * (pow(sun, 900.0) * 6.0 + pow(sun, 16.0) * 0.18);
    return c;
}
)";

}  // namespace

// Places one instance's mesh in the world. The column lengths of the model matrix give its scale,
// so the matrix must be a rotation, a scale and a move, without shear. Dividing the normal by the
// squared scale leaves the inverse scale after the matrix is applied: at scale (2, 1, 1), (0.7,
// 0.7, 0) becomes (0.35, 0.7, 0) before rotation, and the 1e-10 floor avoids a division by zero.
// vLocal is scaled but not rotated, so road markings and windows keep their size on a stretched
// box; iBoxMin and iBoxMax must be in those same scaled units.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iBoxMin;
layout(location = 9) in vec4 iBoxMax;
uniform mat4 uViewProj;
uniform int uHasColors;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;
out vec3 vLocalNormal;
flat out vec4 vBoxMin;
flat out vec4 vBoxMax;
flat out vec3 vOrigin;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 scale = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // The inverse transpose of a rotation times a scale: the rotation times the inverse scale.
    vNormal = mat3(model) * (aNormal / max(scale * scale, vec3(1e-10)));
    vColor = iColor * (uHasColors != 0 ? aColor : vec4(1.0));
    vLocal = aPos * scale;
    vLocalNormal = aNormal;
    vBoxMin = iBoxMin;
    vBoxMax = iBoxMax;
    vOrigin = iModel3.xyz;
    gl_Position = uViewProj * world;
}
)";

static const std::string kLitFragmentText = kCommon + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;
in vec3 vLocalNormal;
flat in vec4 vBoxMin;
flat in vec4 vBoxMax;
flat in vec3 vOrigin;
// SURFACE: the SurfaceKind this variant draws (0 plain, 1 road, 2 sidewalk, 3 grass, 4 water, 5 building,
// 6 glass, 7 emissive), defined before this text: each kind is its own program, so a fragment runs only
// its own kind's code.
uniform int uHasNormals;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uHazeColor;
uniform float uHazeStart;
uniform float uHazeEnd;
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;  // 0 none, else on
uniform int uCascades;
uniform mat4 uShadowMat[4];
uniform vec4 uCascadeFar;
uniform vec4 uCascadeTexel;
uniform float uShadowDistance;
out vec4 fragColor;

float Band(float x, float halfWidth) {  // 1 inside |x| < halfWidth, anti-aliased
    float w = fwidth(x) + 1e-4;
    return 1.0 - smoothstep(halfWidth - w, halfWidth + w, abs(x));
}

float SunShadow(vec3 world, vec3 n, float viewDistance) {
    if (uShadowMode == 0 || vBoxMax.w < 0.5 || viewDistance > uShadowDistance) return 1.0;
    int c = 0;
    for (int i = 0; i < 3; ++i)
        if (i < uCascades - 1 && viewDistance > uCascadeFar[i]) c = i + 1;
    float texel = uCascadeTexel[c];
    vec3 p = world + n * (texel * 1.5) - uSunDir * (texel * 0.5);
    vec3 s = (uShadowMat[c] * vec4(p, 1.0)).xyz;
    if (s.z >= 1.0) return 1.0;
    // One comparison: the shadow map's own filtering gives soft edges (linear) or hard ones (nearest).
    float lit = texture(uShadowMap, s);
    return mix(lit, 1.0, smoothstep(uShadowDistance * 0.85, uShadowDistance, viewDistance));
}

// Asphalt with its markings; `top` for the driving surface.
vec3 Road(vec3 base, bool top) {
    vec2 w = vWorld.xz;
    // Grain and patches of wear: two layers of noise, the fine one only where it is bigger than a pixel.
    float grainSize = length(fwidth(w)) * 2.7;
    float grain = grainSize < 1.0 ? mix(Noise(w * 2.7), 0.5, grainSize) : 0.5;
    vec3 c = base * (0.85 + 0.24 * grain) * (0.92 + 0.16 * Noise(w * 0.12));
    if (!top || vBoxMin.w < 0.5) return c;
    vec3 size = vBoxMax.xyz - vBoxMin.xyz;
    bool alongZ = size.z >= size.x;
    float across = alongZ ? vLocal.x : vLocal.z;
    float along = alongZ ? vLocal.z : vLocal.x;
    float lo = alongZ ? vBoxMin.x : vBoxMin.z;
    float hi = alongZ ? vBoxMax.x : vBoxMax.z;
    float mid = 0.5 * (lo + hi);
    float d = across - mid;
    float lanes = floor(vBoxMin.w + 0.5);
    float white = max(Band(across - (lo + 0.35), 0.08), Band(across - (hi - 0.35), 0.08));
    float dash = step(fract(along / 9.0), 0.4);
    float yellow = 0.0;
    if (lanes < 1.5) {
        white = max(white, Band(d, 0.08) * dash);
    } else {
        yellow = max(Band(abs(d) - 0.14, 0.06), 0.0);
        float laneWidth = max(0.5, (0.5 * (hi - lo) - 0.35) / lanes);
        float k = abs(d) / laneWidth;
        float nearest = floor(k + 0.5);
        if (nearest >= 1.0 && nearest < lanes) white = max(white, Band((k - nearest) * laneWidth, 0.07) * dash);
    }
    c = mix(c, vec3(0.84, 0.84, 0.8), white);
    c = mix(c, vec3(0.86, 0.68, 0.16), yellow);
    return c;
}

vec3 Sidewalk(vec3 base, bool top) {
    if (!top) return base * (1.05 - 0.1 * Noise(vWorld.xy * 3.0 + vWorld.zz));
    vec2 p = vWorld.xz / 0.6;
    vec2 cell = floor(p);
    vec2 toJoint = 0.5 - abs(fract(p) - 0.5);  // slabs to the nearest joint
    vec2 fw = fwidth(p) + 1e-4;
    vec2 j = 1.0 - smoothstep(0.03 - fw, 0.03 + fw, toJoint);
    // Far away, where slabs shrink to a few pixels, the pattern fades into its average.
    float detail = clamp(1.5 - max(fw.x, fw.y) * 4.0, 0.0, 1.0);
    float joint = max(j.x, j.y) * detail;
    vec3 c = base * mix(0.96, 0.9 + 0.14 * Hash(cell), detail);
    return mix(c, base * 0.55, joint);
}

vec3 Grass(vec3 base) {
    vec2 w = vWorld.xz;
    float patches = Noise(w * 0.35);
    vec3 c = mix(base * vec3(0.8, 0.9, 0.7), base * vec3(1.15, 1.1, 0.85), patches);
    float bladeSize = length(fwidth(w)) * 4.0;
    return c * (0.85 + 0.3 * (bladeSize < 1.0 ? mix(Noise(w * 4.0), 0.5, bladeSize) : 0.5));
}

// Facades with floors and windows; flat roofs on faces that point up.
vec3 Building(vec3 base, vec3 viewDir, vec3 n, out float glass) {
    glass = 0.0;
    float tint = 0.9 + 0.2 * Hash(vOrigin.xz * 0.37);
    base *= tint;
    if (vLocalNormal.y > 0.5) {
        vec2 w = vWorld.xz;
        vec3 roof = vec3(0.42, 0.41, 0.40) * (0.85 + 0.3 * Noise(w * 1.7));
        float edge = min(min(vLocal.x - vBoxMin.x, vBoxMax.x - vLocal.x), min(vLocal.z - vBoxMin.z, vBoxMax.z - vLocal.z));
        return mix(base * 0.9, roof, smoothstep(0.35, 0.45, edge));
    }
    if (vLocalNormal.y < -0.5) return base * 0.6;
    float u = abs(vLocalNormal.x) > 0.5 ? vLocal.z : vLocal.x;
    float v = vLocal.y - vBoxMin.y;
    float height = vBoxMax.y - vBoxMin.y;
    float floorH = 3.2;
    float bay = 2.8;
    vec2 cell = vec2(u / bay, v / floorH);
    vec2 f = fract(cell);
    vec2 id = floor(cell);
    vec3 wall = base;
    if (v > height - 0.5) return wall * 0.8;  // the cornice
    bool street = v < 4.2;
    vec2 lo = street ? vec2(0.08, 0.05) : vec2(0.22, 0.28);
    vec2 hi = street ? vec2(0.92, 0.85) : vec2(0.78, 0.82);
    if (street) f = vec2(fract(u / (bay * 2.0)), v / 4.2);
    vec2 fw = fwidth(f) + 1e-4;
    vec2 inside = smoothstep(lo - fw, lo + fw, f) * (1.0 - smoothstep(hi - fw, hi + fw, f));
    float window = inside.x * inside.y;
    vec2 frameLo = lo - 0.05;
    vec2 frameHi = hi + 0.05;
    vec2 frameIn = step(frameLo, f) * step(f, frameHi);
    wall *= 1.0 - 0.25 * frameIn.x * frameIn.y * (1.0 - window);
    glass = window;
    if (window <= 0.0) return wall;
    float r = Hash(id + vOrigin.xz * 0.13);
    vec3 reflected = SkyColor(reflect(viewDir, n));
    vec3 pane = mix(vec3(0.08, 0.11, 0.15), reflected * 0.8, 0.45 + 0.2 * r);
    if (r > 0.93 && !street) pane = mix(pane, vec3(0.95, 0.82, 0.55), 0.5);  // a lamp left on
    if (street) pane = mix(vec3(0.12, 0.13, 0.14), reflected * 0.7, 0.35);
    return mix(wall, pane, window);
}

void main() {
    vec4 base = vColor;
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    // Lost in the haze at the edge of the draw distance: nothing else to work out.
    float haze = smoothstep(uHazeStart, uHazeEnd, dist);
    if (haze > 0.985) {
        fragColor = vec4(uHazeColor, base.a);
        return;
    }
    vec3 v = toEye / max(dist, 1e-4);
    if (SURFACE == 7) {  // emissive: its own light, only far haze over it
        fragColor = vec4(mix(base.rgb, uHazeColor, haze), base.a);
        return;
    }
    vec3 n = uHasNormals != 0 ? vNormal : cross(dFdx(vWorld), dFdy(vWorld));
    n = length(n) > 1e-8 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    if (dot(n, toEye) < 0.0) n = -n;  // both sides lit as seen, whatever the winding
    bool top = vLocalNormal.y > 0.5;

    vec3 albedo = base.rgb;
    float alpha = base.a;
    float specular = 0.04;
    float shininess = 16.0;
    float reflectivity = 0.0;
    if (SURFACE == 1) {
        albedo = Road(base.rgb, top);
        specular = 0.0;
    } else if (SURFACE == 2) {
        albedo = Sidewalk(base.rgb, top);
        specular = 0.0;
    } else if (SURFACE == 3) {
        albedo = Grass(base.rgb);
        specular = 0.0;
    } else if (SURFACE == 4) {
        // Waves: three travelling ripples bend the normal of the surface's top.
        vec2 p = vWorld.xz;
        float t = uTime;
        vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.5, 0.85), d3 = vec2(0.1, -1.0);
        vec2 grad = d1 * cos(dot(d1, p) * 0.9 + t * 1.3) * 0.9 * 0.16 + d2 * cos(dot(d2, p) * 1.7 + t * 1.9) * 1.7 * 0.08 +
                    d3 * cos(dot(d3, p) * 3.1 + t * 2.6) * 3.1 * 0.04;
        // Ripples too small to see at a distance would only shimmer: they calm down far away.
        grad *= clamp(1.6 - length(fwidth(p)) * 1.5, 0.2, 1.0);
        if (top) n = normalize(vec3(-grad.x, 1.0, -grad.y));
        albedo = base.rgb * (0.5 + 0.15 * Noise(p * 0.3 + t * 0.05));
        specular = 0.9;
        shininess = 120.0;
        reflectivity = 1.0;
    } else if (SURFACE == 5) {
        float glass;
        albedo = Building(base.rgb, -v, n, glass);
        specular = mix(0.03, 0.5, glass);
        shininess = mix(12.0, 90.0, glass);
    } else if (SURFACE == 6) {
        albedo = base.rgb * 0.5;
        specular = 0.8;
        shininess = 90.0;
        reflectivity = 0.8;
    }

    float ndl = max(dot(n, -uSunDir), 0.0);
    float shadow = ndl > 0.0 ? SunShadow(vWorld, n, dist) : 1.0;
    vec3 hemisphere = mix(uGround * 0.5, uZenith, 0.5 + 0.5 * n.y);
    vec3 light = uAmbient * 0.55 + hemisphere * 0.45 + uSunColor * ndl * shadow;
    vec3 color = albedo * light;
    if (specular > 0.0 && ndl > 0.0) {  // the matt ground (roads, paving, grass) skips the highlight
        vec3 h = normalize(v - uSunDir);
        color += uSunColor * specular * pow(max(dot(n, h), 0.0), shininess) * shadow;
    }
    if (reflectivity > 0.0) {
        float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
        vec3 sky = SkyColor(reflect(-v, n));
        color = mix(color, sky, reflectivity * (0.2 + 0.7 * fresnel));
        alpha = mix(alpha, 1.0, fresnel * 0.7);
    }
    if (uFogDensity > 0.0) color = mix(uFogColor, color, exp(-uFogDensity * dist));
    color = mix(color, uHazeColor, haze);
    fragColor = vec4(color, alpha);
}
)";

// Reads the same attribute locations for position and model matrix as kLitVertex, so the instance
// data laid out for the lit meshes fits here unchanged. Changing locations 3 to 6 in one shader
// means changing them in the other, or shadows would no longer line up with their meshes.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));
}
)";

// The body is empty because the depth is written without any help from the shader. Nothing is
// discarded and no alpha is read, so a triangle drawn with it leaves its full shape in the depth
// map.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// The positions arrive in world space, so there is no model matrix, and vWorld is simply the
// input, passed on for the fog distance. Location 1 is the colour here, while the mesh programs
// have the normal there: the two vertex layouts can't be swapped.
const char* const kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The share of the line's own colour falls off exponentially with distance: at density 0.01 and
// distance 100 it is exp(-1), about 0.37, and the rest is fog colour. Density 0 gives 1 and leaves
// the colour as it is, so no separate switch is needed. Alpha isn't fogged.
const char* const kColorFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float fog = exp(-uFogDensity * length(uEye - vWorld));
    fragColor = vec4(mix(uFogColor, vColor.rgb, fog), vColor.a);
}
)";

// Particles: position, colour and the corner of the sprite (-1..1) per vertex.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vWorld = aPos;
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
in vec2 vCorner;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uSoft;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    float shape = uSoft != 0 ? clamp(1.0 - r2, 0.0, 1.0) : 1.0;
    if (shape <= 0.0) discard;
    shape = uSoft != 0 ? shape * shape * (3.0 - 2.0 * shape) : 1.0;
    float fog = exp(-uFogDensity * length(uEye - vWorld));
    vec3 c = uAdditive != 0 ? vColor.rgb * fog : mix(uFogColor, vColor.rgb, fog);
    fragColor = vec4(c, vColor.a * shape);
}
)";

// A triangle covering the viewport; the colour follows the view ray.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Finds the view ray by taking the pixel back to the near and the far plane and subtracting. Each
// point needs its own division by w first, and the camera's position cancels out. Clouds lie on a
// flat layer overhead: dividing by dir.y + 0.08 packs them closer towards the horizon without
// growing endlessly, and the last smoothstep fades them out there. Coverage lowers the noise
// threshold 0.62 - 0.3 * uClouds, so 0.45 starts clouds at 0.485 and 1 at 0.32.
static const std::string kSkyFragmentText = "#version 330 core\n" + kCommon + R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform float uClouds;  // 0 clear .. 1 overcast
out vec4 fragColor;
void main() {
    vec4 nearP = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    vec3 c = SkyColor(dir);
    if (dir.y > 0.01 && uClouds > 0.0) {
        vec2 uv = dir.xz / (dir.y + 0.08) * 0.6 + vec2(uTime * 0.004, uTime * 0.002);
        float cloud = smoothstep(0.62 - 0.3 * uClouds, 0.85, Fbm(uv * 1.6));
        float lightSide = 0.85 + 0.15 * max(dot(dir, -uSunDir), 0.0);
        c = mix(c, vec3(0.97, 0.97, 0.98) * lightSide, cloud * 0.85 * smoothstep(0.02, 0.3, dir.y));
    }
    fragColor = vec4(c, 1.0);
}
)";

// Puts #version in front because GLSL allows nothing but blanks and comments before it; that is
// why kLitFragmentText has no such line of its own. SURFACE becomes a literal, so the branches in
// main compare constants and the compiler can drop the other kinds' code. A value that matches no
// branch, such as 0, keeps the plain defaults. The text is returned by value, so a caller that
// passes its c_str() on must keep the string alive meanwhile.
std::string LitFragment(int surfaceKind) {
    return "#version 330 core\n#define SURFACE " + std::to_string(surfaceKind) + "\n" + kLitFragmentText;
}
// Points into kSkyFragmentText, so it has to stay below that string, which must be constructed
// before c_str() is called, and the string must not change afterwards. Static initialisers in
// other source files can't count on this pointer being set yet.
const char* const kSkyFragment = kSkyFragmentText.c_str();

}  // namespace desktop::shaders
