#pragma once
// Rendering quality: a list of named levels, the level in force, and the individual settings the game may
// change on top of it (shadows, their resolution, distance, near-plane offset and cascades, the texture mip
// limit, anisotropic filtering, anti-aliasing, vertical sync). A model: the desktop front end reads the
// values in force each frame (version() tells it when they changed); game code reads and sets them.
//
// Default levels, index: name (shadows, resolution, distance m, cascades, mip limit, anisotropic, AA, vsync,
// LOD bias):
//   0 "Very Low" (off, low, 15, 1, 1, off, 0, 0, 0.3)      1 "Low" (hard, low, 20, 1, 0, off, 0, 0, 0.4)
//   2 "Medium" (hard, medium, 20, 1, 0, on, 0, 1, 0.7)     3 "High" (all, medium, 40, 2, 0, on, 0, 1, 1)
//   4 "Very High" (all, high, 70, 2, 0, forced, 2, 1, 1.5) 5 "Ultra" (all, very high, 150, 4, 0, forced, 2,
//   1, 2)
// The LOD bias scales how far away objects are still drawn: the front end draws up to kBaseDrawDistance
// times the bias (and never beyond a camera's far plane), small objects to a shorter distance than large
// ones.
// The game starts at "High". Setters keep values in range: anti-aliasing is 0, 2, 4 or 8 samples (others
// round down to one of those), cascades 0, 1, 2 or 4 (likewise), vertical sync 0..4, mip limit 0..3
// (full, half, quarter, eighth size), distances at least 0, LOD bias 0.05..10; a bad value is logged when it
// had to change. Main thread only.

#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    float shadowDistance = 40.0f;
    float shadowNearPlaneOffset = 3.0f;
    int shadowCascades = 2;
    int globalTextureMipmapLimit = 0;
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    int antiAliasing = 0;
    int vSyncCount = 1;
    float lodBias = 1.0f;
};

class QualitySettings {
public:
    // Metres drawn at LOD bias 1.
    static constexpr float kBaseDrawDistance = 400.0f;

    static std::vector<std::string> names();
    static int levelCount();
    static int GetQualityLevel();
    // Applies level `index` (clamped into range, with a warning when it was out of range). Without
    // `applyExpensiveChanges` the anti-aliasing in force is kept (it would need the drawing surface rebuilt).
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // Replaces the levels (engine data); an empty list is refused. The level in force becomes `current`.
    static void SetLevels(std::vector<QualityLevel> levels, int current);

    // The values in force.
    static const QualityLevel& current();
    static ShadowQuality shadows() { return current().shadows; }
    static ShadowResolution shadowResolution() { return current().shadowResolution; }
    static float shadowDistance() { return current().shadowDistance; }
    static float shadowNearPlaneOffset() { return current().shadowNearPlaneOffset; }
    static int shadowCascades() { return current().shadowCascades; }
    static int globalTextureMipmapLimit() { return current().globalTextureMipmapLimit; }
    static AnisotropicFiltering anisotropicFiltering() { return current().anisotropicFiltering; }
    static int antiAliasing() { return current().antiAliasing; }
    static int vSyncCount() { return current().vSyncCount; }
    static float lodBias() { return current().lodBias; }
    // kBaseDrawDistance * lodBias(), metres.
    static float drawDistance() { return kBaseDrawDistance * current().lodBias; }

    static void SetShadows(ShadowQuality value);
    static void SetShadowResolution(ShadowResolution value);
    static void SetShadowDistance(float metres);
    static void SetShadowNearPlaneOffset(float metres);
    static void SetShadowCascades(int count);
    static void SetGlobalTextureMipmapLimit(int limit);
    static void SetAnisotropicFiltering(AnisotropicFiltering value);
    static void SetAntiAliasing(int samples);
    static void SetVSyncCount(int count);
    // At least 0.05 (a bias of 0 would draw nothing).
    static void SetLodBias(float bias);

    // Grows with every change of a value in force.
    static unsigned version();
    // The default levels at "High" (tests call this between cases).
    static void Reset();
    static std::vector<QualityLevel> DefaultLevels();
};

}  // namespace engine
