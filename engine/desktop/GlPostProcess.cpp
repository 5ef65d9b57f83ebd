// Off-screen pictures for the camera effects, the bloom's half-size blur chain, the composite pass and edge
// smoothing. Each camera's last view is remembered for its motion blur.
#include "engine/desktop/GlPostProcess.h"

#include "engine/core/Log.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <unordered_map>

namespace Engine {

using namespace GlProgram;

namespace {

// A colour picture, with a depth picture the effects can read when asked for.
struct Picture {
    // Zero names mean nothing is made yet; Ensure takes a non-zero fbo as the sign that the
    // picture exists.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    GLenum format = 0;

    // Zeroes the names after deleting them, so a second call does nothing and the next Ensure
    // builds from scratch.
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteTextures(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
    // (Re)made at this size and colour format; false when the driver cannot draw into it.
    bool Ensure(int w, int h, GLenum colorFormat, bool withDepth) {
        // Reused as it stands when size, format and the presence of depth all match. This way out
        // binds nothing, while a rebuild leaves the new framebuffer bound, so callers bind what
        // they need themselves afterwards.
        if (fbo && w == width && h == height && colorFormat == format && (depth != 0) == withDepth) return true;
        Release();
        width = w;
        height = h;
        format = colorFormat;
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), w, h, 0, GL_RGBA,
                     colorFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
        // The picture has one level and no mipmaps, so the minifying filter must be one that reads
        // no mipmaps. Clamping keeps samples taken past an edge from wrapping round to the
        // opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        }
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindTexture(GL_TEXTURE_2D, 0);
        // A picture that cannot be drawn into is dropped at once: fbo goes back to 0, which End
        // reads as "no bloom", and the next Ensure tries again.
        if (!ok) Release();
        return ok;
    }
};

// The high-dynamic-range switch counts as an effect by itself: it needs the float picture and the
// tone mapping of the composite pass.
bool AnyEffect(const Camera& c) {
    const PostProcessProfile& p = c.postProcessing;
    return c.allowHDR || p.antialiasing || p.motionBlur || p.bloom || p.colorGrading || p.ambientOcclusion ||
           p.vignette.enabled;
}

}  // namespace

// The four pictures are shared by all cameras and remade when a view needs another size or format;
// only lastViewProj is kept per camera. The destructor deletes GL objects, so the context must
// still be current when it runs.
struct GlPostProcess::Impl {
    Program bright, blur, composite, fxaa;
    GLuint emptyVao = 0;
    Picture scene, bloomA, bloomB, smoothed;
    std::unordered_map<int, Matrix4x4> lastViewProj;  // by camera instance id
    bool warned = false;

    ~Impl() {
        for (Picture* p : {&scene, &bloomA, &bloomB, &smoothed}) p->Release();
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
        for (Program* p : {&bright, &blur, &composite, &fxaa})
            if (p->id) glDeleteProgram(p->id);
    }

