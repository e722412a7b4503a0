#pragma once
// Private helper of the audio library: reads an AudioRecipe from parsed JSON without throwing.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioRecipe.h"

namespace engine::audio_detail {

bool RecipeFromJson(const nlohmann::json& obj, AudioRecipe& out, std::string& error,
                    std::vector<std::string>& warnings);

}  // namespace engine::audio_detail
