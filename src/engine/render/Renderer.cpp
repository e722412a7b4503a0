/*
 * Keeps a process-wide list that renderers join on construction and leave on destruction, and
 * gives a renderer its own material when asked.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::Renderer() {
    Registry().push_back(this);
}

Renderer::~Renderer() {
    auto& r = Registry();
    // std::remove preserves the order of the rest, so the list stays in creation order.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Makes the next material() call copy again instead of editing the shared one.
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        auto copy = std::make_shared<Material>(material_ ? *material_ : *Material::Default());
        copy->name += " (Instance)";
        material_ = std::move(copy);
        ownsMaterial_ = true;
    }
    return *material_;
}

std::vector<Renderer*> Renderer::All() {
    // Returns a copy, so renderers may come and go while the caller iterates, though its pointers
    // can then be stale.
    return Registry();
}

}  // namespace engine
