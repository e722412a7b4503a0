// HeroController, characters: selection of the shown character, growth by meat or the scale slider, and the
// per-character scale and camera kept in the preference store.
#include "gameplay/player/HeroController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/CharacterWeaponSelector.h"
#include "gameplay/player/HeroControllerParts.h"
#include "gameplay/player/ThirdPersonController.h"

namespace MetroSandbox {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using hero_parts::SetShown;

namespace {

// A saved value of character `index` that must be finite and, for sizes, positive; an absent one gives
// `fallback`, an unusable one `fallback` with a warning.
float Usable(const std::optional<float>& value, int index, const char* what, float fallback, bool positive) {
    // Zero is refused only where positive is set: a stored Scale of 0 gives the fallback, while a
    // CamHeight of 0 passes. NaN and infinity are refused in both cases.
    if (!value) return fallback;
    if (std::isfinite(*value) && (!positive || *value > 0.0f)) return *value;
    engine::Debug::LogWarning(fmt::format("HeroController: stored \"{}\" is not a usable value; using {}",
                                          PlayerSave::CharacterKey(static_cast<std::size_t>(index), what),
                                          fallback));
    return fallback;
}

bool FirstSessionDone(const PlayerSave& save) {
    return save.FirstSession.value_or(0) != 0;
}

}  // namespace

// ---- character selection and growth

int HeroController::SelectedCharacterIndex() const {
    // The index is read from the store on each call, so a changed selection must be saved before
    // other methods here can see it. With three characters, a stored 5 gives 0; -1 comes back only
    // for an empty roster, and callers test for it.
    if (Characters.empty()) return -1;
    const int stored = LoadSave().SelectedCharacter;
    if (stored >= 0 && stored < static_cast<int>(Characters.size())) return stored;
    engine::Debug::LogWarning(
        fmt::format("HeroController: stored character {} is not among the {} characters; using the first",
                    stored, Characters.size()));
    return 0;
}

// Rewires the animator, motor, camera and weapons to one character. The index is used unchecked,
// so callers pass one already tested against the roster. Nothing is stored here, and the body's
// scale is left to LoadScaleAndCamera.
void HeroController::ApplyCharacter(int index, bool clearMissingExtraFeet) {
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(index)];
    for (std::size_t j = 0; j < Characters.size(); ++j)
        if (Characters[j].Player) Characters[j].Player->SetActive(static_cast<int>(j) == index);
    bodyVisual = c.Player;
    if (animator) {
        if (c.animcontroller && animator->runtimeAnimatorController() != c.animcontroller)
            animator->SetRuntimeAnimatorController(c.animcontroller);
        if (c.mask) animator->SetAvatar(c.mask);
    }
    ThirdPersonController* motor =
        thirdPersonController ? thirdPersonController.get() : GetComponent<ThirdPersonController>();
    if (motor) {
        motor->leftFootpart = c.LeftFootPoint;
        motor->rightFootpart = c.RightFootPoint;
        // SelectCharacterIndex passes true, so after a switch from four legs to two the motor does
        // not keep pointing at feet of the body just hidden. SelectCharacter passes false and
        // leaves extra feet already set on the motor in place.
        if (c.ExtraLeftFootPoint)
            motor->extraleftFootpart = c.ExtraLeftFootPoint;
        else if (clearMissingExtraFeet)
            motor->extraleftFootpart.reset();
        if (c.ExtraRightFootPoint)
            motor->extrarightFootpart = c.ExtraRightFootPoint;
        else if (clearMissingExtraFeet)
            motor->extrarightFootpart.reset();
    }
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) {
        camera->distance = c.CameraDistance;
        camera->height = c.CameraHeight;
    }
    if (c.weaponselector) c.weaponselector->AssignWeapons();
    shownCharacter_ = index;
}

void HeroController::SelectCharacter() {
    const int index = SelectedCharacterIndex();
    if (index < 0) return;
    PlayerSave save = LoadSave();
    // Writing the index back when it was replaced keeps store and screen in agreement and stops
    // the warning from returning at each later lookup.
    if (index != save.SelectedCharacter) {
        save.SelectedCharacter = index;
        save.Save();
    }
    ApplyCharacter(index, false);
}

