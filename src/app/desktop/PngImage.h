#pragma once
// An RGBA picture read back from the frame buffer, rows from the top, and written as a PNG file
// (stb_image_write). Screenshots and the window tests use it.

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

class PngImage {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

    // Reads the bound frame buffer's colour (x 0..w, y 0..h of the GL viewport) with a current context.
    static PngImage FromFramebuffer(int width, int height);

    // Writes the file (its folder must exist). False with `error` when the picture is empty or the file
    // cannot be written.
    bool Save(const std::string& path, std::string& error) const;

    // One pixel, (0, 0) the top-left; out-of-range reads give 0.
    struct Pixel {
        int r = 0, g = 0, b = 0, a = 0;
    };
    Pixel At(int x, int y) const;
};

}  // namespace desktop
