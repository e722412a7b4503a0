#pragma once
// The GLSL 3.30 sources of the scene renderer's programs:
//   lit        instanced meshes, one program per surface kind: its procedural look (SurfaceKind.h), sun with
//   cascaded
//              shadows, sky-hemisphere ambient, reflections on water and glass, fog and distance haze
//   depth      instanced meshes into the shadow atlas (depth only)
//   color      world-space coloured triangles and lines (line renderers, physics outlines) with fog
//   particle   camera-facing sprites, round and soft at the rim, alpha or additive
//   sky        a full-screen gradient from the ground through the horizon haze to the zenith, with the sun
//              and drifting clouds
// The vertex layout they share: 0 position, 1 normal, 2 colour (per vertex); 3..6 model matrix columns,
// 7 colour, 8 and 9 the local box with its extras (per instance, DrawInstance).

#include <string>

namespace desktop::shaders {

extern const char* const kLitVertex;
// The lit fragment program for one surface kind (SurfaceKind's value).
std::string LitFragment(int surfaceKind);
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kColorVertex;
extern const char* const kColorFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace desktop::shaders
