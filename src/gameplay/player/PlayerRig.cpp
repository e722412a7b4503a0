/*
 * Assembles the player's whole setup in a scene: managers and sounds, the player with one body per
 * roster character, the camera, the HUD and the combat object pool. The order matters, as later
 * parts are wired to earlier ones: the hero takes the swimming sound source from the managers, the
 * camera follows a point on the player, and the HUD is handed the inventory, map, player and
 * camera. The roster's order is shared by the bodies, the roar flags and the shop entries, so one
 * index means the same character in all three.
 */
#include "gameplay/player/PlayerRig.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Resources.h"
#include "frontend/MenuContent.h"
#include "frontend/MusicManager.h"
#include "gameplay/combat/CombatPrefabs.h"
#include "gameplay/combat/CombatSetup.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/combat/MeleeWeaponScript.h"
#include "gameplay/combat/WeaponTable.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/HudBuilder.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/hud/InventoryUIController.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/hud/RadarHud.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveHud.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/models/CharacterModel.h"
#include "gameplay/models/ShotTracer.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/CharacterWeaponSelector.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/player/ThirdPersonController.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Creates an object under `parent` at a local position. The layer is copied once, at creation, so
// a parent must have its own layer before its children are made; the player's is set before the
// first call for that reason.
GameObject* Child(engine::Scene& scene, GameObject& parent, std::string name,
                  const Vector3& localPosition = {}, bool active = true) {
    GameObject* child = scene.CreateGameObject(std::move(name));
    child->layer = parent.layer;
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(localPosition);
    if (!active) child->SetActive(false);
    return child;
}

// Returns null after logging when the resource is missing, and leaves the substitute to the
// caller: a body falls back to the player's default controller, so the error can appear while the
// character still animates.
std::shared_ptr<const engine::AnimatorController> LoadController(const std::string& name) {
    auto text = engine::Resources::LoadText(name);
    if (!text) {
        engine::Debug::LogError("PlayerRig: the animation controller \"" + name + "\" is missing");
        return nullptr;
    }
    return engine::AnimatorController::Load(*text, name);
}

// One character's body under the player: the drawn shape, the feet, the weapon models and the selector.
Characters BuildBody(engine::Scene& scene, GameObject& bodies, const CharacterProfile& profile,
                     const std::shared_ptr<const engine::AnimatorController>& fallback,
                     const WeaponTable& weapons, const CombatSetup::Sounds& combatSounds) {
    // Each body starts inactive and this function leaves it so; the hero receives the finished
    // records and holds one for every character.
    GameObject* body = Child(scene, bodies, "Body_" + profile.name, {}, false);
    // The drawn body on its skeleton (animated by the player's Animator), its feet and its weapons.
    const CharacterModelParts model = CharacterModel::Build(*body, profile);

    Characters record;
    record.Player = body;
    record.animcontroller = LoadController(profile.animcontroller);
    // If the default is null as well, the record keeps a null controller.
    if (!record.animcontroller) record.animcontroller = fallback;
    record.LeftFootPoint = model.leftFoot;
    record.RightFootPoint = model.rightFoot;
    record.ExtraLeftFootPoint = model.extraLeftFoot;
    record.ExtraRightFootPoint = model.extraRightFoot;
    // Camera framing and growth limits are copied per character, so a large body can have its own
    // distances and its own largest scale.
    record.CameraDistance = profile.CameraDistance;
    record.CameraHeight = profile.CameraHeight;
    record.scaleIncreasePerMeat = profile.scaleIncreasePerMeat;
    record.maxScale = profile.maxScale;
    record.defaultscale = profile.defaultscale;
    record.minCameraDistance = profile.minCameraDistance;
    record.maxCameraDistance = profile.maxCameraDistance;
    record.minCameraHeight = profile.minCameraHeight;
    record.maxCameraHeight = profile.maxCameraHeight;

    // Weapons in the right hand: the bat and six pistols, hidden until drawn.
    auto* selector = body->AddComponent<CharacterWeaponSelector>();
    selector->BaseBallBat = model.bat;
    // A model without a bat leaves the selector's slot null and gets no melee script.
    if (model.bat) model.bat->AddComponent<MeleeWeaponScript>()->damagePower = 10;
    // Pointers to the selector's six named slots, so that the loop can fill them by index. Their
    // order must match the order of the model's pistols.
    engine::Ref<GameObject>* pistols[] = {&selector->Pistol1, &selector->Pistol2, &selector->Pistol3,
                                          &selector->Pistol4, &selector->Pistol5, &selector->Pistol6};
    for (int k = 0; k < 6; ++k) {
        const PistolParts& pistol = model.pistols[static_cast<std::size_t>(k)];
        // A missing pistol leaves its slot unset and does not shift the others: without index 2,
        // Pistol3 stays empty and index 3 still goes to Pistol4.
        if (pistol.root == nullptr) continue;
        auto* fire = pistol.root->AddComponent<FireScript>();
        // Relies on the six pistol types being consecutive in WeaponType: k = 0 gives Pistol1 and
        // k = 5 the value five above it. Inserting another type between them would give the later
        // pistols the wrong type.
        fire->weapontype = static_cast<WeaponType>(static_cast<int>(WeaponType::Pistol1) + k);
        fire->firingPoint = pistol.firingPoint;
        fire->muzzle = pistol.muzzleFlash;
        // The type, firing point and muzzle are set before this call, so they are in place while
        // the script is configured.
        CombatSetup::ConfigurePistol(*fire, weapons, combatSounds);
        // The pooled bullets draw themselves and their impacts: the model's own shot tracer stands down.
        if (auto* tracer = pistol.root->GetComponent<ShotTracer>()) tracer->SetEnabled(false);
        *pistols[k] = pistol.root;
    }
    record.weaponselector = selector;
    return record;
}

