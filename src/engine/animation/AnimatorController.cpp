#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cstdint>

#include "engine/animation/AnimationJson.h"
#include "engine/log/Debug.h"

namespace engine {

using animation_detail::AnimationJson;
using nlohmann::json;

int AnimatorStringToHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorControllerLayer::FindState(int nameHash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == layerName) return static_cast<int>(i);
    return -1;
}

namespace {

bool ParseParameterType(const std::string& text, AnimatorControllerParameterType& out) {
    if (text == "float")
        out = AnimatorControllerParameterType::Float;
    else if (text == "int")
        out = AnimatorControllerParameterType::Int;
    else if (text == "bool")
        out = AnimatorControllerParameterType::Bool;
    else if (text == "trigger")
        out = AnimatorControllerParameterType::Trigger;
    else
        return false;
    return true;
}

bool ParseConditionMode(const std::string& text, AnimatorConditionMode& out) {
    if (text == "if")
        out = AnimatorConditionMode::If;
    else if (text == "ifNot")
        out = AnimatorConditionMode::IfNot;
    else if (text == "greater")
        out = AnimatorConditionMode::Greater;
    else if (text == "less")
        out = AnimatorConditionMode::Less;
    else if (text == "equals")
        out = AnimatorConditionMode::Equals;
    else if (text == "notEqual")
        out = AnimatorConditionMode::NotEqual;
    else
        return false;
    return true;
}

bool ModeFitsType(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (type) {
        case T::Float:
            return mode == M::Greater || mode == M::Less;
        case T::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
        case T::Bool:
            return mode == M::If || mode == M::IfNot;
        case T::Trigger:
            return mode == M::If;
    }
    return false;
}

std::vector<AnimationEvent> ParseEvents(AnimationJson& rd, const json& owner, const std::string& where) {
    std::vector<AnimationEvent> events;
    const json* list = rd.Array(owner, "events", where);
    if (!list) return events;
    for (const auto& item : *list) {
        if (!item.is_object()) {
            rd.Warn(where + ": an event is not an object; ignored");
            continue;
        }
        AnimationEvent e;
        e.functionName = rd.String(item, "function", "", where);
        if (e.functionName.empty()) {
            rd.Warn(where + ": an event has no function name; ignored");
            continue;
        }
        e.time = rd.Float(item, "time", 0.0f, where);
        if (item.contains("float")) {
            e.argument = AnimationEventArgument::Float;
            e.floatParameter = rd.Float(item, "float", 0.0f, where);
        } else if (item.contains("int")) {
            e.argument = AnimationEventArgument::Int;
            e.intParameter = rd.Int(item, "int", 0, where);
        } else if (item.contains("string")) {
            e.argument = AnimationEventArgument::String;
            e.stringParameter = rd.String(item, "string", "", where);
        }
        events.push_back(std::move(e));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return events;
}

float PositiveLength(AnimationJson& rd, const json& obj, const std::string& where) {
    float length = rd.Float(obj, "length", 1.0f, where);
    if (!(length > 0.0f)) {
        rd.Warn(where + ": length must be above 0; using 1");
        length = 1.0f;
    }
    return length;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(
    std::string_view text, std::string& error, std::vector<std::string>* warningsOut) {
    json root;
    if (!animation_detail::ParseJsonText(text, root, error)) return nullptr;
    if (!root.is_object()) {
        error = "an animator controller must be a JSON object";
        return nullptr;
    }
    std::vector<std::string> warnings;
    AnimationJson rd(warnings);
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = rd.String(root, "name", "", "controller");

    if (const json* params = rd.Array(root, "parameters", "controller")) {
        for (const auto& item : *params) {
            if (!item.is_object()) {
                rd.Warn("controller: a parameter is not an object; ignored");
                continue;
            }
            AnimatorControllerParameter p;
            p.name = rd.String(item, "name", "", "parameter");
            const std::string where = "parameter '" + p.name + "'";
            if (p.name.empty() || controller->FindParameter(p.name) >= 0) {
                rd.Warn(p.name.empty() ? "controller: a parameter has no name; ignored"
                                       : where + " is declared twice; the second is ignored");
                continue;
            }
            if (!ParseParameterType(rd.String(item, "type", "", where), p.type)) {
                rd.Warn(where + ": type must be float, int, bool or trigger; ignored");
                continue;
            }
            p.nameHash = AnimatorStringToHash(p.name);
            switch (p.type) {
                case AnimatorControllerParameterType::Float:
                    p.defaultFloat = rd.Float(item, "default", 0.0f, where);
                    break;
                case AnimatorControllerParameterType::Int:
                    p.defaultInt = rd.Int(item, "default", 0, where);
                    break;
                case AnimatorControllerParameterType::Bool:
                    p.defaultBool = rd.Bool(item, "default", false, where);
                    break;
                case AnimatorControllerParameterType::Trigger:
                    break;
            }
            controller->parameters_.push_back(std::move(p));
        }
    }

    auto floatParameter = [&](const json& obj, const char* key, const std::string& where) {
        const std::string paramName = rd.String(obj, key, "", where);
        if (paramName.empty()) return -1;
        const int index = controller->FindParameter(paramName);
        if (index < 0 || controller->parameters_[index].type != AnimatorControllerParameterType::Float) {
            rd.Warn(where + ": '" + key + "' must name a float parameter; '" + paramName + "' ignored");
            return -1;
        }
        return index;
    };

    const json* layers = rd.Array(root, "layers", "controller");
    if (layers) {
        for (const auto& layerJson : *layers) {
            if (!layerJson.is_object()) {
                rd.Warn("controller: a layer is not an object; ignored");
                continue;
            }
            AnimatorControllerLayer layer;
            layer.name =
                rd.String(layerJson, "name", "Layer " + std::to_string(controller->layers_.size()), "layer");
            const std::string lwhere = "layer '" + layer.name + "'";
            layer.defaultWeight = std::clamp(
                rd.Float(layerJson, "weight", controller->layers_.empty() ? 1.0f : 0.0f, lwhere), 0.0f, 1.0f);

            if (const json* states = rd.Array(layerJson, "states", lwhere)) {
                for (const auto& sj : *states) {
                    if (!sj.is_object()) {
                        rd.Warn(lwhere + ": a state is not an object; ignored");
                        continue;
                    }
                    AnimatorState st;
                    st.name = rd.String(sj, "name", "", lwhere);
                    const std::string swhere = lwhere + " state '" + st.name + "'";
                    if (st.name.empty() || layer.FindState(st.name) >= 0) {
                        rd.Warn(st.name.empty() ? lwhere + ": a state has no name; ignored"
                                                : swhere + " is declared twice; the second is ignored");
                        continue;
                    }
                    st.nameHash = AnimatorStringToHash(st.name);
                    st.tag = rd.String(sj, "tag", "", swhere);
                    st.loop = rd.Bool(sj, "loop", false, swhere);
                    st.speed = rd.Float(sj, "speed", 1.0f, swhere);
                    st.speedParameter = floatParameter(sj, "speedParameter", swhere);
                    if (const json* motions = rd.Array(sj, "motions", swhere)) {
                        for (const auto& mj : *motions) {
                            if (!mj.is_object()) {
                                rd.Warn(swhere + ": a motion is not an object; ignored");
                                continue;
                            }
                            AnimatorMotion m;
                            m.name = rd.String(mj, "name", "", swhere);
                            const std::string mwhere = swhere + " motion '" + m.name + "'";
                            m.threshold = rd.Float(mj, "threshold", 0.0f, mwhere);
                            m.length = PositiveLength(rd, mj, mwhere);
                            m.events = ParseEvents(rd, mj, mwhere);
                            st.motions.push_back(std::move(m));
                        }
                        std::stable_sort(st.motions.begin(), st.motions.end(),
                                         [](const AnimatorMotion& a, const AnimatorMotion& b) {
                                             return a.threshold < b.threshold;
                                         });
                        st.blendParameter = floatParameter(sj, "blendParameter", swhere);
                        if (!st.motions.empty() && st.blendParameter < 0)
                            rd.Warn(swhere +
                                    ": a blend state without a float blendParameter plays its first motion");
                    }
                    if (st.motions.empty()) {
                        st.length = PositiveLength(rd, sj, swhere);
                        st.events = ParseEvents(rd, sj, swhere);
                    }
                    layer.states.push_back(std::move(st));
                }
            }

            auto parseTransition = [&](const json& tj, const std::string& where, AnimatorStateTransition& t) {
                const std::string to = rd.String(tj, "to", "", where);
                t.destination = layer.FindState(to);
                if (t.destination < 0) {
                    rd.Warn(where + ": unknown destination state '" + to + "'; transition ignored");
                    return false;
                }
                t.hasExitTime = rd.Bool(tj, "hasExitTime", false, where);
                t.exitTime = std::max(0.0f, rd.Float(tj, "exitTime", 0.75f, where));
                t.duration = std::max(0.0f, rd.Float(tj, "duration", 0.0f, where));
                t.offset = rd.Float(tj, "offset", 0.0f, where);
                t.canTransitionToSelf = rd.Bool(tj, "canTransitionToSelf", true, where);
                if (const json* conds = rd.Array(tj, "conditions", where)) {
                    for (const auto& cj : *conds) {
                        if (!cj.is_object()) {
                            rd.Warn(where + ": a condition is not an object; transition ignored");
                            return false;
                        }
                        AnimatorCondition c;
                        const std::string paramName = rd.String(cj, "parameter", "", where);
                        c.parameter = controller->FindParameter(paramName);
                        if (c.parameter < 0) {
                            rd.Warn(where + ": unknown parameter '" + paramName + "'; transition ignored");
                            return false;
                        }
                        const std::string modeText = rd.String(cj, "mode", "if", where);
                        const auto type = controller->parameters_[c.parameter].type;
                        if (!ParseConditionMode(modeText, c.mode) || !ModeFitsType(c.mode, type)) {
                            rd.Warn(where + ": mode '" + modeText + "' does not fit parameter '" + paramName +
                                    "'; transition ignored");
                            return false;
                        }
                        c.threshold = rd.Float(cj, "threshold", 0.0f, where);
                        t.conditions.push_back(c);
                    }
                }
                if (t.conditions.empty() && !t.hasExitTime) {
                    rd.Warn(where + ": a transition needs conditions or an exit time; ignored");
                    return false;
                }
                return true;
            };

            if (const json* list = rd.Array(layerJson, "transitions", lwhere)) {
                for (const auto& tj : *list) {
                    if (!tj.is_object()) {
                        rd.Warn(lwhere + ": a transition is not an object; ignored");
                        continue;
                    }
                    const std::string from = rd.String(tj, "from", "", lwhere);
                    const std::string where =
                        lwhere + " transition " + from + " -> " + rd.String(tj, "to", "", lwhere);
                    const int source = layer.FindState(from);
                    if (source < 0) {
                        rd.Warn(where + ": unknown source state '" + from + "'; transition ignored");
                        continue;
                    }
                    AnimatorStateTransition t;
                    if (parseTransition(tj, where, t))
                        layer.states[source].transitions.push_back(std::move(t));
                }
            }
            if (const json* list = rd.Array(layerJson, "anyStateTransitions", lwhere)) {
                for (const auto& tj : *list) {
                    if (!tj.is_object()) {
                        rd.Warn(lwhere + ": a transition is not an object; ignored");
                        continue;
                    }
                    const std::string where =
                        lwhere + " transition from any state -> " + rd.String(tj, "to", "", lwhere);
                    AnimatorStateTransition t;
                    if (parseTransition(tj, where, t)) layer.anyStateTransitions.push_back(std::move(t));
                }
            }

            layer.defaultState = layer.states.empty() ? -1 : 0;
            const std::string def = rd.String(layerJson, "defaultState", "", lwhere);
            if (!def.empty()) {
                const int index = layer.FindState(def);
                if (index >= 0)
                    layer.defaultState = index;
                else
                    rd.Warn(lwhere + ": unknown default state '" + def + "'; the first state is used");
            }
            controller->layers_.push_back(std::move(layer));
        }
    }
    if (warningsOut) warningsOut->insert(warningsOut->end(), warnings.begin(), warnings.end());
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view text,
                                                                   std::string_view assetName) {
    std::string error;
    std::vector<std::string> warnings;
    auto controller = FromJson(text, error, &warnings);
    if (!controller) {
        Debug::LogError("Animator controller '" + std::string(assetName) + "' could not be loaded: " + error);
        return nullptr;
    }
    for (const auto& w : warnings)
        Debug::LogWarning("Animator controller '" + std::string(assetName) + "': " + w);
    return controller;
}

}  // namespace engine
