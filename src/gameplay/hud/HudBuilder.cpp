// HudBuilder: the HUD's layout. Sections: the canvas; the on-foot controls; the vehicle groups; the prompt
// and hints; the top row; the tutorial hints and the growth notice; the map; the panels.

#include "gameplay/hud/HudBuilder.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/HudAutoHide.h"
#include "gameplay/hud/HudButtonTint.h"
#include "gameplay/hud/HudHoldButton.h"
#include "gameplay/hud/HudWidgets.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/hud/InventorySlot.h"
#include "gameplay/hud/InventoryUIController.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/hud/SettingsScript.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/player/Touchpad.h"
#include "gameplay/vehicles/BikeButtonsAssign.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using W = HudWidgets;

namespace {

// Anchors are fractions of the parent with y pointing up, and every position in the layout is an
// offset from one of them in canvas units. Things hung from the right or top edge therefore take a
// negative x or y: {-40, 40} at kBottomRight lies 40 left of the corner and 40 above it.
const Vector2 kTopLeft(0, 1), kTop(0.5f, 1), kTopRight(1, 1), kLeft(0, 0.5f), kCentre(0.5f, 0.5f),
    kRight(1, 0.5f), kBottomLeft(0, 0), kBottom(0.5f, 0), kBottomRight(1, 0);
// Neighbouring phone buttons are placed 130 apart (40, 170, 300, 430, 560), which leaves 20
// between squares of 110. Those positions are written out at each call, so a new size here needs
// new positions there too.
constexpr float kPhoneButton = 110.0f;

// The parts of the HUD the builder shares between sections.
struct Context {
    // The references are borrowed and the Context is a local of HudBuilder::Build, so nothing that
    // outlives the build, above all a button listener, may keep a pointer to it.
    engine::Scene& scene;
    GameCanvas_Controller& hud;
    GameObject& canvas;
    GameObject& play;  // what play shows (controls, prompt, top row, hints); faded out while the map shows
    // The handle that listeners copy: unlike `hud`, it can be asked later whether the HUD still
    // exists.
    engine::Ref<GameCanvas_Controller> self;

    // A listener calling `click` on the HUD while it lives.
    std::function<void()> Call(void (GameCanvas_Controller::*click)()) const {
        // The handle is copied into a local so that the lambda captures it by value. Capturing a
        // member would capture `this`, the Context, which is gone by the time a button is clicked.
        // Once the HUD is destroyed the handle gives null and the click does nothing.
        engine::Ref<GameCanvas_Controller> ref = self;
        return [ref, click] {
            if (GameCanvas_Controller* h = ref.get()) (h->*click)();
        };
    }
};

// A round-ish phone button: a translucent square with a bold caption, acting on a click.
GameObject* PhoneButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                        const std::string& text, std::function<void()> click, float size = kPhoneButton) {
    engine::Button* button = W::TextButton(parent, name, anchor, position, {size, size}, text, 24,
                                           W::kPhoneButton, std::move(click));
    return &button->gameObject();
}

// A phone button that acts while held; `down` and `up` run at press and release.
HudHoldButton* HoldButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          const std::string& text, std::function<void()> down = {},
                          std::function<void()> up = {}) {
    // Assembled by hand, not through W::TextButton, because holding needs separate press and
    // release events where a button reports one click.
    GameObject* object = W::Rect(parent, name, anchor, position, {kPhoneButton, kPhoneButton});
    W::Fill(*object, W::kPhoneButton);
    object->AddComponent<HudButtonTint>();
    auto* hold = object->AddComponent<HudHoldButton>();
    // Empty functions are not registered, since calling an empty std::function throws. The car and
    // bike buttons pass neither, so they get no listener here; the helicopter's two pass both.
    if (down) hold->onDown.AddListener(std::move(down));
    if (up) hold->onUp.AddListener(std::move(up));
    W::Caption(*object, text, 22, TextAnchor::MiddleCenter, true);
    return hold;
}

// A line of keyboard hints over a dark backing, shown under keyboard and mouse only.
GameObject* KeyHints(Context& c, GameObject& parent, const std::string& text, Vector2 anchor,
                     Vector2 position, float width) {
    GameObject* hints = W::Rect(parent, "KeyHints", anchor, position, {width, 36.0f});
    W::Fill(*hints, W::kBacking, false);
    W::Caption(*hints, text, 21, TextAnchor::MiddleCenter, false, W::kSubtle);
    // Joining keyboardOnly is what ties the line to the scheme, so callers only place it. Inside a
    // vehicle group it shows when both the group and the scheme allow it.
    c.hud.keyboardOnly.push_back(hints);
    return hints;
}

// The part of a full-screen panel its card is centred in: the screen below a banner at the top (the HUD
// moves and shrinks it with the top row).
GameObject& ModalArea(Context& c, GameObject& backdrop) {
    GameObject* area = W::Stretch(backdrop, "Area");
    // Only the inner area is registered for moving and shrinking. The backdrop itself keeps its
    // full size, so the scene stays covered behind a card that has been pushed down.
    c.hud.modalAreas.push_back(area);
    return *area;
}

