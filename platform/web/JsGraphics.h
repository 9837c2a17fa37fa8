#pragma once

#include "platform/web/WebGraphics.h"

namespace platform {

// The page's canvas element ("game") through the page's script: WebGL, or a 2D canvas where
// WebGL cannot be had (or the page asks for it with renderer=2d).
class JsGraphics final : public WebGraphics {
public:
    JsGraphics();

    Kind kind() const override { return kind_; }
    PixelSize Refresh() override;
    int MaxTextureSide() const override;
    int CreateTexture(int width, int height) override;
    bool FillRows(int texture, int firstRow, int rows, const std::uint8_t* rgba) override;
    void DeleteTexture(int texture) override;
    void Begin(Color clear) override;
    void Draw(int texture, const Quad* quads, std::size_t count) override;
    void End() override;
    bool ReadPixels(PixelSize size, std::vector<std::uint8_t>& rgba) override;
    bool Hidden() const override;
    bool TexturesLost() override;

private:
    Kind kind_ = Kind::None;
};

}  // namespace platform
