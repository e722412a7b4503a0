// The main menu's character panel: the curved list of characters, the stats and the shop buttons, and the
// 3D showcase (one model per character of the roster on a turntable in front of the menu camera), shown
// while the panel is.

#include <cmath>
#include <memory>
#include <string>

#include "content/MainMenuScene.h"
#include "content/MainMenuSceneParts.h"
#include "content/MainMenuWidgets.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/CurvedScrollInput.h"
#include "frontend/CurvedVerticalScroll2D.h"
#include "frontend/EnableDisable.h"
#include "frontend/MainMenuManager.h"
#include "frontend/PanelManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;
using W = MainMenuWidgets;

namespace {

// Turns the showcase slowly, in real time (the menu may run at any time scale).
class ShowcaseTurntable : public engine::Component {
public:
    // One full turn takes 12 seconds at this speed.
    float degreesPerSecond = 30.0f;
    void Update() override {
        // Scaling by the frame's duration keeps the speed the same at any frame rate: at 60 frames
        // per second each step is half a degree.
        transform().Rotate(Vector3(0.0f, degreesPerSecond * engine::Time::unscaledDeltaTime, 0.0f));
    }
};

// Turns the roster's list of numbers into a colour. The list needs at least three entries; a
// fourth is the alpha, and without it the colour is opaque.
Color BodyColor(const ShowcaseRoster::Character& profile) {
    const auto& c = profile.body.color;
    return Color(c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f);
}

// Adds one coloured primitive under parent. Position and size are local to the parent, so the part
// follows when the model or the turntable turns. The mesh is shared between parts of the same
// type, which is why the size goes into the scale and not into the mesh.
GameObject* Part(engine::Scene& scene, GameObject& parent, const std::string& name,
                 engine::PrimitiveType type, const Vector3& position, const Vector3& size,
                 const Color& color) {
    GameObject* part = scene.CreateGameObject(name);
    part->transform().SetParent(&parent.transform(), false);
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(size);
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh::Shared(type));
    part->AddComponent<engine::MeshRenderer>()->material().SetColor(color);
    return part;
}

