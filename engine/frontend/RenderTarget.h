// The off-screen picture a frame is drawn into, at the Screen's resolution (which the graphics
// quality may set below the window's), then stretched into the window. Screenshots read it back.
#pragma once

#include "engine/frontend/GlProgram.h"
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

namespace dv {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)allocates for the size; false (logged) when the driver refuses the framebuffer.
    bool Resize(int width, int height);
    void Bind() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Stretches the picture over the default framebuffer of `width` x `height` (copies it when
    /// the sizes are the same).
    void BlitToWindow(int width, int height);
    /// The picture as it is now, bottom row first.
    Texture2D ReadPixels() const;

private:
    void Free();
    /// Draws the picture over the bound framebuffer with one filtered read a pixel.
    bool Stretch(int width, int height);

    GLuint fbo_ = 0, color_ = 0, depthStencil_ = 0; ///< colour is a texture, depth a renderbuffer
    GlProgram stretch_;
    GLuint stretchVao_ = 0;
    bool stretchTried_ = false;
    int width_ = 0, height_ = 0;
};

} // namespace dv
