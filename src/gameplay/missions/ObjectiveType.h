#pragma once
// The kinds of objective progress: stay in an area for seconds, collect or use things, reach a place, talk to
// a character, defeat enemies.

namespace MetroSandbox {

enum class ObjectiveType { Time = 0, Count = 1, Go = 2, Speak = 3, Kill = 4 };

}  // namespace MetroSandbox
