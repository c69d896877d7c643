#pragma once
// Holds one render-surface resource: one of the resource pack's by its id, or
// one made from a PNG file such as a downloaded alert image. The resource is
// counted by the application's resource manager; each holder keeps one count.
class CResourceRenderSurface;
class ICRenderSurface;

class CVmnImage {
public:
    CVmnImage() : m_pResource(nullptr) {}
    CVmnImage(const CVmnImage& other);
    CVmnImage& operator=(const CVmnImage& other);
    ~CVmnImage() { Reset(); }

    // Whether a surface is held afterwards.
    bool LoadSurface(unsigned resourceId);
    bool LoadPng(const char* path);
    ICRenderSurface* GetSurface() const;
    void Reset();
    void Swap(CVmnImage& other);

private:
    CResourceRenderSurface* m_pResource;
};
