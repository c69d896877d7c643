#pragma once
// The scene-graph fixture inside a bare application, for the tests that reach
// the application's file manager (the Loader does, even for a buffer): the
// application is installed before the engine starts and removed after it stops.
#include "engine3d/scene/SceneGraphFixture.h"
#include "support/BareApp.h"

class AppSceneGraphFixture : public SceneGraphFixture {
protected:
  void SetUp() override {
    m_app = new BareApp();
    ASSERT_EQ(InstallBareApp(m_app), 1);
    SceneGraphFixture::SetUp();
  }
  void TearDown() override {
    SceneGraphFixture::TearDown();
    RemoveBareApp(m_app);
  }
  BareApp* m_app = nullptr;
};