// A model of the character's body: a standing figure for a capsule body, a dinosaur on two or four legs for
// a box body, in the body's size and colour.
GameObject* Model(engine::Scene& scene, GameObject& parent, const ShowcaseRoster::Character& profile,
                  std::size_t index) {
    using engine::PrimitiveType;
    const auto& b = profile.body;
    const Color color = BodyColor(profile);
    // Legs, tail and dinosaur head use 70 % of the body colour to stand out from it: a channel of
    // 0.8 becomes 0.56. The alpha is fixed at 1, whatever the body's is.
    const Color darker(color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1.0f);
    GameObject* model = scene.CreateGameObject("Showcase_" + std::to_string(index));
    model->transform().SetParent(&parent.transform(), false);
    // Only the exact word "capsule" gives the standing figure; every other shape takes the
    // dinosaur branch.
    if (b.shape == "capsule") {
        // All heights are fractions of h, measured from y = 0 at the feet. For h = 1.8 the legs
        // are centred at 0.36, the body at 0.936 and the head at 1.62, so the proportions hold for
        // any size.
        const float h = b.height;
        Part(scene, *model, "Body", PrimitiveType::Capsule, {0.0f, h * 0.52f, 0.0f},
             {b.width, h * 0.36f, b.width * 0.8f}, color);
        Part(scene, *model, "Head", PrimitiveType::Sphere, {0.0f, h * 0.9f, 0.0f},
             {h * 0.15f, h * 0.15f, h * 0.15f}, Color(0.95f, 0.8f, 0.65f, 1.0f));
        Part(scene, *model, "LegL", PrimitiveType::Cylinder, {-b.width * 0.22f, h * 0.2f, 0.0f},
             {b.width * 0.3f, h * 0.2f, b.width * 0.3f}, darker);
        Part(scene, *model, "LegR", PrimitiveType::Cylinder, {b.width * 0.22f, h * 0.2f, 0.0f},
             {b.width * 0.3f, h * 0.2f, b.width * 0.3f}, darker);
    } else {
        const float h = b.height, w = b.width, l = b.length;
        // The other parts are placed from the height of the body's centre, with +z as the front:
        // neck and head lie ahead of it, the tail behind. For h = 2 the centre is at 1.24 and the
        // head's at 1.96.
        const float bodyY = h * 0.62f;
        Part(scene, *model, "Body", PrimitiveType::Cube, {0.0f, bodyY, 0.0f}, {w, h * 0.42f, l * 0.6f},
             color);
        Part(scene, *model, "Neck", PrimitiveType::Cube, {0.0f, bodyY + h * 0.2f, l * 0.34f},
             {w * 0.45f, h * 0.3f, l * 0.16f}, color);
        Part(scene, *model, "Head", PrimitiveType::Cube, {0.0f, bodyY + h * 0.36f, l * 0.46f},
             {w * 0.55f, h * 0.22f, l * 0.22f}, darker);
        Part(scene, *model, "Tail", PrimitiveType::Cube, {0.0f, bodyY + h * 0.05f, -l * 0.45f},
             {w * 0.35f, h * 0.18f, l * 0.4f}, darker);
        // Each leg is centred at half its own length, so it starts at y = 0, and it is long enough
        // to run up into the body without leaving a gap. For h = 2 it is 1.04 long and centred at
        // 0.52.
        const float legH = bodyY - h * 0.1f;
        const float legZ[] = {l * 0.12f, -l * 0.18f};
        // Four legs give two pairs, one towards the front and one towards the back; any other
        // count gives a single pair under the middle.
        for (int pair = 0; pair < (b.legs == 4 ? 2 : 1); ++pair) {
            const float z = b.legs == 4 ? legZ[pair] : 0.0f;
            for (int side = 0; side < 2; ++side) {
                // Numbers run through the pairs, Leg0 and Leg1 for the first, Leg2 and Leg3 for
                // the second, with the even ones on the -x side.
                Part(scene, *model, "Leg" + std::to_string(pair * 2 + side), PrimitiveType::Cube,
                     {(side == 0 ? -1.0f : 1.0f) * w * 0.32f, legH * 0.5f, z}, {w * 0.22f, legH, w * 0.22f},
                     darker);
            }
        }
    }
    // All the models stand on the same spot of the turntable, so each starts switched off; left
    // on, they would show inside one another.
    model->SetActive(false);
    return model;
}

}  // namespace

// Creates the menu's camera, the turntable and one model per character of the roster, and fills
// menu->Characters on the way. It has to run before BuildCharacters, which goes through those
// records and ties the showcase to its panel.
void MainMenuScene::BuildShowcase(Parts& p) {
    engine::Scene& scene = p.scene;
    GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0.0f, 1.5f, -7.0f});
    // The direction depends on where the camera stands, so the position is set first. From 1.5 up
    // and 7 back it looks slightly down at a point 1.2 above the plinth.
    camera->transform().LookAt(Vector3(0.0f, 1.2f, 0.0f));
    auto* view = camera->AddComponent<engine::Camera>();
    view->clearFlags = engine::CameraClearFlags::SolidColor;
    view->backgroundColor = Color(0.07f, 0.09f, 0.13f, 1.0f);
    view->fieldOfView = 40.0f;

    p.showcase = scene.CreateGameObject("Showcase");
    p.showcase->AddComponent<ShowcaseTurntable>();
    // A child of the turntable like the models, so it turns with them. Its centre is a little
    // below y = 0, the level on which the models stand.
    Part(scene, *p.showcase, "Plinth", engine::PrimitiveType::Cylinder, {0.0f, -0.05f, 0.0f},
         {3.4f, 0.05f, 3.4f}, Color(0.22f, 0.26f, 0.34f, 1.0f));
    // The position i ties everything together: it picks the roster entry and the content entry,
    // becomes record.Index and goes into the model's name. Name and body come from the roster,
    // price and stats from the content, so both must list the characters in the same order.
    for (std::size_t i = 0; i < p.roster.characters.size(); ++i) {
        const ShowcaseRoster::Character& profile = p.roster.characters[i];
        const MenuContent::Character entry = p.content.CharacterAt(i);
        CharacterSelection record;
        record.Index = static_cast<int>(i);
        record.Price = entry.Price;
        record.Health = entry.Health;
        record.Attack = entry.Attack;
        record.Speed = entry.Speed;
        record.name = profile.name;
        record.CharacterObject = Model(scene, *p.showcase, profile, i);
        // The record is copied into the list, so its fields have to be filled before this line.
        p.menu->Characters.push_back(record);
    }
    // Switching off the parent hides the plinth and stops the turning as well, until the character
    // panel is shown.
    p.showcase->SetActive(false);
}

