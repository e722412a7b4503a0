#pragma once
// A table of clips by name, filled from recipe documents and synthesised at load. The content's sound table
// is one of these; game code asks it for clips by name and gets nullptr for a name it does not hold.
//
// A document is a list of recipes (AudioRecipe), or an object {"clips": [...]}, or one recipe object. A bad
// recipe is skipped with a logged error naming it; the others load. Malformed text loads nothing and logs an
// error. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary {
public:
    // Returns how many clips were added. `assetName` names the document in log lines.
    int Load(std::string_view text, std::string_view assetName);
    // Adds or replaces a clip under its own name.
    void Add(std::shared_ptr<const AudioClip> clip);

    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::size_t size() const { return clips_.size(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