void BuildCanvas(GameObject& canvasObject) {
    auto* canvas = canvasObject.AddComponent<engine::Canvas>();
    // With this mode all sizes and offsets in the layout are units of the reference resolution,
    // not pixels of the device.
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {HudBuilder::kReferenceWidth, HudBuilder::kReferenceHeight};
    // Halfway between following the width and following the height, so neither dimension alone
    // decides the scale when the screen's shape differs from the reference.
    canvas->matchWidthOrHeight = 0.5f;
    canvasObject.AddComponent<engine::EventSystem>();
}

// Both overlays go under the Effects object, which is created before the play layer and the
// panels. They therefore tint or darken the world while the controls and cards stay readable on
// top.
void BuildEffects(Context& c, GameObject& parent) {
    GameObject* damage = W::Stretch(parent, "Image_Damage");
    // The flash object stays active and merely starts with alpha 0, so showing it is a change of
    // colour. The sleeping overlay below is the other way round: its colour is final and the
    // object is switched.
    c.hud.Image_Damage = W::Fill(*damage, Color(0, 0, 0, 0), false);
    GameObject* sleeping = W::Stretch(parent, "Image_Sleeping", 0.0f, false);
    c.hud.Image_Sleeping = W::Fill(*sleeping, Color(0.0f, 0.0f, 0.02f, 0.92f), false);
}

// Everything used on foot hangs under HumanControls, so one switch hides it all when a vehicle
// takes over. The joystick is handed back because Build returns it to its caller.
SimpleJoystick* BuildOnFoot(Context& c) {
    GameObject* human = W::Stretch(c.play, "HumanControls");
    c.hud.HumanControls = human;
    // The touchpad takes the right half of the screen below the joystick and the buttons (later siblings are
    // on top), so a finger on either never turns the camera instead.
    GameObject* touchpad = W::Stretch(*human, "Touchpad");
    touchpad->GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0.0f}, {1.0f, 1.0f});
    Touchpad::AddTo(*touchpad);
    c.hud.Touchpad = touchpad;
    GameObject* stick = W::Rect(*human, "Joystick", kBottomLeft, {60, 60}, {220, 220});
    W::Fill(*stick, Color(1, 1, 1, 0.18f));
    SimpleJoystick* joystick = SimpleJoystick::AddTo(*stick, 60.0f);
    c.hud.Joystick = stick;

    // The on-foot buttons form a grid with a step of 130: JUMP and HIT in the bottom row, USE and
    // SHIELD above them, and ROAR as a third column at -300. A new button needs a free cell,
    // because overlapping siblings would take each other's touches.
    c.hud.Button_Jump = PhoneButton(*human, "Button_Jump", kBottomRight, {-40, 40}, "JUMP",
                                    c.Call(&GameCanvas_Controller::Click_Button_Jump));
    c.hud.Button_Hit = PhoneButton(*human, "Button_Hit", kBottomRight, {-170, 40}, "HIT",
                                   c.Call(&GameCanvas_Controller::Click_Hit_Button));
    GameObject* interact = PhoneButton(*human, "Button_Interact", kBottomRight, {-40, 170}, "USE",
                                       c.Call(&GameCanvas_Controller::Click_Interact_Button));
    interact->SetActive(false);  // shown beside something to use
    c.hud.Button_Interact = interact;
    GameObject* shield = PhoneButton(*human, "Button_Shield", kBottomRight, {-170, 170}, "SHIELD", {});
    shield->SetActive(false);  // nothing raises a shield yet
    c.hud.Button_Shield = shield;
    // The roar button: the vehicles switch the holder, the character's kind switches the face.
    GameObject* roar = W::Rect(*human, "Button_Roar", kBottomRight, {-300, 40}, {kPhoneButton, kPhoneButton});
    // The button is visible only when holder and face are both on. A dinosaur in a car has the
    // face on and the holder off; another character on foot has the holder on and the face off.
    // Neither switch has to know the state of the other.
    GameObject* face = PhoneButton(*roar, "Face", kCentre, {0, 0}, "ROAR",
                                   c.Call(&GameCanvas_Controller::Click_Roar_Button));
    face->GetComponent<engine::Image>()->color = Color(0.95f, 0.55f, 0.15f, 0.45f);
    // The tint holds a base colour of its own, so it gets the same orange as the image; otherwise
    // it would still work from the grey-box colour PhoneButton started with.
    face->GetComponent<HudButtonTint>()->SetBase(Color(0.95f, 0.55f, 0.15f, 0.45f));
    face->SetActive(false);
    c.hud.Button_Roar = roar;
    c.hud.roarFace = face;
    KeyHints(c, *human,
             "WASD move  \xC2\xB7  Space jump  \xC2\xB7  Shift sprint  \xC2\xB7  E use  \xC2\xB7  Q weapon  "
             "\xC2\xB7  "
             "I inventory  \xC2\xB7  M map  \xC2\xB7  Esc pause",
             kBottom, {0, 12}, 1180.0f);
    return joystick;
}

