#pragma once
// Style of a font face for UI Text and immediate-mode GUI labels.

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

}  // namespace engine
