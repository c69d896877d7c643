#pragma once
// An engine started with counting hooks inside a bare application whose files live
// in a temporary folder, and the scene bodies and PNG files the Loader tests use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/loader/CkvLoader.h"
#include "engine3d/runtime/EngineHarness.h"
#include "support/PackFixture.h"
#include "support/PngFixture.h"
#include "tools/mkm3g/ArchiveWriter.h"
#include "tools/mkm3g/M3GWriter.h"

// The body of an Image2D record: the Object3D part (user id, no tracks, no
// parameters), then format, mutable flag, size, palette and pixels.
inline mkm3g::Bytes Image2DBody(int32_t userId, uint8_t format, uint32_t width, uint32_t height,
                                const mkm3g::Bytes& pixels, const mkm3g::Bytes& palette = {}, bool isMutable = false) {
    mkm3g::BodyWriter w;
    w.Int32(userId).UInt32(0).UInt32(0);
    w.Byte(format).Boolean(isMutable).UInt32(width).UInt32(height);
    if (!isMutable) {
        w.UInt32(static_cast<uint32_t>(palette.size())).Raw(palette);
        w.UInt32(static_cast<uint32_t>(pixels.size())).Raw(pixels);
    }
    return w.Take();
}

inline mkm3g::Bytes ToBytes(const std::string& s) { return mkm3g::Bytes(s.begin(), s.end()); }

// A 2 x 2 RGB PNG: red, green / blue, white.
inline PngImage SmallRgbPng() {
    PngImage p;
    p.width = 2;
    p.height = 2;
    p.colorType = PNG_COLOR_TYPE_RGB;
    p.rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    return p;
}

class LoaderFixture : public PackFixture {
protected:
    void SetUp() override {
        PackFixture::SetUp();
        m_engine = std::make_unique<EngineHarness>();
        ASSERT_EQ(m_engine->initResult(), 0u);
    }
    void TearDown() override {
        ReleaseRoots();
        m_engine.reset();
        EXPECT_EQ(engine_harness::g_live, 0) << "engine blocks left after shutdown";
        PackFixture::TearDown();
    }

    SkvHandle* NewLoader() {
        SkvHandle* loader = nullptr;
        EXPECT_EQ(velmor_createObject(14, &loader), 0u);
        return loader;
    }

    // A whole buffer load: the result, and the public class of each root.
    struct Loaded {
        uint32_t result = 0;
        std::vector<int32_t> rootClasses;
        std::vector<int32_t> rootUserIds;
    };
    Loaded LoadBuffer(const mkm3g::Bytes& data) {
        SkvHandle* loader = NewLoader();
        Loaded out;
        out.result = loader_loadBuffer(loader, static_cast<int32_t>(data.size()), data.data(), 0);
        Roots(loader, out);
        velmorhandle_Release(loader);
        return out;
    }
    Loaded LoadNamed(const std::string& name) {
        SkvHandle* loader = NewLoader();
        Loaded out;
        out.result = loader_loadNamed(loader, name.c_str(), 0);
        Roots(loader, out);
        velmorhandle_Release(loader);
        return out;
    }
    static void Roots(SkvHandle* loader, Loaded& out) {
        const int32_t count = loader_getRootCount(loader, nullptr);
        for (int32_t i = 0; i < count; ++i) {
            SkvHandle* root = nullptr;
            EXPECT_EQ(loader_getRoot(loader, i, &root), 0u);
            out.rootClasses.push_back(velmor_getVLMCLSID(root));
            int32_t id = 0;
            if (root) object3d_getUserID(root, &id);
            out.rootUserIds.push_back(id);
            if (root) velmorhandle_Release(root);
        }
    }

    // The only root of a load as an Image2D (the loader is released, the image kept).
    CkvImage2D* ImageOf(SkvHandle* loader) {
        SkvHandle* root = nullptr;
        if (loader_getRoot(loader, 0, &root) != 0 || !root) return nullptr;
        m_roots.push_back(root);
        return static_cast<CkvImage2D*>(CkvObject3D::fromHandle(root));
    }
    void ReleaseRoots() {
        for (SkvHandle* h : m_roots) velmorhandle_Release(h);
        m_roots.clear();
    }

    std::unique_ptr<EngineHarness> m_engine;
    std::vector<SkvHandle*> m_roots;
};
