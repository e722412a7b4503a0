#pragma once
// Controller assets shared by the animation tests.

namespace ruzo::test {

// Base layer: Idle (looping, events LoopStart at 0 and Half(7) at 0.5), Walk, Swim, Jump (0.5 s, back to Idle
// at its end), Hit, Dead (from any state on Die, not to itself). Layer "Aim" (weight 0): Aiming with AimTick.
inline constexpr const char* kHeroController = R"({
  "name": "Hero",
  "parameters": [
    {"name": "Speed", "type": "float"}, {"name": "Hits", "type": "int"}, {"name": "Swim", "type": "bool"},
    {"name": "Jump", "type": "trigger"}, {"name": "Die", "type": "trigger"}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "length": 1, "loop": true,
        "events": [{"time": 0.5, "function": "Half", "int": 7}, {"time": 0, "function": "LoopStart"}]},
       {"name": "Walk", "length": 1, "loop": true},
       {"name": "Swim", "length": 1, "loop": true},
       {"name": "Jump", "length": 0.5},
       {"name": "Hit", "length": 1},
       {"name": "Dead", "length": 1}
     ],
     "transitions": [
       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
       {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]},
       {"from": "Idle", "to": "Swim", "conditions": [{"parameter": "Swim", "mode": "if"}]},
       {"from": "Swim", "to": "Idle", "conditions": [{"parameter": "Swim", "mode": "ifNot"}]},
       {"from": "Idle", "to": "Hit", "conditions": [{"parameter": "Hits", "mode": "equals", "threshold": 2}]},
       {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "if"}]},
       {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1}
     ],
     "anyStateTransitions": [
       {"to": "Dead", "canTransitionToSelf": false, "conditions": [{"parameter": "Die", "mode": "if"}]}
     ]},
    {"name": "Aim", "weight": 0, "defaultState": "Aiming",
     "states": [{"name": "Aiming", "length": 1, "loop": true, "events": [{"time": 0.25, "function": "AimTick"}]}]}
  ]
})";

}  // namespace ruzo::test
