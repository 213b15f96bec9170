/*
 * Draws one frame of the world with OpenGL. The first Draw creates the GPU objects; each Draw then
 * clears, draws the opaque meshes (with a shadow map pass before them when one is due), the sky,
 * the particles, bars and world canvases, and last the screen canvases and debug interface. Below
 * full scale the 3D part goes to a smaller target that is stretched over the screen before the
 * interface. Everything flat goes through one vertex batch, which is drawn when the texture
 * changes or a pass ends, so a pass sets its program and matrix before adding to it. The calls
 * need the GL context current, Shutdown included.
 */
#include "engine/render/RenderSystem.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/debugui/DebugUi.h"
#include "engine/fx/FilledBar.h"
#include "engine/fx/FxWorld.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/render/ClipSpace.h"
#include "engine/render/Font.h"
#include "engine/render/Gl.h"
#include "engine/fx/SceneLighting.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The shadow map: 512 texels over 72 m (14 cm a texel, its filtering softens the steps), 200 m
// deep along the sun.
constexpr int kShadowMapSize = 512;
constexpr float kShadowHalfSize = 36;
constexpr float kShadowDepth = 200;

// Attribute locations 0, 1 and 2 are the ones SetupMeshVao fills. SHADOWS has to be defined for
// both stages or for neither, since vShadow is written here and read in the fragment shader.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    vNormal = mat3(uModel) * aNormal;
#ifdef SHADOWS
    vShadow = (uShadowMatrix * world).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Sun light, ambient mixed between ground and sky by where the normal faces, linear fog into the
// horizon colour. Built twice: with SHADOWS the sun is looked up in the shadow map's compare sampler
// (filtered: soft edges from one look-up); without, the shader costs what it did before shadows.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform float uVertexColorWeight;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
#ifdef SHADOWS
in vec3 vShadow;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
#endif
void main() {
    float len = length(vNormal);
    vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    float diffuse = len > 0.0 ? max(dot(n, -uLightDirection), 0.0) : 1.0;
    float sun = 1.0;
#ifdef SHADOWS
    // Outside the map's square (or past its depth) the sun is not shadowed.
    vec3 outside = step(vec3(1.0), vShadow) + step(vShadow, vec3(0.0));
    if (outside.x + outside.y + outside.z == 0.0) sun = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow));
#endif
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec4 color = uColor * mix(vec4(1.0), vColor, uVertexColorWeight);
    vec3 lit = color.rgb * (ambient + uLightColor * (diffuse * sun)) + uEmission;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), color.a);
}
)";

// Depth from the sun only.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uSunViewProjection;
void main() {
    gl_Position = uSunViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// The shadow framebuffer has no colour buffer, so this colour goes nowhere; the pass keeps only
// the depth that rasterising writes.
constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// A grid over the screen at the far plane: drawn after the opaque meshes, it fills only what they
// left empty. Each corner of the grid works out its view ray's colour (the gradient, a glow round
// the sun, two layers of value-noise clouds on a plane above, drifting with time and thinning toward
// the horizon) and the pixels between only blend them: large soft clouds for the cost of a flat fill.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform mat4 uClipToWorld;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uClouds;
uniform float uTime;
out vec3 vColor;
float Hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec4 far = uClipToWorld * vec4(aPosition, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(ray.y, 0.0, 1.0);
    vec3 color = mix(uSkyHorizon, uSkyTop, sqrt(up));
    float toSun = max(dot(ray, -uLightDirection), 0.0);
    color += uLightColor * (0.25 * pow(toSun, 8.0) + 0.5 * pow(toSun, 120.0));
    if (uClouds > 0.0 && ray.y > 0.0) {
        vec2 uv = ray.xz / (ray.y + 0.15) * 1.2 + vec2(uTime * 0.02, uTime * 0.006);
        float n = 0.65 * Noise(uv) + 0.35 * Noise(uv * 2.9 + 5.0);
        float cover = smoothstep(1.0 - uClouds, 1.15 - uClouds * 0.5, n) * smoothstep(0.0, 0.2, ray.y);
        vec3 cloud = mix(uSkyHorizon, vec3(1.0), 0.7) * (0.8 + 0.25 * uLightColor) * (0.9 + 0.1 * n);
        color = mix(color, cloud, cover * 0.9);
    }
    vColor = color;
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Positions arrive already placed by the CPU, in the space uMatrix takes to clip space: world
// space for particles, bars and world canvases, screen space for the interface, clip space itself
// for the stretched 3D view. Objects with different transforms can therefore share one draw call.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Colour is not multiplied by alpha here, which is what the GL_SRC_ALPHA blending set in Draw
// expects. White images with their shape in alpha, such as the font atlas and the particle dot,
// take on the vertex colour.
constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The sky grid's cells across and up the screen.
constexpr int kSkyColumns = 12, kSkyRows = 20;

// Nine floats with no gaps, 36 bytes. Start describes this layout to GL by float offsets 0, 3 and
// 5, so a changed order or a new field needs the same change there.
struct SpriteVertex {
    float x, y, z, u, v, r, g, b, a;
};

// A mesh vertex as uploaded: position, normal, colour (white when the mesh has none).
constexpr int kMeshVertexFloats = 10;

// Writes kMeshVertexFloats floats in the order SetupMeshVao declares them: three of position,
// three of normal, four of colour. StreamSkinned divides by that count to number its vertices, so
// the three places change together.
void AppendMeshVertex(std::vector<float>& out, Vec3 p, Vec3 n, Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
}

// Plain GL names without a destructor: a copy refers to the same buffers, and ReleaseMesh has to
// be called once for them. Upload relies on this when it copies its local one into the map.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    // Level in its own space (a plane: the ground, a road, a mark on the ground): it receives
    // shadows but casts none worth a pass over the whole map.
    bool flat = false;
};

// Leaves the vertex array and both buffers bound, and Upload fills them straight after without
// binding again. The index buffer binding is stored in the vertex array; the GL_ARRAY_BUFFER
// binding is not.
void SetupMeshVao(GpuMesh& m) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const GLsizei stride = kMeshVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    // Byte offset 24 of a 40-byte vertex: six floats of position and normal come before the
    // colour.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
}

// Clearing the struct sets the names to 0, so a later test of vao sees that nothing is left to
// free.
void ReleaseMesh(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
    m = {};
}

// A soft round dot for particles.
PixelImage ParticleDot() {
    PixelImage img;
    constexpr int kSize = 32;
    img.Resize(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Takes pixel centres to -1..1: x = 0 gives 0.5 / 32 * 2 - 1, about -0.97, and x = 31
            // about 0.97, so the dot is symmetric in the image.
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            unsigned char* p = &img.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            // White even where alpha is 0, so that linear filtering does not mix a dark rim into
            // the soft edge.
            p[0] = p[1] = p[2] = 255;
            // Doubled and capped, so the dot is solid out to half its radius and fades from there
            // to the edge. At distance 0.75, a is 0.25 and alpha is 0.5 * 255, rounded to 128.
            p[3] = static_cast<unsigned char>(std::lround(std::min(1.0f, a * 2.0f) * 255));
        }
    return img;
}

}  // namespace

struct RenderSystem::Impl {
    // Start sets started before it builds anything, so a start that fails leaves both started and
    // failed set: Draw does not try again, while Shutdown still releases whatever was made.
    bool started = false, failed = false, shutDown = false, imguiStarted = false;
    // The mesh shader with the shadow map and without it.
    struct MeshShader {
        ShaderProgram program;
        // Locations belong to one linked program, so each of the two variants keeps its own set.
        // The three shadow uniforms are declared only in the variant built with SHADOWS.
        int viewProjection = -1, model = -1, color = -1, vertexColorWeight = -1, emission = -1, lightDirection = -1,
            lightColor = -1, skyAmbient = -1, groundAmbient = -1, fogColor = -1, fogRange = -1, cameraPosition = -1,
            shadowMatrix = -1, shadowStrength = -1, shadowMap = -1;
        bool Build(bool shadows, std::string& error);
    };
    MeshShader shadowedMesh, plainMesh;
    ShaderProgram spriteProgram, shadowProgram, skyProgram;
    int uMatrix = -1, uTexture = -1;
    int uShadowModel = -1, uSunViewProjection = -1;
    int uSkyClipToWorld = -1, uSkyCamera = -1, uSkyTop = -1, uSkyHorizon = -1, uSkyLight = -1, uSkyLightColor = -1,
        uSkyClouds = -1, uSkyTime = -1;
    unsigned skyVao = 0, skyVbo = 0, skyIbo = 0;
    // The sun's depth over a square around where the camera looks, remade never: one size for all.
    unsigned shadowFramebuffer = 0, shadowDepth = 0;
    // False when the shadow framebuffer could not be completed; DrawMeshes then uses the plain
    // shader whatever the lighting asks for.
    bool shadowsReady = false;
    // The map is drawn every other frame and kept with the matrix it was drawn with: still things'
    // shadows stay exact as the view turns, moving ones trail by one frame (a few centimetres).
    std::uint64_t shadowFrame = ~std::uint64_t{0};
    Mat4 shadowMatrix;
    // Keyed by address and uploaded once: a change to a mesh after its first draw does not reach
    // the GPU, and an entry stays until Release. References into an unordered_map survive later
    // inserts, which lets Upload return one.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GpuMesh skinned;  // every skinned body of the frame, skinned once and streamed for both passes
    // One body's slice of the shared index stream. The renderer pointer lets DrawGeometry tell
    // whose slice comes next.
    struct SkinnedRange {
        const Renderer* renderer;
        int firstIndex, indexCount;
    };
    std::vector<SkinnedRange> skinnedRanges;
    unsigned spriteVao = 0, spriteVbo = 0;
    // Bytes allocated for spriteVbo, not bytes in use; Flush only ever raises it.
    std::size_t spriteVboCapacity = 0;
    unsigned fontTexture = 0, dotTexture = 0;
    SpriteLibrary sprites;
    Font font;

    // Reused every frame.
    std::vector<SpriteVertex> batch;
    // The texture the waiting vertices belong to. Flush binds it, so nothing outside UseTexture
    // should change it while the batch holds vertices.
    unsigned batchTexture = 0;
    std::vector<float> streamVertices;
    std::vector<Mat4> skinMatrices;
    std::vector<unsigned> streamIndices;
    std::vector<Vec2> polygon;
    std::vector<Font::Quad> glyphs;
    std::vector<Canvas*> canvasOrder;
    struct PlacedBar {
        // Distance along the camera's forward direction, not straight-line distance. The matrix is
        // kept beside it so that it is worked out once for both sorting and drawing.
        float depth;
        const FilledBar* bar;
        Mat4 toWorld;
    };
    std::vector<PlacedBar> barOrder;

    // The 3D view's own target while the render scale is below 1, made at the first such frame
    // and remade when its size changes.
    unsigned sceneFramebuffer = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;

    // Points at the owning RenderSystem's counters, handed over by Start; null until then.
    Stats* stats = nullptr;
    // Frame numbers of the last scene draw and the last debug pass, starting at a value no real
    // frame reaches. Whichever of the two comes second in a frame finds them equal and draws the
    // debug interface, so it ends on top in either order.
    std::uint64_t sceneFrame = ~std::uint64_t{0}, debugFrame = ~std::uint64_t{0};

    bool Start(Stats& s);
    void Release();
    const GpuMesh& Upload(const Mesh& mesh);
    void DrawMeshes(World& world, const Camera& camera, const Mat4& viewProjection, const Lighting& lighting);
    // Skins every visible body into the shared stream, in the renderers' order.
    void StreamSkinned(FxWorld& fx);
    // Draws one renderer's triangles with the bound program; false when it has none (or, for the
    // shadow casters, none that casts).
    bool DrawGeometry(Renderer& r, int modelUniform, std::size_t& skinnedCursor, bool casters);
    // The sun's view of the casters into the shadow map; returns world to shadow-map texture space.
    Mat4 DrawShadowMap(FxWorld& fx, const Camera& camera, const Lighting& lighting);
    bool StartShadows();
    void DrawSky(const Camera& camera, const Mat4& viewProjection, const Lighting& lighting);
    void DrawParticles(World& world, const Camera& camera, const Mat4& viewProjection);
    void DrawBars(World& world, const Camera& camera, const Mat4& viewProjection);
    void DrawCanvas(Canvas& canvas, const Mat4& toClip);
    void DrawTree(const SceneObject& object);
    void AddGraphic(const Graphic& graphic);
    void Quad(const Mat4& m, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c);
    void UseTexture(unsigned texture);
    void Flush();
    void RenderDebug();
    // Binds the 3D view's target of that size; false (and the screen bound) when it cannot be made.
    bool BindSceneTarget(int width, int height);
    void ReleaseSceneTarget();
    // Draws the 3D view's target over the whole screen, bilinearly filtered. A textured quad rather
    // than a framebuffer blit: software GL scales a blit on one thread, a quad on all of them.
    void StretchSceneTarget(int screenWidth, int screenHeight);
};

// Binds the screen and a full-size viewport, and leaves both that way for the interface that
// follows.
void RenderSystem::Impl::StretchSceneTarget(int screenWidth, int screenHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    // The target's alpha holds whatever the transparent passes left in it, so the picture has to
    // replace the screen's pixels, not blend with them.
    glDisable(GL_BLEND);
    glUseProgram(spriteProgram.id());
    const Mat4 identity;
    glUniformMatrix4fv(uMatrix, 1, GL_FALSE, identity.m);
    UseTexture(sceneColor);
    // The target's rows run bottom-up, as the screen's do.
    Quad(identity, {-1, -1}, {1, 1}, {0, 1}, {1, 0}, Color{1, 1, 1, 1});
    // Drawn at once: the identity matrix and this program hold only here, and the canvases that
    // follow set a matrix of their own.
    Flush();
}

// Makes the target when there is none or its size has changed, and otherwise only binds it. The
// viewport is left to the caller.
bool RenderSystem::Impl::BindSceneTarget(int width, int height) {
    if (sceneFramebuffer && (width != sceneWidth || height != sceneHeight)) ReleaseSceneTarget();
    if (!sceneFramebuffer) {
        glGenFramebuffers(1, &sceneFramebuffer);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter wants mipmaps, and this texture has none, so without this
        // line it would be incomplete and sample as black. Linear is also what smooths the
        // stretch.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        sceneWidth = width;
        sceneHeight = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("renderer: no offscreen target for the render scale; drawing at full resolution");
            // Sets the names back to 0 and binds the screen, so the caller can go on drawing
            // there; the next scaled frame tries again from nothing.
            ReleaseSceneTarget();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    return true;
}

// Can run when nothing was made: names are tested, and zeroing them turns a second call into a
// plain bind of the screen.
void RenderSystem::Impl::ReleaseSceneTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (sceneFramebuffer) glDeleteFramebuffers(1, &sceneFramebuffer);
    if (sceneColor) glDeleteTextures(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFramebuffer = sceneColor = sceneDepth = 0;
    sceneWidth = sceneHeight = 0;
}

// Runs once, from the first Draw, when a GL context must be current. A shader that does not build
// is final, while a missing shadow target or font only costs shadows or letter shapes and the
// start carries on.
bool RenderSystem::Impl::Start(Stats& s) {
    stats = &s;
    started = true;
    std::string error;
    // The chain stops at the first program that fails, so error holds the reason for that one.
    if (!shadowedMesh.Build(true, error) || !plainMesh.Build(false, error) || !spriteProgram.Build(kSpriteVertex, kSpriteFragment, error) ||
        !shadowProgram.Build(kShadowVertex, kShadowFragment, error) || !skyProgram.Build(kSkyVertex, kSkyFragment, error)) {
        Log::Error("renderer: shaders do not build: " + error);
        failed = true;
        return false;
    }
    uShadowModel = shadowProgram.Uniform("uModel");
    uSunViewProjection = shadowProgram.Uniform("uSunViewProjection");
    uSkyClipToWorld = skyProgram.Uniform("uClipToWorld");
    uSkyCamera = skyProgram.Uniform("uCameraPosition");
    uSkyTop = skyProgram.Uniform("uSkyTop");
    uSkyHorizon = skyProgram.Uniform("uSkyHorizon");
    uSkyLight = skyProgram.Uniform("uLightDirection");
    uSkyLightColor = skyProgram.Uniform("uLightColor");
    uSkyClouds = skyProgram.Uniform("uClouds");
    uSkyTime = skyProgram.Uniform("uTime");
    uMatrix = spriteProgram.Uniform("uMatrix");
    uTexture = spriteProgram.Uniform("uTexture");

    // Sets up the vertex layout only; StreamSkinned fills the buffers in each frame that has
    // skinned bodies.
    SetupMeshVao(skinned);
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyVbo);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    // Corners shared between cells: each is worked out once.
    std::vector<float> grid;
    // Both loops include their end value: 13 by 21 corners for 12 by 20 cells, in clip coordinates
    // from -1 to 1, starting with the bottom row.
    for (int row = 0; row <= kSkyRows; ++row)
        for (int column = 0; column <= kSkyColumns; ++column) {
            grid.push_back(-1 + 2.0f * column / kSkyColumns);
            grid.push_back(-1 + 2.0f * row / kSkyRows);
        }
    std::vector<unsigned short> cells;
    // Six indices a cell, stored row by row from the bottom. DrawSky leaves out the lower rows by
    // starting further into this buffer, so the order matters.
    for (int row = 0; row < kSkyRows; ++row)
        for (int column = 0; column < kSkyColumns; ++column) {
            // Corners are numbered along the rows, 13 to a row: column 1 of row 2 is 2 * 13 + 1 =
            // 27. The highest number is 272, well within a short.
            const auto at = [&](int c, int r) { return static_cast<unsigned short>(r * (kSkyColumns + 1) + c); };
            for (unsigned short i : {at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row),
                                     at(column + 1, row + 1), at(column, row + 1)})
                cells.push_back(i);
        }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &skyIbo);
    // skyVao is still bound, so it records this index buffer, and DrawSky needs to bind only the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cells.size() * sizeof(unsigned short)), cells.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    shadowsReady = StartShadows();
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const GLsizei stride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    // Five floats of position and texture coordinates come first, so the colour starts at byte 20
    // of the 36.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // Not fatal: without a font, atlas() is a white square and Layout gives solid boxes, so the
    // upload below works in both cases.
    if (!font.Load(kFontFile, error)) Log::Error(error);
    fontTexture = UploadTexture(font.atlas());
    dotTexture = UploadTexture(ParticleDot());

    DebugUi& debug = DebugUi::Get();
    // The ImGui backend attaches itself to the current ImGui context, so the debug interface's has
    // to be chosen before the backend starts.
    debug.MakeCurrent();
    // The shading language line comes from the one prelude all shaders share.
    std::string prelude = ShaderProgram::Prelude();
    // Passes only the prelude's first line, since ImGui expects a lone #version line and adds its
    // own source after it. Whether this worked is remembered, as RenderDebug and Release must not
    // touch a backend that never started.
    imguiStarted = ImGui_ImplOpenGL3_Init(prelude.substr(0, prelude.find('\n')).c_str());
    // Called when the debug interface has a frame ready. If the scene of that frame is already
    // drawn it goes on top now; if not, the noted frame number tells Draw to do it at its end. The
    // callback holds this, so Release has to take it back.
    debug.SetRenderer([this] {
        debugFrame = World::Current().frameCount();
        if (sceneFrame == debugFrame) RenderDebug();
    });
    return true;
}

// Also runs after a start that stopped at the shaders, when most of these objects were never made;
// hence the tests on the names.
void RenderSystem::Impl::Release() {
    if (imguiStarted) {
        // The world may already be gone at shutdown, and then the debug interface is not asked
        // for; the backend is shut down in either case.
        if (World::HasCurrent()) {
            DebugUi& debug = DebugUi::Get();
            debug.MakeCurrent();
            // The callback points at this object, so it must be gone before the object is.
            debug.SetRenderer(nullptr);
        }
        ImGui_ImplOpenGL3_Shutdown();
        imguiStarted = false;
    }
    ReleaseSceneTarget();
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowDepth) glDeleteTextures(1, &shadowDepth);
    shadowFramebuffer = shadowDepth = 0;
    if (skyVbo) glDeleteBuffers(1, &skyVbo);
    if (skyIbo) glDeleteBuffers(1, &skyIbo);
    if (skyVao) glDeleteVertexArrays(1, &skyVao);
    skyVbo = skyIbo = skyVao = 0;
    for (auto& [mesh, gpu] : meshes) ReleaseMesh(gpu);
    meshes.clear();
    // Zero when Start ended before SetupMeshVao.
    if (skinned.vao) ReleaseMesh(skinned);
    if (spriteVbo) glDeleteBuffers(1, &spriteVbo);
    if (spriteVao) glDeleteVertexArrays(1, &spriteVao);
    spriteVbo = spriteVao = 0;
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    if (dotTexture) glDeleteTextures(1, &dotTexture);
    fontTexture = dotTexture = 0;
    sprites.Release();
    shadowedMesh.program.Release();
    plainMesh.program.Release();
    spriteProgram.Release();
    shadowProgram.Release();
    skyProgram.Release();
}

// Returns the GPU copy of a mesh, making it at first use. DrawGeometry calls this in the shadow
// pass too, so the first upload may happen there.
const GpuMesh& RenderSystem::Impl::Upload(const Mesh& mesh) {
    auto it = meshes.find(&mesh);
    if (it != meshes.end()) return it->second;
    GpuMesh gpu;
    SetupMeshVao(gpu);
    std::vector<float> v;
    v.reserve(mesh.vertices().size() * kMeshVertexFloats);
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        // A mesh may have fewer normals or colours than vertices. A vertex without a normal gets a
        // zero one, which the fragment shader lights as fully facing the sun with the ambient of
        // an upward face.
        Vec3 n = i < mesh.normals().size() ? mesh.normals()[i] : Vec3{};
        AppendMeshVertex(v, mesh.vertices()[i], n, i < mesh.colors().size() ? mesh.colors()[i] : Color{});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    // Copied to 32 bits whatever the mesh stores, because the draw calls read GL_UNSIGNED_INT.
    std::vector<unsigned> idx(mesh.indices().begin(), mesh.indices().end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(idx.size());
    const auto& vertices = mesh.vertices();
    // Exact comparison in the mesh's own space, so the transform plays no part: a plane turned on
    // its side by its object still counts as flat. An empty mesh also does, and front() is not
    // reached for it.
    gpu.flat = std::all_of(vertices.begin(), vertices.end(), [&](Vec3 p) { return p.y == vertices.front().y; });
    return meshes.emplace(&mesh, gpu).first->second;
}

bool RenderSystem::Impl::MeshShader::Build(bool shadows, std::string& error) {
    // The same line goes in front of both stages, so their inputs and outputs match.
    const std::string define = shadows ? "#define SHADOWS\n" : "";
    if (!program.Build((define + kMeshVertex).c_str(), (define + kMeshFragment).c_str(), error)) return false;
    viewProjection = program.Uniform("uViewProjection");
    model = program.Uniform("uModel");
    color = program.Uniform("uColor");
    vertexColorWeight = program.Uniform("uVertexColorWeight");
    emission = program.Uniform("uEmission");
    lightDirection = program.Uniform("uLightDirection");
    lightColor = program.Uniform("uLightColor");
    skyAmbient = program.Uniform("uSkyAmbient");
    groundAmbient = program.Uniform("uGroundAmbient");
    fogColor = program.Uniform("uFogColor");
    fogRange = program.Uniform("uFogRange");
    cameraPosition = program.Uniform("uCameraPosition");
    shadowMatrix = program.Uniform("uShadowMatrix");
    shadowStrength = program.Uniform("uShadowStrength");
    shadowMap = program.Uniform("uShadowMap");
    return true;
}

// On failure the texture and framebuffer stay allocated and Release deletes them; only
// shadowsReady keeps them from being used.
bool RenderSystem::Impl::StartShadows() {
    glGenTextures(1, &shadowDepth);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Compared in the sampler and filtered: four depth tests blended into a soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs the compare mode on; without it the look-up is undefined. The result
    // is 1 where the point's depth is at most the stored one, which the shader reads as sunlit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth alone. Drawing and reading of colour are turned off because
    // desktop GL may otherwise call it incomplete for want of a colour attachment.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Log::Error("renderer: no shadow map target; drawing without shadows");
    return complete;
}

// Has to run before either pass of the frame, as both draw from the ranges recorded here. Bodies
// are joined into one vertex and one index stream, so the whole frame needs a single upload.
void RenderSystem::Impl::StreamSkinned(FxWorld& fx) {
    skinnedRanges.clear();
    streamVertices.clear();
    streamIndices.clear();
    for (Renderer* r : fx.renderers()) {
        auto* sr = r->visible() ? dynamic_cast<SkinnedMeshRenderer*>(r) : nullptr;
        const Mesh* mesh = sr ? sr->mesh() : nullptr;
        // Such a renderer gets no range at all, and DrawGeometry then finds no match for it.
        if (!mesh || mesh->indices().empty()) continue;
        // Skinned into world space here: drawn with an identity model matrix. Normals keep the
        // bone's scale; the fragment shader normalises them.
        sr->SkinMatrices(skinMatrices);
        const auto& verts = mesh->vertices();
        const auto& normals = mesh->normals();
        const auto& colors = mesh->colors();
        const auto& boneOf = mesh->boneIndices();
        // Number of vertices already in the stream, added to this body's indices: after a first
        // body of 100 vertices, index 0 of the second becomes 100.
        const auto base = static_cast<unsigned>(streamVertices.size() / kMeshVertexFloats);
        for (std::size_t i = 0; i < verts.size(); ++i) {
            // One bone per vertex, without blending between bones. A mesh that names no bones
            // follows the first matrix as a whole.
            const Mat4& skin = skinMatrices[boneOf.empty() ? 0 : static_cast<std::size_t>(boneOf[i])];
            Vec3 n = i < normals.size() ? skin.MultiplyVector(normals[i]) : Vec3{};
            AppendMeshVertex(streamVertices, skin.MultiplyPoint3x4(verts[i]), n, i < colors.size() ? colors[i] : Color{});
        }
        const int first = static_cast<int>(streamIndices.size());
        for (auto index : mesh->indices()) streamIndices.push_back(base + static_cast<unsigned>(index));
        skinnedRanges.push_back({r, first, static_cast<int>(mesh->indices().size())});
    }
    if (skinnedRanges.empty()) return;
    // The vertex array brings its index buffer with it, which the second upload below fills; the
    // vertex buffer is not part of that state and is bound by hand.
    glBindVertexArray(skinned.vao);
    glBindBuffer(GL_ARRAY_BUFFER, skinned.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVertices.size() * sizeof(float)), streamVertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIndices.size() * sizeof(unsigned)),
                 streamIndices.data(), GL_STREAM_DRAW);
}

// Shared by the shadow and the view pass. Skinned ranges are matched by walking the cursor
// forward, so each pass starts its own cursor at 0 and goes through the visible renderers in the
// order StreamSkinned did.
bool RenderSystem::Impl::DrawGeometry(Renderer& r, int modelUniform, std::size_t& skinnedCursor, bool casters) {
    if (auto* mr = dynamic_cast<MeshRenderer*>(&r)) {
        const Mesh* mesh = mr->mesh();
        if (!mesh || mesh->indices().empty()) return false;
        const GpuMesh& gpu = Upload(*mesh);
        // Reported as nothing drawn, so the caller does not count a draw call.
        if (casters && gpu.flat) return false;
        glBindVertexArray(gpu.vao);
        glUniformMatrix4fv(modelUniform, 1, GL_FALSE, mr->transform()->localToWorldMatrix().m);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        return true;
    }
    // A mismatch means this renderer added nothing to the stream. The cursor stays where it is, so
    // the range is still there for the renderer it belongs to.
    if (skinnedCursor >= skinnedRanges.size() || skinnedRanges[skinnedCursor].renderer != &r) return false;
    const SkinnedRange& range = skinnedRanges[skinnedCursor++];
    glBindVertexArray(skinned.vao);
    const Mat4 identity;
    glUniformMatrix4fv(modelUniform, 1, GL_FALSE, identity.m);
    // The offset is in bytes, four to an index: firstIndex 300 starts at byte 1200.
    glDrawElements(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.firstIndex) * sizeof(unsigned)));
    return true;
}

// Expects StreamSkinned to have run for this frame, and a sun direction that is not zero.
Mat4 RenderSystem::Impl::DrawShadowMap(FxWorld& fx, const Camera& camera, const Lighting& l) {
    // A square of the ground around the point ahead of the camera, seen along the sun. The square
    // moves in whole texels of the map so that shadow edges do not crawl as the view turns.
    const Vec3 f = l.direction.normalized();
    // The helper axis must not be parallel to the sun, or the cross product vanishes. For a sun
    // close to overhead the world's up would be, so Z takes over: straight down gives side = X.
    const Vec3 side = Cross(std::abs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0}, f).normalized();
    const Vec3 up = Cross(f, side);
    const Vec3 eye = camera.transform()->position();
    Vec3 ahead = camera.transform()->forward();
    ahead.y = 0;
    // A camera looking straight up or down has no direction left once flattened, so a fixed one
    // stands in and avoids a division by almost 0.
    ahead = ahead.magnitude() > 1e-3f ? ahead.normalized() : Vec3{0, 0, 1};
    // The centre lies 25.2 m ahead, so most of the square is in front of the camera and a strip
    // remains behind it.
    Vec3 focus = Vec3{eye.x, 0, eye.z} + ahead * (kShadowHalfSize * 0.7f);
    // 72 m over 512 texels is 0.140625 m.
    const float texel = 2 * kShadowHalfSize / kShadowMapSize;
    const float along = Dot(focus, side), above = Dot(focus, up), depth = Dot(focus, f);
    // The three axes are at right angles and of unit length, so the parts add up to the focus
    // again, with the two across the map rounded: 10 m along side is 71.1 texels, rounded to 71,
    // or 9.984 m. Depth does not shift texels and is left alone.
    focus = side * (std::round(along / texel) * texel) + up * (std::round(above / texel) * texel) + f * depth;
    // Half the depth range back, so the 200 m reach 100 m to either side of the focus along the
    // sun.
    const Vec3 sunEye = focus - f * kShadowDepth * 0.5f;
    Mat4 view;
    const Vec3 rows[3] = {side, up, f};
    // The rows are the sun's axes, which turns world directions into its view; the last column
    // moves sunEye to the origin.
    for (int i = 0; i < 3; ++i) {
        view.at(i, 0) = rows[i].x;
        view.at(i, 1) = rows[i].y;
        view.at(i, 2) = rows[i].z;
        view.at(i, 3) = -Dot(rows[i], sunEye);
    }
    const Mat4 sunViewProjection = Mat4::Orthographic(kShadowHalfSize, 1, 0, kShadowDepth) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // glClear obeys the depth mask, so with writes off the old map would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Pushed away from the sun by a slope-scaled amount: lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadowProgram.id());
    glUniformMatrix4fv(uSunViewProjection, 1, GL_FALSE, sunViewProjection.m);
    std::size_t cursor = 0;
    for (Renderer* r : fx.renderers())
        if (r->visible() && DrawGeometry(*r, uShadowModel, cursor, true)) ++stats->drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);

    Mat4 toTexture;  // clip space -1..1 to the map's 0..1, depth included
    for (int i = 0; i < 3; ++i) {
        // Halves and shifts: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
        toTexture.at(i, i) = 0.5f;
        toTexture.at(i, 3) = 0.5f;
    }
    // Applied right to left: world to the sun's clip space, then to the map. The projection is
    // orthographic, so w stays 1 and the mesh shader can use xyz without a divide.
    return toTexture * sunViewProjection;
}

// Opaque pass: streams the skinned bodies, renews the shadow map when it is due, then draws the
// visible renderers. Draw has set depth testing and turned blending off before this.
void RenderSystem::Impl::DrawMeshes(World& world, const Camera& camera, const Mat4& viewProjection,
                                    const Lighting& l) {
    FxWorld* fx = world.FindSystem<FxWorld>();
    if (!fx) return;
    StreamSkinned(*fx);
    const bool shadows = shadowsReady && l.shadows > 0;
    const std::uint64_t frame = world.frameCount();
    // A map drawn in frame 10 is kept for frame 11 and drawn again in frame 12. A skipped frame
    // also renews it. The unset value is tested by itself because adding 1 to it wraps to 0, which
    // would pass for frame 0.
    if (!shadows) {
        // Forgets the map, so the first frame with shadows back on draws a fresh one and does not
        // reuse an old view.
        shadowFrame = ~std::uint64_t{0};
    } else if (shadowFrame == ~std::uint64_t{0} || frame != shadowFrame + 1) {
        // The pass leaves the target and viewport of the map bound: put the view's back.
        GLint target = 0, viewport[4] = {};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        glGetIntegerv(GL_VIEWPORT, viewport);
        shadowMatrix = DrawShadowMap(*fx, camera, l);
        shadowFrame = frame;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(target));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    const MeshShader& m = shadows ? shadowedMesh : plainMesh;
    glUseProgram(m.program.id());
    glUniformMatrix4fv(m.viewProjection, 1, GL_FALSE, viewProjection.m);
    const Vec3 sun = l.direction.normalized();
    glUniform3f(m.lightDirection, sun.x, sun.y, sun.z);
    glUniform3f(m.lightColor, l.light.r, l.light.g, l.light.b);
    glUniform3f(m.skyAmbient, l.skyAmbient.r, l.skyAmbient.g, l.skyAmbient.b);
    glUniform3f(m.groundAmbient, l.groundAmbient.r, l.groundAmbient.g, l.groundAmbient.b);
    // Fog takes the horizon's colour, so distant things fade into the sky behind them.
    glUniform3f(m.fogColor, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
    glUniform2f(m.fogRange, l.fogStart, l.fogEnd);
    Vec3 eye = camera.transform()->position();
    glUniform3f(m.cameraPosition, eye.x, eye.y, eye.z);
    if (shadows) {
        glUniformMatrix4fv(m.shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
        glUniform1f(m.shadowStrength, Mathf::Clamp01(l.shadows));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glUniform1i(m.shadowMap, 1);
        // Back to unit 0: code that binds a texture without choosing a unit, as BindSceneTarget
        // does, would otherwise replace the shadow map on unit 1.
        glActiveTexture(GL_TEXTURE0);
    }
    // A new walk through the ranges. Invisible renderers are passed over here as in StreamSkinned,
    // which keeps cursor and ranges in step.
    std::size_t cursor = 0;
    for (Renderer* r : fx->renderers()) {
        if (!r->visible()) continue;
        const Material* mat = r->drawnMaterial();
        Color c = mat ? mat->color() : Color{};
        Color e = mat ? mat->emission() : Color{0, 0, 0, 1};
        // With weight 0 the shader mixes the vertex colour away to white and the material's colour
        // stands alone. A renderer without a material uses its vertex colours.
        glUniform1f(m.vertexColorWeight, mat && mat->ignoreVertexColors() ? 0.0f : 1.0f);
        glUniform4f(m.color, c.r, c.g, c.b, c.a);
        glUniform3f(m.emission, e.r, e.g, e.b);
        if (!DrawGeometry(*r, m.model, cursor, false)) continue;
        ++stats->drawCalls;
        ++stats->objects;
    }
    glBindVertexArray(0);
}

// Runs after the meshes and relies on their depth: the grid sits at depth 1, so it passes only
// where nothing nearer was drawn.
void RenderSystem::Impl::DrawSky(const Camera& camera, const Mat4& viewProjection, const Lighting& l) {
    glUseProgram(skyProgram.id());
    const Mat4 clipToWorld = viewProjection.inverse();
    glUniformMatrix4fv(uSkyClipToWorld, 1, GL_FALSE, clipToWorld.m);
    const Vec3 eye = camera.transform()->position();
    glUniform3f(uSkyCamera, eye.x, eye.y, eye.z);
    glUniform3f(uSkyTop, l.skyTop.r, l.skyTop.g, l.skyTop.b);
    glUniform3f(uSkyHorizon, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
    const Vec3 sun = l.direction.normalized();
    glUniform3f(uSkyLight, sun.x, sun.y, sun.z);
    glUniform3f(uSkyLightColor, l.light.r, l.light.g, l.light.b);
    glUniform1f(uSkyClouds, Mathf::Clamp01(l.clouds));
    // Wrapped before it becomes a float: with a very large time the float's steps would grow
    // coarse and the clouds would move in jerks.
    glUniform1f(uSkyTime, static_cast<float>(std::fmod(World::Current().time(), 100000.0)));
    // Rows wholly below the horizon are left out: there the clear colour is the horizon's already,
    // and what stands on the ground covers most of it.
    int firstRow = 0;
    // Tests the upper edge of each row, from the bottom: row 0 has its upper edge at -1 + 2 / 20 =
    // -0.9. One point of the far plane at or above the eye's height is enough to keep the row,
    // which also covers a tilted camera.
    for (; firstRow < kSkyRows; ++firstRow) {
        bool above = false;
        const float y = -1 + 2.0f * (firstRow + 1) / kSkyRows;
        for (int column = 0; column <= kSkyColumns && !above; ++column) {
            const Vec3 far = clipToWorld.MultiplyPoint({-1 + 2.0f * column / kSkyColumns, y, 1});
            above = far.y >= eye.y;
        }
        if (above) break;
    }
    // The whole view looks below the horizon, and the clear colour already fills it.
    if (firstRow == kSkyRows) return;
    glBindVertexArray(skyVao);
    // With firstRow 5, 60 cells are left out: drawing starts at byte 60 * 6 * 2 = 720 and covers
    // the other 180 cells, 1080 indices.
    const int cellsLeftOut = firstRow * kSkyColumns;
    glDrawElements(GL_TRIANGLES, (kSkyColumns * kSkyRows - cellsLeftOut) * 6, GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(cellsLeftOut) * 6 * sizeof(unsigned short)));
    glBindVertexArray(0);
    ++stats->drawCalls;
}

// Builds a quad per particle from the camera's right and up directions, so each faces the view,
// and draws all effects together since they share the dot texture.
void RenderSystem::Impl::DrawParticles(World& world, const Camera& camera, const Mat4& viewProjection) {
    FxWorld* fx = world.FindSystem<FxWorld>();
    if (!fx || fx->effects().empty()) return;
    Vec3 right = camera.transform()->right(), up = camera.transform()->up();
    glUseProgram(spriteProgram.id());
    glUniformMatrix4fv(uMatrix, 1, GL_FALSE, viewProjection.m);
    UseTexture(dotTexture);
    for (ParticleEffect* effect : fx->effects()) {
        auto positions = effect->positions();
        if (positions.empty()) continue;
        Mat4 toWorld = effect->simulationToWorld();
        auto sizes = effect->sizes();
        auto colors = effect->colors();
        Color tint = effect->material() ? effect->material()->color() : Color{};
        for (std::size_t i = 0; i < positions.size(); ++i) {
            Vec3 p = toWorld.MultiplyPoint3x4(positions[i]);
            // Sizes are full widths in world units: the corners are laid out after the move to
            // world space, so the effect's transform does not scale them.
            float h = sizes[i] * 0.5f;
            Color c = colors[i];
            c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
            Vec3 corners[4] = {p - right * h - up * h, p + right * h - up * h, p + right * h + up * h, p - right * h + up * h};
            const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            // Two triangles over the same diagonal. The batch has no index buffer, so corners 0
            // and 2 are stored twice.
            for (int k : {0, 1, 2, 0, 2, 3})
                batch.push_back({corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
        }
        ++stats->objects;
    }
    Flush();
}

void RenderSystem::Impl::DrawBars(World& world, const Camera& camera, const Mat4& viewProjection) {
    FxWorld* fx = world.FindSystem<FxWorld>();
    if (!fx || fx->bars().empty()) return;
    // Far ones first: a near bar's see-through background then lies over a far one, not under it.
    const Vec3 eye = camera.transform()->position(), forward = camera.transform()->forward();
    barOrder.clear();
    for (const FilledBar* bar : fx->bars()) {
        Mat4 m = bar->transform()->localToWorldMatrix();
        // Elements 12 to 14 are the translation of a matrix stored by columns, here the bar's
        // world position.
        barOrder.push_back({Dot(Vec3{m.m[12], m.m[13], m.m[14]} - eye, forward), bar, m});
    }
    std::sort(barOrder.begin(), barOrder.end(), [](const PlacedBar& a, const PlacedBar& b) { return a.depth > b.depth; });
    glUseProgram(spriteProgram.id());
    glUniformMatrix4fv(uMatrix, 1, GL_FALSE, viewProjection.m);
    UseTexture(sprites.Texture(""));
    for (const PlacedBar& placed : barOrder) {
        Vec2 backMin, backMax, fillMin, fillMax;
        placed.bar->GetRects(backMin, backMax, fillMin, fillMax);
        // Triangles of one draw call blend in the order they were added, so the fill, pushed
        // second, lies over the background. Depth writes are off, so the two at the same depth do
        // not cut into each other.
        Quad(placed.toWorld, backMin, backMax, {0, 0}, {1, 1}, placed.bar->backgroundColor());
        // An empty bar adds no fill quad.
        if (fillMax.x > fillMin.x && fillMax.y > fillMin.y)
            Quad(placed.toWorld, fillMin, fillMax, {0, 0}, {1, 1}, placed.bar->color());
        ++stats->objects;
    }
    Flush();
}

// Vertices already waiting belong to the old texture, so they are drawn before it is replaced.
// That may draw at once, so the pass's program and matrix must be set before this is called.
void RenderSystem::Impl::UseTexture(unsigned texture) {
    if (texture == batchTexture) return;
    Flush();
    batchTexture = texture;
}

// Draws the batch with whatever program, matrix, target and blending are set at this moment. Each
// pass therefore ends with a Flush, so the next one can change them while the batch is empty.
void RenderSystem::Impl::Flush() {
    if (batch.empty()) return;
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    std::size_t bytes = batch.size() * sizeof(SpriteVertex);
    if (bytes > spriteVboCapacity) {
        // At least doubles, so a growing scene reallocates rarely: with room for 600 vertices
        // (21600 bytes) and 700 needed (25200), the new size is 43200.
        spriteVboCapacity = std::max(bytes, spriteVboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture);
    glUniform1i(uTexture, 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    ++stats->drawCalls;
    batch.clear();
}

// Takes the rectangle from the z = 0 plane of m into the space of the current uMatrix and adds it
// as two triangles. Nothing is drawn until the next Flush.
void RenderSystem::Impl::Quad(const Mat4& m, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c) {
    // uvMin is the top-left of the image (textures hold the top row first).
    Vec3 p[4] = {m.MultiplyPoint3x4({min.x, min.y, 0}), m.MultiplyPoint3x4({max.x, min.y, 0}),
                 m.MultiplyPoint3x4({max.x, max.y, 0}), m.MultiplyPoint3x4({min.x, max.y, 0})};
    const float uv[4][2] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    for (int k : {0, 1, 2, 0, 2, 3}) batch.push_back({p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
}

void RenderSystem::Impl::AddGraphic(const Graphic& graphic) {
    RectTransform* rt = graphic.rectTransform();
    if (!rt) return;
    const Color c = graphic.color();
    // Fully transparent (a touch area that only catches the pointer): nothing to see, and at full
    // resolution a screen-sized blend of nothing is a frame's worth of fill on a slow GPU.
    if (c.a <= 0) return;
    const Mat4 m = graphic.transform()->localToWorldMatrix();
    if (auto* image = As<const Image>(&graphic)) {
        // The polygon is a reused buffer holding the visible part of the image; with fewer than
        // three points there is no area to draw.
        image->GetFillPolygon(polygon);
        if (polygon.size() < 3) return;
        UseTexture(sprites.Texture(image->sprite()));
        Rect r = rt->rect();
        auto vertex = [&](Vec2 p) {
            Vec3 w = m.MultiplyPoint3x4({p.x, p.y, 0});
            // Texture coordinates come from the place within the full rect, so a partly filled
            // image is cut off, not squeezed: in a rect from x = 10 of width 40, a point at 30
            // gets u = 0.5. v is turned over because images hold the top row first, and a rect
            // without size gets 0 and avoids the division.
            float u = r.width > 0 ? (p.x - r.x) / r.width : 0, v = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0;
            batch.push_back({w.x, w.y, w.z, u, v, c.r, c.g, c.b, c.a});
        };
        // A fan around the first point: five points give three triangles. This covers the shape
        // correctly when the whole outline can be seen from that point, as in a convex one.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            vertex(polygon[0]);
            vertex(polygon[i]);
            vertex(polygon[i + 1]);
        }
        ++stats->objects;
    } else if (auto* text = As<const Text>(&graphic)) {
        if (text->text().empty()) return;
        // Layout appends, so the previous text's quads have to go first.
        glyphs.clear();
        font.Layout(text->text(), static_cast<float>(text->fontSize()), rt->rect(), AnchorFraction(text->alignment()), glyphs);
        UseTexture(fontTexture);
        for (const Font::Quad& q : glyphs) Quad(m, q.min, q.max, q.uvMin, q.uvMax, c);
        ++stats->objects;
    }
}

// A parent's graphics are added before its children's, and siblings in their order, so with no
// depth written later ones lie on top. An inactive object hides its whole subtree.
void RenderSystem::Impl::DrawTree(const SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& comp : object.components())
        if (auto* g = As<const Graphic>(comp.get()); g && g->isActive()) AddGraphic(*g);
    for (const auto& child : object.children()) DrawTree(*child);
}

void RenderSystem::Impl::DrawCanvas(Canvas& canvas, const Mat4& toClip) {
    glUseProgram(spriteProgram.id());
    glUniformMatrix4fv(uMatrix, 1, GL_FALSE, toClip.m);
    DrawTree(*canvas.sceneObject());
    // Must come before the next canvas or pass sets another matrix, as the waiting vertices are
    // placed by this one.
    Flush();
}

void RenderSystem::Impl::RenderDebug() {
    if (!imguiStarted) return;
    // Null until ImGui has finished a frame.
    ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    stats->drawCalls += data->CmdListsCount;
    // Nothing to draw (the usual case): skip the backend, whose saving and restoring of the GL state
    // costs dozens of state queries, each a wait for the GPU process in a browser.
    if (data->TotalVtxCount == 0) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

RenderSystem::RenderSystem() : _impl(std::make_unique<Impl>()) {}
// Defined here and not in the header because unique_ptr needs the complete Impl to destroy it.
RenderSystem::~RenderSystem() = default;

// NaN would pass through clamp unchanged, so anything not finite becomes full resolution.
void RenderSystem::renderScale(float scale) { _renderScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f; }

// False until the first Draw, since that is what starts the renderer.
bool RenderSystem::ready() const { return _impl->started && !_impl->failed && !_impl->shutDown; }

// Calling it again does nothing. The mark is set even if nothing was ever started, so a later Draw
// cannot start the renderer afterwards.
void RenderSystem::Shutdown() {
    if (_impl->started && !_impl->shutDown) _impl->Release();
    _impl->shutDown = true;
}

void RenderSystem::Draw(World& world) {
    Impl& d = *_impl;
    if (d.shutDown || d.failed) return;
    // Left to the first Draw because Start makes GL calls.
    if (!d.started && !d.Start(_stats)) return;
    _stats.drawCalls = 0;
    _stats.objects = 0;

    Vec2 screen = world.screenSize();
    const int screenWidth = static_cast<int>(screen.x), screenHeight = static_cast<int>(screen.y);
    // Below full scale the 3D view goes to its own smaller target, stretched over the screen after.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(screen.x * _renderScale)));
    // Rounded and at least 1, as a target without pixels cannot be made: 1080 at scale 0.75 gives
    // 810.
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(screen.y * _renderScale)));
    // The target is requested only when it would be smaller than the screen. If it cannot be made,
    // scaled is false and the frame is drawn straight to the screen at full size.
    const bool scaled = (sceneWidth < screenWidth || sceneHeight < screenHeight) && d.BindSceneTarget(sceneWidth, sceneHeight);
    if (scaled) glViewport(0, 0, sceneWidth, sceneHeight);
    else glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_CULL_FACE);
    // Needed before the clear below, which leaves depth untouched while writes are off.
    glDepthMask(GL_TRUE);
    Camera* camera = Camera::main();
    // Without a camera the frame is still cleared, to black, and the interface still drawn.
    Color sky = camera ? camera->backgroundColor() : Color{0, 0, 0, 1};
    CameraClearFlags clear = camera ? camera->clearFlags() : CameraClearFlags::SolidColor;
    // The scene's own light when it has one. Unset sky colours follow the camera's background: the
    // sky's top is that colour and its horizon a paler one; a plain clear is its own horizon.
    Lighting lighting = SceneLighting::Active() ? SceneLighting::Active()->lighting() : _lighting;
    // With low effects the sky pass and the shadows are both dropped, and a skybox camera just
    // clears to the horizon colour.
    const bool drawSky = clear == CameraClearFlags::Skybox && !_lowEffects;
    if (_lowEffects) lighting.shadows = 0;
    // Alpha 0 marks a colour as unset. Lighting is a local copy, so filling it in does not alter
    // the scene's. A background red of 0.4 gives a horizon red of 0.4 + 0.6 * 0.35 = 0.61.
    if (lighting.skyHorizon.a <= 0)
        lighting.skyHorizon = drawSky ? Color{Mathf::Lerp(sky.r, 1, 0.35f), Mathf::Lerp(sky.g, 1, 0.35f), Mathf::Lerp(sky.b, 1, 0.35f), 1} : sky;
    if (lighting.skyTop.a <= 0) lighting.skyTop = sky;
    // Has to match the horizon, since DrawSky leaves the rows below it to this colour.
    const Color clearColor = clear == CameraClearFlags::Skybox ? lighting.skyHorizon : sky;
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1);
    // The scaled target covers the whole screen once stretched: it is cleared whatever the camera asks.
    if (scaled || clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else if (clear == CameraClearFlags::Depth) glClear(GL_DEPTH_BUFFER_BIT);

    // The renderer asks for layout itself: the interface's own layout pass may run after this one.
    CanvasSystem& canvases = CanvasSystem::Get();
    canvases.Layout();

    if (camera) {
        Mat4 viewProjection = ClipSpace::WorldToClip(*camera);
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal, because the sky lies exactly at the cleared depth of 1 and a strict test
        // would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        d.DrawMeshes(world, *camera, viewProjection, lighting);
        if (drawSky) d.DrawSky(*camera, viewProjection, lighting);
        // Transparent passes test depth but do not write it.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        d.DrawParticles(world, *camera, viewProjection);
        d.DrawBars(world, *camera, viewProjection);
        for (Canvas* c : canvases.canvases())
            if (c->isRootCanvas() && c->renderMode() == CanvasRenderMode::WorldSpace && c->isActive()) d.DrawCanvas(*c, viewProjection);
        glDepthMask(GL_TRUE);
    }

    // After the last 3D pass and before the screen canvases, so the interface is not scaled with
    // the view.
    if (scaled) d.StretchSceneTarget(screenWidth, screenHeight);

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    d.canvasOrder.clear();
    for (Canvas* c : canvases.canvases())
        if (c->isRootCanvas() && c->renderMode() == CanvasRenderMode::ScreenSpace && c->isActive()) d.canvasOrder.push_back(c);
    // Stable, so canvases of equal sort order keep the canvas system's order and do not swap from
    // frame to frame.
    std::stable_sort(d.canvasOrder.begin(), d.canvasOrder.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    const Mat4 screenToClip = ClipSpace::ScreenToClip(screen);
    for (Canvas* c : d.canvasOrder) d.DrawCanvas(*c, screenToClip);
    glBindVertexArray(0);
    glUseProgram(0);

    // Noted once the scene is complete: a debug pass that comes later in this frame sees it and
    // draws itself.
    d.sceneFrame = world.frameCount();
    // The debug pass may have run earlier in this step; it goes on top either way.
    if (d.debugFrame == d.sceneFrame) d.RenderDebug();
}

}  // namespace Engine
