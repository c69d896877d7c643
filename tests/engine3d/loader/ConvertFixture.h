#pragma once
// The converter's tests: models written into the temporary folder, converted
// by the mkm3g program and loaded with the engine's Loader.
#include <cstdint>
#include <string>
#include <vector>

#include "LoaderFixture.h"
#include "Mkm3gCli.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/math/CkvMatrix.h"
#include "engine3d/math/CkvVector3D.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "support/Base64.h"

class ConvertFixture : public LoaderFixture {
protected:
    // Loads the named file of the temporary folder and keeps its only root, a World.
    CkvWorld* LoadWorld(const std::string& name) {
        SkvHandle* loader = NewLoader();
        EXPECT_EQ(loader_loadNamed(loader, name.c_str(), 0), 0u);
        int status = -1;
        EXPECT_EQ(loader_getRootCount(loader, nullptr), 1) << RunMkm3g("--list " + m_dir.file(name), status);
        SkvHandle* root = nullptr;
        loader_getRoot(loader, 0, &root);
        velmorhandle_Release(loader);
        if (!root) return nullptr;
        m_roots.push_back(root);
        CkvObject3D* object = CkvObject3D::fromHandle(root);
        return object->getClassID() == 22 ? static_cast<CkvWorld*>(object) : nullptr;
    }

    // Runs "mkm3g convert ARGS IN OUT" on files of the temporary folder; its
    // messages, and the status in `status`.
    std::string Convert(const std::string& in, const std::string& out, int& status, const std::string& args = "") {
        return RunMkm3g("convert " + args + (args.empty() ? "" : " ") + m_dir.file(in) + " " + m_dir.file(out), status);
    }

    // Converts and loads; null (with a failure) when a step fails.
    CkvWorld* ConvertAndLoad(const std::string& in, const std::string& out, std::string* messages = nullptr) {
        int status = -1;
        const std::string said = Convert(in, out, status);
        if (messages) *messages = said;
        EXPECT_EQ(status, 0) << said;
        return status == 0 ? LoadWorld(out) : nullptr;
    }

    template <class T> static T* Find(CkvObject3D* root, const char* name, int32_t classId) {
        CkvObject3D* o = root->find(CVelmor::GenerateUserID(name));
        EXPECT_NE(o, nullptr) << name;
        if (!o) return nullptr;
        EXPECT_EQ(o->getClassID(), classId) << name;
        return o->getClassID() == classId ? static_cast<T*>(o) : nullptr;
    }

    // A point of a node's space in the World's.
    static CkvVector3D InWorld(CkvNode* node, CkvWorld* world, float x, float y, float z) {
        CkvMatrix m;
        EXPECT_NE(node->getTransformTo(world, m), nullptr);
        CkvVector3D out{};
        m.transformPoint(CkvVector3D{x, y, z}, out);
        return out;
    }
};
