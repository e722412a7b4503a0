#pragma once
// SkidmarkController: the skid marks of the bikes, one shared dynamic mesh drawn translucent in the marks'
// vertex colours (black, as opaque as the wheel slipped). Marks live in a ring of kMaxMarks sections: each
// new one takes the next slot, so once the ring is full the oldest marks are overwritten. A section joined to
// the previous one of its strip draws the quad between them; the first section of a strip draws nothing.
//
// The object sits at the world origin without rotation (mark positions are world positions): it moves there
// on creation. Its mesh (MeshFilter and MeshRenderer, added when missing, no shadows, no light probes) is
// allocated on creation and uploaded after the frame's updates when marks were added. The first live
// controller of a scene is `Shared()`, so the bikes of a scene add to one mesh. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace MotoDyn {

class SkidmarkController : public engine::Component {
public:
    static constexpr int kMaxMarks = 2048;
    static constexpr float kGroundOffset = 0.02f;  // marks float this far above the ground
    static constexpr float kMinDistance = 0.25f;   // a mark closer than this to the last one is not added
    static constexpr float kMinSqrDistance = 0.0625f;
    static constexpr float kMaxSqrDistance = 0.625f;  // a mark farther than about 0.79 m starts a new strip
    static constexpr float kMaxOpacity = 1.0f;

    // One mark.
    struct MarkSection {
        engine::Vector3 Pos;
        engine::Vector3 Normal;
        engine::Vector4 Tangent;
        engine::Vector3 Posl;  // left and right edges
        engine::Vector3 Posr;
        std::array<std::uint8_t, 4> Colour{0, 0, 0, 0};  // RGBA
        int LastIndex = -1;                              // the previous section of its strip, -1 at a start
    };

    std::shared_ptr<engine::Material> SkidmarkMaterial;
    float SkidmarkWidth = 0.5f;  // metres; a bike sets it to its rear wheel's width

    // Adds a mark at `position` on ground of `normal`, `opacity` 0..1 (above 1 counts as 1). `lastIndex` is
    // what the previous call returned for the same wheel (-1 starts a new strip). Returns the index to pass
    // next time: -1 for a negative or zero opacity (nothing added, the next mark starts a strip), `lastIndex`
    // itself for a mark too close to it (nothing added).
    int AddSkidMark(const engine::Vector3& position, const engine::Vector3& normal, float opacity,
                    int lastIndex);
    // The same with the mark's colour (RGBA bytes); an alpha of 0 adds nothing and returns -1.
    int AddSkidMark(engine::Vector3 position, const engine::Vector3& normal,
                    std::array<std::uint8_t, 4> colour, int lastIndex);

    // The first live controller of the scene, or null.
    static SkidmarkController* Shared();

    // State, for the renderer's model and tests.
    int markIndex() const { return markIndex_; }
    int marksAdded() const { return marksAdded_; }  // sections written since it started
    const MarkSection& section(int index) const { return sections_[static_cast<std::size_t>(index)]; }
    const engine::Mesh* mesh() const { return mesh_.get(); }
    // Uploads the buffers into the mesh when marks were added (what LateUpdate does).
    void UploadIfUpdated();

    void Awake() override;
    void LateUpdate() override { UploadIfUpdated(); }
    void OnDestroy() override;

private:
    void Allocate();
    void WriteQuad(int index, const MarkSection& previous, const MarkSection& current);
    void ClearQuad(int index);

    std::vector<MarkSection> sections_;
    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Vector3> normals_;
    std::vector<engine::Vector4> tangents_;
    std::vector<engine::Color> colors_;
    std::vector<engine::Vector2> uvs_;
    std::vector<int> triangles_;
    std::shared_ptr<engine::Mesh> mesh_;
    int markIndex_ = 0;
    int marksAdded_ = 0;
    bool meshUpdated_ = false;

    static engine::Ref<SkidmarkController> shared_;
};

}  // namespace MotoDyn