// The burst of light around the player when meat makes the body grow.
engine::ParticleSystem* AddGrowthEffect(engine::Scene& scene, GameObject& player) {
    GameObject* holder = Child(scene, player, "PowerUp", {0.0f, 0.2f, 0.0f});
    // Turned by -90 degrees about x so that the cone, which opens along its forward axis, points
    // up.
    holder->transform().SetLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    auto* ps = holder->AddComponent<engine::ParticleSystem>();
    // A one-shot effect: it neither loops nor starts by itself, and with a rate of zero its
    // particles come only from the burst of 40 at time 0. Each play therefore has to be started
    // from outside.
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 0.6f;
    ps->main.startLifetime = 0.9f;
    ps->main.startSpeed = 2.5f;
    ps->main.startSize = 0.18f;
    ps->main.startColor = Color(1.0f, 0.85f, 0.3f, 1.0f);
    ps->main.gravityModifier = -0.1f;
    // Simulated in world space, so the sparks stay where they were born when the player runs on;
    // the slightly negative gravity lets them drift upwards.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 40}};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    ps->shape.angle = 35.0f;
    ps->shape.radius = 0.6f;
    ps->renderer.blendMode = engine::ParticleBlendMode::Additive;
    ps->colorOverLifetime.enabled = true;
    // The end colour has zero alpha, so the particles fade out over their lifetime and do not
    // vanish at once.
    ps->colorOverLifetime.end = Color(1.0f, 0.5f, 0.1f, 0.0f);
    return ps;
}

}  // namespace

