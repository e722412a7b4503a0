/*
 * Turns JSON text into a fixed set of clips and aliases, and shares each loaded set by name. Load
 * takes a name to a file in Folder, hands its text to FromJson and keeps the result in one
 * process-wide cache. FromJson reads clips before aliases, because its duplicate check relies on
 * the alias table still being empty. Within a clip, tracks with their own keys are read first and
 * copied tracks are built from them afterwards.
 */
#include "engine/animation/PoseClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/animation/AnimationJson.h"
#include "engine/core/ResetHooks.h"
#include "engine/log/Debug.h"
#include "engine/storage/Resources.h"

namespace engine {

using animation_detail::AnimationJson;
using nlohmann::json;

namespace {

// Checks all four numbers as doubles before narrowing them, so a value such as 1e300 is refused
// instead of overflowing a float. `out` is written only on success. Time is clamped rather than
// refused: 1.2 becomes 1.
bool ReadKey(const json& j, PoseClip::Key& out) {
    if (!j.is_array() || j.size() != 4) return false;
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return false;
        const double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1.0e6) return false;
        v[i] = static_cast<float>(d);
    }
    out.time = std::clamp(v[0], 0.0f, 1.0f);
    out.value = Vector3(v[1], v[2], v[3]);
    return true;
}

// Keys of a list, sorted by time; bad keys are skipped with a warning.
std::vector<PoseClip::Key> ReadKeys(const json& list, AnimationJson& rd, const std::string& where) {
    std::vector<PoseClip::Key> keys;
    for (const auto& k : list) {
        PoseClip::Key key;
        if (ReadKey(k, key))
            keys.push_back(key);
        else
            rd.Warn(where + ": a key is not [time, x, y, z] with finite numbers; skipped");
    }
    // Times are already clamped, so keys given at -0.2 and 0 both sit at 0; the stable sort keeps
    // such ties in file order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const PoseClip::Key& a, const PoseClip::Key& b) { return a.time < b.time; });
    return keys;
}

// A track shifted by `phase` along the loop and, when `mirror`, reflected onto the body's other side.
std::vector<PoseClip::Key> Copied(const std::vector<PoseClip::Key>& source, float phase, bool mirror) {
    // With phase 0.5, keys at 0, 0.5 and 1 holding 28, -22 and 28 lose the closing one, and the
    // others land at 0.5 and 0 (1.0 wrapped). Sorted, that is -22 at 0 and 28 at 0.5; the last
    // step then appends -22 at 1.
    std::vector<PoseClip::Key> keys;
    // A shifted cycle: its closing key (at 1, the same point as the one at 0) would land on another key.
    const bool closed =
        phase != 0.0f && source.size() > 1 && source.front().time <= 0.0f && source.back().time >= 1.0f;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (closed && i + 1 == source.size()) break;
        const PoseClip::Key& k = source[i];
        PoseClip::Key c = k;
        c.time = k.time + phase;
        c.time -= std::floor(c.time);
        if (mirror) c.value = Vector3(c.value.x, -c.value.y, -c.value.z);
        keys.push_back(c);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const PoseClip::Key& a, const PoseClip::Key& b) { return a.time < b.time; });
    // A shifted loop needs its ends again: the value at 0 and at 1 are the same point of the cycle.
    if (phase != 0.0f && !keys.empty()) {
        // One sample, taken before `keys` changes, supplies both ends, so the loop closes without
        // a jump. An end that already has its key gets no second one.
        PoseClip probe;
        probe.loop = true;
        const Vector3 atZero = probe.Sample(keys, 0.0);
        if (keys.front().time > 0.0f) keys.insert(keys.begin(), {0.0f, atZero});
        if (keys.back().time < 1.0f) keys.push_back({1.0f, atZero});
    }
    return keys;
}

// Returns false only for a clip without a name. Other bad entries cost just themselves, so a clip
// may come back with no tracks.
bool ReadClip(const json& cj, AnimationJson& rd, const std::string& where, PoseClip& clip) {
    clip.name = rd.String(cj, "name", "", where);
    if (clip.name.empty()) {
        rd.Warn(where + ": a clip has no name; skipped");
        return false;
    }
    const std::string cwhere = where + " clip '" + clip.name + "'";
    clip.loop = rd.Bool(cj, "loop", true, cwhere);
    struct Copy {
        std::string bone, from;
        float phase;
        bool mirror;
    };
    // Copies wait here until every bone entry is read, since a source may come later in the
    // object.
    std::vector<Copy> copies;
    if (auto it = cj.find("bones"); it != cj.end() && !it->is_null()) {
        if (!it->is_object()) {
            rd.Warn(cwhere + ": 'bones' is not an object; no bones");
        } else {
            for (auto b = it->begin(); b != it->end(); ++b) {
                const std::string bwhere = cwhere + " bone '" + b.key() + "'";
                if (b->is_array()) {
                    PoseClip::Track track{b.key(), ReadKeys(*b, rd, bwhere)};
                    if (track.keys.empty())
                        rd.Warn(bwhere + ": no keys; skipped");
                    else
                        clip.tracks.push_back(std::move(track));
                } else if (b->is_object()) {
                    Copy c{b.key(), rd.String(*b, "copy", "", bwhere), rd.Float(*b, "phase", 0.0f, bwhere),
                           rd.Bool(*b, "mirror", false, bwhere)};
                    if (c.from.empty())
                        rd.Warn(bwhere + ": a copied track needs 'copy'; skipped");
                    else
                        copies.push_back(std::move(c));
                } else {
                    rd.Warn(bwhere + ": not a list of keys or a copy; skipped");
                }
            }
        }
    }
    // Each finished copy joins clip.tracks at once, so a later copy can name an earlier one as its
    // source.
    for (const Copy& c : copies) {
        const PoseClip::Track* source = clip.FindTrack(c.from);
        if (source == nullptr) {
            rd.Warn(cwhere + " bone '" + c.bone + "': copies '" + c.from + "', which has no keys; skipped");
            continue;
        }
        // Keeps only the fraction of the phase, so -0.25 shifts by 0.75. Copied builds its own
        // vector before push_back runs; growing `tracks` can leave `source` dangling, so it must
        // not be used afterwards.
        clip.tracks.push_back({c.bone, Copied(source->keys, c.phase - std::floor(c.phase), c.mirror)});
    }
    if (const json* root = rd.Array(cj, "root", cwhere)) clip.root = ReadKeys(*root, rd, cwhere + " root");
    return true;
}