// A vehicle group: hidden; inside it the phone buttons (mobile) and the keyboard hint (keyboard and mouse).
GameObject* VehicleGroup(Context& c, const std::string& name, const std::string& keys, GameObject*& buttons) {
    // The group starts switched off while its children stay on. Vehicle code turns the group on
    // and the scheme has already decided which child shows, so neither has to repeat the other's
    // work.
    GameObject* group = W::Stretch(c.play, name, 0.0f, false);
    // Handed back through the reference parameter. The caller reuses one variable for all three
    // groups, so a group's buttons must be added before VehicleGroup is called for the next one.
    buttons = W::Stretch(*group, "Buttons");
    c.hud.phoneOnly.push_back(buttons);
    KeyHints(c, *group, keys, kBottom, {0, 14}, 760.0f);
    return group;
}

// The car's and the bike's buttons stand in one row along the bottom edge: the right-hand column above them
// belongs to the radar, which a banner at the top of the screen pushes down that far.
void BuildVehicleGroups(Context& c) {
    GameObject* buttons = nullptr;
    // A hex escape swallows every hex digit that follows it, so the spaces after the separator
    // also end the escape. A digit or a letter from A to F placed directly behind it would change
    // the character.
    const std::string dot = "  \xC2\xB7  ";

    c.hud.CarControls =
        VehicleGroup(c, "CarControls", "W S drive" + dot + "A D steer" + dot + "E get out", buttons);
    HoldButton(*buttons, "Button_Left", kBottomLeft, {40, 40}, "LEFT");
    HoldButton(*buttons, "Button_Right", kBottomLeft, {170, 40}, "RIGHT");
    HoldButton(*buttons, "Button_Accelerate", kBottomRight, {-40, 40}, "GAS");
    HoldButton(*buttons, "Button_Brake", kBottomRight, {-170, 40}, "BRAKE");
    HoldButton(*buttons, "Button_Handbrake", kBottomRight, {-300, 40}, "HAND");
    // Unlike the hold buttons beside it, leaving the car is a single click, so it goes through
    // PhoneButton and calls the HUD directly.
    PhoneButton(*buttons, "Button_CarOut", kBottomRight, {-430, 40}, "OUT",
                c.Call(&GameCanvas_Controller::VehicleCarOut));

    c.hud.BikeControls =
        VehicleGroup(c, "BikeControls", "W S ride" + dot + "A D lean" + dot + "E get off", buttons);
    HoldButton(*buttons, "Left", kBottomLeft, {40, 40}, "LEFT");
    HoldButton(*buttons, "Right", kBottomLeft, {170, 40}, "RIGHT");
    HoldButton(*buttons, "Accelerator", kBottomRight, {-40, 40}, "GAS");
    HoldButton(*buttons, "Break", kBottomRight, {-170, 40}, "BRAKE");
    // The bike has one button more than the car: WHEELIE takes the place at -300, which moves HAND
    // to -430 and OUT to -560. All of them keep y at 40 to stay in the single row.
    HoldButton(*buttons, "HandBreak", kBottomRight, {-430, 40}, "HAND");
    HoldButton(*buttons, "Wheelie", kBottomRight, {-300, 40}, "WHEELIE");
    PhoneButton(*buttons, "Button_BikeOut", kBottomRight, {-560, 40}, "OUT",
                c.Call(&GameCanvas_Controller::VehicleOut));
    // Comes after the row is complete, so the group already holds all of its buttons when the
    // component is added.
    BikeButtonsAssign::AddTo(*c.hud.BikeControls);

    c.hud.HeliControls = VehicleGroup(
        c, "HeliControls", "Space climb" + dot + "Shift descend" + dot + "W A S D fly" + dot + "E get out",
        buttons);
    // Press and release are separate calls on the HUD, so both listeners belong together; without
    // the second one the HUD would never hear that the finger was lifted. UP stands above DOWN in
    // the same column.
    HoldButton(*buttons, "Button_Up", kBottomRight, {-300, 170}, "UP",
               c.Call(&GameCanvas_Controller::Helicopter_Up_Down),
               c.Call(&GameCanvas_Controller::Helicopter_Up_Up));
    HoldButton(*buttons, "Button_Down", kBottomRight, {-300, 40}, "DOWN",
               c.Call(&GameCanvas_Controller::Helicopter_Down_Down),
               c.Call(&GameCanvas_Controller::Helicopter_Down_Up));

    // The airplane's engine power, bottom to top; the airplane shows it while flown.
    GameObject* power = W::Rect(c.play, "Slider_EnginePower", kRight, {-30, 40}, {64, 300}, false);
    W::Fill(*power, W::kBacking);
    // The positive y at a top anchor lifts the title out of the slider's rectangle, so it does not
    // cover the track. As a child it still appears and disappears with the slider.
    W::Label(*W::Rect(*power, "Title", kTop, {0, 34}, {120, 30}), "POWER", 20, TextAnchor::MiddleCenter,
             true);
    // The margin of 10 keeps the backing visible around the fill even at full power.
    GameObject* fillArea = W::Stretch(*power, "Fill Area", 10.0f);
    GameObject* fill = W::Stretch(*fillArea, "Fill");
    W::Fill(*fill, W::kAccent, false);
    auto* slider = power->AddComponent<engine::Slider>();
    slider->direction = engine::SliderDirection::BottomToTop;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    // The range is set before the listener is added below, so a value clamped here cannot call
    // Change_Engine in the middle of the build.
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(150.0f);
    engine::Ref<GameCanvas_Controller> ref = c.self;
    // Written out because Call makes a listener without arguments and this event passes a float.
    // The float is ignored: Change_Engine takes no argument and works from the slider itself,
    // which it reaches through Slider_EnginePower.
    slider->onValueChanged.AddListener([ref](float) {
        if (GameCanvas_Controller* h = ref.get()) h->Change_Engine();
    });
    c.hud.Slider_EnginePower = slider;
}