void HeroController::SelectCharacterIndex(int Index) {
    if (Index < 0 || Index >= static_cast<int>(Characters.size())) {
        engine::Debug::LogWarning(
            fmt::format("HeroController: there is no character {}; the selection is kept", Index));
        return;
    }
    // Save the character being left under its own index, whatever the caller stored already. A growth in
    // progress ends at its target on the body being left (the new body does not take it over).
    if (shownCharacter_ >= 0 && shownCharacter_ < static_cast<int>(Characters.size()))
        SaveScaleAndCameraFor(shownCharacter_);
    // The order matters: the save above still needs isScaling to know that it should store the
    // target, and clearing the flag afterwards makes the running coroutine leave at its next step.
    if (isScaling && bodyVisual) bodyVisual->transform().SetLocalScale(targetScale);
    isScaling = false;
    // Loaded after the save above, as an older copy would write the previous scale back over it.
    PlayerSave save = LoadSave();
    save.SelectedCharacter = Index;
    save.Save();
    for (auto& c : Characters) SetShown(c.Player, false);
    ApplyCharacter(Index, true);
    // Comes last because it finds its character through the stored selection, scales the new
    // bodyVisual and overrides the camera values that ApplyCharacter set.
    LoadScaleAndCamera();
    engine::Debug::Log(fmt::format("Switched to character {}", Index));
}

void HeroController::LoadScaleAndCamera() {
    const int i = SelectedCharacterIndex();
    if (i < 0) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    const PlayerSave save = LoadSave();
    const PlayerSave::CharacterSave& saved = save.characters[static_cast<std::size_t>(i)];
    float scale = c.defaultscale;
    float sliderValue = c.defaultscale;
    // Until the first session is done a saved scale is ignored, but the camera values below are
    // taken from the save either way.
    if (FirstSessionDone(save)) {
        scale = Usable(saved.Scale, i, "Scale", c.defaultscale, true);
        sliderValue = Usable(saved.SliderValue, i, "SliderValue", scale, true);
        engine::Debug::Log(fmt::format("Loading saved scale for character {}: {}", i, scale));
    } else {
        engine::Debug::Log(fmt::format("First session, using default scale: {}", scale));
    }
    const float distance = Usable(saved.CamDist, i, "CamDist", c.CameraDistance, true);
    const float height = Usable(saved.CamHeight, i, "CamHeight", c.CameraHeight, false);
    if (bodyVisual) bodyVisual->transform().SetLocalScale(Vector3(scale, scale, scale));
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) {
        camera->distance = distance;
        camera->height = height;
    }
    // InitializeScaleSlider sets the range and puts the handle at the scale, so the slider's own
    // saved value must go in after it. Without notification, loading does not pass for a drag by
    // the player and start a growth.
    InitializeScaleSlider();
    if (ScaleSlider) ScaleSlider->SetValueWithoutNotify(sliderValue);
}

void HeroController::SaveScaleAndCamera() {
    SaveScaleAndCameraFor(SelectedCharacterIndex());
}

// The size is read from bodyVisual, so i must be the character that body belongs to. The whole
// save is loaded, one entry changed and everything written back, which keeps the other characters'
// values.
void HeroController::SaveScaleAndCameraFor(int i) {
    if (i < 0 || !bodyVisual) return;
    // While the body grows, what is kept is where it is going: a save in the middle of the growth (or a
    // switch or a quit before it ends) must not keep a size the character never settles at.
    const bool growing = isScaling && i == shownCharacter_;
    const float scale = growing ? targetScale.x : bodyVisual->transform().localScale().x;
    PlayerSave save = LoadSave();
    PlayerSave::CharacterSave& saved = save.characters[static_cast<std::size_t>(i)];
    saved.Scale = scale;
    if (growing) {
        saved.CamDist = targetCameraDistance;
        saved.CamHeight = targetCameraHeight;
    } else if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) {
        saved.CamDist = camera->distance;
        saved.CamHeight = camera->height;
    }
    if (ScaleSlider) saved.SliderValue = scale;
    save.Save();
    engine::Debug::Log(fmt::format("Saved scale for character {}: {}", i, scale));
}

void HeroController::InitializeScaleSlider() {
    engine::Slider* slider = ScaleSlider.get();
    const int i = SelectedCharacterIndex();
    if (!slider || i < 0) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    // Old listeners go first: this runs on each load, so they would pile up, and a range change
    // that moves the value could reach them and be taken for a player's choice.
    slider->onValueChanged.RemoveAllListeners();
    slider->SetMinValue(c.defaultscale);
    slider->SetMaxValue(c.maxScale);
    const PlayerSave save = LoadSave();
    const float value = FirstSessionDone(save) ? Usable(save.characters[static_cast<std::size_t>(i)].Scale, i,
                                                        "Scale", c.defaultscale, true)
                                               : c.defaultscale;
    slider->SetValueWithoutNotify(value);
    // The callback holds a Ref and tests it, so a slider that outlives the controller calls
    // nothing.
    Ref<HeroController> self(this);
    slider->onValueChanged.AddListener([self](float v) {
        if (self) self->OnScaleSliderChanged(v);
    });
}

