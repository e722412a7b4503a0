#pragma once
// A procedural skeleton clip: keyed rotations of named bones (Euler degrees, applied Z, then X, then Y, as
// everywhere in the engine, relative to each bone's rest rotation) and keyed offsets of the root bone, over
// one pass of normalised time 0..1. A state of any length plays it: the animator hands it the state's
// normalised time, so a walk's legs swing as fast as the blend of walk and run says.
//
// Between keys values follow a smooth curve through the neighbouring keys (Catmull-Rom); a looping clip
// wraps (its first and last keys should agree), a clip that does not loop holds its ends. Bones a clip
// does not key are left to other clips and layers. Shared and immutable once loaded (PoseClipLibrary).

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class PoseClip {
public:
    struct Key {
        float time = 0.0f;  // normalised, 0..1
        Vector3 value;      // Euler degrees for a bone, metres for the root
    };
    struct Track {
        std::string bone;       // a HumanBodyBones name or any other bone name
        std::vector<Key> keys;  // sorted by time, at least one
    };

    std::string name;
    bool loop = true;
    std::vector<Track> tracks;
    std::vector<Key> root;  // offsets of the root bone; empty: the root stays at rest

    // The value of a key list at normalised time `t` (wrapped into 0..1 for a looping clip, clamped
    // otherwise).
    Vector3 Sample(const std::vector<Key>& keys, double t) const;
    Quaternion SampleRotation(const Track& track, double t) const {
        return Quaternion::Euler(Sample(track.keys, t));
    }
    const Track* FindTrack(std::string_view bone) const;
};

}  // namespace engine
