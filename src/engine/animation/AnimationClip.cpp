/*
 * Reads animation clips from JSON and poses transforms from their curves. FromJson validates and
 * sorts while it reads, so SampleAnimation only has to find each transform and evaluate. Text that
 * does not parse, or a root that is not an object, gives no clip; a bad curve is dropped with a
 * warning while the rest of the clip survives. The order of the AnimatedProperty values is shared
 * knowledge here, since sampling does arithmetic on them.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <map>

#include "engine/animation/AnimationJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using nlohmann::json;

void AnimationClip::AddEvent(AnimationEvent e) {
    // upper_bound lands behind events of equal time, so those keep the order in which they were
    // added. The search needs `events` to be sorted already.
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(it, std::move(e));
}

// The match is exact, including case, and `out` is written only when it succeeds.
bool AnimationClip::ParseProperty(std::string_view text, AnimatedProperty& out) {
    static const std::pair<std::string_view, AnimatedProperty> kTable[] = {
        {"localPosition.x", AnimatedProperty::LocalPositionX},
        {"localPosition.y", AnimatedProperty::LocalPositionY},
        {"localPosition.z", AnimatedProperty::LocalPositionZ},
        {"localEulerAngles.x", AnimatedProperty::LocalEulerX},
        {"localEulerAngles.y", AnimatedProperty::LocalEulerY},
        {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
        {"localScale.x", AnimatedProperty::LocalScaleX},
        {"localScale.y", AnimatedProperty::LocalScaleY},
        {"localScale.z", AnimatedProperty::LocalScaleZ},
    };
    for (const auto& [key, value] : kTable) {
        if (key == text) {
            out = value;
            return true;
        }
    }
    return false;
}

namespace {

Transform* FindPath(Transform& root, const std::string& path) {
    // An empty path means the animated object itself, which a search among its descendants would
    // not give.
    if (path.empty()) return &root;
    return root.Find(path);
}

void SetComponent(Vector3& v, int axis, float value) {
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}

}  // namespace

void AnimationClip::SampleAnimation(Transform& root, float time) const {
    // Group by transform so each transform is written once per property kind.
    struct Pose {
        bool pos = false, euler = false, scale = false;
        Vector3 p, e, s;
    };
    std::map<Transform*, Pose> poses;
    for (const auto& b : curves) {
        Transform* t = FindPath(root, b.path);
        if (!t) continue;
        auto [it, inserted] = poses.try_emplace(t);
        Pose& pose = it->second;
        // The first curve on a transform reads its current values, so axes without a curve keep
        // them: a curve on localEulerAngles.y alone leaves x and z as they were. Later curves on
        // the same transform add to the same pose.
        if (inserted) {
            pose.p = t->localPosition();
            pose.e = t->localEulerAngles();
            pose.s = t->localScale();
        }
        const float v = b.curve.Evaluate(time);
        // The enum holds position, euler and scale in turn, each as x, y, z. LocalEulerY is 4, so
        // 4 / 3 gives kind 1 (euler) and 4 % 3 gives axis 1 (y). Reordering the enum would send
        // curves to the wrong component.
        const int kind = static_cast<int>(b.property) / 3;
        const int axis = static_cast<int>(b.property) % 3;
        if (kind == 0) {
            SetComponent(pose.p, axis, v);
            pose.pos = true;
        } else if (kind == 1) {
            SetComponent(pose.e, axis, v);
            pose.euler = true;
        } else {
            SetComponent(pose.s, axis, v);
            pose.scale = true;
        }
    }
    for (auto& [t, pose] : poses) {
        // Only the kinds that had a curve are written, so a clip that turns a door does not
        // overwrite a position or scale set elsewhere.
        if (pose.pos) t->SetLocalPosition(pose.p);
        if (pose.euler) t->SetLocalEulerAngles(pose.e);
        if (pose.scale) t->SetLocalScale(pose.s);
    }
}

namespace {

// Unknown text leaves `out` alone, so the clip keeps its initial Once, as the caller's warning
// says.
bool ParseWrap(const std::string& text, WrapMode& out) {
    if (text == "once")
        out = WrapMode::Once;
    else if (text == "loop")
        out = WrapMode::Loop;
    else if (text == "pingPong")
        out = WrapMode::PingPong;
    else if (text == "clampForever")
        out = WrapMode::ClampForever;
    else if (text == "default")
        out = WrapMode::Default;
    else
        return false;
    return true;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(std::string_view text, std::string& error,
                                                             std::vector<std::string>* warnings) {
    json root;
    if (!animation_detail::ParseJsonText(text, root, error)) return nullptr;
    if (!root.is_object()) {
        error = "an animation clip must be a JSON object";
        return nullptr;
    }
    // Warnings gather here and reach the caller's list only at the end, so that argument may be
    // null.
    std::vector<std::string> local;
    animation_detail::AnimationJson rd(local);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = rd.String(root, "name", "", "clip");
    const std::string where = "clip '" + clip->name + "'";
    const std::string wrap = rd.String(root, "wrapMode", "once", where);
    if (!ParseWrap(wrap, clip->wrapMode)) rd.Warn(where + ": unknown wrap mode '" + wrap + "'; using once");

    // The latest key time among the accepted curves, for the default length; skipped curves do not
    // count.
    float lastKey = 0.0f;
    bool anyKey = false;
    if (const json* list = rd.Array(root, "curves", where)) {
        for (const auto& cj : *list) {
            if (!cj.is_object()) {
                rd.Warn(where + ": a curve is not an object; skipped");
                continue;
            }
            AnimationCurveBinding b;
            b.path = rd.String(cj, "path", "", where);
            const std::string prop = rd.String(cj, "property", "", where);
            if (!ParseProperty(prop, b.property)) {
                rd.Warn(where + ": unknown property '" + prop + "'; curve skipped");
                continue;
            }
            const json* keys = rd.Array(cj, "keys", where);
            if (!keys || keys->empty()) {
                rd.Warn(where + ": curve '" + prop + "' has no keys; skipped");
                continue;
            }
            std::vector<Keyframe> frames;
            bool bad = false;
            for (const auto& k : *keys) {
                // One malformed key rejects its whole curve, not just that key.
                if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
                    bad = true;
                    break;
                }
                float v[4] = {0, 0, 0, 0};
                for (std::size_t i = 0; i < k.size(); ++i) {
                    // JSON numbers are read as doubles: 1e39 is finite as a double but too large
                    // for a float, so the magnitude is checked before the conversion.
                    if (!k[i].is_number() || !std::isfinite(k[i].get<double>()) ||
                        std::fabs(k[i].get<double>()) > 3.0e38)
                        bad = true;
                    else
                        v[i] = k[i].get<float>();
                }
                if (bad) break;
                Keyframe f(v[0], v[1], v[2], v[3]);
                // NaN marks a tangent that was not given. Given values have passed the finite
                // check, so they cannot be mistaken for the mark, and a written tangent of 0 stays
                // flat.
                f.inTangent = k.size() == 4 ? v[2] : std::numeric_limits<float>::quiet_NaN();
                f.outTangent = k.size() == 4 ? v[3] : std::numeric_limits<float>::quiet_NaN();
                frames.push_back(f);
            }
            if (bad) {
                rd.Warn(where + ": curve '" + prop +
                        "' has a key that is not [t, v] or [t, v, in, out]; skipped");
                continue;
            }
            // Sorted before the slopes are filled in, because those take the neighbours by index.
            std::sort(frames.begin(), frames.end(),
                      [](const Keyframe& a, const Keyframe& c) { return a.time < c.time; });
            // Keys given as [t, v] get the slopes of straight lines to their neighbours.
            for (std::size_t i = 0; i < frames.size(); ++i) {
                auto slope = [&](std::size_t a, std::size_t c) {
                    const float dt = frames[c].time - frames[a].time;
                    // Two keys at the same time get slope 0 instead of a division by zero.
                    return dt > 0.0f ? (frames[c].value - frames[a].value) / dt : 0.0f;
                };
                // The first key has no left neighbour and the last no right one, so those sides
                // are flat. For keys (0, 0), (1, 90), (3, 90) the middle key gets 90 coming in and
                // 0 going out.
                if (std::isnan(frames[i].inTangent)) frames[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
                if (std::isnan(frames[i].outTangent))
                    frames[i].outTangent = i + 1 < frames.size() ? slope(i, i + 1) : 0.0f;
            }
            // Must be read before `frames` is moved into the curve below.
            lastKey = std::max(lastKey, frames.back().time);
            anyKey = true;
            b.curve = AnimationCurve(std::move(frames));
            clip->curves.push_back(std::move(b));
        }
    }
    // Curves ending at 0.5 and 2 give a default length of 2; with no keys, or none later than 0,
    // it is 1. An explicit length may be shorter or longer than the curves.
    clip->length = rd.Float(root, "length", anyKey && lastKey > 0.0f ? lastKey : 1.0f, where);
    // Written as a negated comparison so that NaN is caught along with zero and negative lengths.
    if (!(clip->length > 0.0f)) {
        rd.Warn(where + ": length must be above 0; using 1");
        clip->length = 1.0f;
    }
    if (const json* list = rd.Array(root, "events", where)) {
        for (const auto& ej : *list) {
            if (!ej.is_object()) continue;
            AnimationEvent e;
            e.functionName = rd.String(ej, "function", "", where);
            if (e.functionName.empty()) {
                rd.Warn(where + ": an event has no function name; skipped");
                continue;
            }
            e.time = rd.Float(ej, "time", 0.0f, where);
            // An event carries one argument at most: float is looked for first, then int, then
            // string, so one with both "float" and "string" sends the float. With none of them the
            // argument kind stays as AnimationEvent sets it.
            if (ej.contains("float")) {
                e.argument = AnimationEventArgument::Float;
                e.floatParameter = rd.Float(ej, "float", 0.0f, where);
            } else if (ej.contains("int")) {
                e.argument = AnimationEventArgument::Int;
                e.intParameter = rd.Int(ej, "int", 0, where);
            } else if (ej.contains("string")) {
                e.argument = AnimationEventArgument::String;
                e.stringParameter = rd.String(ej, "string", "", where);
            }
            // Inserted through AddEvent, so the events may stand in the JSON in any order.
            clip->AddEvent(std::move(e));
        }
    }
    if (warnings) warnings->insert(warnings->end(), local.begin(), local.end());
    return clip;
}

}  // namespace engine