// Derives the camera from the size by linear interpolation. With defaultscale 0.8, maxScale 1.6,
// distances 4 to 7 and heights 1.5 to 2.8, a scale of 1.2 gives t 0.5, distance 5.5 and height
// 2.15.
void HeroController::ApplyGrowthTargets(float scale) {
    const int i = SelectedCharacterIndex();
    if (i < 0) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    targetScale = Vector3(scale, scale, scale);
    const float span = c.maxScale - c.defaultscale;
    // Equal default and maximum sizes would divide by zero; t 0 then keeps the minimum camera
    // values.
    const float t = span == 0.0f ? 0.0f : engine::Mathf::Clamp01((scale - c.defaultscale) / span);
    targetCameraDistance = c.minCameraDistance + t * (c.maxCameraDistance - c.minCameraDistance);
    targetCameraHeight = c.minCameraHeight + t * (c.maxCameraHeight - c.minCameraHeight);
    // A running coroutine reads the targets afresh each frame, so new ones redirect it, and a
    // second coroutine would only apply the steps twice.
    if (!isScaling && gameObject().activeInHierarchy()) StartCoroutine(ScaleAndCameraLerp());
    SaveScaleAndCamera();
}

void HeroController::IncreaseScaleByMeat() {
    const int i = SelectedCharacterIndex();
    if (i < 0 || !bodyVisual) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    // With 0.1 per meat and maxScale 1.6, a size of 0.8 goes to 0.9, and 1.55 stops at 1.6.
    const float scale = std::min(c.maxScale, bodyVisual->transform().localScale().x + c.scaleIncreasePerMeat);
    targetScale = Vector3(scale, scale, scale);
    if (powerup) powerup->Play();
    // Moving the slider can already reach ApplyGrowthTargets through its listener; the direct call
    // below covers a missing slider or an unmoved handle, and repeating it sets the same targets.
    if (ScaleSlider) ScaleSlider->SetValue(scale);
    ApplyGrowthTargets(scale);
}

void HeroController::OnScaleSliderChanged(float newScale) {
    const int i = SelectedCharacterIndex();
    if (i < 0 || !bodyVisual) return;
    const MetroSandbox::Characters& c = Characters[static_cast<std::size_t>(i)];
    ApplyGrowthTargets(engine::Mathf::Clamp(newScale, c.defaultscale, c.maxScale));
}

engine::Routine HeroController::ScaleAndCameraLerp() {
    isScaling = true;
    const Ref<GameObject> grown = bodyVisual;  // the body this growth is for
    while (true) {
        GameObject* body = bodyVisual.get();
        AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
        // Ended by a switch of character (which settled the body being left) or by switching the player off;
        // a growth of the new body may own isScaling by now.
        if (!isScaling || body != grown.get()) co_return;
        // Both references are empty here, so nothing can be scaled; break rather than co_return
        // still clears isScaling and lets a later growth start.
        if (!body) break;
        engine::Transform& t = body->transform();
        // Each frame closes only a fraction of the gap, which might never reach zero, so small
        // tolerances end the growth and the exact targets are then set.
        const bool scaleDone = Vector3::Distance(t.localScale(), targetScale) <= 0.001f;
        const bool cameraDone = !camera || (std::fabs(camera->distance - targetCameraDistance) <= 0.01f &&
                                            std::fabs(camera->height - targetCameraHeight) <= 0.01f);
        if (scaleDone && cameraDone) {
            t.SetLocalScale(targetScale);
            if (camera) {
                camera->distance = targetCameraDistance;
                camera->height = targetCameraHeight;
            }
            break;
        }
        // With a speed of 5 and a frame of 0.02 s, a tenth of the gap is closed. Clamping keeps a
        // long frame from overshooting, and a time scale of 0 halts the growth.
        const float dt = engine::Time::deltaTime;
        t.SetLocalScale(
            Vector3::Lerp(t.localScale(), targetScale, engine::Mathf::Clamp01(dt * scaleLerpSpeed)));
        if (camera) {
            const float k = engine::Mathf::Clamp01(dt * cameraLerpSpeed);
            camera->distance = engine::Mathf::Lerp(camera->distance, targetCameraDistance, k);
            camera->height = engine::Mathf::Lerp(camera->height, targetCameraHeight, k);
        }
        co_await engine::NextFrame();
    }
    isScaling = false;
}

}  // namespace MetroSandbox