void BuildPrompt(Context& c) {
    GameObject* prompt = W::Rect(c.play, "InteractionText", kBottom, {0, 130}, {620, 52}, false);
    W::Fill(*prompt, W::kBacking, false);
    // The box starts hidden and empty, so showing a prompt means both setting the text and
    // switching the object on.
    c.hud.InteractionText = W::Label(*prompt, "", 28, TextAnchor::MiddleCenter, true);
}

void BuildTopRow(Context& c, const HudBuildOptions& options) {
    GameObject* top = W::Stretch(c.play, "TopArea");
    // Must be set before BuildHints runs, because HintCard places its cards in this area and falls
    // back to the play layer when it is empty. Whatever hangs in it moves down with the row.
    c.hud.topArea = top;

    // The player's card: portrait, name, health.
    GameObject* card = W::Rect(*top, "PlayerCard", kTopLeft, {16, -16}, {350, 96});
    W::Fill(*card, W::kBacking, false);
    GameObject* frame = W::Rect(*card, "PortraitFrame", kTopLeft, {10, -10}, {76, 76});
    W::Fill(*frame, W::kText, false);
    // The margin of 3 lets the frame's colour show as a border. The fill colour is a placeholder
    // until a portrait is applied.
    c.hud.ProfilePic = W::Fill(*W::Stretch(*frame, "ProfilePic", 3.0f), W::kButton, false);
    c.hud.Name = W::Label(*W::Rect(*card, "Name", kTopLeft, {100, -10}, {240, 36}), "Player", 28,
                          TextAnchor::MiddleLeft, true);
    GameObject* healthBack = W::Rect(*card, "HealthBar", kTopLeft, {100, -56}, {236, 28});
    W::Fill(*healthBack, Color(0.22f, 0.05f, 0.05f, 0.95f), false);
    auto* health = W::Fill(*W::Stretch(*healthBack, "Fill", 3.0f), Color(0.90f, 0.18f, 0.16f, 1.0f), false);
    // With the Filled type the bar's length follows the image's fill amount, so a health change
    // needs no resizing. With a plain image the bar would be drawn at full length whatever the
    // health.
    health->type = engine::ImageType::Filled;
    c.hud.Image_Health = health;

    // Cash.
    GameObject* cash = W::Rect(*top, "CashCard", kTopRight, {-16, -16}, {220, 60});
    W::Fill(*cash, W::kBacking, false);
    GameObject* coin = W::Rect(*cash, "Coin", kLeft, {12, 0}, {38, 38});
    W::Fill(*coin, W::kAccent, false);
    W::Caption(*coin, "$", 28, TextAnchor::MiddleCenter, true, Color(0.25f, 0.16f, 0.02f, 1.0f));
    // Right-aligned, so a longer amount grows towards the coin and the last digit stays in place.
    // The "0" stands until Update_Text_Coin runs.
    c.hud.Text_Coin = W::Label(*W::Rect(*cash, "Text_Coin", kRight, {-14, 0}, {150, 48}), "0", 32,
                               TextAnchor::MiddleRight, true);

    // The phone's buttons along the top: pause in the middle, inventory and map under the cash.
    GameObject* pause = &W::TextButton(*top, "Button_Pause", kTop, {0, -16}, {76, 76}, "II", 34,
                                       W::kPhoneButton, c.Call(&GameCanvas_Controller::Click_ButtonPause))
                             ->gameObject();
    // Starts hidden and is not listed in phoneOnly, so it does not follow that list's switching;
    // it is turned on through the Button_Pause reference.
    pause->SetActive(false);
    c.hud.Button_Pause = pause;
    GameObject* bag = &W::TextButton(*top, "Button_Inventory", kTopRight, {-16, -88}, {104, 64}, "BAG", 24,
                                     W::kPhoneButton, c.Call(&GameCanvas_Controller::Show_Inventory))
                           ->gameObject();
    bag->SetActive(false);
    // The inventory manager may be absent. The button is then still built, but it stays hidden and
    // nobody is given a reference to it.
    if (InventoryManager* inventory = options.inventory.get()) inventory->Button_Inventory = bag;
    // The scheme switches this wrapper while the map manager receives the button inside it. The
    // manager can therefore hide or show its button without bringing it back under keyboard and
    // mouse.
    GameObject* mapButtons = W::Stretch(*top, "MapButtonArea");
    c.hud.phoneOnly.push_back(mapButtons);
    // Copied out because the listeners capture it by value; `options` belongs to the caller and
    // need not exist when the button is tapped.
    engine::Ref<MapAndRadarManager> map = options.map;
    GameObject* mapButton = &W::TextButton(*mapButtons, "ButtonMap", kTopRight, {-128, -88}, {104, 64}, "MAP",
                                           24, W::kPhoneButton,
                                           [map] {
                                               if (MapAndRadarManager* m = map.get()) m->Click_Show_Map();
                                           })
                                 ->gameObject();
    if (MapAndRadarManager* m = map.get()) m->ButtonMap = mapButton;

    // Warnings: the fixed one (a locked door) and the objective's, one under the other.
    GameObject* locked = W::Rect(*top, "Panel_Warning", kTop, {0, -110}, {460, 64}, false);
    W::Fill(*locked, Color(0.55f, 0.10f, 0.08f, 0.88f), false);
    W::Caption(*locked, "LOCKED!", 34, TextAnchor::MiddleCenter, true);
    c.hud.Panel_Warning = locked;
    // The two warnings can show together: the locked one spans 110 to 174 below the top edge, and
    // this one starts at 186, leaving 12 between them.
    GameObject* warning = W::Rect(*top, "Panel_Objective_Warning", kTop, {0, -186}, {620, 64}, false);
    W::Fill(*warning, W::kBacking, false);
    // The text has to stay on the panel's first child, since that is where the warning text is
    // looked up. A decoration added to this panel belongs after it.
    W::Label(*W::Stretch(*warning, "Text", 8.0f), "", 28, TextAnchor::MiddleCenter, true, W::kAccent);
    c.hud.Panel_Objective_Warning = warning;
}

