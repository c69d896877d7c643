#pragma once
// A GL texture object that can be bound and defined from a CTexture.
#include <stdint.h>

#include "graphics/device/ICGraphics.h"
#include "platform/core/CClass.h"

class CTexture;
class ICRenderSurface;

class ICTextureObject : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("ICTextureObject", 0);

    typedef uint32_t ParamId;
    typedef uint32_t ParamVal;
    // A list of them ends with id 0.
    struct Param {
        ParamId id;
        ParamVal value;
    };

    ICTextureObject() : CClass(kClassId) {}
    ~ICTextureObject() override {}
    ICTextureObject(const ICTextureObject&) = delete;
    ICTextureObject& operator=(const ICTextureObject&) = delete;

    virtual ICGraphics::Abstraction GetAbstraction() = 0;
    virtual void Bind(unsigned int unit) = 0;
    virtual int Lock(ICRenderSurface** surface) = 0;
    virtual void Unlock() = 0;
    virtual void SetParam(ParamId id, ParamVal value) = 0;
    virtual void SetParams(const Param* params) = 0;
    virtual void SetParamImage2d(unsigned int name, unsigned int value) = 0;
    virtual void SetParamsImage2d(unsigned int count, const unsigned int* names, const unsigned int* values) = 0;
    virtual void DefineImage2d(const CTexture& texture, unsigned char& result) = 0;

    // Null for Software; the second argument is not used.
    static ICTextureObject* CreateInstance(ICGraphics::Abstraction abstraction, unsigned int unused);
};

class CTextureObject_OGLES : public ICTextureObject {
public:
    CTextureObject_OGLES();
    // Deletes the surface and the GL texture.
    ~CTextureObject_OGLES() override;

    ICGraphics::Abstraction GetAbstraction() override { return ICGraphics::Hardware; }
    // Binds the object's own texture (made on first use), never name 0.
    void Bind(unsigned int unit) override;
    // Hands out the owned surface; 1 when there is one.
    int Lock(ICRenderSurface** surface) override;
    void Unlock() override {}
    void SetParam(ParamId, ParamVal) override {}
    void SetParams(const Param* params) override;
    // On the object's own texture.
    void SetParamImage2d(unsigned int name, unsigned int value) override;
    void SetParamsImage2d(unsigned int count, const unsigned int* names, const unsigned int* values) override;
    // Defines level 0 of the object's own texture; result 0 when defined, 1 when
    // the texture has no pixels or no GL name could be made.
    void DefineImage2d(const CTexture& texture, unsigned char& result) override;

    unsigned int GetName() const { return m_name; }
    const CTexture* GetDefinedTexture() const { return m_pTexture; }

private:
    bool EnsureName();

    ICRenderSurface* m_pSurface = nullptr;
    uint32_t m_magFilter = 0;
    uint32_t m_minFilter = 0;
    uint32_t m_wrapS = 0;
    uint32_t m_wrapT = 0;
    const CTexture* m_pTexture = nullptr;
    unsigned int m_name = 0;
};
