/*
 * Projects registered objects through a camera that only computes positions and moves their icons
 * to match. AddTarget makes an icon and an entry in TargetList; FixedUpdate walks that list,
 * moving the one shared camera anew for each object; Update drops entries whose object has been
 * destroyed. SetReach ties RadarDistance, which decides what shows, to the camera's orthographic
 * size, which decides where it shows, so a change to one of them alone pulls the two apart.
 */
#include "gameplay/hud/RadarSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/hud/RadarItem.h"

namespace MetroSandbox {

engine::Ref<RadarSystem> RadarSystem::Instance;

namespace {

void SetIconShown(const TargetMap& map, bool shown) {
    if (engine::RectTransform* icon = map.TargetPoint.get())
        if (icon->gameObject().activeSelf() != shown) icon->gameObject().SetActive(shown);
}

}  // namespace

void RadarSystem::Awake() {
    Instance = this;
}

void RadarSystem::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

const RadarSystem::Registered* RadarSystem::Find(const engine::GameObject* object) const {
    if (!object) return nullptr;
    // Both tests are needed: a new object can be given the address of a destroyed one, and the old
    // entry's key would then match although its Ref no longer does.
    for (const Registered& r : TargetList)
        if (r.key == object && r.object.get() == object) return &r;
    return nullptr;
}

float RadarSystem::ReachOf(float radarDistance) {
    // The camera stands radarDistance above the object: it shows while sqrt(r^2 + D^2) < 1.1 D.
    return radarDistance * std::sqrt(1.1f * 1.1f - 1.0f);
}

void RadarSystem::SetReach(float metres) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(metres > 0.0f)) return;
    RadarDistance = metres / ReachOf(1.0f);
    if (engine::Camera* camera = RadarCamera.get()) {
        camera->orthographic = true;
        camera->orthographicSize = metres;
    }
}

void RadarSystem::AddTarget(RadarItem* item) {
    if (!item) return;
    AddTarget(&item->gameObject(), item->TargetType);
}

void RadarSystem::AddTarget(engine::GameObject* object, const RadarTargetType& type) {
    // A second registration changes nothing: the first icon and type stay.
    if (!object || Find(object)) return;
    engine::Transform* root = Root.get();
    if (!root) {
        engine::Debug::LogWarning("RadarSystem: no Root for the icons; '" + object->name + "' is not shown");
        return;
    }
    engine::GameObject* icon = nullptr;
    if (RadarPoint.valid())
        icon = engine::Instantiate(RadarPoint, engine::Vector3::zero(), engine::Quaternion::identity(), root);
    if (!icon) {
        // No usable template: a plain square icon, so the object still shows.
        icon = engine::GameObject::Create("RadarPoint", root->gameObject().scene());
        if (!icon) return;
        icon->transform().SetParent(root, false);
        icon->AddComponent<engine::RectTransform>()->SetSizeDelta({8.0f, 8.0f});
        icon->AddComponent<engine::Image>();
    }
    engine::RectTransform* rect = icon->GetComponent<engine::RectTransform>();
    if (!rect) rect = icon->AddComponent<engine::RectTransform>();
    // Clears whatever placement the template brought, since FixedUpdate sets only the position.
    icon->transform().SetLocalPosition(engine::Vector3::zero());
    icon->transform().SetLocalRotation(engine::Quaternion::identity());
    icon->transform().SetLocalScale(engine::Vector3::one() * kIconScale);
    engine::Image* image = icon->GetComponent<engine::Image>();
    // A template may carry its Image on a child instead of its root.
    if (!image) image = icon->GetComponentInChildren<engine::Image>(true);
    if (image) {
        image->sprite = type.Sprite;
        image->color = type.color;
    }
    Registered entry;
    entry.object = object;
    // The plain address outlives the object, so RemoveTarget can still find the entry after the
    // Ref has emptied.
    entry.key = object;
    entry.map.TargetPoint = rect;
    TargetList.push_back(std::move(entry));
}

void RadarSystem::RemoveTarget(engine::GameObject* item) {
    if (!item) return;
    for (auto it = TargetList.begin(); it != TargetList.end(); ++it) {
        if (it->key != item) continue;
        SetIconShown(it->map, false);
        // Erasing invalidates the iterator, so the loop has to end here.
        TargetList.erase(it);
        return;
    }
}

void RadarSystem::FixedUpdate() {
    const MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    engine::Transform* actor = map ? map->Actor.get() : nullptr;
    engine::Camera* camera = RadarCamera.get();
    if (!actor || !camera) return;
    engine::Transform& view = camera->transform();
    const float yaw = actor->eulerAngles().y;
    view.SetRotation(engine::Quaternion::Euler(90.0f, yaw, 0.0f));
    if (PlayerView && map->ActorCamera) {
        const float cameraYaw = map->ActorCamera->eulerAngles().y;
        // The negative z axis makes a positive difference turn clockwise on screen, as yaw does
        // seen from above: actor at 30 degrees and camera at 75 turn the cone 45 clockwise.
        PlayerView->SetLocalRotation(engine::Quaternion::AngleAxis(cameraYaw - yaw, {0.0f, 0.0f, -1.0f}));
    }
    // At least 1, so that a screen reporting no size cannot cause a division by zero below.
    const float sw = static_cast<float>(std::max(1, engine::Screen::width()));
    const float sh = static_cast<float>(std::max(1, engine::Screen::height()));
    // The viewport is a fraction of the screen: at 1920 x 1080 about 0.104 by 0.185, which is 200
    // pixels each way.
    camera->rect = engine::Rect(0.0f, 0.0f, kViewportPixels / sw, kViewportPixels / sh);

    float w = kViewportPixels * 0.5f;
    if (Background)
        if (engine::RectTransform* rt = Background->rectTransform()) w = rt->rect().width;
    const engine::Vector3 centre = actor->position();
    for (const Registered& r : TargetList) {
        const engine::GameObject* object = r.object.get();
        if (!object) continue;  // destroyed: the clean-up takes it out
        if (!object->activeInHierarchy()) {
            SetIconShown(r.map, false);
            continue;
        }
        const engine::Vector3 at = object->transform().position();
        // Taking the height from each object leaves only the horizontal offset to affect the
        // distance.
        view.SetPosition({centre.x, at.y + RadarDistance, centre.z});
        const float d = engine::Vector3::Distance(view.position(), at);
        if (!(d < 1.1f * RadarDistance)) {
            SetIconShown(r.map, false);
            continue;
        }
        const engine::Vector3 s = camera->WorldToScreenPoint(at);
        // With w = 100, half the viewport, the centre pixel 100 maps to 0 and the edge pixel 200
        // to 50, the disc's rim. At a reach of 50, an object 25 metres to the right projects to
        // 150 and lands at 25.
        if (engine::RectTransform* icon = r.map.TargetPoint.get())
            icon->transform().SetLocalPosition({(s.x - w) * 0.5f, (s.y - w) * 0.5f, 0.0f});
        // Shown only after it has been moved, so it does not appear at its old place first.
        SetIconShown(r.map, true);
    }
}

void RadarSystem::Update() {
    const float now = static_cast<float>(engine::Time::time);
    if (!(now > lastTimeCheck + 1.0f)) return;
    lastTimeCheck = now;
    for (auto it = TargetList.begin(); it != TargetList.end(); ++it) {
        if (it->object) continue;
        SetIconShown(it->map, false);
        TargetList.erase(it);
        // One entry per pass: the erase has invalidated the iterator, and further destroyed
        // objects wait for later passes while FixedUpdate skips them.
        return;
    }
}

}  // namespace MetroSandbox
