/*
 * Turns the JSON text of an animator controller into an immutable object that holds parameters and
 * layers of states and transitions, and looks those up by name or hash. Load calls FromJson and
 * logs what it reports; FromJson parses the text and lets a ControllerReader fill the new
 * controller section by section. References between parts are resolved while reading and kept as
 * indices into the parameter and state vectors, so the reading order matters and rejected entries
 * take no slot. Text that is not a JSON object fails the load, while a bad entry inside it is
 * dropped or given a default and adds a warning.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cstdint>

#include "engine/animation/AnimationJson.h"
#include "engine/log/Debug.h"

namespace engine {

using animation_detail::AnimationJson;
using nlohmann::json;

// 32-bit FNV-1a: each byte is XORed in first and then multiplied, with unsigned arithmetic so that
// overflow wraps. The result is often negative as an int: "a" hashes to 0xE40C292C, which is
// -468965076. Ids held by callers and the nameHash fields must both come from this function to
// match.
int AnimatorStringToHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned matters for non-ASCII names: a negative char would be
    // sign-extended and flip the upper 24 bits too, giving a different hash on platforms where
    // char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Returns the position in `states`, the same number that transitions and defaultState store, or
// -1. The comparison is exact and case-sensitive. ControllerReader also calls it on a half-read
// layer to detect duplicates.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The lookup for callers that hold only an id; the first state with that hash wins.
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

// Matches exact lower-case words, so "Float" is refused. On false `out` keeps its old value, and
// the caller has to drop the parameter.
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

// Says only whether the word is known. Whether the mode suits the parameter is decided by
// ModeFitsType, so ReadCondition needs both calls, in this order.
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

// Floats take only the two ordering modes, ints add the two equality modes, bools take if and
// ifNot, and a trigger can only be tested for being set. So "equals" on a float parameter, or
// "ifNot" on a trigger, makes ReadCondition reject the condition.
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
    // Reached only by a value outside the enumeration, since each case above returns.
    return false;
}

// Reads the optional "events" list of a state or of one blend motion. A missing list gives an
// empty result without a warning, and a bad entry is skipped without losing its neighbours.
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
        // Delivery goes by function name, so an event without one could reach no handler. A name
        // of the wrong type arrives here as empty too, after its own warning.
        if (e.functionName.empty()) {
            rd.Warn(where + ": an event has no function name; ignored");
            continue;
        }
        e.time = rd.Float(item, "time", 0.0f, where);
        // The key that is present picks the argument type, with float before int before string, so
        // an entry with both "float" and "int" sends the float. Presence alone counts: a "float"
        // holding text is warned about and the event still carries a float argument, 0.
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
    // ForEachPassedEvent relies on this order. The sort is stable, so events at the same time keep
    // their order in the asset: times 0.5, 0.2, 0.5 become 0.2, then the first 0.5, then the
    // second.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return events;
}

// A missing length becomes 1 silently, while 0 or -2 becomes 1 with a warning. The test runs on
// the float, so a number too small for one, such as 1e-60, has already rounded to 0 and is caught
// as well.
float PositiveLength(AnimationJson& rd, const json& obj, const std::string& where) {
    float length = rd.Float(obj, "length", 1.0f, where);
    if (!(length > 0.0f)) {
        rd.Warn(where + ": length must be above 0; using 1");
        length = 1.0f;
    }
    return length;
}

// Does the work of FindParameter on the bare vector, because the reader holds only a reference to
// the parameters and not the controller.
int FindIn(const std::vector<AnimatorControllerParameter>& parameters, std::string_view name) {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Reads a controller asset one section at a time, in the order the sections depend on each other:
//   ReadParameters      "parameters": names, types and defaults
//   ReadLayer           one entry of "layers", made of
//     ReadState           its "states" (plain or, with ReadMotions, 1D blend)
//     ReadTransitions     "transitions" (from a named state) and "anyStateTransitions"
//     ReadTransition      the shared body of a transition, with ReadCondition for each condition
//     ReadDefaultState    "defaultState"
// Parameters come first because states and conditions name them; states come before transitions because
// transitions name states. Each reader drops or defaults what is bad and says so through `rd_`.
class ControllerReader {
public:
    // Keeps references only: the warning sink and the parameter vector must outlive the reader.
    // Accepted parameters are appended straight to the caller's vector.
    ControllerReader(AnimationJson& rd, std::vector<AnimatorControllerParameter>& parameters)
        : rd_(rd), parameters_(parameters) {}

    void ReadParameters(const json& root) {
        const json* params = rd_.Array(root, "parameters", "controller");
        if (!params) return;
        for (const auto& item : *params) {
            if (!item.is_object()) {
                rd_.Warn("controller: a parameter is not an object; ignored");
                continue;
            }
            AnimatorControllerParameter p;
            // Only accepted parameters get a slot, so indices count survivors: if the second of
            // three is rejected, the third gets index 1. Conditions and states store these
            // indices, so nothing may be removed or reordered later.
            if (ReadParameter(item, p)) parameters_.push_back(std::move(p));
        }
    }

    // `index` is the layer's position among the layers read so far (it names an unnamed layer and gives the
    // first layer its full default weight).
    AnimatorControllerLayer ReadLayer(const json& layerJson, std::size_t index) {
        AnimatorControllerLayer layer;
        // The default name uses the position among accepted layers, so the first unnamed layer is
        // "Layer 0" if nothing came before it.
        layer.name = rd_.String(layerJson, "name", "Layer " + std::to_string(index), "layer");
        const std::string lwhere = "layer '" + layer.name + "'";
        // Without a "weight" the first layer gets 1 and later ones 0, so a further layer has no
        // weight until the asset or a caller gives it some. Values outside the range are clamped
        // silently: 1.5 becomes 1.
        layer.defaultWeight =
            std::clamp(rd_.Float(layerJson, "weight", index == 0 ? 1.0f : 0.0f, lwhere), 0.0f, 1.0f);
        if (const json* states = rd_.Array(layerJson, "states", lwhere)) {
            for (const auto& sj : *states) {
                if (!sj.is_object()) {
                    rd_.Warn(lwhere + ": a state is not an object; ignored");
                    continue;
                }
                AnimatorState st;
                // Each state is added before the next is read, because ReadState finds duplicate
                // names by searching the layer so far.
                if (ReadState(sj, lwhere, layer, st)) layer.states.push_back(std::move(st));
            }
        }
        // Must wait until all states are in: a transition may lead to a state listed after its
        // source, and it stores that state's index.
        ReadTransitions(layerJson, lwhere, layer);
        ReadDefaultState(layerJson, lwhere, layer);
        return layer;
    }

private:
    bool ReadParameter(const json& item, AnimatorControllerParameter& p) {
        p.name = rd_.String(item, "name", "", "parameter");
        const std::string where = "parameter '" + p.name + "'";
        // An empty name is refused because an empty lookup result means "not given" elsewhere in
        // this reader. For a duplicate the first declaration stays, with its type and default.
        if (p.name.empty() || FindIn(parameters_, p.name) >= 0) {
            rd_.Warn(p.name.empty() ? "controller: a parameter has no name; ignored"
                                    : where + " is declared twice; the second is ignored");
            return false;
        }
        // A missing type reads as empty text, which no type matches, so the type is mandatory.
        if (!ParseParameterType(rd_.String(item, "type", "", where), p.type)) {
            rd_.Warn(where + ": type must be float, int, bool or trigger; ignored");
            return false;
        }
        p.nameHash = AnimatorStringToHash(p.name);
        // The same "default" key is read according to the declared type: 2.5 for an int parameter
        // is warned about and becomes 0. A trigger has no default, so the key is not looked at.
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                p.defaultFloat = rd_.Float(item, "default", 0.0f, where);
                break;
            case AnimatorControllerParameterType::Int:
                p.defaultInt = rd_.Int(item, "default", 0, where);
                break;
            case AnimatorControllerParameterType::Bool:
                p.defaultBool = rd_.Bool(item, "default", false, where);
                break;
            case AnimatorControllerParameterType::Trigger:
                break;
        }
        return true;
    }

    // The index of the float parameter named under `key`, or -1 (with a warning when it names anything else).
    int FloatParameter(const json& obj, const char* key, const std::string& where) {
        const std::string paramName = rd_.String(obj, key, "", where);
        // The reference is optional, so leaving it out is silent, unlike a name that cannot be
        // used.
        if (paramName.empty()) return -1;
        const int index = FindIn(parameters_, paramName);
        // The range test must come first, as -1 may not be used as an index.
        if (index < 0 || parameters_[index].type != AnimatorControllerParameterType::Float) {
            rd_.Warn(where + ": '" + key + "' must name a float parameter; '" + paramName + "' ignored");
            return -1;
        }
        return index;
    }

    // Fills `st` and returns true if the state should be kept. The caller adds it to the layer, so
    // `layer` holds only the earlier states during the duplicate check. Transitions are not read
    // here, as their targets may not exist yet.
    bool ReadState(const json& sj, const std::string& lwhere, const AnimatorControllerLayer& layer,
                   AnimatorState& st) {
        st.name = rd_.String(sj, "name", "", lwhere);
        const std::string swhere = lwhere + " state '" + st.name + "'";
        if (st.name.empty() || layer.FindState(st.name) >= 0) {
            rd_.Warn(st.name.empty() ? lwhere + ": a state has no name; ignored"
                                     : swhere + " is declared twice; the second is ignored");
            return false;
        }
        st.nameHash = AnimatorStringToHash(st.name);
        st.tag = rd_.String(sj, "tag", "", swhere);
        st.loop = rd_.Bool(sj, "loop", false, swhere);
        st.speed = rd_.Float(sj, "speed", 1.0f, swhere);
        st.speedParameter = FloatParameter(sj, "speedParameter", swhere);
        // The motion defaults to the state's name, so a state "Run" without a "motion" key plays
        // the motion "Run".
        st.motion = rd_.String(sj, "motion", st.name, swhere);
        ReadMotions(sj, swhere, st);
        // In a blend state each motion brings its own length and events, so the state's own keys
        // are not read. If "motions" is missing, empty or holds no usable entry, the state is read
        // as a plain one.
        if (st.motions.empty()) {
            st.length = PositiveLength(rd_, sj, swhere);
            st.events = ParseEvents(rd_, sj, swhere);
        }
        return true;
    }

    // The motions of a 1D blend state, sorted by threshold, and its blend parameter.
    void ReadMotions(const json& sj, const std::string& swhere, AnimatorState& st) {
        const json* motions = rd_.Array(sj, "motions", swhere);
        if (!motions) return;
        for (const auto& mj : *motions) {
            if (!mj.is_object()) {
                rd_.Warn(swhere + ": a motion is not an object; ignored");
                continue;
            }
            AnimatorMotion m;
            m.name = rd_.String(mj, "name", "", swhere);
            const std::string mwhere = swhere + " motion '" + m.name + "'";
            m.threshold = rd_.Float(mj, "threshold", 0.0f, mwhere);
            m.length = PositiveLength(rd_, mj, mwhere);
            m.events = ParseEvents(rd_, mj, mwhere);
            st.motions.push_back(std::move(m));
        }
        // Thresholds end up in rising order whatever the asset's order: 4, 0, 2 becomes 0, 2, 4.
        // The first motion, which the warning below speaks of, is therefore the one with the
        // lowest threshold, and equal thresholds keep their asset order.
        std::stable_sort(
            st.motions.begin(), st.motions.end(),
            [](const AnimatorMotion& a, const AnimatorMotion& b) { return a.threshold < b.threshold; });
        st.blendParameter = FloatParameter(sj, "blendParameter", swhere);
        if (!st.motions.empty() && st.blendParameter < 0)
            rd_.Warn(swhere + ": a blend state without a float blendParameter plays its first motion");
    }

    // Transitions with a source are stored in that state, and those from any state in the layer
    // itself. Both lists keep the asset's order of the accepted entries, and both share
    // ReadTransition for the rest.
    void ReadTransitions(const json& layerJson, const std::string& lwhere, AnimatorControllerLayer& layer) {
        if (const json* list = rd_.Array(layerJson, "transitions", lwhere)) {
            for (const auto& tj : *list) {
                if (!tj.is_object()) {
                    rd_.Warn(lwhere + ": a transition is not an object; ignored");
                    continue;
                }
                const std::string from = rd_.String(tj, "from", "", lwhere);
                const std::string where =
                    lwhere + " transition " + from + " -> " + rd_.String(tj, "to", "", lwhere);
                // A missing "from" is empty text, which matches no state because unnamed states
                // were refused, so it ends in the same warning as a wrong name.
                const int source = layer.FindState(from);
                if (source < 0) {
                    rd_.Warn(where + ": unknown source state '" + from + "'; transition ignored");
                    continue;
                }
                AnimatorStateTransition t;
                if (ReadTransition(tj, where, layer, t))
                    layer.states[source].transitions.push_back(std::move(t));
            }
        }
        if (const json* list = rd_.Array(layerJson, "anyStateTransitions", lwhere)) {
            for (const auto& tj : *list) {
                if (!tj.is_object()) {
                    rd_.Warn(lwhere + ": a transition is not an object; ignored");
                    continue;
                }
                const std::string where =
                    lwhere + " transition from any state -> " + rd_.String(tj, "to", "", lwhere);
                AnimatorStateTransition t;
                if (ReadTransition(tj, where, layer, t)) layer.anyStateTransitions.push_back(std::move(t));
            }
        }
    }

    // False (with a warning) drops the whole transition: a transition with a bad part would fire at the
    // wrong moment, which is worse than not firing.
    bool ReadTransition(const json& tj, const std::string& where, const AnimatorControllerLayer& layer,
                        AnimatorStateTransition& t) {
        const std::string to = rd_.String(tj, "to", "", where);
        t.destination = layer.FindState(to);
        if (t.destination < 0) {
            rd_.Warn(where + ": unknown destination state '" + to + "'; transition ignored");
            return false;
        }
        t.hasExitTime = rd_.Bool(tj, "hasExitTime", false, where);
        // A negative exit time or duration is raised to 0 without a warning. The exit time is read
        // even if hasExitTime is false, so 0.75 may stand there unused by the check below.
        t.exitTime = std::max(0.0f, rd_.Float(tj, "exitTime", 0.75f, where));
        t.duration = std::max(0.0f, rd_.Float(tj, "duration", 0.0f, where));
        t.offset = rd_.Float(tj, "offset", 0.0f, where);
        t.canTransitionToSelf = rd_.Bool(tj, "canTransitionToSelf", true, where);
        if (const json* conds = rd_.Array(tj, "conditions", where)) {
            for (const auto& cj : *conds) {
                AnimatorCondition c;
                // One unusable condition rejects the transition: with two conditions, dropping the
                // bad one would leave a transition that needs only the other. What was already
                // written to `t` does not matter, as the caller discards it.
                if (!ReadCondition(cj, where, c)) return false;
                t.conditions.push_back(c);
            }
        }
        // With neither a condition nor an exit time, nothing would say when the transition is due.
        if (t.conditions.empty() && !t.hasExitTime) {
            rd_.Warn(where + ": a transition needs conditions or an exit time; ignored");
            return false;
        }
        return true;
    }

    bool ReadCondition(const json& cj, const std::string& where, AnimatorCondition& c) {
        if (!cj.is_object()) {
            rd_.Warn(where + ": a condition is not an object; transition ignored");
            return false;
        }
        const std::string paramName = rd_.String(cj, "parameter", "", where);
        // The condition keeps the parameter's index and not its name, which is why ReadParameters
        // has to run before any layer is read.
        c.parameter = FindIn(parameters_, paramName);
        if (c.parameter < 0) {
            rd_.Warn(where + ": unknown parameter '" + paramName + "'; transition ignored");
            return false;
        }
        // The default "if" lets a condition on a bool or trigger leave the mode out. For a float
        // or int it does not fit, so there the mode must be written.
        const std::string modeText = rd_.String(cj, "mode", "if", where);
        const auto type = parameters_[c.parameter].type;
        if (!ParseConditionMode(modeText, c.mode) || !ModeFitsType(c.mode, type)) {
            rd_.Warn(where + ": mode '" + modeText + "' does not fit parameter '" + paramName +
                     "'; transition ignored");
            return false;
        }
        c.threshold = rd_.Float(cj, "threshold", 0.0f, where);
        return true;
    }

    void ReadDefaultState(const json& layerJson, const std::string& lwhere, AnimatorControllerLayer& layer) {
        // With no states this is -1 and stays so whatever the asset names, so users of
        // defaultState must expect -1. Otherwise the first accepted state is the fallback.
        layer.defaultState = layer.states.empty() ? -1 : 0;
        const std::string def = rd_.String(layerJson, "defaultState", "", lwhere);
        if (def.empty()) return;
        const int index = layer.FindState(def);
        if (index >= 0)
            layer.defaultState = index;
        else
            rd_.Warn(lwhere + ": unknown default state '" + def + "'; the first state is used");
    }

    AnimationJson& rd_;
    std::vector<AnimatorControllerParameter>& parameters_;
};

}  // namespace

// Returns nullptr and fills `error` only when the text cannot be parsed or its root is not an
// object. Anything else yields a controller, even "{}", which gives one without parameters or
// layers and without warnings.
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
    // The reader writes into the controller's own parameter vector, so the parameters are in place
    // by the time the layers refer to them.
    ControllerReader reader(rd, controller->parameters_);
    reader.ReadParameters(root);
    if (const json* layers = rd.Array(root, "layers", "controller")) {
        for (const auto& layerJson : *layers) {
            if (!layerJson.is_object()) {
                rd.Warn("controller: a layer is not an object; ignored");
                continue;
            }
            // The argument is evaluated before the append, so the size passed is the index the new
            // layer will get; skipped entries do not count.
            controller->layers_.push_back(reader.ReadLayer(layerJson, controller->layers_.size()));
        }
    }
    // Warnings are appended, so a caller can collect those of several assets in one list. On the
    // failing returns above the list is left untouched.
    if (warningsOut) warningsOut->insert(warningsOut->end(), warnings.begin(), warnings.end());
    return controller;
}

// The logging front end of FromJson: one error and nullptr if the asset cannot be used, else one
// log warning per ignored or defaulted part, each prefixed with the asset name. The asset name
// serves only these messages and is not stored.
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
