/*
 * Keeps a material's named properties in one map per value type, loads them from JSON and hands
 * out one shared material per surface kind. Property setters write through Put and raise version_,
 * so comparing versions reveals a change; getters read through Get, which returns a fallback and
 * adds no entry. FromJson fills a new material through the same setters. Shared() creates its
 * materials on first request, and a reset hook drops them again.
 */
#include "engine/render/Material.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/ResetHooks.h"

namespace engine {

using nlohmann::json;

Material::Material() : Material("Material") {}

Material::Material(std::string materialName, std::string shaderName)
    : name(std::move(materialName)), shader(std::move(shaderName)) {
    // Written straight into the map, so the initial white does not raise version_.
    colors_["_Color"] = Color::white();
}

namespace {

template <class Map, class V>
void Put(Map& map, std::string_view key, const V& value) {
    // Looking up by string_view needs maps with a transparent comparator; a std::string is built
    // just for a new key.
    auto it = map.find(key);
    if (it == map.end())
        map.emplace(std::string(key), value);
    else
        it->second = value;
}

template <class Map, class V>
V Get(const Map& map, std::string_view key, const V& fallback) {
    // V is deduced from the fallback, so callers pass one of the exact value type. The result is a
    // copy and stays valid when the map changes later.
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Material::SetColor(std::string_view property, const Color& c) {
    Put(colors_, property, c);
    // Raised even if the new value equals the old one; SetSurface is the setter that compares
    // first.
    ++version_;
}

Color Material::GetColor(std::string_view property) const {
    // A missing colour reads as transparent black, the same as one stored with that value;
    // HasProperty tells the two apart.
    return Get(colors_, property, Color(0, 0, 0, 0));
}

void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
    ++version_;
}

float Material::GetFloat(std::string_view property) const {
    return Get(floats_, property, 0.0f);
}

void Material::SetTexture(std::string_view property, std::string textureName) {
    Put(textures_, property, std::move(textureName));
    ++version_;
}

std::string Material::GetTexture(std::string_view property) const {
    return Get(textures_, property, std::string());
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
    Put(offsets_, property, offset);
    ++version_;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    return Get(offsets_, property, Vector2::zero());
}

void Material::SetTextureScale(std::string_view property, const Vector2& scale) {
    Put(scales_, property, scale);
    ++version_;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    // The fallback is one, not zero, because a zero scale would collapse the texture coordinates
    // to a single point.
    return Get(scales_, property, Vector2::one());
}

void Material::SetSurface(SurfaceKind kind) {
    if (surface_ == kind) return;
    surface_ = kind;
    ++version_;
}

bool Material::HasProperty(std::string_view property) const {
    // The maps are independent, so one name can hold, say, a colour and a float at the same time.
    return colors_.count(property) || floats_.count(property) || textures_.count(property) ||
           offsets_.count(property) || scales_.count(property);
}

namespace {

bool ReadNumbers(const json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    // The upper bound also protects `out`, which callers size to maxCount.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        const double v = j[i].get<double>();
        // The limit sits just below the largest float, about 3.4e38, so the narrowing cast cannot
        // overflow. Failing here can leave `out` partly written, which is why callers pass a
        // scratch array and assign their result after success.
        if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

bool ReadColor(const json& j, Color& c) {
    // Alpha starts at 1, so a three-number colour is opaque: [1, 0, 0] becomes (1, 0, 0, 1).
    float v[4] = {0, 0, 0, 1};
    if (!ReadNumbers(j, v, 3, 4)) return false;
    c = Color(v[0], v[1], v[2], v[3]);
    return true;
}

bool ReadVector2(const json& j, Vector2& out) {
    float v[2] = {0, 0};
    if (!ReadNumbers(j, v, 2, 2)) return false;
    out = Vector2(v[0], v[1]);
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::FromJson(std::string_view text, std::string materialName,
                                             std::string& error, std::vector<std::string>* warnings) {
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return nullptr;
    }
    // Malformed text and a root that is not an object are the two failures that return null. From
    // here on a bad value costs a warning and the material keeps its default; unknown keys are
    // passed over silently.
    if (!root.is_object()) {
        error = "a material must be a JSON object";
        return nullptr;
    }
    auto warn = [&](const std::string& w) {
        if (warnings) warnings->push_back("material '" + materialName + "': " + w);
    };
    // The name is copied, not moved, because warn still reads materialName afterwards.
    auto material = std::make_shared<Material>(materialName);
    if (auto it = root.find("shader"); it != root.end()) {
        if (it->is_string())
            material->shader = it->get<std::string>();
        else
            warn("'shader' is not text; ignored");
    }
    if (auto it = root.find("color"); it != root.end()) {
        Color c;
        if (ReadColor(*it, c))
            material->SetColor(c);
        else
            warn("'color' is not [r, g, b] or [r, g, b, a]; ignored");
    }
    if (auto it = root.find("surface"); it != root.end()) {
        SurfaceKind kind = SurfaceKind::Plain;
        // Sets the kind alone. Unlike Shared(), it does not apply DefaultColor, so a "grass"
        // material without a colour of its own stays white.
        if (it->is_string() && ParseSurfaceKind(it->get<std::string>(), kind))
            material->SetSurface(kind);
        else
            warn(
                "'surface' is not a surface kind (plain, road, sidewalk, grass, water, building, glass, "
                "emissive); plain");
    }
    if (auto it = root.find("mainTexture"); it != root.end()) {
        if (it->is_string())
            material->SetMainTexture(it->get<std::string>());
        else
            warn("'mainTexture' is not text; ignored");
    }
    for (const char* key : {"mainTextureOffset", "mainTextureScale"}) {
        if (auto it = root.find(key); it != root.end()) {
            Vector2 v;
            if (!ReadVector2(*it, v))
                warn(std::string("'") + key + "' is not [x, y]; ignored");
            else if (std::string_view(key) == "mainTextureOffset")
                material->SetMainTextureOffset(v);
            else
                material->SetMainTextureScale(v);
        }
    }
    if (auto it = root.find("floats"); it != root.end()) {
        if (!it->is_object()) {
            warn("'floats' is not an object; ignored");
        } else {
            for (auto f = it->begin(); f != it->end(); ++f) {
                // The range is tested on the double, before get<float>() narrows it.
                if (f->is_number() && std::isfinite(f->get<double>()) &&
                    std::fabs(f->get<double>()) <= 3.0e38)
                    material->SetFloat(f.key(), f->get<float>());
                else
                    warn("float '" + f.key() + "' is not a number; ignored");
            }
        }
    }
    if (auto it = root.find("colors"); it != root.end()) {
        if (!it->is_object()) {
            warn("'colors' is not an object; ignored");
        } else {
            for (auto c = it->begin(); c != it->end(); ++c) {
                Color value;
                if (ReadColor(*c, value))
                    material->SetColor(c.key(), value);
                else
                    warn("colour '" + c.key() + "' is not [r, g, b] or [r, g, b, a]; ignored");
            }
        }
    }
    return material;
}

std::shared_ptr<Material> Material::Default() {
    // One instance for the whole process: a change made through the returned pointer is seen by
    // every holder, and ResetShared does not renew it.
    static std::shared_ptr<Material> material = std::make_shared<Material>("Default-Material");
    return material;
}

Color Material::DefaultColor(SurfaceKind kind) {
    switch (kind) {
        case SurfaceKind::Road:
            return Color(0.24f, 0.24f, 0.25f, 1.0f);
        case SurfaceKind::Sidewalk:
            return Color(0.66f, 0.64f, 0.60f, 1.0f);
        case SurfaceKind::Grass:
            return Color(0.30f, 0.52f, 0.22f, 1.0f);
        case SurfaceKind::Water:
            return Color(0.16f, 0.38f, 0.58f, 0.75f);
        case SurfaceKind::Building:
            return Color(0.78f, 0.74f, 0.66f, 1.0f);
        case SurfaceKind::Glass:
            return Color(0.45f, 0.55f, 0.62f, 0.45f);
        case SurfaceKind::Emissive:
            return Color(1.0f, 1.0f, 1.0f, 1.0f);
        case SurfaceKind::Plain:
            break;
    }
    // Reached for Plain and for values outside the enum.
    return Color::white();
}

namespace {

std::shared_ptr<Material>* SharedSlots() {
    static std::shared_ptr<Material> materials[kSurfaceKindCount];
    return materials;
}

// Fresh shared materials between test worlds (engine/core/ResetHooks.h): a test that tints one does not
// tint the next test's roads.
void ResetShared() {
    // This drops the slots' references alone. Whoever still holds an old material keeps it, while
    // the next Shared() call returns a different object.
    for (int i = 0; i < kSurfaceKindCount; ++i) SharedSlots()[i].reset();
}
const ResetHooks::Registrar kResetHook("SurfaceMaterials", &ResetShared);

}  // namespace

std::shared_ptr<Material> Material::Shared(SurfaceKind kind) {
    const int i = static_cast<int>(kind);
    // The range test must precede the indexing, since an enum can carry a value beyond the array.
    if (i < 0 || i >= kSurfaceKindCount) return Default();
    auto& slot = SharedSlots()[i];
    // Runs for an empty slot only, so a caller's later tint persists for everyone sharing this
    // kind until the slots are reset.
    if (!slot) {
        slot = std::make_shared<Material>(std::string(SurfaceKindName(kind)));
        slot->SetSurface(kind);
        slot->SetColor(DefaultColor(kind));
    }
    return slot;
}

}  // namespace engine