// A hint card at the left: a title, a body per scheme, and a way to close it (a button or Enter).
GameObject* HintCard(Context& c, const std::string& name, const std::string& title,
                     const std::string& phoneBody, const std::string& keyboardBody) {
    // Under the player card, in the top row's area (so a banner at the top moves it down too).
    GameObject* area = c.hud.topArea ? c.hud.topArea.get() : &c.play;
    // The player card starts at 16 and is 96 high, so it ends at 112; starting at 128 leaves the
    // same 16 as a gap. Both hint cards are built at this spot, so they would cover each other if
    // shown together.
    GameObject* card = W::Rect(*area, name, kTopLeft, {16, -128}, {440, 166}, false);
    W::Fill(*card, W::kCard);
    W::Fill(*W::Rect(*card, "Accent", kTopLeft, {0, 0}, {6, 166}), W::kAccent, false);
    W::Label(*W::Rect(*card, "Title", kTopLeft, {24, -12}, {400, 40}), title, 30, TextAnchor::MiddleLeft,
             true, W::kAccent);
    // The two bodies share one rectangle, as do the button and the Enter line further down. Each
    // pair is split between phoneOnly and keyboardOnly, so the scheme leaves one of the two
    // visible.
    GameObject* phone = W::Rect(*card, "PhoneBody", kTopLeft, {24, -56}, {400, 80});
    W::Label(*phone, phoneBody, 22, TextAnchor::UpperLeft);
    c.hud.phoneOnly.push_back(phone);
    GameObject* keys = W::Rect(*card, "KeyboardBody", kTopLeft, {24, -56}, {400, 80});
    W::Label(*keys, keyboardBody, 22, TextAnchor::UpperLeft);
    c.hud.keyboardOnly.push_back(keys);
    GameObject* gotIt = &W::TextButton(*card, "Button_GotIt", kBottomRight, {-14, 14}, {150, 46}, "GOT IT",
                                       22, W::kAccent, c.Call(&GameCanvas_Controller::TutorialEnd))
                             ->gameObject();
    // The `true` includes inactive objects in the search. The card was created switched off, so
    // without it the caption could be missed and the result, used unchecked, would be null.
    gotIt->GetComponentInChildren<engine::Text>(true)->color = Color(0.12f, 0.08f, 0.02f, 1.0f);
    c.hud.phoneOnly.push_back(gotIt);
    GameObject* enter = W::Rect(*card, "EnterHint", kBottomRight, {-14, 14}, {240, 46});
    W::Label(*enter, "Enter: got it", 22, TextAnchor::MiddleRight, true, W::kSubtle);
    c.hud.keyboardOnly.push_back(enter);
    return card;
}

void BuildHints(Context& c) {
    c.hud.FightTutorial =
        HintCard(c, "FightTutorial", "FIGHT",
                 "Tap HIT to swing the bat or fire.\nDrag on the right half to look around.",
                 "Left mouse: swing the bat or fire.\nRight mouse: aim.  1 - 3: change weapon.");
    c.hud.DestroyTutotial =
        HintCard(c, "DestroyTutotial", "DESTROY",
                 "Knock out the enemies to clear the way.\nThey drop cash and ammunition.",
                 "Knock out the enemies to clear the way.\nThey drop cash and ammunition.");
    GameObject* meat = W::Rect(c.play, "MeatParticle", kCentre, {0, 120}, {320, 56}, false);
    W::Fill(*meat, Color(0.20f, 0.55f, 0.22f, 0.85f), false);
    W::Caption(*meat, "GROWING!", 32, TextAnchor::MiddleCenter, true);
    // The object starts off, so the countdown begins when the notice is shown, not at the build.
    // Code that shows it only has to activate it: OnEnable starts the wait, and after 1.5 s of
    // game time it goes off by itself.
    meat->AddComponent<HudAutoHide>()->seconds = 1.5f;
    c.hud.MeatParticle = meat;
}

