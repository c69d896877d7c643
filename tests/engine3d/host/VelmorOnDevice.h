#pragma once
// The game's wrapper over the device's real GL, as the application starts it: the
// graphics device on a headless context, a resource manager (the framework
// surfaces live in it) over a pack of one resource made by mkpack's builder, and
// the wrapper; torn down in the reverse order. The test links mkpack_lib.
#include <gtest/gtest.h>

#include <string>

#include "engine3d/host/CVelmor.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResourceManager.h"
#include "support/DeviceFixture.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"

class VelmorOnDeviceTest : public ::testing::Test {
protected:
    VelmorOnDeviceTest(int physicalWidth, int physicalHeight) : env(physicalWidth, physicalHeight) {}

    void SetUp() override {
        ASSERT_TRUE(env.glOk());
        ASSERT_NE(env.StartDevice(), nullptr);
        mkpack::BuildResult built;
        ASSERT_TRUE(mkpack::BuildPack("resource 1 CBinary str=\"x\"\n", dir.path(), built)) << built.error;
        const std::string pack = dir.write("t.big", std::string(built.pack.begin(), built.pack.end()));
        ASSERT_EQ(reader.Open(pack.c_str()), 1);
        ASSERT_EQ(manager.Init(reader, 500, 33, 1), 1);
        env.app()->m_pResourceManager = &manager;
        velmor = CVelmor::GetInstance();
        ASSERT_NE(velmor, nullptr);
    }
    void TearDown() override {
        delete velmor;
        env.app()->m_pResourceManager = nullptr;
        manager.Destroy();
        reader.Close();
    }

    DeviceEnvironment env;
    TempDir dir;
    CBigFileReader reader;
    CResourceManager_v1 manager;
    CVelmor* velmor = nullptr;
};
