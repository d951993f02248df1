#include "engine/frontend/RenderTarget.h"

#include "engine/core/Log.h"

namespace dv {

RenderTarget::~RenderTarget() {
    Free();
}

void RenderTarget::Free() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    fbo_ = color_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::Resize(int width, int height) {
    if (width == width_ && height == height_ && fbo_) return true;
    Free();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("frame buffer ", width, "x", height, " refused by the driver (status ", status, ")");
        Free();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderTarget::BlitToWindow(int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    const bool same = width == width_ && height == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Texture2D RenderTarget::ReadPixels() const {
    Texture2D picture(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL rows start at the bottom, as Texture2D's do.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture.MutablePixels32().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (Color32& c : picture.MutablePixels32())
        c.a = 255; // a screenshot is opaque
    picture.Apply();
    return picture;
}

} // namespace dv