void BuildMap(Context& c, const HudBuildOptions& options) {
    // Hangs on the canvas and not on the play layer, which is faded out while the map shows. The
    // panel gets no fill of its own: only the four edges are painted, so the map camera's picture
    // is seen through the middle.
    GameObject* panel = W::Stretch(c.canvas, "Panel_Map", 0.0f, false);
    const Color edge(0.09f, 0.10f, 0.14f, 1.0f);
    auto bar = [&](const char* name, Vector2 min, Vector2 max, Vector2 offMin, Vector2 offMax) {
        GameObject* b = W::Stretch(*panel, name);
        auto* rect = b->GetComponent<engine::RectTransform>();
        // Both anchors lie on one edge of the panel and the offsets then give the thickness. For
        // the header, min and max sit at y = 1 and the offsets run from -64 to 0: a strip 64 high
        // along the top at any screen width.
        rect->SetAnchors(min, max);
        rect->SetOffsetMin(offMin);
        rect->SetOffsetMax(offMax);
        W::Fill(*b, edge);
        return b;
    };
    GameObject* head = bar("Header", {0, 1}, {1, 1}, {0, -64}, {0, 0});
    bar("Left", {0, 0}, {0, 1}, {0, 0}, {12, 0});
    bar("Right", {1, 0}, {1, 1}, {-12, 0}, {0, 0});
    bar("Bottom", {0, 0}, {1, 0}, {0, 0}, {0, 12});
    W::Label(*W::Rect(*head, "Title", kCentre, {0, 0}, {400, 56}), "MAP", 36, TextAnchor::MiddleCenter, true);
    GameObject* keys = W::Rect(*head, "Hint", kRight, {-24, 0}, {300, 56});
    W::Label(*keys, "M to close", 24, TextAnchor::MiddleRight, false, W::kSubtle);
    c.hud.keyboardOnly.push_back(keys);
    engine::Ref<MapAndRadarManager> map = options.map;
    // Calls the same method as the button that opens the map, so opening and closing share one
    // path. It shares its end of the header with the keyboard hint, one per scheme.
    GameObject* close =
        &W::TextButton(*head, "Button_CloseMap", kRight, {-16, 0}, {140, 48}, "CLOSE", 24, W::kButton, [map] {
             if (MapAndRadarManager* m = map.get()) m->Click_Show_Map();
         })->gameObject();
    c.hud.phoneOnly.push_back(close);
    // The player: the view opens centred on them, their heading up.
    GameObject* you = W::Rect(*panel, "You", kCentre, {0, 0}, {22, 22});
    W::Fill(*you, Color(0.1f, 0.1f, 0.1f, 1.0f), false);
    W::Fill(*W::Stretch(*you, "Dot", 4.0f), W::kAccent, false);
    W::Label(*W::Rect(*panel, "YouLabel", kCentre, {0, -28}, {120, 30}), "YOU", 22, TextAnchor::MiddleCenter,
             true, W::kAccent);
    // The view from above, drawn over the world camera while the map shows.
    GameObject* cameraObject = c.scene.CreateGameObject("MapCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // A higher depth is drawn later, and the solid clear below wipes what was drawn before, so the
    // map replaces the world view instead of mixing with it.
    camera->depth = 10.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.12f, 0.16f, 0.12f, 1.0f);
    // Ground further than 400 units below the camera would be cut off, which limits the height the
    // camera can be placed at.
    camera->farClipPlane = 400.0f;
    // Off until the map opens; left on, it would cover the game's view from the first frame.
    cameraObject->SetActive(false);
    // Without a manager the panel and the camera are still built but stay switched off, and no
    // reference to them is kept here.
    if (MapAndRadarManager* m = map.get()) {
        m->Panel_Map = panel;
        m->TopDownCameraForMap = cameraObject;
    }
}