// Failed loads are held too, as null pointers. The transparent comparator lets Load look up a
// string_view without building a string.
struct Cache {
    std::map<std::string, std::shared_ptr<const PoseClipLibrary>, std::less<>> libraries;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Libraries are read again in the next test world (a test may point the resources elsewhere).
const ResetHooks::Registrar kResetHook("PoseClipLibraries", [] { TheCache().libraries.clear(); });

// The allowed characters include no dot or path separator, so Load's path stays directly inside
// the folder. The cast is needed because isalnum is undefined for negative char values.
bool SafeName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

// An alias is followed one step: its target is compared with clip names, not looked up as another
// alias. It hides a clip of its own name, even when its target does not exist. The pointer is into
// the library, so the caller must keep that alive.
const PoseClip* PoseClipLibrary::Find(std::string_view stateName) const {
    std::string_view target = stateName;
    if (auto it = aliases_.find(stateName); it != aliases_.end()) target = it->second;
    for (const PoseClip& c : clips_)
        if (c.name == target) return &c;
    return nullptr;
}

std::shared_ptr<const PoseClipLibrary> PoseClipLibrary::FromJson(std::string_view text, std::string& error,
                                                                 std::vector<std::string>* warnings) {
    json root;
    if (!animation_detail::ParseJsonText(text, root, error)) return nullptr;
    if (!root.is_object()) {
        error = "a clip library must be a JSON object";
        return nullptr;
    }
    std::vector<std::string> local;
    AnimationJson rd(local);
    auto library = std::make_shared<PoseClipLibrary>();
    library->name_ = rd.String(root, "name", "", "clip library");
    const std::string where = "clip library '" + library->name_ + "'";
    if (const json* clips = rd.Array(root, "clips", where)) {
        for (const auto& cj : *clips) {
            if (!cj.is_object()) {
                rd.Warn(where + ": a clip is not an object; skipped");
                continue;
            }
            PoseClip clip;
            if (!ReadClip(cj, rd, where, clip)) continue;
            // aliases_ is still empty, so Find compares plain clip names here.
            if (library->Find(clip.name) != nullptr) {
                rd.Warn(where + ": clip '" + clip.name + "' is declared twice; the second is skipped");
                continue;
            }
            library->clips_.push_back(std::move(clip));
        }
    }
    if (auto it = root.find("aliases"); it != root.end() && !it->is_null()) {
        if (!it->is_object()) {
            rd.Warn(where + ": 'aliases' is not an object; ignored");
        } else {
            for (auto a = it->begin(); a != it->end(); ++a) {
                if (!a->is_string()) {
                    rd.Warn(where + ": alias '" + a.key() + "' does not name a clip; skipped");
                    continue;
                }
                library->aliases_[a.key()] = a->get<std::string>();
            }
            // Runs once all aliases are in. A broken alias is reported but stays in the map, so
            // Find answers null for it.
            for (const auto& [alias, clip] : library->aliases_)
                if (library->Find(alias) == nullptr)
                    rd.Warn(where + ": alias '" + alias + "' names clip '" + clip +
                            "', which does not exist");
        }
    }
    // Appends to the caller's list; the early returns above leave it untouched.
    if (warnings) warnings->insert(warnings->end(), local.begin(), local.end());
    return library;
}

std::filesystem::path PoseClipLibrary::Folder() {
    const std::filesystem::path root = Resources::Root();
    if (root.empty()) return {};
    // With an error_code, a failed check counts as no such folder instead of throwing, and the
    // path inside the root is used.
    std::error_code ec;
    if (std::filesystem::is_directory(root.parent_path() / "animation", ec))
        return root.parent_path() / "animation";
    return root / "animation";
}

std::shared_ptr<const PoseClipLibrary> PoseClipLibrary::Load(std::string_view name) {
    Cache& cache = TheCache();
    if (auto it = cache.libraries.find(name); it != cache.libraries.end()) return it->second;
    std::shared_ptr<const PoseClipLibrary> library;
    if (!SafeName(name)) {
        Debug::LogError("PoseClipLibrary: '" + std::string(name) + "' is not a clip library name");
    } else {
        const std::filesystem::path path = Folder() / (std::string(name) + ".json");
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Debug::LogError("PoseClipLibrary: " + path.string() +
                            " is missing; bodies of that kind stand still");
        } else {
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            std::vector<std::string> warnings;
            library = FromJson(text.str(), error, &warnings);
            if (!library)
                Debug::LogError("PoseClipLibrary: " + path.string() + ": " + error +
                                "; bodies of that kind stand still");
            for (const std::string& w : warnings) Debug::LogWarning("PoseClipLibrary: " + w);
        }
    }
    // Reached on every outcome, so a refused name or a missing or malformed file is stored as
    // null. Later calls return that without reading or logging again until the cache is cleared.
    cache.libraries.emplace(std::string(name), library);
    return library;
}

}  // namespace engine
