/*
 * Keeps an image's fill fraction within 0 to 1.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::SetFillAmount(float value) {
    // Written as a negation so that NaN, which fails every comparison, also lands here.
    if (!(value > 0.0f)) {
        fillAmount_ = 0.0f;
    } else {
        fillAmount_ = value < 1.0f ? value : 1.0f;
    }
}

}  // namespace engine
