#include "engine/render/Material.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

Material::Material() : Material("Material") {}

Material::Material(std::string materialName, std::string shaderName)
    : name(std::move(materialName)), shader(std::move(shaderName)) {
    colors_["_Color"] = Color::white();
}

namespace {

template <class Map, class V>
void Put(Map& map, std::string_view key, const V& value) {
    auto it = map.find(key);
    if (it == map.end())
        map.emplace(std::string(key), value);
    else
        it->second = value;
}

template <class Map, class V>
V Get(const Map& map, std::string_view key, const V& fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Material::SetColor(std::string_view property, const Color& c) {
    Put(colors_, property, c);
    ++version_;
}

Color Material::GetColor(std::string_view property) const {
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
    return Get(scales_, property, Vector2::one());
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.count(property) || floats_.count(property) || textures_.count(property) ||
           offsets_.count(property) || scales_.count(property);
}

namespace {

bool ReadNumbers(const json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        const double v = j[i].get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

bool ReadColor(const json& j, Color& c) {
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
    if (!root.is_object()) {
        error = "a material must be a JSON object";
        return nullptr;
    }
    auto warn = [&](const std::string& w) {
        if (warnings) warnings->push_back("material '" + materialName + "': " + w);
    };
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
    static std::shared_ptr<Material> material = std::make_shared<Material>("Default-Material");
    return material;
}

}  // namespace engine