    // Draws one triangle with no vertex attributes, using the program already in use. The core
    // profile refuses to draw without a vertex array bound, hence the empty one. Texture unit 0 is
    // left active.
    void Draw(GLuint texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Bloom: the bright parts at half size, blurred wide, left in bloomA.
    void Bloom(bool hdr) {
        // Half the scene's size, but at least one pixel: 1280 x 720 gives 640 x 360, and a view
        // one pixel wide stays at 1 instead of falling to 0.
        const int w = std::max(1, scene.width / 2), h = std::max(1, scene.height / 2);
        const GLenum f = hdr ? GL_RGBA16F : GL_RGBA8;
        if (!bloomA.Ensure(w, h, f, false) || !bloomB.Ensure(w, h, f, false)) return;
        glViewport(0, 0, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        glUseProgram(bright.id);
        glUniform1i(bright["uSource"], 0);
        // The step is a texel of the full-size scene, since that is the picture being sampled
        // here.
        glUniform2f(bright["uTexel"], 1.0f / static_cast<float>(scene.width), 1.0f / static_cast<float>(scene.height));
        // With high dynamic range only what is brighter than white glows; without, the near-white.
        glUniform1f(bright["uThreshold"], hdr ? 1.0f : 0.8f);
        Draw(scene.color);
        glUseProgram(blur.id);
        glUniform1i(blur["uSource"], 0);
        // Each pass blurs sideways from bloomA into bloomB, then up and down from bloomB back into
        // bloomA. Two pictures are needed because a draw may not read the texture it writes, and
        // the even number of draws leaves the result in bloomA.
        for (int pass = 0; pass < 2; ++pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
            glUniform2f(blur["uStep"], 1.0f / static_cast<float>(w), 0.0f);
            Draw(bloomA.color);
            glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
            glUniform2f(blur["uStep"], 0.0f, 1.0f / static_cast<float>(h));
            Draw(bloomB.color);
        }
    }
};

GlPostProcess::GlPostProcess() : impl_(std::make_unique<Impl>()) {}
GlPostProcess::~GlPostProcess() = default;

bool GlPostProcess::Init(std::string& error) {
    Impl& g = *impl_;
    if (!Link(g.bright, GlShaders::kPostVertex, GlShaders::kBrightFragment, false, error) ||
        !Link(g.blur, GlShaders::kPostVertex, GlShaders::kBlurFragment, false, error) ||
        !Link(g.composite, GlShaders::kPostVertex, GlShaders::kCompositeFragment, false, error) ||
        !Link(g.fxaa, GlShaders::kPostVertex, GlShaders::kFxaaFragment, false, error)) {
        error = "post-processing shader: " + error;
        return false;
    }
    glGenVertexArrays(1, &g.emptyVao);
    return true;
}

// Also guards the calls that follow: Begin and End use v.camera without testing it, so they may
// run only after this has returned true.
bool GlPostProcess::Wanted(const CameraView& v) {
    if (!v.camera) return false;
    if (v.clearFlags != CameraClearFlags::Skybox && v.clearFlags != CameraClearFlags::SolidColor) return false;
    return AnyEffect(*v.camera);
}

bool GlPostProcess::Begin(const CameraView& v, int width, int height) {
    Impl& g = *impl_;
    const GLenum format = v.camera->allowHDR ? GL_RGBA16F : GL_RGBA8;
    // Depth is asked for as well: the scene is depth-tested in this picture, and End hands the
    // depth texture to the composite pass.
    if (!g.scene.Ensure(width, height, format, true)) {
        // The failure would repeat with each frame, so it is logged once for the life of this
        // object.
        if (!g.warned) {
            g.warned = true;
            Debug::LogWarning("The graphics driver cannot draw the camera effects' off-screen picture (" +
                              std::to_string(width) + " x " + std::to_string(height) + "): cameras show no effects");
        }
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.scene.fbo);
    return true;
}

void GlPostProcess::End(const CameraView& v, unsigned destination, int x, int y, int width, int height) {
    Impl& g = *impl_;
    const Camera& cam = *v.camera;
    const PostProcessProfile& p = cam.postProcessing;
    // The full-screen draws must reach each pixel of their viewport, so whatever the scene pass
    // left switched on that could reject, blend or clip them is turned off first.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);

    // Bloom binds its own framebuffers and a half-size viewport, so it has to run before the
    // composite pass sets up its output.
    if (p.bloom) g.Bloom(cam.allowHDR);

    // Edge smoothing reads the finished composite, so that goes into a picture of its own first,
    // at the origin. If it cannot be made, the composite goes straight to the destination,
    // unsmoothed.
    const bool smooth = p.antialiasing && g.smoothed.Ensure(width, height, GL_RGBA8, false);
    if (smooth) {
        glBindFramebuffer(GL_FRAMEBUFFER, g.smoothed.fbo);
        glViewport(0, 0, width, height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        glViewport(x, y, width, height);
    }
    const Matrix4x4 viewProj = v.projection * v.view;
    const auto last = g.lastViewProj.find(cam.GetInstanceID());
    // A camera seen for the first time is compared with its own present matrix, which means no
    // movement and no blur. The old matrix is copied out here because the lines below may empty
    // the table and then overwrite the entry.
    const Matrix4x4 before = last != g.lastViewProj.end() ? last->second : viewProj;
    if (g.lastViewProj.size() > 64) g.lastViewProj.clear();  // cameras come and go with scenes
    g.lastViewProj[cam.GetInstanceID()] = viewProj;

    Program& c = g.composite;
    glUseProgram(c.id);
    glUniform1i(c["uScene"], 0);
    glUniform1i(c["uDepth"], 1);
    glUniform1i(c["uBloom"], 2);
    glUniform1i(c["uMotionBlur"], p.motionBlur ? 1 : 0);
    glUniform1i(c["uOcclusion"], p.ambientOcclusion ? 1 : 0);
    // bloomA.fbo is 0 when the blur picture could not be made; the composite then leaves bloom
    // out.
    glUniform1i(c["uBloomOn"], p.bloom && g.bloomA.fbo ? 1 : 0);
    glUniform1i(c["uToneMap"], cam.allowHDR ? 1 : 0);
    glUniform1i(c["uGrade"], p.colorGrading ? 1 : 0);
    glUniform1i(c["uVignette"], p.vignette.enabled ? 1 : 0);
    glUniform2f(c["uTexel"], 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    SetMatrix(c["uInvViewProj"], glm::inverse(viewProj));
    SetMatrix(c["uPrevViewProj"], before);
    glUniform3f(c["uCameraPos"], v.position.x, v.position.y, v.position.z);
    // Pixels covered by one metre at one metre's distance in a perspective view: with a 60 degree
    // field of view and 240 rows, 1.732 * 240 * 0.5 is about 208.
    glUniform1f(c["uProjScale"], v.projection[1][1] * static_cast<float>(height) * 0.5f);
    const VignetteSettings& vig = p.vignette;
    // Square at roundness 0, round at 1.
    const float roundness = std::clamp(vig.roundness, 0.0f, 1.0f);
    glUniform3f(c["uVignetteColor"], vig.color.r, vig.color.g, vig.color.b);
    glUniform2f(c["uVignetteCenter"], vig.center.x, vig.center.y);
    // Intensity 0.45 is passed as 1.35. Smoothness is kept at 0.01 or more. The third value runs
    // from 6 at roundness 0 through 3.5 at 0.5 to 1 at roundness 1.
    glUniform4f(c["uVignetteShape"], std::clamp(vig.intensity, 0.0f, 1.0f) * 3.0f,
                std::clamp(vig.smoothness, 0.01f, 1.0f), (1.0f - roundness) * 6.0f + roundness, vig.rounded ? 1.0f : 0.0f);
    glUniform1f(c["uAspect"], static_cast<float>(width) / static_cast<float>(std::max(1, height)));
    // Units 1 and 2 are filled before Draw, which binds the scene's colour on unit 0 itself.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.scene.depth);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, g.bloomA.color);
    g.Draw(g.scene.color);

    if (smooth) {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        glViewport(x, y, width, height);
        glUseProgram(g.fxaa.id);
        glUniform1i(g.fxaa["uSource"], 0);
        glUniform2f(g.fxaa["uTexel"], 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
        g.Draw(g.smoothed.color);
    }
    // Depth writing and testing are switched back on; blending, culling and the scissor stay off,
    // and the next view sets them for itself.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace Engine
