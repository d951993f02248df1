/*
 * Owns a framebuffer with a colour texture and a depth-stencil buffer, and brings its picture to
 * the window or back to memory. Resize must succeed first; then a frame is drawn between Bind and
 * BlitToWindow, and ReadPixels may be called while the picture stands. BlitToWindow copies equal
 * sizes directly and otherwise draws with a small shader, falling back to a filtered blit if that
 * shader did not build. The shader and its vertex array outlive a Resize, as they don't depend on
 * the size.
 */
#include "engine/frontend/RenderTarget.h"

#include "engine/core/Log.h"

namespace dv {

namespace {

// One triangle over the whole view, its corners made from the vertex number.
const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kStretchFragment = R"(
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 outColor;
void main() {
    outColor = texture(uPicture, vUv);
}
)";

} // namespace

RenderTarget::~RenderTarget() {
    Free();
    if (stretchVao_) glDeleteVertexArrays(1, &stretchVao_);
}

// Zeroing the names and sizes makes a second call harmless and forces the next Resize to allocate
// again.
void RenderTarget::Free() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    fbo_ = color_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

// After allocating, framebuffer 0 is bound, so call Bind before drawing. When the size is
// unchanged the call returns at once and leaves bindings and picture alone. On failure the old
// picture is gone too and the target is empty.
bool RenderTarget::Resize(int width, int height) {
    if (width == width_ && height == height_ && fbo_) return true;
    Free();
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glGenRenderbuffers(1, &depthStencil_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and GL's default minifying filter would need them: without this
    // line the texture counts as incomplete and can't be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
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

// Ends with framebuffer 0 bound on each path, so what is drawn next lands in the window.
void RenderTarget::BlitToWindow(int width, int height) {
    // A scissor box left from earlier drawing would cut off both the blit and the stretched
    // triangle.
    glDisable(GL_SCISSOR_TEST);
    const bool same = width == width_ && height == height_;
    // Mesa's software renderer stretches a filtered blit at several times the cost of drawing the
    // picture with a shader of one texture read; a copy of the same size it does quickly.
    if (!same) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (Stretch(width, height)) return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Expects the destination framebuffer to be bound. Leaves the viewport at the given size and depth
// test, blending and culling off; later drawing must set what it needs.
bool RenderTarget::Stretch(int width, int height) {
    if (!stretchTried_) {
        stretchTried_ = true; // a refused shader is logged once; the blit does the work then
        // The vertex array stays empty, yet a core profile refuses to draw without one bound.
        if (stretch_.Build("stretch", kStretchVertex, kStretchFragment)) glGenVertexArrays(1, &stretchVao_);
    }
    if (!stretch_.Valid()) return false;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    stretch_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(stretch_.Uniform("uPicture"), 0);
    glBindVertexArray(stretchVao_);
    // Vertices 0, 1 and 2 come out at (-1,-1), (3,-1) and (-1,3). The view's square lies inside
    // that triangle, and the parts outside are clipped.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Waits until the GPU has finished the picture, so it is costly within a frame. Needs a target
// that Resize has filled.
Texture2D RenderTarget::ReadPixels() const {
    Texture2D picture(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows of four-byte pixels are multiples of 4 long at any width, so no padding is written
    // between them.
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