void BuildInventory(Context& c) {
    GameObject* backdrop = W::Backdrop(c.canvas, "Panel_Inventory");
    GameObject* card = W::Card(ModalArea(c, *backdrop), "Card", {800, 400}, "INVENTORY", 36);
    auto* icons = backdrop->AddComponent<InventoryUIController>();
    GameObject* inHand = W::Rect(*card, "InHand", kTopLeft, {28, -76}, {400, 44});
    W::Label(*W::Rect(*inHand, "Label", kLeft, {0, 0}, {120, 44}), "In hand", 24, TextAnchor::MiddleLeft,
             false, W::kSubtle);
    GameObject* melee = W::Rect(*inHand, "MeleeIcon", kLeft, {120, 0}, {110, 40});
    W::Fill(*melee, Color(0.62f, 0.42f, 0.22f, 1.0f), false);
    W::Caption(*melee, "BAT", 22, TextAnchor::MiddleCenter, true);
    // Placed exactly over the melee icon and created hidden. The two are alternatives, so whoever
    // shows one has to hide the other.
    GameObject* bullet = W::Rect(*inHand, "BulletIcon", kLeft, {120, 0}, {110, 40}, false);
    W::Fill(*bullet, Color(0.55f, 0.55f, 0.20f, 1.0f), false);
    W::Caption(*bullet, "GUN", 22, TextAnchor::MiddleCenter, true);
    icons->MeleeIcon = melee;
    icons->BulletIcon = bullet;
    InventorySlot::BuildRow(*card);
    W::TextButton(*card, "Button_Close", kBottom, {0, 24}, {240, 54}, "CLOSE", 26, W::kButton,
                  c.Call(&GameCanvas_Controller::Click_CloseInventory));
    GameObject* keys = W::Rect(*card, "Hint", kBottomRight, {-24, 34}, {220, 36});
    W::Label(*keys, "I or Esc to close", 20, TextAnchor::MiddleRight, false, W::kSubtle);
    c.hud.keyboardOnly.push_back(keys);
    c.hud.Panel_Inventory = backdrop;
}

void BuildPause(Context& c) {
    GameObject* backdrop = W::Backdrop(c.canvas, "Panel_Pause");
    GameObject* card = W::Card(ModalArea(c, *backdrop), "Card", {560, 620}, "PAUSED", 44);

    // Who is playing.
    GameObject* who = W::Rect(*card, "Profile", kTop, {0, -92}, {460, 72});
    GameObject* frame = W::Rect(*who, "PortraitFrame", kLeft, {0, 0}, {68, 68});
    W::Fill(*frame, W::kText, false);
    c.hud.Image_Profile = W::Fill(*W::Stretch(*frame, "Image_Profile", 3.0f), W::kButton, false);
    // This object carries no text itself; the label sits on its first child, which is where the
    // name is written.
    GameObject* nameObject = W::Rect(*who, "Text_Name", kLeft, {88, 0}, {370, 60});
    W::Label(*W::Stretch(*nameObject, "Text"), "", 30, TextAnchor::MiddleLeft, true);
    c.hud.Text_Name = nameObject;

    // Volumes.
    auto volume = [&](const char* name, const char* text, float y) {
        W::Label(*W::Rect(*card, std::string(name) + "Label", kTop, {-170, y}, {140, 40}), text, 26,
                 TextAnchor::MiddleLeft);
        // Volumes run from 0 to 1. No listener is attached here; the sliders are only published
        // through the HUD's references, and their starting values are set elsewhere too.
        return W::HorizontalSlider(*card, name, kTop, {60, y}, {300, 36}, 0.0f, 1.0f);
    };
    c.hud.MusicSlider = volume("MusicSlider", "Music", -186.0f);
    c.hud.SoundSlider = volume("SoundSlider", "Sound", -240.0f);

    // The way on.
    float y = -312.0f;
    // Captures `y` by reference, so every call moves the next button down by 72, a height of 58
    // plus a gap of 14: -312, -384, -456, -528. The last one ends at 586 in a card 620 high, so a
    // fifth button needs a taller card.
    auto button = [&](const char* name, const char* text, const Color& color, std::function<void()> click) {
        engine::Button* b =
            W::TextButton(*card, name, kTop, {0, y}, {400, 58}, text, 28, color, std::move(click));
        y -= 72.0f;
        return b;
    };
    engine::Button* resume =
        button("Button_Resume", "RESUME", W::kAccent, c.Call(&GameCanvas_Controller::Click_Continue));
    // Buttons filled with the accent colour get a dark caption in place of the default one, here
    // as on GOT IT and the game-over RESTART.
    resume->gameObject().GetComponentInChildren<engine::Text>(true)->color = Color(0.12f, 0.08f, 0.02f, 1.0f);
    button("Button_Settings", "SETTINGS", W::kButton, c.Call(&GameCanvas_Controller::Click_Settings));
    button("Button_Restart", "RESTART", W::kButton, c.Call(&GameCanvas_Controller::Click_Restart));
    button("Button_MainMenu", "MAIN MENU", W::kButton, c.Call(&GameCanvas_Controller::Click_BacktoMenu));
    c.hud.Panel_Pause = backdrop;
}

void BuildSettings(Context& c) {
    GameObject* backdrop = W::Backdrop(c.canvas, "Panel_Settings");
    GameObject* card = W::Card(ModalArea(c, *backdrop), "Card", {640, 420}, "SETTINGS", 40);
    // Centred with a height of 260 in a card of 420, the body leaves 80 above and below. The BACK
    // button needs 78 of the lower part (24 + 54), so a taller body would run into it.
    GameObject* body = W::Rect(*card, "Body", kCentre, {0, 0}, {640, 260});
    SettingsScript::BuildPanel(*body);
    W::TextButton(*card, "Button_Back", kBottom, {0, 24}, {240, 54}, "BACK", 26, W::kButton,
                  c.Call(&GameCanvas_Controller::Click_Close_Settings));
    GameObject* keys = W::Rect(*card, "Hint", kBottomRight, {-24, 34}, {160, 36});
    W::Label(*keys, "Esc: back", 20, TextAnchor::MiddleRight, false, W::kSubtle);
    c.hud.keyboardOnly.push_back(keys);
    c.hud.Panel_Settings = backdrop;
}