// Builds the panel with the list of cards on the left and the stats and shop buttons on the right.
// Choosing a card, by click or by letting the list snap to it, ends in SelectCharacter with the
// card's index. BuildShowcase must have run, since p.showcase and menu->Characters are used here.
void MainMenuScene::BuildCharacters(Parts& p) {
    engine::Scene& scene = p.scene;
    MainMenuManager* menu = p.menu;
    engine::Ref<MainMenuManager> menuRef(menu);
    p.characters = W::Stretch(scene, *p.canvas, "Panel_Characters");
    p.characters->GetComponent<engine::RectTransform>()->SetOffsetMax({0.0f, -Parts::kPanelTop});
    // Switched off before the relay is attached, so the panel is first enabled with both handlers
    // in place.
    p.characters->SetActive(false);
    // The 3D showcase is shown exactly while this panel is.
    auto* relay = p.characters->AddComponent<EnableDisable>();
    // The panel and the showcase are separate objects and either may be destroyed first; the
    // handlers check the Ref and then do nothing.
    engine::Ref<GameObject> showcase(p.showcase);
    relay->On_Enable.push_back([showcase] {
        if (GameObject* s = showcase.get()) s->SetActive(true);
    });
    relay->On_Disable.push_back([showcase] {
        if (GameObject* s = showcase.get()) s->SetActive(false);
    });

    // The list, on the left.
    GameObject* listBox =
        W::Rect(scene, *p.characters, "CharacterListBox", {0.0f, 0.5f}, {24.0f, 0.0f}, {300.0f, 370.0f});
    W::Fill(*listBox, Color(0.10f, 0.13f, 0.19f, 0.88f), false);
    W::Caption(scene, *listBox, "CharacterList_Title", {0.5f, 1.0f}, {0.0f, -8.0f}, {280.0f, 34.0f},
               "CHARACTERS", 22, TextAnchor::MiddleCenter, W::kGold);
    GameObject* list =
        W::Rect(scene, *listBox, "CharacterList", {0.5f, 0.5f}, {0.0f, -40.0f}, {290.0f, 280.0f});
    W::Fill(*list, Color(0.0f, 0.0f, 0.0f, 0.01f));  // the drag surface: nearly invisible, but hit
    auto* scroll = list->AddComponent<CurvedVerticalScroll2D>();
    // Cards are 60 high, so a spacing of 76 leaves 16 between them at normal size. Even at the
    // largest scale of 1.12 a card is about 67 high and stays within its spacing, so raising
    // either number calls for a look at the other.
    scroll->itemSpacing = 76.0f;
    scroll->curveStrength = 50.0f;
    scroll->visibleRange = 230.0f;
    scroll->maxScale = 1.12f;
    scroll->minScale = 0.75f;
    scroll->curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The intro: the list grows into place.
    auto intro = std::make_shared<engine::AnimationClip>();
    intro->name = "ListIntro";
    // Equal to the end time of both curves, so the clip stops just as the list reaches full size.
    // The scale goes from 0.6 to 1 in x and y together, which keeps the cards' proportions.
    intro->length = 0.5f;
    intro->curves.push_back(
        {"", engine::AnimatedProperty::LocalScaleX, engine::AnimationCurve::EaseInOut(0, 0.6f, 0.5f, 1)});
    intro->curves.push_back(
        {"", engine::AnimatedProperty::LocalScaleY, engine::AnimationCurve::EaseInOut(0, 0.6f, 0.5f, 1)});
    auto* anim = list->AddComponent<engine::Animation>();
    anim->SetClip(intro);
    scroll->anim = anim;
    auto* input = list->AddComponent<CurvedScrollInput>();
    input->scroll = scroll;
    // Called with the index the list came to rest on, so scrolling selects a character just as
    // clicking its card does.
    input->onSnap = [menuRef](int index) {
        if (MainMenuManager* m = menuRef.get()) m->SelectCharacter(index);
    };
    menu->characterList = scroll;
    engine::Ref<CurvedVerticalScroll2D> scrollRef(scroll);
    // One card per record. BuildShowcase added one record per roster character in order, so the
    // same i is valid for both lists.
    for (std::size_t i = 0; i < menu->Characters.size(); ++i) {
        // A reference, because stateText is stored in the menu's own record below; a copy would
        // lose it. The list does not grow in this loop, so the reference stays valid.
        CharacterSelection& record = menu->Characters[i];
        const int index = static_cast<int>(i);
        const ShowcaseRoster::Character& profile = p.roster.characters[i];
        engine::Button* card =
            W::MakeButton(scene, *list, "Character_" + std::to_string(i), {0.5f, 0.5f}, {0.0f, 0.0f},
                          {220.0f, 60.0f}, "", W::kPlain, 20, [menuRef, scrollRef, index] {
                              MainMenuManager* m = menuRef.get();
                              // Without the menu there is nothing to select, so the list is not
                              // moved either.
                              if (m == nullptr) return;
                              m->ButtonClick();
                              m->SelectCharacter(index);
                              // Scrolls the list to the clicked card, so the one in the middle and
                              // the one selected stay the same.
                              if (CurvedVerticalScroll2D* s = scrollRef.get()) s->SnapToIndex(index);
                          });
        // The curved list sets the card's position and scale and fades its image.
        card->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
        GameObject* swatch =
            W::Rect(scene, card->gameObject(), "Swatch", {0.0f, 0.5f}, {8.0f, 0.0f}, {36.0f, 44.0f});
        const auto& c = profile.body.color;
        // The swatch takes the character's colour but ignores any alpha in the roster, so it is
        // solid even where the model's colour is not.
        W::Fill(*swatch, Color(c[0], c[1], c[2], 1.0f), false);
        W::Caption(scene, card->gameObject(), "Name", {0.0f, 0.5f}, {52.0f, 8.0f}, {160.0f, 28.0f},
                   profile.name, 20, TextAnchor::MiddleLeft);
        // Left empty here and kept in the record, so that the menu can write the character's state
        // on the card.
        record.stateText = W::Caption(scene, card->gameObject(), "State", {0.0f, 0.5f}, {52.0f, -14.0f},
                                      {160.0f, 22.0f}, "", 17, TextAnchor::MiddleLeft, W::kGold);
        // An item's position in this list is the character's index: onSnap reports it, SnapToIndex
        // takes it and the keyboard layer looks up its card with it. Adding anything else to the
        // list would shift them.
        scroll->items.push_back(card->GetComponent<engine::RectTransform>());
        // The first card is where the keyboard focus falls back to in BuildKeyboard; with an empty
        // roster none is set.
        if (i == 0) p.charactersFirst = &card->gameObject();
    }

    // The stats and the shop, on the right.
    GameObject* stats =
        W::Rect(scene, *p.characters, "CharacterStats", {1.0f, 0.5f}, {-24.0f, 0.0f}, {330.0f, 370.0f});
    W::Fill(*stats, Color(0.10f, 0.13f, 0.19f, 0.88f), false);
    menu->characterNameText = W::Caption(scene, *stats, "CharacterName", {0.5f, 1.0f}, {0.0f, -10.0f},
                                         {300.0f, 42.0f}, "", 30, TextAnchor::MiddleCenter, W::kGold);
    struct Stat {
        const char* label;
        // Points at the menu's own field, so that the loop below can store each bar straight into
        // it.
        engine::Ref<engine::Image>* fill;
        Color color;
    };
    const Stat rows[] = {{"HEALTH", &menu->HealthValue, Color(0.85f, 0.25f, 0.25f, 1.0f)},
                         {"ATTACK", &menu->AttackValue, Color(0.95f, 0.6f, 0.2f, 1.0f)},
                         {"SPEED", &menu->SpeedValue, Color(0.3f, 0.7f, 0.95f, 1.0f)}};
    for (int r = 0; r < 3; ++r) {
        // Rows lie 46 units apart, at -70, -116 and -162; each bar sits 5 lower than its label.
        const float y = -70.0f - 46.0f * static_cast<float>(r);
        W::Caption(scene, *stats, std::string("Stat_") + rows[r].label, {0.0f, 1.0f}, {18.0f, y},
                   {110.0f, 30.0f}, rows[r].label, 18, TextAnchor::MiddleLeft, W::kDimText);
        *rows[r].fill = W::MakeBar(scene, *stats, std::string("StatBar_") + rows[r].label, {0.0f, 1.0f},
                                   {128.0f, y - 5.0f}, {182.0f, 20.0f}, rows[r].color);
    }
    GameObject* price = W::Rect(scene, *stats, "Price", {0.5f, 0.0f}, {0.0f, 92.0f}, {300.0f, 40.0f});
    W::Caption(scene, *price, "PriceLabel", {0.0f, 0.5f}, {18.0f, 0.0f}, {120.0f, 36.0f}, "PRICE", 18,
               TextAnchor::MiddleLeft, W::kDimText);
    menu->pricetext = W::Caption(scene, *price, "pricetext", {1.0f, 0.5f}, {-18.0f, 0.0f}, {160.0f, 36.0f},
                                 "0", 26, TextAnchor::MiddleRight, W::kGold);
    // The group and not the figure alone, so that hiding it takes the label along.
    menu->Price = price;
    engine::Ref<PanelManager> panelsRef(p.panels);
    // SELECT and the pair BUY and FREE share the same strip at the bottom: SELECT is 290 wide,
    // while the pair takes 140 and 150 with a gap of 10. They overlap if all are visible, so the
    // menu receives the three objects to switch them.
    menu->SelectCharacterBtn = &W::MakeButton(scene, *stats, "Button_Select", {0.5f, 0.0f}, {0.0f, 20.0f},
                                              {290.0f, 58.0f}, "SELECT", W::kGood, 26,
                                              [menuRef, panelsRef] {
                                                  // The choice is confirmed before the sequence moves
                                                  // on, so the next panel opens with it already made.
                                                  // The two managers are checked separately, as either
                                                  // may be gone.
                                                  if (MainMenuManager* m = menuRef.get())
                                                      m->ConfirmSelection();
                                                  if (PanelManager* pm = panelsRef.get()) pm->NextPanel();
                                              })
                                    ->gameObject();
    menu->UnlockCharacterBtn = &W::MakeButton(scene, *stats, "Button_Buy", {0.0f, 0.0f}, {15.0f, 20.0f},
                                              {140.0f, 58.0f}, "BUY", W::kPlay, 24,
                                              [menuRef] {
                                                  if (MainMenuManager* m = menuRef.get())
                                                      m->UnlockCharacter();
                                              })
                                    ->gameObject();
    menu->RewardCharacterBtn = &W::MakeButton(scene, *stats, "Button_UnlockByVideo", {1.0f, 0.0f},
                                              {-15.0f, 20.0f}, {150.0f, 58.0f}, "▶ FREE", W::kVideo, 24,
                                              [menuRef] {
                                                  if (MainMenuManager* m = menuRef.get())
                                                      m->UnlockCharacterByAD();
                                              })
                                    ->gameObject();
    // Placed on the panel itself and not in the stats box, and leaves without confirming a
    // selection.
    W::MakeButton(scene, *p.characters, "Button_CharactersBack", {0.5f, 0.0f}, {0.0f, 12.0f}, {160.0f, 44.0f},
                  "‹ BACK", W::kPlain, 20, [panelsRef] {
                      if (PanelManager* pm = panelsRef.get()) pm->BackPanel();
                  });
}

}  // namespace content