PlayerRig PlayerRig::Build(engine::Scene& scene, const PlayerRigOptions& options) {
    // A named local, so the scope lasts until the function returns and all the objects and the
    // wiring below are made inside it. As a temporary it would end on this very line.
    engine::Engine::ConstructionScope batch;
    engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
    PlayerRig rig;

    // A controller or sound library given in the options wins; the resources are read only when
    // none is given. The controller chosen here drives the player's Animator and is also the
    // fallback for each body.
    std::shared_ptr<const engine::AnimatorController> controller = options.defaultController;
    if (!controller) controller = LoadController("animation/PlayerAnimator");
    std::shared_ptr<const engine::AudioClipLibrary> sounds = options.sounds;
    if (!sounds) {
        auto library = std::make_shared<engine::AudioClipLibrary>();
        if (auto text = engine::Resources::LoadText("sounds/GameplaySounds"))
            library->Load(*text, "GameplaySounds");
        else
            engine::Debug::LogWarning(
                "PlayerRig: the sound table \"sounds/GameplaySounds\" is missing; no gameplay sounds");
        // Assigned even when the table was missing, so the library is then empty but not null and
        // can be dereferenced below.
        sounds = library;
    }

    // Managers.
    GameObject* managers = scene.CreateGameObject("GameManager");
    auto* manager = managers->AddComponent<GameManager>();
    manager->controllerType = options.controllerType;
    manager->Environment = options.environment;
    rig.manager = manager;
    auto* audio = managers->AddComponent<AudioManager>();
    audio->audioSource = managers->AddComponent<engine::AudioSource>();
    audio->audioSource->playOnAwake = false;
    GameObject* swimObject = Child(scene, *managers, "SwimmingSound");
    audio->audioSource_Swimming = swimObject->AddComponent<engine::AudioSource>();
    audio->audioSource_Swimming->playOnAwake = false;
    audio->AssignClips(*sounds);
    // Without a swimming clip the source still exists, just with no clip set here, so the hero can
    // be given it in any case.
    if (auto swim = sounds->Find("swimming")) audio->audioSource_Swimming->SetClip(swim);
    rig.audio = audio;
    MusicManager::Create(scene);  // the process-wide player; a copy destroys itself when one lives already
    rig.inventory = managers->AddComponent<InventoryManager>();
    auto* objectives = managers->AddComponent<ObjectiveManager>();
    // The objective path on an object of its own, turned to face down so that its line lies flat on the
    // ground (ObjectiveHud gives it its look).
    GameObject* path = Child(scene, *managers, "ObjectivePath");
    path->transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    objectives->pathdraw = path->AddComponent<NavmeshPathDraw>();
    rig.objectives = objectives;
    rig.map = managers->AddComponent<MapAndRadarManager>();

    // The player.
    GameObject* player = scene.CreateGameObject("Player");
    player->tag = "Player";
    player->layer = kPlayerLayer;
    player->transform().SetPositionAndRotation(options.spawnPosition,
                                               Quaternion::Euler(0, options.spawnYaw, 0));
    auto* capsule = player->AddComponent<engine::CharacterController>();
    capsule->SetHeight(kCapsuleHeight);
    capsule->SetRadius(kCapsuleRadius);
    // Centred at half its height, the capsule has its bottom at the object's origin: the player's
    // position is the point at its feet, and the spawn position is given for the feet too.
    capsule->SetCenter({0.0f, kCapsuleHeight * 0.5f, 0.0f});
    capsule->SetStepOffset(0.3f);
    capsule->SetSlopeLimit(45.0f);
    player->AddComponent<engine::Animator>(controller);
    auto* motor = player->AddComponent<ThirdPersonController>();
    auto* hero = player->AddComponent<HeroController>();
    hero->Speed = options.walkSpeed;
    hero->SprintSpeed = options.sprintSpeed;
    hero->thirdPersonController = motor;
    // The same source that the audio manager holds, not a second one: a change to its clip or
    // volume through either is heard by both.
    hero->audioSourceSwim = audio->audioSource_Swimming;
    GameObject* cameraRoot = Child(scene, *player, "PlayerCameraRoot", {0.0f, kCameraRootHeight, 0.0f});
    // The hero and the camera share this transform: it is also the camera's view target below.
    hero->playerCameraRoot = &cameraRoot->transform();
    GameObject* bodies = Child(scene, *player, "Bodies");
    const WeaponTable weapons = WeaponTable::Load();
    const CombatSetup::Sounds combatSounds = CombatPrefabs::LoadSounds();
    // Characters are appended in roster order, so index i in the hero's list is entry i of the
    // roster. The weapon table and sounds are loaded once, before the loop, and shared by the
    // bodies and the pool.
    for (const CharacterProfile& profile : options.roster.characters)
        hero->Characters.push_back(BuildBody(scene, *bodies, profile, controller, weapons, combatSounds));
    hero->powerup = AddGrowthEffect(scene, *player);
    GameObject* swimEffect = Child(scene, *player, "SwimmingParticle", {0.0f, 0.9f, 0.0f}, false);
    auto* splash = swimEffect->AddComponent<engine::ParticleSystem>();
    splash->main.startSpeed = 1.0f;
    splash->main.startLifetime = 0.6f;
    splash->main.startSize = 0.15f;
    splash->main.startColor = Color(0.8f, 0.9f, 1.0f, 0.8f);
    splash->emission.rateOverTime = 20.0f;
    // The motor is handed the inactive object, not the particle system on it.
    motor->SwimmingParticle = swimEffect;
    rig.hero = hero;
    rig.motor = motor;

    // The camera.
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<engine::AudioListener>();
    auto* camera = cameraObject->AddComponent<AdvancedTPSCamera>();
    camera->viewTarget = &cameraRoot->transform();
    camera->aimingTargetHeight = kAimingRootHeight;
    // The camera collides with the layers the motor uses as its default ground, so a change to
    // that constant affects both.
    camera->collisionLayers = ThirdPersonController::kDefaultGroundLayers;
    // The offset is along the world axes and ignores the spawn yaw: a spawn at (10, 0, 5) puts the
    // camera at (10, 3, 1) whichever way the player faces.
    cameraObject->transform().SetPosition(options.spawnPosition + Vector3(0.0f, 3.0f, -4.0f));
    motor->mainCamera = cameraObject;
    rig.camera = camera;

    // The HUD.
    GameObject* canvas = scene.CreateGameObject("GameCanvas");
    auto* hud = canvas->AddComponent<GameCanvas_Controller>();
    hud->HeroControllerObj = player;
    // The player is the current object at the start. The autopilot's flying steps read this same
    // field to find the vehicle they steer, so it has to point at the vehicle by then.
    hud->CurrentPlayer = player;
    hud->TPSCamera = cameraObject;
    HudBuildOptions hudOptions;
    hudOptions.controllerType = options.controllerType;
    // One flag per character in roster order, true for the kind "dinosaur" alone. Characters of
    // other kinds need their false entry too, or the later flags would move to the wrong index.
    for (const CharacterProfile& profile : options.roster.characters)
        hudOptions.characterRoars.push_back(profile.kind == "dinosaur");
    hudOptions.inventory = rig.inventory;
    hudOptions.map = rig.map;
    rig.joystick = HudBuilder::Build(scene, *hud, *canvas, hudOptions);
    ObjectiveHud::Build(*canvas, *managers, *objectives);
    RadarHud::Build(scene, *canvas, *managers, rig.map.get());
    rig.hud = hud;
    // The character shop of the inventory: one entry per character of the roster, priced as in the menu.
    if (auto* shop =
            hud->Panel_Inventory ? hud->Panel_Inventory->GetComponent<InventoryUIController>() : nullptr) {
        // Reached only when the HUD has an inventory panel with its controller on it, so this step
        // has to follow the HUD build.
        const MenuContent menu = MenuContent::Load(true);
        std::vector<std::string> names;
        std::vector<std::vector<float>> colours;
        std::vector<int> prices;
        for (std::size_t i = 0; i < options.roster.characters.size(); ++i) {
            names.push_back(options.roster.characters[i].name);
            colours.push_back(options.roster.characters[i].body.color);
            // The roster index is used directly as the menu index, so the menu must list its
            // characters in the same order for the prices to match.
            prices.push_back(menu.CharacterAt(i).Price);
        }
        // The row goes on the panel's "Card" child, or on the panel itself when there is no such
        // child.
        engine::Transform* card = hud->Panel_Inventory->transform().Find("Card");
        shop->BuildCharacterRow(card != nullptr ? card->gameObject() : *hud->Panel_Inventory, names, colours,
                                prices);
    }
    if (auto* map = rig.map.get()) {
        // The map was made with the managers, before the player and the camera existed, so it gets
        // both here.
        map->Actor = &player->transform();
        map->ActorCamera = &cameraObject->transform();
    }
    // Wired this late for the same reason: the path was created before the player it starts from.
    objectives->pathdraw->startPoint = &player->transform();
    // Built from the same weapon table and sounds that configured the pistols, so the two agree on
    // each weapon's data.
    rig.pool = CombatSetup::BuildPool(scene, weapons, combatSounds);
    return rig;
}

}  // namespace MetroSandbox