void BuildGameOver(Context& c) {
    GameObject* backdrop = W::Backdrop(c.canvas, "Panel_GameOver", Color(0.12f, 0.0f, 0.0f, 0.72f));
    // The card's own title stays empty because GAME OVER is drawn as a separate, larger label.
    GameObject* card = W::Card(ModalArea(c, *backdrop), "Card", {600, 370}, "", 40);
    // Recolours the card's accent if it has one. A card without a child of that name, or without
    // an image on it, simply keeps its look.
    if (engine::Transform* accent = card->transform().Find("Accent"))
        if (auto* image = accent->gameObject().GetComponent<engine::Image>()) image->color = W::kDanger;
    W::Label(*W::Rect(*card, "Title", kTop, {0, -26}, {560, 84}), "GAME OVER", 64, TextAnchor::MiddleCenter,
             true, Color(0.95f, 0.30f, 0.25f, 1.0f));
    W::Label(*W::Rect(*card, "Subtitle", kTop, {0, -114}, {560, 40}), "Your run is over.", 26,
             TextAnchor::MiddleCenter, false, W::kSubtle);
    // Both buttons use the same handlers as the pause panel, so Click_Restart and Click_BacktoMenu
    // must work from either. There is no way to close this panel back into play.
    engine::Button* restart = W::TextButton(*card, "Button_Restart", kTop, {0, -190}, {400, 62}, "RESTART",
                                            30, W::kAccent, c.Call(&GameCanvas_Controller::Click_Restart));
    restart->gameObject().GetComponentInChildren<engine::Text>(true)->color =
        Color(0.12f, 0.08f, 0.02f, 1.0f);
    W::TextButton(*card, "Button_MainMenu", kTop, {0, -270}, {400, 62}, "MAIN MENU", 30, W::kButton,
                  c.Call(&GameCanvas_Controller::Click_BacktoMenu));
    c.hud.Panel_GameOver = backdrop;
}

}  // namespace

// The order matters: the stored "Profile" is an index into this list, so moving an entry changes
// the portrait of existing players. An index outside the list shows the first one.
std::vector<PlayerPortrait> HudBuilder::DefaultPortraits() {
    return {{"avatar_red", Color(0.85f, 0.30f, 0.30f, 1.0f)},
            {"avatar_green", Color(0.30f, 0.70f, 0.35f, 1.0f)},
            {"avatar_blue", Color(0.25f, 0.45f, 0.90f, 1.0f)},
            {"avatar_gold", Color(0.90f, 0.70f, 0.20f, 1.0f)}};
}

// The order of the calls is part of the layout. Later siblings draw on top, so effects lie lowest,
// then the play layer, then the map and the panels, with game over last and uppermost. The top row
// precedes the hints, which are placed in it, and the scheme is applied at the end, when phoneOnly
// and keyboardOnly are complete.
SimpleJoystick* HudBuilder::Build(engine::Scene& scene, GameCanvas_Controller& hud, GameObject& canvasObject,
                                  const HudBuildOptions& options) {
    engine::Engine::ConstructionScope batch;  // every field below is in place when the widgets awake
    hud.characterRoars = options.characterRoars;
    // An empty list is replaced by the defaults, so entry 0, the fallback for a bad stored index,
    // always exists after the build.
    hud.PlayerIcons = options.portraits.empty() ? DefaultPortraits() : options.portraits;

    BuildCanvas(canvasObject);
    GameObject* effects = W::Stretch(canvasObject, "Effects");
    GameObject* play = W::Stretch(canvasObject, "PlayLayer");
    // One group over everything play shows, so a single fade hides controls, prompt, top row and
    // hints together and leaves the panels alone.
    hud.playLayer = play->AddComponent<engine::CanvasGroup>();
    Context c{scene, hud, canvasObject, *play, engine::Ref<GameCanvas_Controller>(&hud)};
    BuildEffects(c, *effects);
    SimpleJoystick* joystick = BuildOnFoot(c);
    BuildVehicleGroups(c);
    BuildPrompt(c);
    BuildTopRow(c, options);
    BuildHints(c);
    BuildMap(c, options);
    BuildInventory(c);
    BuildPause(c);
    BuildSettings(c);
    BuildGameOver(c);
    // The first frame already shows the scheme's controls (GameManager applies the scheme again on its
    // first frame, with the pointer).
    if (options.controllerType == ControllerType::Mobile)
        hud.Configure_For_Mobile();
    else
        hud.Configure_For_PCConsole();
    // The joystick exists under either scheme; with keyboard and mouse it is built all the same
    // and only hidden, so the caller gets a valid pointer in both cases.
    return joystick;
}

}  // namespace MetroSandbox
