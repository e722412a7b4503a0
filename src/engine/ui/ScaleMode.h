#pragma once
// How the immediate-mode GUI fits a texture into its rectangle.

namespace engine {

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

}  // namespace engine
