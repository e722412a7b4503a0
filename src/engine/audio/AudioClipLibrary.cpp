/*
 * Fills a name-to-clip map from JSON sound tables. Load reduces the accepted document shapes to
 * one list, then passes its items through RecipeFromJson, AudioClip::Synthesize and Add. A failure
 * in one item is logged and does not stop the rest.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioRecipeJson.h"
#include "engine/log/Debug.h"

namespace engine {

using nlohmann::json;

int AudioClipLibrary::Load(std::string_view text, std::string_view assetName) {
    const std::string asset(assetName);
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        Debug::LogError("Sound table '" + asset + "' could not be read: malformed JSON: " + e.what());
        return 0;
    }
    // Points into root or at single, so both must live until the loop below ends.
    const json* list = &root;
    json single;
    if (root.is_object()) {
        auto it = root.find("clips");
        if (it != root.end()) {
            list = &*it;
        } else {
            single = json::array({root});
            list = &single;
        }
    }
    if (!list->is_array()) {
        Debug::LogError("Sound table '" + asset + "' must be a list of clip recipes");
        return 0;
    }
    int added = 0;
    for (const auto& item : *list) {
        AudioRecipe recipe;
        std::string error;
        std::vector<std::string> warnings;
        // Recipe, error and warnings are new for each item, so nothing carries over. Warnings are
        // logged even when the recipe is then rejected.
        const bool ok = audio_detail::RecipeFromJson(item, recipe, error, warnings);
        for (const auto& w : warnings) Debug::LogWarning("Sound table '" + asset + "': " + w);
        if (!ok) {
            Debug::LogError("Sound table '" + asset + "': " + error + "; clip skipped");
            continue;
        }
        if (clips_.count(recipe.name))
            Debug::LogWarning("Sound table '" + asset + "': clip '" + recipe.name +
                              "' defined again; the later one is kept");
        Add(AudioClip::Synthesize(recipe));
        // Redefinitions count too, so the result can exceed the growth of size().
        ++added;
    }
    return added;
}

// Replacing a clip releases only the map's reference; a source still holding the old one keeps it
// alive.
void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    const std::string name = clip->name();
    clips_[name] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so names come out sorted.
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine
