// The animal models along the road they take into the game: the generator writes
// their glTFs, mkm3g converts each, the engine loads it and draws it on llvmpipe,
// standing on a field. Every figure is up in its first clip and lies low at the
// end of a death; a pet waits below the field until its pop-up brings it up.
//
// With GAME_ANIMALS_PREVIEW=DIR the test also writes what a reviewer looks at:
// DIR/NAME.png, every clip of a model at four times (a 480x320 frame each, eight
// a row; DIR/NAME.txt names the clip and time of each frame), DIR/contact.png,
// every figure up in its first clip at half size, and DIR/lineup.png, the
// figures side by side, near and at hunting distances.
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../engine3d/loader/LoaderFixture.h"
#include "../engine3d/loader/Mkm3gCli.h"
#include "../engine3d/scene/SceneGraphFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvAnimationController.h"
#include "engine3d/scene/CkvAnimationTrack.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvKeyframeSequence.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvTransformable.h"
#include "support/GlContext.h"
#include "support/GoldenImage.h"

namespace {

constexpr int kWidth = 480, kHeight = 320;
constexpr uint32_t kSky = 0xFF8CB4DCu;
constexpr int32_t PUB_ANIMATION_CONTROLLER = 1;

struct Species {
    const char* model;
    const char* ground;  // the dummy the hunt finds the figure by
    const char* root;    // the skeleton's first bone
    float size;          // about the figure's length, for the camera
    const char* stand;   // a clip with the figure up in its middle
    const char* fall;    // a clip at whose end it lies
    bool pops;           // a pet, below the field at its pop-up's start
    float uniscale;      // the distance beyond which the hunt scales the figure up
};

const Species kSpecies[] = {
    {"doe", "Dummy_deer_groundTransform", "doe_root", 1.6f, "idle1", "death", false, 30.0f},
    {"buck", "Dummy_deer_groundTransform", "buck_root", 1.8f, "idle1", "death_4", false, 30.0f},
    {"moose", "Dummy_deer_groundTransform", "moose_root", 2.8f, "idle1", "death", false, 50.0f},
    {"bear", "Dummy_bear_groundTransform", "bear_root", 2.0f, "idle1", "death", false, 50.0f},
    {"black_bear", "Dummy_bear_groundTransform", "black_bear_root", 1.6f, "idle1", "death_on_run", false, 50.0f},
    {"big_horn", "Dummy_deer_groundTransform", "big_horn_root", 1.6f, "idle1", "death_3", false, 50.0f},
    {"antelope", "Dummy_antelope_groundTransform", "antelope_root", 1.5f, "idle1", "hit_on_run_down", false, 50.0f},
    {"turkey", "Dummy_deer_groundTransform", "turkey_root", 1.1f, "idle1", "death_2", false, 30.0f},
    {"squirrel", "dummy_squirrel_groundTransform", "squirrel_root", 0.5f, "squirrel_03", "death", true, 270.0f},
    {"prairie_dog", "dummy_prairie_dog_groundTransform", "prairie_dog_root", 0.45f, "dog_00", "death_1", true, 270.0f},
    {"mexican_prairie_dog", "dummy_prairie_dog_groundTransform", "prairie_dog_root", 0.45f, "dog_05", "death_2",
     true, 270.0f},
    {"rabbit", "dummy_rabbit_groundTransform", "rabbit_root", 0.5f, "rabbit_01", "death", true, 270.0f},
};

// The names of a glTF file's animations, in order: each "name" member of an
// object in the top-level "animations" array (the generator's JSON is plain).
std::vector<std::string> AnimationNames(const std::string& json) {
    std::vector<std::string> names;
    int depth = 0;
    bool inAnimations = false;
    std::string last;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            const size_t end = json.find('"', i + 1);
            if (end == std::string::npos) break;
            const std::string s = json.substr(i + 1, end - i - 1);
            if (depth == 1 && s == "animations") inAnimations = true;
            if (inAnimations && depth == 3 && last == "name") names.push_back(s);
            last = s;
            i = end;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 1) inAnimations = false;
        }
    }
    return names;
}

// The translation of the named node in a glTF file written by the generator
// (its members sorted, so "translation" follows "name"); false when absent.
bool NodeTranslation(const std::string& json, const std::string& name, float out[3]) {
    size_t at = json.find("\"name\": \"" + name + "\"");
    if (at == std::string::npos) return false;
    at = json.find("\"translation\": [", at);
    if (at == std::string::npos) return false;
    const char* p = json.c_str() + json.find('[', at) + 1;
    for (int k = 0; k < 3; ++k) {
        char* end = nullptr;
        out[k] = std::strtof(p, &end);
        if (end == p) return false;
        p = end + 1;  // past the comma
    }
    return true;
}

float Radians(float degrees) { return degrees * 3.14159265f / 180.0f; }

struct Extent {
    int pixels = 0, top = kHeight, bottom = -1;
    int height() const { return bottom < top ? 0 : bottom - top + 1; }
};

// What of the frame is neither the sky nor the field: the field is lit evenly, so
// it has one colour, that of the frame's bottom left corner.
Extent FigureIn(const golden::Image& frame) {
    Extent e;
    auto rgbAt = [&](int x, int y) {
        const uint8_t* p = &frame.rgba[4 * (static_cast<size_t>(y) * frame.width + x)];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    };
    const uint32_t field = rgbAt(0, frame.height - 1);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t rgb = rgbAt(x, y);
            if (rgb == (kSky & 0xFFFFFFu) || rgb == field) continue;
            ++e.pixels;
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
        }
    return e;
}

// Frames side by side, columns wide, into one picture.
golden::Image Sheet(const std::vector<golden::Image>& frames, int columns) {
    golden::Image sheet;
    if (frames.empty()) return sheet;
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    sheet.width = kWidth * std::min(columns, static_cast<int>(frames.size()));
    sheet.height = kHeight * rows;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
    for (size_t i = 0; i < frames.size(); ++i) {
        const int x0 = static_cast<int>(i % columns) * kWidth, y0 = static_cast<int>(i / columns) * kHeight;
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&frames[i].rgba[static_cast<size_t>(y) * kWidth * 4], kWidth * 4,
                        &sheet.rgba[(static_cast<size_t>(y0 + y) * sheet.width + x0) * 4]);
    }
    return sheet;
}

// Half the size, each pixel the mean of four.
golden::Image Halved(const golden::Image& in) {
    golden::Image out;
    out.width = in.width / 2;
    out.height = in.height / 2;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += in.rgba[(static_cast<size_t>(2 * y + k / 2) * in.width + 2 * x + k % 2) * 4 + c];
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

class AnimalModels : public LoaderFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        LoaderFixture::SetUp();
        ASSERT_EQ(velmor_createObject(PUB_GRAPHICS3D, &m_g3d), 0u);
        ASSERT_EQ(graphics3d_setBackBufferData(m_g3d, kWidth, kHeight, nullptr, 0), 0u);
        const std::string run = std::string(PYTHON) + " " ANIMALS_GENERATOR " " + m_dir.path() + " 2>&1";
        const RunResult r = Shell(run);
        ASSERT_EQ(r.status, 0) << r.output;
    }
    void TearDown() override {
        for (SkvHandle* h : m_keep) velmorhandle_Release(h);
        m_keep.clear();
        if (m_g3d) velmorhandle_Release(m_g3d);
        LoaderFixture::TearDown();
    }

    SkvHandle* Keep(SkvHandle* h) {
        if (h) m_keep.push_back(h);
        return h;
    }
    SkvHandle* New(int32_t publicId) {
        SkvHandle* h = nullptr;
        EXPECT_EQ(velmor_createObject(publicId, &h), 0u);
        return Keep(h);
    }
    SkvHandle* Find(SkvHandle* root, const std::string& name) {
        SkvHandle* h = nullptr;
        object3d_find(root, CVelmor::GenerateUserID(name.c_str()), &h);
        return Keep(h);
    }

    // A model converted and loaded: its World, its ground dummy and its clips
    // with the length of each (milliseconds).
    struct Loaded {
        SkvHandle* world = nullptr;
        SkvHandle* ground = nullptr;
        std::vector<std::string> clips;
        std::vector<int32_t> lengths;
        std::vector<SkvHandle*> controllers;
    };
    Loaded Load(const Species& s) {
        Loaded m;
        const std::string gltf = m_dir.file(std::string(s.model) + ".gltf");
        const std::string m3g = std::string(s.model) + ".m3g";
        int status = -1;
        const std::string out = RunMkm3g("convert --embed-images " + gltf + " " + m_dir.file(m3g), status);
        EXPECT_EQ(status, 0) << s.model << ": " << out;
        const Loaded none;
        if (status != 0) return none;
        SkvHandle* loader = NewLoader();
        EXPECT_EQ(loader_loadNamed(loader, m3g.c_str(), 0), 0u) << s.model;
        EXPECT_EQ(loader_getRootCount(loader, nullptr), 1) << s.model;
        loader_getRoot(loader, 0, &m.world);
        velmorhandle_Release(loader);
        Keep(m.world);
        if (!m.world || velmor_getVLMCLSID(m.world) != PUB_WORLD) {
            ADD_FAILURE() << s.model << " did not load as a world";
            return none;
        }
        m.ground = Find(m.world, s.ground);
        EXPECT_TRUE(m.ground && velmor_getVLMCLSID(m.ground) == PUB_GROUP) << s.model << ": " << s.ground;
        const std::string json = TempDir::read(gltf);
        m.clips = AnimationNames(json);
        if (m.ground) WearAntlers(m.world, json);
        // Each clip's length: the longest keyframe sequence its controller drives
        // on the skeleton's first bone (every clip turns every bone).
        SkvHandle* root = Find(m.world, s.root);
        EXPECT_NE(root, nullptr) << s.model << ": " << s.root;
        for (const std::string& clip : m.clips) {
            SkvHandle* controller = Find(m.world, clip);
            EXPECT_TRUE(controller && velmor_getVLMCLSID(controller) == PUB_ANIMATION_CONTROLLER)
                << s.model << ": " << clip;
            m.controllers.push_back(controller);
            int32_t length = 0, tracks = 0;
            if (root) object3d_getAnimationTrackCount(root, &tracks);
            for (int32_t i = 0; i < tracks; ++i) {
                SkvHandle* track = nullptr;
                SkvHandle* owner = nullptr;
                SkvHandle* sequence = nullptr;
                object3d_getAnimationTrack(root, i, &track);
                animationtrack_getController(track, &owner);
                animationtrack_getKeyframeSequence(track, &sequence);
                int32_t d = 0;
                if (owner && controller && CkvObject3D::fromHandle(owner) == CkvObject3D::fromHandle(controller))
                    keyframesequence_getDuration(sequence, &d);
                length = std::max(length, d);
                for (SkvHandle* h : {track, owner, sequence})
                    if (h) velmorhandle_Release(h);
            }
            m.lengths.push_back(length);
        }
        return m;
    }

    // A buck wears the largest rack of the antler model where its holder is. The
    // converter does not keep nodes below bones yet, so the rack goes onto the
    // holder's bone, the head, at the holder's place (read from the glTF).
    void WearAntlers(SkvHandle* world, const std::string& json) {
        float at[3];
        if (!NodeTranslation(json, "Player01 Dummy_antlersTransform", at)) return;
        if (!m_antlers) {
            int status = -1;
            const std::string out = RunMkm3g("convert --embed-images " + m_dir.file("antlers.gltf") + " " +
                                                 m_dir.file("antlers.m3g"),
                                             status);
            ASSERT_EQ(status, 0) << out;
            SkvHandle* loader = NewLoader();
            ASSERT_EQ(loader_loadNamed(loader, "antlers.m3g", 0), 0u);
            loader_getRoot(loader, 0, &m_antlers);
            velmorhandle_Release(loader);
            Keep(m_antlers);
        }
        // As the game does: the holder's own set gives way to the rack, at its origin.
        SkvHandle* rack = Find(m_antlers, "Dummy_antlers3Transform");
        SkvHandle* holder = Find(world, "Player01 Dummy_antlersTransform");
        ASSERT_TRUE(rack && holder);
        int32_t n = 0;
        group_getChildCount(holder, &n);
        for (; n > 0; --n) {
            SkvHandle* child = nullptr;
            ASSERT_EQ(group_getChild(holder, 0, &child), 0u);
            EXPECT_EQ(group_removeChild(holder, child), 0u);
            velmorhandle_Release(child);
        }
        SkvHandle* copy = nullptr;
        ASSERT_EQ(object3d_duplicate(rack, &copy), 0u);
        Keep(copy);
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        transformable_setTranslation(copy, origin);
        EXPECT_EQ(group_addChild(holder, copy), 0u);
    }

    // Plays clip (alone) at time ms on the model.
    void Pose(const Loaded& m, const std::string& clip, int32_t ms) {
        bool found = false;
        for (size_t i = 0; i < m.clips.size(); ++i) {
            if (!m.controllers[i]) continue;
            const bool on = m.clips[i] == clip;
            found |= on;
            animationcontroller_setWeight(m.controllers[i], on ? 1.0f : 0.0f);
            animationcontroller_setActiveInterval(m.controllers[i], 0, 0);
            animationcontroller_setPosition(m.controllers[i], static_cast<float>(ms), 0);
        }
        EXPECT_TRUE(found) << clip;
    }

    // Sky, a sun from above the figures' left front and some ambient light.
    void Light(SkvHandle* world) {
        SkvHandle* background = New(PUB_BACKGROUND);
        background_setColor(background, kSky);
        world_setBackground(world, background);
        SkvHandle* sun = New(PUB_LIGHT);
        light_setMode(sun, LIGHT_DIRECTIONAL);
        light_setColor(sun, 0xFFFFF4E8u);
        light_setIntensity(sun, 1.0f);
        const float turn[4] = {60.0f, 0.0f, 1.0f, 0.0f};
        const float down[4] = {-45.0f, 1.0f, 0.0f, 0.0f};
        transformable_setOrientation(sun, turn);
        transformable_postRotate(sun, down);
        group_addChild(world, sun);
        SkvHandle* ambient = New(PUB_LIGHT);
        light_setMode(ambient, LIGHT_AMBIENT);
        light_setColor(ambient, 0xFFFFFFFFu);
        light_setIntensity(ambient, 0.55f);
        group_addChild(world, ambient);
    }

    // A camera in the world looking at target from distance, turned by yaw about
    // it (0 looks from the figure's front, 90 from its left) and raised by pitch.
    SkvHandle* Camera(SkvHandle* world, const float target[3], float yaw, float pitch, float distance,
                      float fovy = 45.0f) {
        SkvHandle* camera = nullptr;
        world_getActiveCamera(world, &camera);
        if (camera) {
            Keep(camera);
        } else {
            camera = New(PUB_CAMERA);
            group_addChild(world, camera);
            world_setActiveCamera(world, camera);
        }
        camera_setPerspective(camera, fovy, static_cast<float>(kWidth) / kHeight, 0.1f, 500.0f);
        const float at[3] = {target[0] + distance * std::cos(Radians(pitch)) * std::sin(Radians(yaw)),
                             target[1] + distance * std::sin(Radians(pitch)),
                             target[2] + distance * std::cos(Radians(pitch)) * std::cos(Radians(yaw))};
        const float turn[4] = {yaw, 0.0f, 1.0f, 0.0f};
        const float tilt[4] = {-pitch, 1.0f, 0.0f, 0.0f};
        transformable_setTranslation(camera, at);
        transformable_setOrientation(camera, turn);
        transformable_postRotate(camera, tilt);
        return camera;
    }

    // A flat field under the figures, for the pictures only.
    void Ground(SkvHandle* world, float half) {
        SkvHandle* positions = New(PUB_VERTEX_ARRAY);
        vertexarray_initialize(positions, 4, 3, 2);
        const int16_t p[12] = {-1, 0, 1, 1, 0, 1, -1, 0, -1, 1, 0, -1};
        vertexarray_set16(positions, 0, 4, 12, p);
        SkvHandle* normals = New(PUB_VERTEX_ARRAY);
        vertexarray_initialize(normals, 4, 3, 1);
        const int8_t n[12] = {0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127, 0};
        vertexarray_set8(normals, 0, 4, 12, n);
        SkvHandle* vb = New(PUB_VERTEX_BUFFER);
        const float bias[3] = {0.0f, 0.0f, 0.0f};
        vertexbuffer_setPositions(vb, positions, half, 3, bias);
        vertexbuffer_setNormals(vb, normals);
        SkvHandle* strip = New(PUB_STRIPS);
        int32_t length = 4;
        trianglestriparray_initializeImplicit(strip, 0, 1, &length);
        SkvHandle* material = New(PUB_MATERIAL);
        material_setColor(material, KV_MATERIAL_DIFFUSE | KV_MATERIAL_AMBIENT, 0xFF6E8C46u);
        SkvHandle* appearance = New(PUB_APPEARANCE);
        appearance_setMaterial(appearance, material);
        SkvHandle* mesh = New(PUB_MESH);
        mesh_initializeSingleSubmesh(mesh, vb, strip, appearance);
        group_addChild(world, mesh);
    }

    golden::Image Frame(SkvHandle* world) {
        glViewport(0, 0, kWidth, kHeight);
        int32_t validity = 0;
        EXPECT_EQ(object3d_animate(world, 0, &validity), 0u);
        EXPECT_EQ(graphics3d_renderWorld(m_g3d, world), 0u);
        return golden::ReadFrame(m_gl);
    }

    // The line-up: every figure in its first clip, side by side on a field and turned
    // to show its left side, seen close and at hunting distances with the hunt
    // camera's 45 degrees and its scaling of far figures (the pets, which their
    // pop-up takes to spots of their own, are put back in the line).
    void WriteLineUp(const std::string& preview) {
        SkvHandle* world = New(PUB_WORLD);
        Light(world);
        Ground(world, 200.0f);
        std::vector<Loaded> models;
        std::vector<const Species*> kinds;
        std::vector<SkvHandle*> holders;
        float x = 0.0f;
        for (const Species& s : kSpecies) {
            Loaded m = Load(s);
            if (!m.world || !m.ground) continue;
            Pose(m, s.stand, 300);
            // The figure leaves its own world for a holder of its own in the line-up.
            group_removeChild(m.world, m.ground);
            SkvHandle* holder = New(PUB_GROUP);
            const float at[3] = {x + s.size * 0.5f, 0.0f, 0.0f};
            const float turn[4] = {-90.0f, 0.0f, 1.0f, 0.0f};
            transformable_setTranslation(holder, at);
            transformable_setOrientation(holder, turn);
            group_addChild(holder, m.ground);
            group_addChild(world, holder);
            x += s.size + 0.6f;
            models.push_back(m);
            kinds.push_back(&s);
            holders.push_back(holder);
        }
        int32_t validity = 0;
        EXPECT_EQ(object3d_animate(world, 0, &validity), 0u);
        const float home[3] = {0.0f, 0.0f, 0.0f};
        for (const Loaded& m : models) transformable_setTranslation(m.ground, home);
        std::vector<golden::Image> frames;
        for (float distance : {x * 1.25f, 25.0f, 45.0f}) {
            const float target[3] = {x / 2, 0.6f, 0.0f};
            Camera(world, target, 0.0f, 6.0f, distance);
            // As the hunt does, a figure farther than its species' distance is drawn larger (at most twice).
            for (size_t i = 0; i < models.size(); ++i) {
                const float k = std::min(2.0f, std::max(1.0f, distance / kinds[i]->uniscale));
                const float scale[3] = {k, k, k};
                transformable_setScale(holders[i], scale);
            }
            glViewport(0, 0, kWidth, kHeight);
            EXPECT_EQ(graphics3d_renderWorld(m_g3d, world), 0u);
            frames.push_back(golden::ReadFrame(m_gl));
        }
        EXPECT_TRUE(golden::WritePng(preview + "/lineup.png", Sheet(frames, 1)));
    }

    GlContext m_gl{kWidth, kHeight};
    SkvHandle* m_g3d = nullptr;
    SkvHandle* m_antlers = nullptr;
    std::vector<SkvHandle*> m_keep;
};

}  // namespace

TEST_F(AnimalModels, EveryFigureStandsAndLiesLowAtTheEndOfItsDeath) {
    const char* preview = std::getenv("GAME_ANIMALS_PREVIEW");
    std::vector<golden::Image> standing;
    for (const Species& s : kSpecies) {
        SCOPED_TRACE(s.model);
        const Loaded m = Load(s);
        if (!m.world) continue;
        Light(m.world);
        Ground(m.world, 60.0f);
        auto length = [&](const std::string& clip) {
            const auto it = std::find(m.clips.begin(), m.clips.end(), clip);
            return it == m.clips.end() ? 0 : m.lengths[static_cast<size_t>(it - m.clips.begin())];
        };
        ASSERT_GT(length(s.stand), 0) << s.stand;
        ASSERT_GT(length(s.fall), 0) << s.fall;
        // The camera looks at where the clip put the figure's dummy (a pet's
        // pop-up takes it to a spot of its own), from the figure's left a little ahead.
        auto frame = [&](const std::string& clip, int32_t ms) {
            Pose(m, clip, ms);
            int32_t validity = 0;
            object3d_animate(m.world, 0, &validity);
            float at[3] = {0.0f, 0.0f, 0.0f};
            transformable_getTranslation(m.ground, at);
            at[1] += s.size * 0.3f;
            Camera(m.world, at, 75.0f, 10.0f, s.size * 2.6f);
            return Frame(m.world);
        };
        const golden::Image upFrame = frame(s.stand, length(s.stand) / 2);
        const Extent up = FigureIn(upFrame);
        EXPECT_GT(up.pixels, kWidth * kHeight / 40) << "the figure fills too little of the frame";
        // Dead, it stays down, still in sight.
        const Extent down = FigureIn(frame(s.fall, length(s.fall)));
        EXPECT_GT(down.pixels, 0);
        EXPECT_LT(down.height(), up.height() * 2 / 3) << s.fall << " ends " << down.height() << " high, standing "
                                                       << up.height();
        if (s.pops) {
            const Extent before = FigureIn(frame(s.stand, 0));
            EXPECT_EQ(before.pixels, 0) << s.stand << " starts above the field";
        }
        if (!preview) continue;
        standing.push_back(upFrame);
        // Each clip at four times: a looping clip over one pass, a clip played
        // once to its end.
        std::vector<golden::Image> frames;
        std::ostringstream index;
        for (size_t i = 0; i < m.clips.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                const int32_t ms = m.lengths[i] * k / 3;
                frames.push_back(frame(m.clips[i], ms));
                index << frames.size() - 1 << " " << m.clips[i] << " " << ms << "\n";
            }
        }
        EXPECT_TRUE(golden::WritePng(std::string(preview) + "/" + s.model + ".png", Sheet(frames, 8)));
        std::ofstream(std::string(preview) + "/" + s.model + ".txt") << index.str();
    }
    if (!preview) return;
    EXPECT_TRUE(golden::WritePng(std::string(preview) + "/contact.png", Halved(Sheet(standing, 4))));
    WriteLineUp(preview);
}
