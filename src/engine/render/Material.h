#pragma once
// How a surface looks: a shader name, colours, floats and textures by property name. The main colour is the
// property "_Color" (white unless set) and the main texture "_MainTex" with its offset and scale (in texture
// repeats). A model: the desktop front end reads these when drawing (version() tells it what changed).
//
// The surface kind (SurfaceKind.h) picks the procedural look the front end draws: Plain unless set. The
// kinds' shared materials (Material::Shared) carry each kind's usual colour; scene builders share one per
// look so that the front end draws their objects in batches.
//
// Materials are shared by std::shared_ptr. A renderer's material() is its own copy made on first use, so
// changing it affects that renderer only; changing a shared material affects every renderer using it.
// Reading a property that was never set gives 0 (colours: clear black) except the defaults above.
//
// JSON asset form (Material::FromJson):
//   {"shader": "Standard", "color": [1, 0, 0, 1], "mainTexture": "road", "mainTextureOffset": [0, 0],
//    "mainTextureScale": [1, 1], "surface": "road", "floats": {"_Glossiness": 0.2},
//    "colors": {"_EmissionColor": [0, 0, 0, 1]}}
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/SurfaceKind.h"

namespace engine {

class Material {
public:
    std::string name;
    std::string shader = "Standard";

    Material();
    explicit Material(std::string materialName, std::string shaderName = "Standard");

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset("_MainTex", offset); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale("_MainTex", scale); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::string textureName) { SetTexture("_MainTex", std::move(textureName)); }

    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetTexture(std::string_view property, std::string textureName);
    std::string GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    SurfaceKind surface() const { return surface_; }
    void SetSurface(SurfaceKind kind);

    std::uint64_t version() const { return version_; }

    // Parses an asset. Malformed text or a top level that is not an object gives nullptr and `error`;
    // entries of the wrong type are skipped and reported in `warnings`.
    static std::shared_ptr<Material> FromJson(std::string_view text, std::string name, std::string& error,
                                              std::vector<std::string>* warnings = nullptr);
    // The shared default material (white, "Standard").
    static std::shared_ptr<Material> Default();
    // One shared material per surface kind, named after it, in the kind's usual colour: dark asphalt, pale
    // paving, green grass, blue water (alpha 0.75), light facades, blue-grey glass (alpha 0.45), white light.
    // Callers that change it change every user: take a copy for a variant.
    static std::shared_ptr<Material> Shared(SurfaceKind kind);
    static Color DefaultColor(SurfaceKind kind);

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::map<std::string, Vector2, std::less<>> offsets_;
    std::map<std::string, Vector2, std::less<>> scales_;
    SurfaceKind surface_ = SurfaceKind::Plain;
    std::uint64_t version_ = 0;
};

}  // namespace engine
