#pragma once
// The engine as the game starts it (the wrapper inside a bare application) and a
// small scene built through its C interface: a root group holding nodes with the
// user ids of their names. The engine's files are read from a temporary folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/host/CVelmor.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"
#include "platform/android/CFileMgr_Android.h"
#include "support/BareApp.h"
#include "support/TempDir.h"

class EngineScene : public ::testing::Test {
protected:
    // Public class ids.
    enum { kCamera = 5, kGroup = 9, kMesh = 16, kTransform = 26 };

    void SetUp() override {
        std::strncpy(CFileMgr_Android::sm_wcsResPath, m_dir.path().c_str(), CFileMgr_Android::kPathSize - 1);
        m_app = new BareApp();
        ASSERT_EQ(InstallBareApp(m_app), 1);
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        m_root = New(kGroup, "Root");
        ASSERT_NE(m_root, nullptr);
    }
    void TearDown() override {
        for (SkvHandle* h : m_handles) velmorhandle_Release(h);
        m_handles.clear();
        delete CVelmor::GetInstance();
        RemoveBareApp(m_app);
        CFileMgr_Android::sm_wcsResPath[0] = 0;
    }

    // A new object of the public class, held until the test ends; a named one has
    // the user id of its name (a Transform is no scene object and has none).
    SkvHandle* New(int publicId, const std::string& name) {
        SkvHandle* h = nullptr;
        EXPECT_EQ(velmor_createObject(publicId, &h), 0u);
        if (!h) return nullptr;
        if (!name.empty()) object3d_setUserID(h, CVelmor::GenerateUserID(name.c_str()));
        m_handles.push_back(h);
        return h;
    }
    // A new node of the class under the parent.
    SkvHandle* Child(SkvHandle* parent, int publicId, const std::string& name) {
        SkvHandle* h = New(publicId, name);
        EXPECT_EQ(group_addChild(parent, h), 0u);
        return h;
    }
    Group RootGroup() const {
        QueryInterface root;
        root = m_root;
        return Group(root);
    }

    static std::vector<float> Translation(SkvHandle* node) {
        std::vector<float> t(3);
        transformable_getTranslation(node, t.data());
        return t;
    }
    static std::vector<float> Scale(SkvHandle* node) {
        std::vector<float> s(3);
        transformable_getScale(node, s.data());
        return s;
    }
    // The node's generic matrix, row after row.
    std::vector<float> Matrix(SkvHandle* node) {
        SkvHandle* t = New(kTransform, "");
        transformable_getTransform(node, t);
        std::vector<float> m(16);
        transform_get(t, 16, m.data());
        return m;
    }

    TempDir m_dir;
    BareApp* m_app = nullptr;
    SkvHandle* m_root = nullptr;
    std::vector<SkvHandle*> m_handles;
};
