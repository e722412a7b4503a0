#include "gameplay/vehicles/bike_physics/SkidmarkController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace MotoDyn {

using engine::Vector3;

engine::Ref<SkidmarkController> SkidmarkController::shared_;

SkidmarkController* SkidmarkController::Shared() {
    return shared_.get();
}

void SkidmarkController::Awake() {
    if (!shared_) shared_ = this;
    engine::Transform& t = transform();
    if (t.position() != Vector3::zero() || t.rotation() != engine::Quaternion::identity())
        t.SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
    // Allocated at once, so a bike made in the same frame can add marks straight away.
    Allocate();
}

void SkidmarkController::OnDestroy() {
    if (shared_.get() == this) shared_.reset();
}

void SkidmarkController::Allocate() {
    if (mesh_) return;
    const std::size_t marks = kMaxMarks;
    sections_.assign(marks, MarkSection{});
    vertices_.assign(marks * 4, Vector3::zero());
    normals_.assign(marks * 4, Vector3::up());
    tangents_.assign(marks * 4, engine::Vector4(1, 0, 0, 1));
    colors_.assign(marks * 4, engine::Color(0, 0, 0, 0));
    uvs_.resize(marks * 4);
    triangles_.resize(marks * 6);
    for (std::size_t i = 0; i < marks; ++i) {
        const int v = static_cast<int>(i * 4);
        uvs_[i * 4 + 0] = {0, 0};
        uvs_[i * 4 + 1] = {1, 0};
        uvs_[i * 4 + 2] = {0, 1};
        uvs_[i * 4 + 3] = {1, 1};
        // Every slot's two triangles are the same whatever its quad holds; a slot without a quad has its
        // four corners together, drawing nothing.
        const int tri[6] = {v, v + 2, v + 1, v + 2, v + 3, v + 1};
        std::copy(tri, tri + 6, triangles_.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<engine::MeshRenderer>();
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    renderer->receiveShadows = false;
    renderer->lightProbeUsage = engine::LightProbeUsage::Off;
    if (SkidmarkMaterial) renderer->SetSharedMaterial(SkidmarkMaterial);
    mesh_ = std::make_shared<engine::Mesh>("Skidmarks");
    mesh_->MarkDynamic();
    mesh_->SetVertices(vertices_);
    mesh_->SetTriangles(triangles_);
    filter->SetMesh(mesh_);
}

int SkidmarkController::AddSkidMark(const Vector3& position, const Vector3& normal, float opacity,
                                    int lastIndex) {
    if (!(opacity >= 0.0f)) return -1;  // negative (or not a number)
    opacity = std::min(opacity, kMaxOpacity);
    const auto alpha = static_cast<std::uint8_t>(std::lround(opacity * 255.0f));
    return AddSkidMark(position, normal, std::array<std::uint8_t, 4>{0, 0, 0, alpha}, lastIndex);
}

int SkidmarkController::AddSkidMark(Vector3 position, const Vector3& normal,
                                    std::array<std::uint8_t, 4> colour, int lastIndex) {
    if (colour[3] == 0) return -1;
    Allocate();
    if (lastIndex < -1 || lastIndex >= kMaxMarks) lastIndex = -1;  // not one of ours: start a strip
    position += normal * kGroundOffset;
    Vector3 offset;
    if (lastIndex != -1) {
        offset = position - sections_[static_cast<std::size_t>(lastIndex)].Pos;
        const float sqr = offset.sqrMagnitude();
        if (sqr < kMinSqrDistance) return lastIndex;
        if (sqr > kMaxSqrDistance) lastIndex = -1;
    }
    MarkSection& current = sections_[static_cast<std::size_t>(markIndex_)];
    current.Pos = position;
    current.Normal = normal;
    current.Colour = colour;
    current.LastIndex = lastIndex;
    const float half = SkidmarkWidth * 0.5f;
    if (lastIndex != -1) {
        MarkSection& previous = sections_[static_cast<std::size_t>(lastIndex)];
        const Vector3 across = Vector3::Cross(offset, normal).normalized();
        current.Posl = position + across * half;
        current.Posr = position - across * half;
        current.Tangent = engine::Vector4(across.x, across.y, across.z, 1.0f);
        if (previous.LastIndex == -1) {
            // The strip's first section learns its direction from the second; its edges are around its own
            // position, so the strip's first quad has the length of the step.
            previous.Tangent = current.Tangent;
            previous.Posl = previous.Pos + across * half;
            previous.Posr = previous.Pos - across * half;
        }
        WriteQuad(markIndex_, previous, current);
    } else {
        current.Posl = position;
        current.Posr = position;
        current.Tangent = engine::Vector4(1, 0, 0, 1);
        ClearQuad(markIndex_);
    }
    const int written = markIndex_;
    markIndex_ = (markIndex_ + 1) % kMaxMarks;
    ++marksAdded_;
    return written;
}

namespace {

engine::Color ToColor(const std::array<std::uint8_t, 4>& c) {
    return engine::Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

}  // namespace

void SkidmarkController::WriteQuad(int index, const MarkSection& previous, const MarkSection& current) {
    const std::size_t v = static_cast<std::size_t>(index) * 4;
    vertices_[v + 0] = previous.Posl;
    vertices_[v + 1] = previous.Posr;
    vertices_[v + 2] = current.Posl;
    vertices_[v + 3] = current.Posr;
    normals_[v + 0] = normals_[v + 1] = previous.Normal;
    normals_[v + 2] = normals_[v + 3] = current.Normal;
    tangents_[v + 0] = tangents_[v + 1] = previous.Tangent;
    tangents_[v + 2] = tangents_[v + 3] = current.Tangent;
    colors_[v + 0] = colors_[v + 1] = ToColor(previous.Colour);
    colors_[v + 2] = colors_[v + 3] = ToColor(current.Colour);
    meshUpdated_ = true;
}

void SkidmarkController::ClearQuad(int index) {
    // A strip start draws nothing: the quad of the old mark this slot held goes.
    const std::size_t v = static_cast<std::size_t>(index) * 4;
    if (colors_[v].a == 0.0f && colors_[v + 2].a == 0.0f) return;
    for (std::size_t k = 0; k < 4; ++k) {
        vertices_[v + k] = sections_[static_cast<std::size_t>(index)].Pos;
        colors_[v + k] = engine::Color(0, 0, 0, 0);
    }
    meshUpdated_ = true;
}

void SkidmarkController::UploadIfUpdated() {
    if (!meshUpdated_ || !mesh_) return;
    meshUpdated_ = false;
    mesh_->SetVertices(vertices_);
    mesh_->SetNormals(normals_);
    mesh_->SetTangents(tangents_);
    mesh_->SetColors(colors_);
    mesh_->SetUVs(uvs_);
    // Marks may be anywhere in the city: a box far larger than it keeps the mesh from being culled (setting
    // the vertices recomputes the bounds, so it is set after each upload).
    mesh_->SetBounds(engine::Bounds(Vector3::zero(), Vector3::one() * 10000.0f));
}

}  // namespace MotoDyn
