#pragma once
// A bare application whose cached 2D renderer is a recording one, for the length
// of one test: the fonts, drawing helpers and tile maps drawn in the test find it
// and it notes what they asked for.
#include "support/AppFixture.h"
#include "support/Recording2d.h"

class Recording2dFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_pApp->m_pGraphics2d = &renderer;
    }
    void TearDown() override {
        m_pApp->m_pGraphics2d = nullptr;
        AppFixture::TearDown();
    }

    Recording2d renderer;
};
