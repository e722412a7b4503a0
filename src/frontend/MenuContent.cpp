/*
 * Supplies the menu's data: panels, characters, rewards, avatars and popups. Load fetches the text
 * resource and passes it to FromJson, which reads it over a copy of BuiltIn and then has Mend
 * replace unusable values. A missing or unreadable text ends in the built-in menu, so callers get
 * content either way. PanelList and CharacterAt then hand out copies.
 */
#include "frontend/MenuContent.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/Debug.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/Resources.h"

namespace {

// Clamps a finite value into 0 to 1, so 1.7 becomes 1 and -0.2 becomes 0. NaN and infinity have no
// nearest sensible value and become 0.5.
void MendFill(float& value, const std::string& who, const char* field) {
    if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return;
    const float mended = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.5f;
    engine::Debug::LogWarning(fmt::format("MainMenu: {} has {} = {}; using {}", who, field, value, mended));
    value = mended;
}

void MendNotNegative(int& value, const std::string& who, const char* field) {
    if (value >= 0) return;
    engine::Debug::LogWarning(fmt::format("MainMenu: {} has {} = {}; using 0", who, field, value));
    value = 0;
}

// Corrects content in place and warns, so one bad number does not cost the whole file. Characters
// and popups are numbered from 0 in the messages, daily rewards from 1.
void Mend(MenuContent& c) {
    for (std::size_t i = 0; i < c.characters.size(); ++i) {
        MenuContent::Character& ch = c.characters[i];
        const std::string who = fmt::format("character {}", i);
        MendNotNegative(ch.Price, who, "Price");
        MendFill(ch.Health, who, "Health");
        MendFill(ch.Attack, who, "Attack");
        MendFill(ch.Speed, who, "Speed");
    }
    for (std::size_t i = 0; i < c.dailyRewards.size(); ++i)
        MendNotNegative(c.dailyRewards[i], fmt::format("daily reward {}", i + 1), "amount");
    MendNotNegative(c.cashByAd, "the menu", "cashByAd");
    for (MenuContent::Avatar& a : c.avatars) {
        // The order matters: fewer than three components become white, and the next line then adds
        // the alpha. {0.2, 0.4} ends as opaque white, while {0.2, 0.4, 0.6} only gains alpha 1.
        if (a.color.size() < 3) a.color = {1.0f, 1.0f, 1.0f};
        if (a.color.size() < 4) a.color.push_back(1.0f);
    }
    for (std::size_t i = 0; i < c.popups.size(); ++i) {
        MenuContent::Popup& p = c.popups[i];
        const std::string who = fmt::format("popup {} (\"{}\")", i, p.key);
        if (p.reward != "cash" && p.reward != "character") {
            engine::Debug::LogWarning(
                fmt::format("MainMenu: {} has reward \"{}\"; using cash", who, p.reward));
            p.reward = "cash";
        }
        MendNotNegative(p.amount, who, "amount");
        MendNotNegative(p.character, who, "character");
    }
    for (MenuContent::Panel& p : c.panels) {
        // Writes the resolved name back, so an unknown placement is warned about here and not
        // again on each PanelList call.
        const Placeholders placement = MenuContent::PlacementNamed(p.InterPlaceHolders, p.panelName);
        p.InterPlaceHolders = std::string(*PlaceholderName(placement));
    }
}

}  // namespace

// The position in kPlaceholderNames is cast straight to the enum, so the table must keep the
// enum's order. who serves only the warning.
Placeholders MenuContent::PlacementNamed(std::string_view name, std::string_view who) {
    for (std::size_t i = 0; i < kPlaceholderNames.size(); ++i)
        if (kPlaceholderNames[i] == name) return static_cast<Placeholders>(i);
    engine::Debug::LogWarning(fmt::format(
        "MainMenu: panel \"{}\" names the placement \"{}\", which is none; using Default", who, name));
    return Placeholders::Default;
}

// Keeps the order of panels, and turns each placement name into its enum value.
std::vector<PanelData> MenuContent::PanelList() const {
    std::vector<PanelData> out;
    for (const Panel& p : panels) {
        PanelData data;
        data.panelName = p.panelName;
        data.PlaceHolder = p.PlaceHolder;
        data.showAdAfterThisPanel = p.showAdAfterThisPanel;
        data.useLoading = p.useLoading;
        data.InterPlaceHolders = PlacementNamed(p.InterPlaceHolders, p.panelName);
        out.push_back(std::move(data));
    }
    return out;
}

// An index past the end gives a default Character instead of failing. The warning is left out for
// the built-in menu, where a short list is no mistake in a file.
MenuContent::Character MenuContent::CharacterAt(std::size_t index) const {
    if (index < characters.size()) return characters[index];
    if (!builtIn)
        engine::Debug::LogWarning(fmt::format(
            "MainMenu: no price and stats for character {}; it costs nothing and shows middle stats", index));
    return Character{};
}

MenuContent MenuContent::BuiltIn() {
    MenuContent c;
    c.panels = {{"Home", "Home_Play", true, true, "Menu"},
                {"Characters", "Character_Selected", true, false, "Selection"},
                {"Offers", "", false, true, "Menu"},
                {"Start", "", false, true, "Menu"}};
    c.characters = {{0, 0.6f, 0.4f, 0.6f}, {500, 0.7f, 0.7f, 0.8f}, {1500, 1.0f, 0.8f, 0.4f}};
    c.dailyRewards = {100, 150, 200, 250, 300, 400, 500};
    c.builtIn = true;
    c.avatars = {{"avatar_red", {0.85f, 0.30f, 0.30f, 1.0f}},
                 {"avatar_green", {0.30f, 0.70f, 0.35f, 1.0f}},
                 {"avatar_blue", {0.25f, 0.45f, 0.90f, 1.0f}},
                 {"avatar_gold", {0.90f, 0.70f, 0.20f, 1.0f}}};
    return c;
}

MenuContent MenuContent::FromJson(std::string_view text, std::string_view context) {
    // Reading over the built-in content lets fields the text leaves out keep their built-in
    // values. The flag is cleared so that CharacterAt warns about gaps in a real file.
    MenuContent content = BuiltIn();
    content.builtIn = false;
    std::string error;
    if (!engine::JsonUtility::FromJsonOverwrite(text, content, &error, context)) {
        engine::Debug::LogError(
            fmt::format("{}: the menu content cannot be read ({}); using the built-in menu", context, error));
        // A fresh copy is returned because content may be partly overwritten and has its builtIn
        // flag cleared.
        return BuiltIn();
    }
    if (content.panels.empty()) {
        engine::Debug::LogWarning(fmt::format("{}: no panels; using the built-in panel sequence", context));
        content.panels = BuiltIn().panels;
    }
    Mend(content);
    return content;
}

// quiet silences only the missing resource; problems inside the text are still logged by FromJson.
MenuContent MenuContent::Load(bool quiet) {
    auto text = engine::Resources::LoadText(kResourceName);
    if (!text) {
        if (!quiet)
            engine::Debug::LogError(
                "MainMenu: the resource \"menu/MainMenu\" is missing; using the built-in menu");
        return BuiltIn();
    }
    return FromJson(*text);
}
