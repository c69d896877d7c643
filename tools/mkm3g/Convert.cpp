#include "tools/mkm3g/Convert.h"

#include <assimp/GltfMaterial.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine3d/host/UserIdHash.h"
#include "tools/mkm3g/Extras.h"
#include "tools/mkm3g/ModelImages.h"

namespace mkm3g {

namespace {

// Record types are the engine's class ids.
enum : uint8_t {
    kController = 1,
    kTrack = 2,
    kAppearance = 3,
    kBackground = 4,
    kCamera = 5,
    kCompositingMode = 6,
    kFog = 7,
    kGroup = 9,
    kImage2D = 10,
    kStrips = 11,
    kLight = 12,
    kMaterial = 13,
    kMesh = 14,
    kTexture2D = 17,
    kSequence = 19,
    kVertexArray = 20,
    kVertexBuffer = 21,
    kMorphingMesh = 15,
    kSkinnedMesh = 16,
    kWorld = 22,
};

// The reader refuses denormals, infinities, NaN and -0; a model may hold any of them.
float Clean(float v) {
    if (!std::isfinite(v) || std::fpclassify(v) == FP_SUBNORMAL || v == 0.0f) return 0.0f;
    return v;
}

uint8_t ColorByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

int32_t UserId(const std::string& name) { return name.empty() ? 0 : velmorUserIdHash(name.c_str()); }

void Object3DPart(BodyWriter& w, int32_t userId, const std::vector<uint32_t>* tracks = nullptr,
                  const std::vector<UserParameter>* parameters = nullptr) {
    w.Int32(userId).UInt32(tracks ? static_cast<uint32_t>(tracks->size()) : 0);
    if (tracks)
        for (uint32_t t : *tracks) w.Ref(t);
    w.UInt32(parameters ? static_cast<uint32_t>(parameters->size()) : 0);
    if (parameters)
        for (const UserParameter& p : *parameters)
            w.Int32(p.id).UInt32(static_cast<uint32_t>(p.value.size())).Raw(p.value.data(), p.value.size());
}

// The node part with translation, scale and orientation from the node's matrix;
// a node's extras may give its user id, its parameters, and ask for its
// rotation and scale as the generic matrix beside the translation (the form the
// game's animation layer writes a turned node in).
void NodePart(BodyWriter& w, int32_t userId, const aiMatrix4x4& m, float scale,
              const std::vector<uint32_t>* tracks = nullptr, const NodeExtras* extras = nullptr) {
    Object3DPart(w, extras && extras->hasUserId ? extras->userId : userId, tracks,
                 extras ? &extras->parameters : nullptr);
    aiVector3D s, t;
    aiQuaternion q;
    m.Decompose(s, q, t);
    if (extras && extras->matrix) {
        w.Boolean(true);
        w.Float32(Clean(t.x * scale)).Float32(Clean(t.y * scale)).Float32(Clean(t.z * scale));
        w.Float32(1.0f).Float32(1.0f).Float32(1.0f);
        w.Float32(0.0f).Float32(0.0f).Float32(0.0f).Float32(1.0f);
        w.Boolean(true);
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned c = 0; c < 4; ++c) w.Float32(r == 3 ? (c == 3 ? 1.0f : 0.0f) : c == 3 ? 0.0f : Clean(m[r][c]));
        w.Boolean(true).Boolean(true).Byte(255).UInt32(0xFFFFFFFFu).Boolean(false);
        return;
    }
    q.Normalize();
    float w0 = std::max(-1.0f, std::min(1.0f, q.w));
    float angle = 2.0f * std::acos(w0) * 180.0f / 3.14159265358979f;
    float sinHalf = std::sqrt(std::max(0.0f, 1.0f - w0 * w0));
    float ax = 0, ay = 0, az = 1;
    if (sinHalf > 1e-6f) {
        ax = q.x / sinHalf;
        ay = q.y / sinHalf;
        az = q.z / sinHalf;
    } else {
        angle = 0;
    }
    w.Boolean(true);
    w.Float32(Clean(t.x * scale)).Float32(Clean(t.y * scale)).Float32(Clean(t.z * scale));
    w.Float32(Clean(s.x)).Float32(Clean(s.y)).Float32(Clean(s.z));
    w.Float32(Clean(angle)).Float32(Clean(ax)).Float32(Clean(ay)).Float32(Clean(az));
    w.Boolean(false);
    w.Boolean(true).Boolean(true).Byte(255).UInt32(0xFFFFFFFFu).Boolean(false);
}

// Greedy strips: each step takes an unused triangle holding the strip's last
// edge in the direction its position in the strip needs, so winding is kept.
void Stripify(const std::vector<uint32_t>& tris, std::vector<uint32_t>& indices, std::vector<uint32_t>& lengths) {
    const size_t n = tris.size() / 3;
    std::vector<bool> used(n, false);
    std::map<std::pair<uint32_t, uint32_t>, std::vector<size_t>> byEdge;
    for (size_t t = 0; t < n; ++t)
        for (int k = 0; k < 3; ++k) byEdge[{tris[3 * t + k], tris[3 * t + (k + 1) % 3]}].push_back(t);
    auto take = [&](uint32_t a, uint32_t b, uint32_t& third) {
        auto it = byEdge.find({a, b});
        if (it == byEdge.end()) return false;
        for (size_t t : it->second) {
            if (used[t]) continue;
            for (int k = 0; k < 3; ++k)
                if (tris[3 * t + k] == a && tris[3 * t + (k + 1) % 3] == b) third = tris[3 * t + (k + 2) % 3];
            used[t] = true;
            return true;
        }
        return false;
    };
    for (size_t start = 0; start < n; ++start) {
        if (used[start]) continue;
        used[start] = true;
        std::vector<uint32_t> s = {tris[3 * start], tris[3 * start + 1], tris[3 * start + 2]};
        for (;;) {
            const uint32_t p = s[s.size() - 2], q = s[s.size() - 1];
            const bool even = (s.size() - 2) % 2 == 0;  // index of the triangle to add
            uint32_t x;
            if (!take(even ? p : q, even ? q : p, x)) break;
            s.push_back(x);
        }
        indices.insert(indices.end(), s.begin(), s.end());
        lengths.push_back(static_cast<uint32_t>(s.size()));
    }
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool IsIdentity(const aiMatrix4x4& m) {
    const aiMatrix4x4 identity;
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            if (!(std::fabs(m[r][c] - identity[r][c]) <= 1e-6f)) return false;
    return true;
}

// The matrix that takes the engine's frame of a camera or light (looking down
// its -Z with +Y up, at the origin) to the one Assimp describes in the node's
// space. When `up` is parallel to the view, `fallbackUp` is taken.
aiMatrix4x4 LocalFrame(const aiVector3D& position, aiVector3D forward, aiVector3D up, const aiVector3D& fallbackUp) {
    if (!(forward.SquareLength() > 0) || !std::isfinite(forward.SquareLength())) forward = aiVector3D(0, 0, -1);
    forward.Normalize();
    const aiVector3D z = -forward;
    aiVector3D x = up ^ z;
    if (!(x.SquareLength() > 1e-8f) || !std::isfinite(x.SquareLength())) x = fallbackUp ^ z;
    if (!(x.SquareLength() > 1e-8f)) x = aiVector3D(0, 1, 0) ^ z;
    if (!(x.SquareLength() > 1e-8f)) x = aiVector3D(1, 0, 0);
    x.Normalize();
    const aiVector3D y = z ^ x;
    return aiMatrix4x4(x.x, y.x, z.x, position.x, x.y, y.y, z.y, position.y, x.z, y.z, z.z, position.z, 0, 0, 0, 1);
}

bool SameVector(const aiVector3D& a, const aiVector3D& b) { return (a - b).SquareLength() <= 1e-12f; }

class Converter {
public:
    Converter(const aiScene* scene, const std::string& in, const std::string& out, const ConvertOptions& o)
        : m_scene(scene), m_modelDir(DirectoryOf(in)), m_out(out), m_options(o) {
        const std::string ext = LowerExtension(in);
        if (ext == "gltf" || ext == "glb") m_format = Format::Gltf;
        else if (ext == "3ds" || ext == "prj") m_format = Format::ThreeDS;
    }

    bool Run(std::string& error) {
        if (!m_scene->mRootNode) return Fail(error, "the model has no nodes");
        // Textures first: their references go into the section of external
        // references. Only materials a mesh uses are written, since an object
        // nothing references would come out of the load as a further root.
        m_imageOfMaterial.assign(m_scene->mNumMaterials, 0);
        m_appearances.assign(m_scene->mNumMaterials, 0);
        m_colouredAppearances.assign(m_scene->mNumMaterials, 0);
        std::vector<bool> used(m_scene->mNumMaterials, false);
        for (unsigned i = 0; i < m_scene->mNumMeshes; ++i)
            if (m_scene->mMeshes[i]->mMaterialIndex < m_scene->mNumMaterials) used[m_scene->mMeshes[i]->mMaterialIndex] = true;
        for (unsigned i = 0; i < m_scene->mNumMaterials; ++i)
            if (used[i] && !TextureFile(i, m_imageOfMaterial[i], error)) return false;
        // The World's background and fog come from the extras of the root.
        BackgroundExtras background;
        if (!ReadWorldExtras(m_scene->mRootNode->mMetaData, background, m_fogExtras, error)) return false;
        uint32_t backgroundImage = 0;
        if (background.present && !background.image.empty() && !BackgroundImage(background.image, backgroundImage, error))
            return false;
        m_meshes.assign(m_scene->mNumMeshes, 0);
        for (unsigned i = 0; i < m_scene->mNumMeshes; ++i)
            for (unsigned b = 0; b < m_scene->mMeshes[i]->mNumBones; ++b)
                if (m_scene->mMeshes[i]->mBones[b]) m_boneNames.insert(m_scene->mMeshes[i]->mBones[b]->mName.C_Str());
        if (m_options.animations) Animations();
        // The World stands for the scene, with no transform of its own (the
        // engine does not apply one): a root node that carries a transform (a
        // unit, an up axis, a model's own placement) or an animation is written
        // as a node under it. A plain root gives the World its children.
        const aiNode* root = m_scene->mRootNode;
        const std::string rootName = root->mName.C_Str();
        std::vector<uint32_t> children;
        NodeExtras rootExtras;
        if (!ReadNodeExtras(root->mMetaData, rootName, rootExtras, error)) return false;
        const bool rootIsNode =
            (!IsIdentity(root->mTransformation) || TracksOf(rootName) || rootExtras.matrix) && !m_boneNames.count(rootName);
        if (rootIsNode) {
            uint32_t child = 0;
            if (!Node(root, child, error)) return false;
            if (child) children.push_back(child);
        } else {
            for (unsigned c = 0; c < root->mNumChildren; ++c) {
                uint32_t child = 0;
                if (!root->mChildren[c]) return Fail(error, "a node's child is missing");
                if (!Node(root->mChildren[c], child, error)) return false;
                if (child) children.push_back(child);
            }
            // The root's own meshes hang directly under the World.
            for (unsigned k = 0; k < root->mNumMeshes; ++k) {
                uint32_t mesh = 0;
                if (!MeshNode(root->mMeshes[k], aiMatrix4x4(), std::string(), mesh, error)) return false;
                children.push_back(mesh);
            }
        }
        // The World takes the root's name unless the root keeps it on its node.
        std::string worldName = m_options.worldName;
        if (worldName.empty() && !rootIsNode) worldName = rootName;
        // A root that gives the World its children gives it its id and parameters too.
        NodeExtras worldExtras;
        if (!rootIsNode) worldExtras.parameters = rootExtras.parameters;
        if (!rootIsNode && m_options.worldName.empty() && rootExtras.hasUserId) {
            worldExtras.hasUserId = true;
            worldExtras.userId = rootExtras.userId;
        }
        const uint32_t backgroundRecord = background.present ? Background(background, backgroundImage) : 0;
        BodyWriter w;
        NodePart(w, UserId(worldName), aiMatrix4x4(), m_options.scale, nullptr, &worldExtras);
        w.UInt32(static_cast<uint32_t>(children.size()));
        for (uint32_t c : children) w.Ref(c);
        w.Ref(m_firstCamera).Ref(backgroundRecord);
        Add(kWorld, w.Take());
        if (m_fogExtras.present && !m_fog)
            std::fprintf(stderr, "mkm3g: warning: the model has no material to take its fog\n");

        SceneFile file(m_options.identifier);
        file.Header(!m_xrefs.empty(), "mkm3g convert");
        if (!m_xrefs.empty()) {
            file.BeginSection(Compression::None);
            for (const std::string& uri : m_xrefs) file.AddXref(uri);
        }
        // Embedded images take the table places references would; their raw
        // pixels are most of the file, so they go in a section of their own.
        if (!m_images.empty()) {
            file.BeginSection(m_options.compression);
            for (const Bytes& image : m_images) file.Add(kImage2D, image);
        }
        file.BeginSection(m_options.compression);
        for (const auto& r : m_records) file.Add(r.first, r.second);
        if (!WriteWholeFile(m_out, file.Build())) return Fail(error, "cannot write " + m_out);
        return true;
    }

private:
    static bool Fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }

    // The table index of the next object.
    uint32_t Add(uint8_t type, Bytes body) {
        m_records.emplace_back(type, std::move(body));
        return static_cast<uint32_t>(2 + ImagePlaces() + m_records.size() - 1);
    }

    // Table places taken before the objects: external references or embedded images.
    size_t ImagePlaces() const { return m_xrefs.size() + m_images.size(); }

    // An immutable Image2D record of the picture: 8-bit RGB, or RGBA where it
    // has transparency.
    static Bytes ImageRecord(const Picture& picture) {
        // The scene file's Image2D format codes.
        constexpr uint8_t kImageRGB = 99, kImageRGBA = 100;
        const Bytes pixels = PackedPixels(picture);
        BodyWriter w;
        // Object3D: user id, no tracks, no parameters.
        w.Int32(0).UInt32(0).UInt32(0);
        w.Byte(picture.alpha ? kImageRGBA : kImageRGB).Boolean(false).UInt32(picture.width).UInt32(picture.height);
        w.UInt32(0);  // no palette
        w.UInt32(static_cast<uint32_t>(pixels.size())).Raw(pixels);
        return w.Take();
    }

    // Assimp's uncompressed embedded texture (BGRA texels) as a picture.
    static bool TexelPicture(const aiTexture* texture, Picture& out) {
        const uint64_t count = uint64_t(texture->mWidth) * texture->mHeight;
        if (!texture->pcData || count == 0 || count > (uint64_t(1) << 28)) return false;
        out.width = texture->mWidth;
        out.height = texture->mHeight;
        out.rgba.resize(static_cast<size_t>(count) * 4);
        out.alpha = false;
        for (size_t i = 0; i < count; ++i) {
            const aiTexel& t = texture->pcData[i];
            uint8_t* p = &out.rgba[4 * i];
            p[0] = t.r;
            p[1] = t.g;
            p[2] = t.b;
            p[3] = t.a;
            out.alpha = out.alpha || t.a != 255;
        }
        return true;
    }

    static std::string MaterialName(const aiMaterial* mat) {
        aiString name;
        mat->Get(AI_MATKEY_NAME, name);
        return name.length ? name.C_Str() : "(unnamed)";
    }

    // The material's first diffuse (or base colour) image: decoded, fitted to
    // the sides a texture takes and written beside the output as a PNG that is
    // referenced (or embedded as an Image2D record). An image several materials
    // use is written once. One that cannot be found or decoded leaves the
    // material without a texture, with a warning; `image` is then 0.
    bool TextureFile(unsigned materialIndex, uint32_t& image, std::string& error) {
        const aiMaterial* mat = m_scene->mMaterials[materialIndex];
        aiString path;
        if (mat->GetTexture(aiTextureType_DIFFUSE, 0, &path) != AI_SUCCESS &&
            mat->GetTexture(aiTextureType_BASE_COLOR, 0, &path) != AI_SUCCESS)
            return true;
        const std::string name = path.C_Str();
        if (name.empty()) return true;  // no image named
        Picture picture;
        std::string why;
        std::string source;
        const aiTexture* embedded = m_scene->GetEmbeddedTexture(path.C_Str());
        if (embedded) {
            // A file path holds no NUL: the key of an embedded texture cannot be one.
            char key[40];
            std::snprintf(key, sizeof key, "embedded %p", static_cast<const void*>(embedded));
            source = std::string(1, '\0') + key;
        } else {
            source = FindModelFile(m_modelDir, name);
            if (source.empty()) {
                std::fprintf(stderr, "mkm3g: warning: image %s of material %s is not in the model's folder; the material goes without it\n",
                             name.c_str(), MaterialName(mat).c_str());
                return true;
            }
        }
        const auto known = m_imageBySource.find(source);
        if (known != m_imageBySource.end()) {
            image = known->second;
            return true;
        }
        m_imageBySource[source] = 0;
        bool decoded = false;
        if (embedded && embedded->mHeight != 0) {
            decoded = TexelPicture(embedded, picture);
            if (!decoded) why = "an empty or oversized texel array";
        } else if (embedded) {
            decoded = DecodePicture(reinterpret_cast<const uint8_t*>(embedded->pcData), embedded->mWidth, picture, why);
        } else {
            Bytes bytes;
            if (!ReadWholeFile(source, bytes)) why = "cannot be read";
            else decoded = DecodePicture(bytes.data(), bytes.size(), picture, why);
        }
        const std::string shown = embedded ? name : source;
        if (!decoded) {
            std::fprintf(stderr, "mkm3g: warning: image %s of material %s cannot be decoded (%s); the material goes without it\n",
                         shown.c_str(), MaterialName(mat).c_str(), why.c_str());
            return true;
        }
        // The engine's textures take power-of-two sides up to its maximum.
        const uint32_t fromWidth = picture.width, fromHeight = picture.height;
        bool failed = false;
        if (FitTextureSides(picture, failed))
            std::fprintf(stderr, "mkm3g: note: image %s resized from %ux%u to %ux%u (textures take power-of-two sides up to %u)\n",
                         shown.c_str(), fromWidth, fromHeight, picture.width, picture.height, kMaxTextureSide);
        if (failed) {
            std::fprintf(stderr, "mkm3g: warning: image %s of material %s cannot be resized; the material goes without it\n",
                         shown.c_str(), MaterialName(mat).c_str());
            return true;
        }
        if (!AddImage(picture, shown, image, error)) return false;
        m_imageBySource[source] = image;
        return true;
    }

    // The picture as an Image2D record of the file, or as a PNG beside it that
    // the file references; `image` its table index.
    bool AddImage(const Picture& picture, const std::string& shown, uint32_t& image, std::string& error) {
        if (!m_records.empty()) return Fail(error, "internal: image after objects");
        if (m_options.embedImages) {
            m_images.push_back(ImageRecord(picture));
        } else {
            // The image lives beside the scene file, which the engine resolves against.
            const size_t slash = m_out.find_last_of('/');
            std::string stem = slash == std::string::npos ? m_out : m_out.substr(slash + 1);
            const size_t dot = stem.find_last_of('.');
            if (dot != std::string::npos && dot > 0) stem.resize(dot);
            const std::string file = stem + "_" + std::to_string(m_xrefs.size()) + ".png";
            const Bytes png = EncodePng(picture);
            if (png.empty()) return Fail(error, "cannot encode image " + shown);
            if (!WriteWholeFile(DirectoryOf(m_out) + file, png)) return Fail(error, "cannot write " + file);
            m_xrefs.push_back(file);
        }
        image = static_cast<uint32_t>(2 + ImagePlaces() - 1);
        return true;
    }

    // The background's image: a base64 data: URI, or a file found in the model's
    // folder as a texture's is. Backgrounds take any size, so it is not resized.
    // One that cannot be found or decoded leaves the background without it.
    bool BackgroundImage(const std::string& uri, uint32_t& image, std::string& error) {
        Bytes bytes;
        std::string why;
        const bool data = uri.compare(0, 5, "data:") == 0;
        const std::string shown = data ? std::string("(data: URI)") : uri;
        if (data) {
            if (!DecodeDataUri(uri, bytes, why)) return Fail(error, "the background's image: " + why);
        } else {
            const std::string source = FindModelFile(m_modelDir, uri);
            if (source.empty()) {
                std::fprintf(stderr, "mkm3g: warning: the background's image %s is not in the model's folder; the background goes without it\n",
                             uri.c_str());
                return true;
            }
            if (!ReadWholeFile(source, bytes)) why = "cannot be read";
        }
        Picture picture;
        if (!why.empty() || !DecodePicture(bytes.data(), bytes.size(), picture, why)) {
            std::fprintf(stderr, "mkm3g: warning: the background's image %s cannot be decoded (%s); the background goes without it\n",
                         shown.c_str(), why.c_str());
            return true;
        }
        m_backgroundWidth = picture.width;
        m_backgroundHeight = picture.height;
        return AddImage(picture, shown, image, error);
    }

    uint32_t Background(const BackgroundExtras& b, uint32_t image) {
        BodyWriter w;
        Object3DPart(w, 0);
        for (int k = 0; k < 4; ++k) w.Byte(ColorByte(b.color[k]));
        w.Ref(image).Byte(b.modeX).Byte(b.modeY);
        int32_t crop[4] = {0, 0, 0, 0};
        if (b.hasCrop) {
            for (int k = 0; k < 4; ++k) crop[k] = b.crop[k];
        } else if (image) {
            crop[2] = static_cast<int32_t>(m_backgroundWidth);
            crop[3] = static_cast<int32_t>(m_backgroundHeight);
        }
        for (int k = 0; k < 4; ++k) w.Int32(crop[k]);
        // The engine reads the colour clear before the depth clear.
        w.Boolean(b.colorClear).Boolean(b.depthClear);
        return Add(kBackground, w.Take());
    }

    // The compositing mode of every see-through appearance, written with the
    // first: alpha blending, with the depth test and writes as the engine's
    // defaults have them.
    uint32_t AlphaBlending() {
        if (m_alphaBlending) return m_alphaBlending;
        constexpr uint8_t kBlendAlpha = 64;
        BodyWriter w;
        Object3DPart(w, 0);
        w.Boolean(true).Boolean(true).Boolean(true).Boolean(true);  // depth test and write, colour and alpha write
        w.Byte(kBlendAlpha).Byte(0).Float32(0.0f).Float32(0.0f);    // no alpha threshold or depth offset
        m_alphaBlending = Add(kCompositingMode, w.Take());
        return m_alphaBlending;
    }

    // The fog every appearance takes, written with the first.
    uint32_t Fog() {
        if (!m_fogExtras.present) return 0;
        if (m_fog) return m_fog;
        BodyWriter w;
        Object3DPart(w, 0);
        for (int k = 0; k < 3; ++k) w.Byte(ColorByte(m_fogExtras.color[k]));
        if (m_fogExtras.linear) w.Byte(81).Float32(Clean(m_fogExtras.nearDistance)).Float32(Clean(m_fogExtras.farDistance));
        else w.Byte(80).Float32(Clean(m_fogExtras.density));
        m_fog = Add(kFog, w.Take());
        return m_fog;
    }

    // The material's appearance; `tracking` for meshes with vertex colours,
    // whose material takes its diffuse and ambient colour from them.
    uint32_t Appearance(unsigned index, uint32_t image, bool tracking) {
        const aiMaterial* mat = m_scene->mMaterials[index];
        aiString nameStr;
        mat->Get(AI_MATKEY_NAME, nameStr);
        const int32_t id = UserId(nameStr.C_Str());
        aiColor4D diffuse(1, 1, 1, 1), ambient(0.2f, 0.2f, 0.2f, 1), emissive(0, 0, 0, 1), specular(0, 0, 0, 1);
        if (mat->Get(AI_MATKEY_BASE_COLOR, diffuse) != AI_SUCCESS) mat->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
        mat->Get(AI_MATKEY_COLOR_AMBIENT, ambient);
        mat->Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
        mat->Get(AI_MATKEY_COLOR_SPECULAR, specular);
        float opacity = 1.0f, shininess = 0.0f;
        // glTF's importer gives the base colour's alpha as the opacity too: taken
        // once, not squared.
        if (mat->Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS) diffuse.a = std::min(diffuse.a, opacity);
        mat->Get(AI_MATKEY_SHININESS, shininess);
        shininess = std::max(0.0f, std::min(128.0f, Clean(shininess)));
        BodyWriter m;
        Object3DPart(m, id);
        m.Byte(ColorByte(ambient.r)).Byte(ColorByte(ambient.g)).Byte(ColorByte(ambient.b));
        m.Byte(ColorByte(diffuse.r)).Byte(ColorByte(diffuse.g)).Byte(ColorByte(diffuse.b)).Byte(ColorByte(diffuse.a));
        m.Byte(ColorByte(emissive.r)).Byte(ColorByte(emissive.g)).Byte(ColorByte(emissive.b));
        m.Byte(ColorByte(specular.r)).Byte(ColorByte(specular.g)).Byte(ColorByte(specular.b));
        m.Float32(shininess).Boolean(tracking);
        const uint32_t material = Add(kMaterial, m.Take());
        uint32_t texture = 0;
        if (image) {
            BodyWriter t;
            Object3DPart(t, id);
            t.Boolean(false).Boolean(false);  // no texture transform
            t.Ref(image).Byte(0).Byte(0).Byte(0).Byte(227 /*modulate*/).Byte(241).Byte(241).Byte(208).Byte(209);
            texture = Add(kTexture2D, t.Take());
        }
        const uint32_t fog = Fog();
        // A see-through material (an opacity below 1, or glTF's BLEND) is
        // blended by its alpha; any other replaces what lies behind it.
        aiString alphaMode;
        const bool blended = diffuse.a < 1.0f || (mat->Get(AI_MATKEY_GLTF_ALPHAMODE, alphaMode) == AI_SUCCESS &&
                                                  std::strcmp(alphaMode.C_Str(), "BLEND") == 0);
        const uint32_t compositing = blended ? AlphaBlending() : 0;
        BodyWriter a;
        Object3DPart(a, id);
        a.Byte(0).Ref(compositing).Ref(fog).Ref(0).Ref(material).UInt32(texture ? 1 : 0);
        if (texture) a.Ref(texture);
        return Add(kAppearance, a.Take());
    }

    // The vertex buffer and strips of one imported mesh, written once however
    // many nodes use it.
    bool MeshData(unsigned index, uint32_t& vertexBuffer, uint32_t& strips, std::string& error) {
        const aiMesh* mesh = m_scene->mMeshes[index];
        const std::string name = mesh->mName.C_Str();
        if (mesh->mNumVertices == 0 || !mesh->mVertices) return Fail(error, "mesh " + name + " has no vertices");
        if (mesh->mNumVertices > 65535) return Fail(error, "mesh " + name + " has more than 65535 vertices");
        const unsigned nv = mesh->mNumVertices;
        std::vector<uint32_t> tris;
        for (unsigned f = 0; mesh->mFaces && f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3 || !face.mIndices) continue;  // points and lines have no strip form
            for (int k = 0; k < 3; ++k) {
                if (face.mIndices[k] >= nv) return Fail(error, "mesh " + name + " has an index out of range");
                tris.push_back(face.mIndices[k]);
            }
        }
        if (tris.empty()) return Fail(error, "mesh " + name + " has no triangles");

        // Positions: one scale for all axes, a bias per axis, centred so that
        // the largest half-extent reaches the 16-bit limit.
        float lo[3], hi[3];
        for (int k = 0; k < 3; ++k) lo[k] = hi[k] = mesh->mVertices[0][k] * m_options.scale;
        // Morph targets share the base's scale and bias, so the box holds them too.
        std::vector<const aiVector3D*> shapes = {mesh->mVertices};
        for (unsigned a = 0; a < mesh->mNumAnimMeshes; ++a) {
            const aiAnimMesh* target = mesh->mAnimMeshes[a];
            if (!target || !target->mVertices || target->mNumVertices != nv)
                return Fail(error, "mesh " + name + " has a morph target whose vertices do not match");
            shapes.push_back(target->mVertices);
        }
        for (const aiVector3D* shape : shapes)
            for (unsigned v = 0; v < nv; ++v)
                for (int k = 0; k < 3; ++k) {
                    const float p = shape[v][k] * m_options.scale;
                    if (!std::isfinite(p)) return Fail(error, "mesh " + name + " has a position that is not finite");
                    lo[k] = std::min(lo[k], p);
                    hi[k] = std::max(hi[k], p);
                }
        float bias[3], half = 0;
        for (int k = 0; k < 3; ++k) {
            bias[k] = Clean(0.5f * (lo[k] + hi[k]));
            half = std::max(half, 0.5f * (hi[k] - lo[k]));
        }
        const float scale = half > 0 ? Clean(half / 32767.0f) : 1.0f;
        const float usedScale = scale > 0 ? scale : 1.0f;  // a tiny extent flushes to 0
        auto positionArray = [&](const aiVector3D* shape) {
            BodyWriter pos;
            Object3DPart(pos, 0);
            pos.Byte(2).Byte(3).Byte(0).UInt16(static_cast<uint16_t>(nv));
            for (unsigned v = 0; v < nv; ++v)
                for (int k = 0; k < 3; ++k) {
                    const double q = std::lround((shape[v][k] * m_options.scale - bias[k]) / usedScale);
                    pos.Int16(static_cast<int16_t>(std::max(-32768.0, std::min(32767.0, q))));
                }
            return Add(kVertexArray, pos.Take());
        };
        auto normalArray = [&](const aiVector3D* shape) {
            BodyWriter nw;
            Object3DPart(nw, 0);
            nw.Byte(1).Byte(3).Byte(0).UInt16(static_cast<uint16_t>(nv));
            for (unsigned v = 0; v < nv; ++v) {
                aiVector3D n = shape[v];
                const float len = n.Length();
                if (std::isfinite(len) && len > 0) n /= len;
                else n = aiVector3D(0, 0, 1);
                for (int k = 0; k < 3; ++k)
                    nw.Byte(static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::max(-1.0f, std::min(1.0f, n[k])) * 127.0f))));
            }
            return Add(kVertexArray, nw.Take());
        };
        const uint32_t positions = positionArray(mesh->mVertices);
        const uint32_t normals = mesh->mNormals ? normalArray(mesh->mNormals) : 0;
        const uint32_t colours = mesh->mColors[0] ? ColourArray(mesh) : 0;

        uint32_t texcoords = 0;
        float tbias[2] = {0, 0}, tscale = 1;
        if (mesh->mTextureCoords[0]) {
            float tlo[2], thi[2];
            for (int k = 0; k < 2; ++k) tlo[k] = thi[k] = mesh->mTextureCoords[0][0][k];
            for (unsigned v = 0; v < nv; ++v)
                for (int k = 0; k < 2; ++k) {
                    const float c = mesh->mTextureCoords[0][v][k];
                    if (!std::isfinite(c)) return Fail(error, "mesh " + name + " has a texture coordinate that is not finite");
                    tlo[k] = std::min(tlo[k], c);
                    thi[k] = std::max(thi[k], c);
                }
            float th = 0;
            for (int k = 0; k < 2; ++k) {
                tbias[k] = Clean(0.5f * (tlo[k] + thi[k]));
                th = std::max(th, 0.5f * (thi[k] - tlo[k]));
            }
            tscale = th > 0 ? Clean(th / 32767.0f) : 1.0f;
            if (!(tscale > 0)) tscale = 1.0f;
            BodyWriter tw;
            Object3DPart(tw, 0);
            tw.Byte(2).Byte(2).Byte(0).UInt16(static_cast<uint16_t>(nv));
            for (unsigned v = 0; v < nv; ++v)
                for (int k = 0; k < 2; ++k) {
                    const double q = std::lround((mesh->mTextureCoords[0][v][k] - tbias[k]) / tscale);
                    tw.Int16(static_cast<int16_t>(std::max(-32768.0, std::min(32767.0, q))));
                }
            texcoords = Add(kVertexArray, tw.Take());
        }

        BodyWriter vb;
        Object3DPart(vb, 0);
        vb.Byte(255).Byte(255).Byte(255).Byte(255);
        vb.Ref(positions).Float32(bias[0]).Float32(bias[1]).Float32(bias[2]).Float32(usedScale);
        vb.Ref(normals).Ref(colours).UInt32(texcoords ? 1 : 0);
        if (texcoords) vb.Ref(texcoords).Float32(tbias[0]).Float32(tbias[1]).Float32(0.0f).Float32(tscale);
        vertexBuffer = Add(kVertexBuffer, vb.Take());

        // Morph targets: whole shapes (Assimp gives absolute positions), with
        // normals where the target has them.
        for (unsigned a = 0; mesh->mNumBones == 0 && a < mesh->mNumAnimMeshes; ++a) {
            const aiAnimMesh* target = mesh->mAnimMeshes[a];
            const uint32_t tp = positionArray(target->mVertices);
            const uint32_t tn = target->mNormals && normals ? normalArray(target->mNormals) : 0;
            BodyWriter t;
            Object3DPart(t, UserId(target->mName.C_Str()));
            t.Byte(255).Byte(255).Byte(255).Byte(255);
            t.Ref(tp).Float32(bias[0]).Float32(bias[1]).Float32(bias[2]).Float32(usedScale);
            t.Ref(tn).Ref(0).UInt32(0);
            const float weight = Clean(std::isfinite(target->mWeight) ? target->mWeight : 0.0f);
            m_targets[index].push_back({Add(kVertexBuffer, t.Take()), weight});
        }

        std::vector<uint32_t> indices, lengths;
        Stripify(tris, indices, lengths);
        BodyWriter sw;
        Object3DPart(sw, 0);
        const uint8_t encoding = nv <= 256 ? 129 : 130;
        sw.Byte(encoding).UInt32(static_cast<uint32_t>(indices.size()));
        for (uint32_t i : indices) {
            if (encoding == 129) sw.Byte(static_cast<uint8_t>(i));
            else sw.UInt16(static_cast<uint16_t>(i));
        }
        sw.UInt32(static_cast<uint32_t>(lengths.size()));
        for (uint32_t l : lengths) sw.UInt32(l);
        strips = Add(kStrips, sw.Take());
        return true;
    }

    // The first set of vertex colours as bytes, times the material's base colour
    // (glTF multiplies the two; the engine's material tracking the vertex colour
    // takes it alone): RGB, or RGBA where some vertex is not opaque.
    uint32_t ColourArray(const aiMesh* mesh) {
        aiColor4D base(1, 1, 1, 1);
        if (mesh->mMaterialIndex < m_scene->mNumMaterials) {
            const aiMaterial* mat = m_scene->mMaterials[mesh->mMaterialIndex];
            if (mat->Get(AI_MATKEY_BASE_COLOR, base) != AI_SUCCESS) mat->Get(AI_MATKEY_COLOR_DIFFUSE, base);
        }
        const unsigned nv = mesh->mNumVertices;
        // Assimp reads a glTF set of three components with alpha 0: a set whose
        // every alpha is 0 is taken as one without alpha (opaque).
        bool someAlpha = false;
        for (unsigned v = 0; v < nv && !someAlpha; ++v) someAlpha = mesh->mColors[0][v].a != 0.0f;
        std::vector<uint8_t> rgba(4 * size_t(nv));
        bool alpha = false;
        for (unsigned v = 0; v < nv; ++v) {
            const aiColor4D& c = mesh->mColors[0][v];
            const float k[4] = {c.r * base.r, c.g * base.g, c.b * base.b, (someAlpha ? c.a : 1.0f) * base.a};
            for (int i = 0; i < 4; ++i) rgba[4 * v + i] = ColorByte(std::isfinite(k[i]) ? k[i] : 0.0f);
            alpha = alpha || rgba[4 * v + 3] != 255;
        }
        const int components = alpha ? 4 : 3;
        BodyWriter w;
        Object3DPart(w, 0);
        w.Byte(1).Byte(static_cast<uint8_t>(components)).Byte(0).UInt16(static_cast<uint16_t>(nv));
        for (unsigned v = 0; v < nv; ++v)
            for (int i = 0; i < components; ++i) w.Byte(rgba[4 * v + i]);
        return Add(kVertexArray, w.Take());
    }

    bool MeshNode(unsigned index, const aiMatrix4x4& transform, const std::string& nodeName, uint32_t& out,
                  std::string& error, const NodeExtras* extras = nullptr) {
        if (index >= m_scene->mNumMeshes) return Fail(error, "a node names a mesh that does not exist");
        if (!m_meshes[index]) {
            uint32_t vb = 0, strips = 0;
            if (!MeshData(index, vb, strips, error)) return false;
            m_meshes[index] = vb;
            m_strips[index] = strips;
        }
        const aiMesh* mesh = m_scene->mMeshes[index];
        const auto& targets = m_targets[index];
        if (!targets.empty() && mesh->mNumBones > 0)
            std::fprintf(stderr, "mkm3g: warning: mesh %s: a skin with morph targets is written without the targets\n",
                         mesh->mName.C_Str());
        uint32_t appearance = 0;
        if (mesh->mMaterialIndex < m_appearances.size()) {
            const bool coloured = mesh->mColors[0] != nullptr;
            uint32_t& a = (coloured ? m_colouredAppearances : m_appearances)[mesh->mMaterialIndex];
            if (!a) a = Appearance(mesh->mMaterialIndex, m_imageOfMaterial[mesh->mMaterialIndex], coloured);
            appearance = a;
        }
        const std::string name = nodeName.empty() ? std::string(mesh->mName.C_Str()) : nodeName;
        uint32_t skeleton = 0;
        std::vector<SkinEntry> entries;
        if (mesh->mNumBones > 0 && !Skeleton(mesh, skeleton, entries, error)) return false;
        BodyWriter w;
        NodePart(w, UserId(name), transform, m_options.scale, nodeName.empty() ? nullptr : TracksOf(name), extras);
        w.Ref(m_meshes[index]).UInt32(1).Ref(m_strips[index]).Ref(appearance);
        if (!skeleton && !targets.empty()) {
            w.UInt32(static_cast<uint32_t>(targets.size()));
            for (const auto& t : targets) w.Ref(t.first).Float32(t.second);
            out = Add(kMorphingMesh, w.Take());
            return true;
        }
        if (!skeleton) {
            out = Add(kMesh, w.Take());
            return true;
        }
        w.Ref(skeleton).UInt32(static_cast<uint32_t>(entries.size()));
        for (const SkinEntry& e : entries) w.Ref(e.bone).UInt32(e.first).UInt32(e.count).Int32(e.weight);
        out = Add(kSkinnedMesh, w.Take());
        return true;
    }

    struct SkinEntry {
        uint32_t bone, first, count;
        int32_t weight;
    };

    // The skin's skeleton, a Group the mesh owns, holds the bones in their bind
    // pose (the engine takes the pose at load as the rest pose), each under its
    // nearest ancestor that is a bone too. Each vertex keeps its two heaviest
    // bones with the weights renormalised; runs of vertices with the same bone
    // and weight share one entry.
    bool Skeleton(const aiMesh* mesh, uint32_t& skeleton, std::vector<SkinEntry>& entries, std::string& error) {
        const unsigned nb = mesh->mNumBones;
        std::map<std::string, unsigned> boneOf;
        for (unsigned b = 0; b < nb; ++b) {
            if (!mesh->mBones[b]) return Fail(error, "a bone is missing");
            boneOf[mesh->mBones[b]->mName.C_Str()] = b;
        }
        std::vector<int> parent(nb, -1);
        for (unsigned b = 0; b < nb; ++b) {
            const aiNode* node = m_scene->mRootNode->FindNode(mesh->mBones[b]->mName);
            for (const aiNode* up = node ? node->mParent : nullptr; up; up = up->mParent) {
                auto it = boneOf.find(up->mName.C_Str());
                if (it != boneOf.end()) {
                    parent[b] = static_cast<int>(it->second);
                    break;
                }
            }
        }
        // Bind poses in the mesh's space.
        std::vector<aiMatrix4x4> bind(nb);
        for (unsigned b = 0; b < nb; ++b) bind[b] = aiMatrix4x4(mesh->mBones[b]->mOffsetMatrix).Inverse();
        // Bones are written parents first: children lists need their indices.
        std::vector<uint32_t> index(nb, 0);
        std::vector<std::vector<unsigned>> children(nb);
        std::vector<unsigned> roots;
        for (unsigned b = 0; b < nb; ++b) (parent[b] < 0 ? roots : children[parent[b]]).push_back(b);
        // Children come before their parent in the file (references point back).
        std::vector<unsigned> order;
        std::vector<std::pair<unsigned, size_t>> stack;
        for (unsigned r : roots) {
            stack.push_back({r, 0});
            while (!stack.empty()) {
                auto& top = stack.back();
                if (top.second < children[top.first].size()) {
                    stack.push_back({children[top.first][top.second++], 0});
                } else {
                    order.push_back(top.first);
                    stack.pop_back();
                }
            }
        }
        if (order.size() != nb) return Fail(error, "the bones of mesh " + std::string(mesh->mName.C_Str()) + " form a loop");
        for (unsigned b : order) {
            const aiMatrix4x4 local = parent[b] < 0 ? bind[b] : aiMatrix4x4(bind[parent[b]]).Inverse() * bind[b];
            // What hangs on the bone (its own meshes, the nodes below it that
            // are not bones) goes under its group, so that it follows the bone.
            std::vector<uint32_t> attached;
            if (!Attached(BoneNode(mesh->mBones[b]->mName), attached, error)) return false;
            BodyWriter g;
            NodePart(g, UserId(mesh->mBones[b]->mName.C_Str()), local, m_options.scale,
                     TracksOf(mesh->mBones[b]->mName.C_Str()));
            g.UInt32(static_cast<uint32_t>(children[b].size() + attached.size()));
            for (unsigned c : children[b]) g.Ref(index[c]);
            for (uint32_t a : attached) g.Ref(a);
            index[b] = Add(kGroup, g.Take());
        }
        BodyWriter sg;
        NodePart(sg, 0, aiMatrix4x4(), 1.0f);
        sg.UInt32(static_cast<uint32_t>(roots.size()));
        for (unsigned r : roots) sg.Ref(index[r]);
        skeleton = Add(kGroup, sg.Take());

        const unsigned nv = mesh->mNumVertices;
        std::vector<std::vector<std::pair<float, unsigned>>> weights(nv);
        for (unsigned b = 0; b < nb; ++b) {
            const aiBone* bone = mesh->mBones[b];
            for (unsigned k = 0; bone->mWeights && k < bone->mNumWeights; ++k) {
                const aiVertexWeight& vw = bone->mWeights[k];
                if (vw.mVertexId >= nv) return Fail(error, "a bone weight names a vertex that does not exist");
                if (std::isfinite(vw.mWeight) && vw.mWeight > 0) weights[vw.mVertexId].push_back({vw.mWeight, b});
            }
        }
        // Per vertex: (bone, integer weight) of its two heaviest bones.
        std::vector<std::vector<std::pair<unsigned, int32_t>>> kept(nv);
        unsigned unweighted = 0;
        for (unsigned v = 0; v < nv; ++v) {
            auto& list = weights[v];
            std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first > b.first : a.second < b.second;
            });
            if (list.size() > 2) list.resize(2);
            float sum = 0;
            for (const auto& e : list) sum += e.first;
            for (const auto& e : list) {
                const int32_t w = static_cast<int32_t>(std::lround(e.first / sum * 1000.0f));
                if (w > 0) kept[v].push_back({e.second, w});
            }
            if (kept[v].empty()) ++unweighted;
        }
        if (unweighted)
            std::fprintf(stderr, "mkm3g: warning: mesh %s: %u vertices have no bone weight\n", mesh->mName.C_Str(),
                         unweighted);
        for (unsigned b = 0; b < nb; ++b) {
            for (unsigned v = 0; v < nv; ++v) {
                for (const auto& e : kept[v]) {
                    if (e.first != b) continue;
                    if (!entries.empty() && entries.back().bone == index[b] && entries.back().weight == e.second &&
                        entries.back().first + entries.back().count == v)
                        ++entries.back().count;
                    else
                        entries.push_back(SkinEntry{index[b], v, 1, e.second});
                }
            }
        }
        return true;
    }

    // The node a bone stands for: the first of its name, as Assimp ties bones to
    // nodes by name.
    const aiNode* BoneNode(const aiString& name) const { return m_scene->mRootNode->FindNode(name); }

    // The objects that hang on a bone's node: its meshes (a skinned one there is
    // left out, as its skeleton would hold itself) and its children that are not
    // bones, each written once however many skins hold the bone.
    bool Attached(const aiNode* bone, std::vector<uint32_t>& out, std::string& error) {
        if (!bone || !m_attachedBones.insert(bone).second) return true;
        for (unsigned k = 0; k < bone->mNumMeshes; ++k) {
            const unsigned index = bone->mMeshes[k];
            if (index < m_scene->mNumMeshes && m_scene->mMeshes[index]->mNumBones > 0) {
                std::fprintf(stderr, "mkm3g: warning: the skinned mesh %s on bone %s is left out (a skin cannot hang on its own skeleton)\n",
                             m_scene->mMeshes[index]->mName.C_Str(), bone->mName.C_Str());
                continue;
            }
            uint32_t mesh = 0;
            if (!MeshNode(index, aiMatrix4x4(), std::string(), mesh, error)) return false;
            out.push_back(mesh);
        }
        for (unsigned c = 0; c < bone->mNumChildren; ++c) {
            const aiNode* child = bone->mChildren[c];
            if (!child) return Fail(error, "a node's child is missing");
            if (IsBoneNode(child)) continue;
            uint32_t written = 0;
            if (!Node(child, written, error)) return false;
            if (written) out.push_back(written);
        }
        return true;
    }

    // Whether the node is the one a bone stands for (it is written in its skin's skeleton).
    bool IsBoneNode(const aiNode* node) const {
        return m_boneNames.count(node->mName.C_Str()) && BoneNode(node->mName) == node;
    }

    const std::vector<uint32_t>* TracksOf(const std::string& node) const {
        auto it = m_tracks.find(node);
        return it == m_tracks.end() ? nullptr : &it->second;
    }

    // Each animation becomes an AnimationController (named after it; the first
    // at weight 1, the others at 0 for the game to blend in) and, per node
    // channel, keyframe sequences for translation, orientation and scale with
    // their tracks, which the node's record lists. Times are milliseconds; a
    // key that does not come after the one before is dropped.
    void Animations() {
        for (unsigned a = 0; a < m_scene->mNumAnimations; ++a) {
            const aiAnimation* anim = m_scene->mAnimations[a];
            if (!anim) continue;
            const double tps = anim->mTicksPerSecond > 0 && std::isfinite(anim->mTicksPerSecond) ? anim->mTicksPerSecond : 25.0;
            auto ms = [tps](double ticks) -> int64_t {
                const double t = ticks / tps * 1000.0;
                return std::isfinite(t) && t > 0 ? std::llround(std::min(t, 2.0e9)) : 0;
            };
            // Written with its first track: an object nothing references would
            // load as a further root.
            uint32_t controllerIndex = 0;
            auto controller = [&]() {
                if (!controllerIndex) {
                    BodyWriter c;
                    Object3DPart(c, UserId(anim->mName.C_Str()));
                    c.Float32(1.0f).Float32(a == 0 ? 1.0f : 0.0f).Int32(0).Int32(0).Float32(0.0f).Int32(0);
                    controllerIndex = Add(kController, c.Take());
                }
                return controllerIndex;
            };
            for (unsigned ch = 0; ch < anim->mNumChannels; ++ch) {
                const aiNodeAnim* na = anim->mChannels[ch];
                if (!na) continue;
                const std::string node = na->mNodeName.C_Str();
                const aiNode* target = m_scene->mRootNode->FindNode(na->mNodeName);
                if (!target) continue;
                struct Key {
                    int64_t time;
                    float v[4];
                };
                auto sequence = [&](const std::vector<Key>& keys, int components, uint8_t interpolation,
                                    uint32_t property) {
                    std::vector<Key> kept;
                    for (const Key& k : keys)
                        if (kept.empty() || k.time > kept.back().time) kept.push_back(k);
                    if (kept.empty()) return;
                    BodyWriter sq;
                    Object3DPart(sq, 0);
                    const int64_t duration = std::max<int64_t>({kept.back().time + 1, ms(anim->mDuration), 1});
                    sq.Byte(interpolation).Byte(192 /*constant*/).Byte(0).UInt32(static_cast<uint32_t>(duration));
                    sq.UInt32(0).UInt32(static_cast<uint32_t>(kept.size() - 1)).UInt32(static_cast<uint32_t>(components));
                    sq.UInt32(static_cast<uint32_t>(kept.size()));
                    for (const Key& k : kept) {
                        sq.Int32(static_cast<int32_t>(k.time));
                        for (int i = 0; i < components; ++i) sq.Float32(Clean(k.v[i]));
                    }
                    const uint32_t seq = Add(kSequence, sq.Take());
                    BodyWriter tr;
                    Object3DPart(tr, 0);
                    tr.Ref(seq).Ref(controller()).UInt32(property);
                    m_tracks[node].push_back(Add(kTrack, tr.Take()));
                };
                std::vector<Key> keys;
                for (unsigned k = 0; na->mPositionKeys && k < na->mNumPositionKeys; ++k) {
                    const aiVectorKey& key = na->mPositionKeys[k];
                    keys.push_back({ms(key.mTime), {key.mValue.x * m_options.scale, key.mValue.y * m_options.scale,
                                                    key.mValue.z * m_options.scale, 0}});
                }
                sequence(keys, 3, 176 /*linear*/, 275 /*translation*/);
                keys.clear();
                for (unsigned k = 0; na->mRotationKeys && k < na->mNumRotationKeys; ++k) {
                    aiQuaternion q = na->mRotationKeys[k].mValue;
                    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
                        q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w <= 0) {
                        q = aiQuaternion();
                    }
                    keys.push_back({ms(na->mRotationKeys[k].mTime), {q.x, q.y, q.z, q.w}});
                }
                sequence(keys, 4, 177 /*slerp*/, 268 /*orientation*/);
                keys.clear();
                for (unsigned k = 0; na->mScalingKeys && k < na->mNumScalingKeys; ++k) {
                    const aiVectorKey& key = na->mScalingKeys[k];
                    keys.push_back({ms(key.mTime), {key.mValue.x, key.mValue.y, key.mValue.z, 0}});
                }
                sequence(keys, 3, 176, 270 /*scale*/);
            }
            // Morph weights: one component per target of the node's MorphingMesh.
            for (unsigned ch = 0; ch < anim->mNumMorphMeshChannels; ++ch) {
                const aiMeshMorphAnim* ma = anim->mMorphMeshChannels[ch];
                if (!ma || !ma->mKeys) continue;
                const aiNode* target = m_scene->mRootNode->FindNode(ma->mName);
                const aiMesh* mesh = target && target->mNumMeshes == 1 && target->mMeshes[0] < m_scene->mNumMeshes
                                         ? m_scene->mMeshes[target->mMeshes[0]]
                                         : nullptr;
                if (!mesh || mesh->mNumBones > 0 || mesh->mNumAnimMeshes == 0 || IsBoneNode(target) ||
                    NonBoneChildren(target)) {
                    std::fprintf(stderr, "mkm3g: warning: animation %s: morph weights of %s left out\n",
                                 anim->mName.C_Str(), ma->mName.C_Str());
                    continue;
                }
                const unsigned targets = mesh->mNumAnimMeshes;
                BodyWriter sq;
                Object3DPart(sq, 0);
                std::vector<std::pair<int64_t, std::vector<float>>> kept;
                for (unsigned k = 0; k < ma->mNumKeys; ++k) {
                    const aiMeshMorphKey& key = ma->mKeys[k];
                    const int64_t t = ms(key.mTime);
                    if (!kept.empty() && t <= kept.back().first) continue;
                    std::vector<float> w(targets, 0.0f);
                    for (unsigned i = 0; key.mValues && key.mWeights && i < key.mNumValuesAndWeights; ++i)
                        if (key.mValues[i] < targets) w[key.mValues[i]] = Clean(static_cast<float>(key.mWeights[i]));
                    kept.push_back({t, std::move(w)});
                }
                if (kept.empty()) continue;
                const int64_t duration = std::max<int64_t>({kept.back().first + 1, ms(anim->mDuration), 1});
                sq.Byte(176).Byte(192).Byte(0).UInt32(static_cast<uint32_t>(duration));
                sq.UInt32(0).UInt32(static_cast<uint32_t>(kept.size() - 1)).UInt32(targets);
                sq.UInt32(static_cast<uint32_t>(kept.size()));
                for (const auto& k : kept) {
                    sq.Int32(static_cast<int32_t>(k.first));
                    for (float v : k.second) sq.Float32(v);
                }
                const uint32_t seq = Add(kSequence, sq.Take());
                BodyWriter tr;
                Object3DPart(tr, 0);
                tr.Ref(seq).Ref(controller()).UInt32(266 /*morph weights*/);
                m_tracks[ma->mName.C_Str()].push_back(Add(kTrack, tr.Take()));
            }
        }
    }

    // Whether a node has children other than bones (it is then written as a Group).
    bool NonBoneChildren(const aiNode* node) const {
        for (unsigned c = 0; c < node->mNumChildren; ++c)
            if (node->mChildren[c] && !m_boneNames.count(node->mChildren[c]->mName.C_Str())) return true;
        return false;
    }

    const aiCamera* CameraNamed(const std::string& name) const {
        for (unsigned i = 0; i < m_scene->mNumCameras; ++i)
            if (name == m_scene->mCameras[i]->mName.C_Str()) return m_scene->mCameras[i];
        return nullptr;
    }
    const aiLight* LightNamed(const std::string& name) const {
        for (unsigned i = 0; i < m_scene->mNumLights; ++i)
            if (name == m_scene->mLights[i]->mName.C_Str()) return m_scene->mLights[i];
        return nullptr;
    }

    bool Node(const aiNode* node, uint32_t& out, std::string& error) {
        if (++m_depth > 256) return Fail(error, "the node hierarchy is too deep");
        const std::string name = node->mName.C_Str();
        // Bones live in their skin's skeleton, in its bind pose, with what hangs
        // on them. Another node of a bone's name is kept too, though `find` by
        // that name reaches only one of the two.
        if (IsBoneNode(node)) {
            --m_depth;
            out = 0;
            return true;
        }
        if (m_boneNames.count(name))
            std::fprintf(stderr, "mkm3g: warning: node %s has the name of a bone; both are kept, and find by the name reaches only one\n",
                         name.c_str());
        const int32_t id = UserId(name);
        NodeExtras extras;
        if (!ReadNodeExtras(node->mMetaData, name, extras, error)) return false;
        std::vector<uint32_t> children;
        for (unsigned c = 0; c < node->mNumChildren; ++c) {
            uint32_t child = 0;
            if (!node->mChildren[c]) return Fail(error, "a node's child is missing");
            if (!Node(node->mChildren[c], child, error)) return false;
            if (child) children.push_back(child);
        }
        --m_depth;
        const aiMatrix4x4& m = node->mTransformation;
        // A leaf with one mesh is that Mesh; a camera or light node is that Camera or Light.
        if (children.empty() && node->mNumMeshes == 1) return MeshNode(node->mMeshes[0], m, name, out, error, &extras);
        for (unsigned k = 0; k < node->mNumMeshes; ++k) {
            uint32_t mesh = 0;
            if (!MeshNode(node->mMeshes[k], aiMatrix4x4(), std::string(), mesh, error)) return false;
            children.push_back(mesh);
        }
        if (children.empty()) {
            if (const aiCamera* cam = CameraNamed(name)) {
                out = Camera(cam, id, m, extras);
                return true;
            }
            if (const aiLight* light = LightNamed(name)) {
                out = Light(light, id, m, extras);
                return true;
            }
        }
        BodyWriter w;
        NodePart(w, id, m, m_options.scale, TracksOf(name), &extras);
        w.UInt32(static_cast<uint32_t>(children.size()));
        for (uint32_t c : children) w.Ref(c);
        out = Add(kGroup, w.Take());
        return true;
    }

    // The engine's camera and lights look down their -Z with +Y up. Assimp
    // gives each a position, direction and up in its node's space (FBX cameras
    // look down +X, 3DS ones at their target), and any frame other than the
    // engine's is folded into the node's transform. A camera left at Assimp's
    // defaults (looking down +Z, as ASE's are) is taken to use the node's frame
    // as it is. glTF defines its cameras and lights in the node's frame (and
    // Assimp copies the node's translation into the camera's position), so they
    // are taken as they are. 3DS cameras come with their up along Y whatever
    // their roll, so Z, that format's up, is taken for them (without the roll).
    aiMatrix4x4 CameraTransform(const aiCamera* cam, const aiMatrix4x4& m) const {
        if (m_format == Format::Gltf) return m;
        const bool lens = m_format == Format::ThreeDS;
        const bool ownFrame = SameVector(cam->mPosition, aiVector3D()) && SameVector(cam->mUp, aiVector3D(0, 1, 0)) &&
                              (SameVector(cam->mLookAt, aiVector3D(0, 0, -1)) || SameVector(cam->mLookAt, aiVector3D(0, 0, 1)));
        if (!lens && ownFrame) return m;
        const aiVector3D up = lens ? aiVector3D(0, 0, 1) : cam->mUp;
        return m * LocalFrame(cam->mPosition, cam->mLookAt, up, aiVector3D(0, 0, 1));
    }
    aiMatrix4x4 LightTransform(const aiLight* light, const aiMatrix4x4& m) const {
        if (m_format == Format::Gltf) return m;
        const bool aimed = light->mType == aiLightSource_DIRECTIONAL || light->mType == aiLightSource_SPOT;
        if (SameVector(light->mPosition, aiVector3D()) &&
            (!aimed || SameVector(light->mDirection, aiVector3D(0, 0, -1))))
            return m;
        if (!aimed) {
            aiMatrix4x4 moved;
            aiMatrix4x4::Translation(light->mPosition, moved);
            return m * moved;
        }
        return m * LocalFrame(light->mPosition, light->mDirection, light->mUp, aiVector3D(0, 1, 0));
    }

    // The vertical full angle in degrees the engine takes, from the angle
    // Assimp reports: for glTF the vertical angle times the aspect ratio (times
    // 1 when the file gives none); for 3DS the lens's focal length in mm as if
    // it were degrees (a 36 mm wide frame); for the others (Collada, FBX, ASE,
    // Blender...) the horizontal full angle in radians. An aspect the file does
    // not give is taken as 4:3 where the angle is horizontal.
    float VerticalFieldOfView(const aiCamera* cam, float& aspect) const {
        const bool known = cam->mAspect > 0 && cam->mAspect < 1e6f;
        const double h = cam->mHorizontalFOV;
        double radians = 0;
        if (m_format == Format::Gltf) {
            aspect = known ? cam->mAspect : 1.0f;
            radians = h / aspect;
        } else {
            aspect = known ? cam->mAspect : 4.0f / 3.0f;
            double horizontal = h;
            if (m_format == Format::ThreeDS) {
                const double lens = h * 180.0 / 3.14159265358979;
                horizontal = lens > 0 ? 2.0 * std::atan(18.0 / lens) : 0;
            }
            radians = 2.0 * std::atan(std::tan(horizontal / 2.0) / aspect);
        }
        const double fovy = radians * 180.0 / 3.14159265358979;
        return std::isfinite(fovy) && fovy > 0 && fovy < 180 ? static_cast<float>(fovy) : 60.0f;
    }

    uint32_t Camera(const aiCamera* cam, int32_t id, const aiMatrix4x4& m, const NodeExtras& extras) {
        BodyWriter w;
        NodePart(w, id, CameraTransform(cam, m), m_options.scale, TracksOf(cam->mName.C_Str()), &extras);
        float aspect = 1.0f;
        const float fovy = VerticalFieldOfView(cam, aspect);
        float nearPlane = Clean(cam->mClipPlaneNear * m_options.scale);
        float farPlane = Clean(cam->mClipPlaneFar * m_options.scale);
        if (!(nearPlane > 0)) nearPlane = 0.1f;
        if (!(farPlane > nearPlane)) farPlane = nearPlane * 1000.0f;
        if (cam->mOrthographicWidth > 0) {
            // Assimp gives half the width; the engine takes the whole height.
            const float height = Clean(2.0f * cam->mOrthographicWidth / aspect * m_options.scale);
            w.Byte(49).Float32(height > 0 ? height : 1.0f);
        } else {
            w.Byte(50).Float32(Clean(fovy));
        }
        w.Float32(Clean(aspect)).Float32(nearPlane).Float32(farPlane);
        const uint32_t index = Add(kCamera, w.Take());
        if (!m_firstCamera) m_firstCamera = index;
        return index;
    }

    uint32_t Light(const aiLight* light, int32_t id, const aiMatrix4x4& m, const NodeExtras& extras) {
        BodyWriter w;
        NodePart(w, id, LightTransform(light, m), m_options.scale, TracksOf(light->mName.C_Str()), &extras);
        uint8_t mode = 130;
        if (light->mType == aiLightSource_DIRECTIONAL) mode = 129;
        else if (light->mType == aiLightSource_SPOT) mode = 131;
        else if (light->mType == aiLightSource_AMBIENT) mode = 128;
        // The colour is split into a byte colour and an intensity that carries
        // whatever exceeds 1.
        const aiColor3D c = light->mType == aiLightSource_AMBIENT ? light->mColorAmbient : light->mColorDiffuse;
        float intensity = std::max({c.r, c.g, c.b, 0.0f});
        if (!std::isfinite(intensity) || intensity <= 0) intensity = 1.0f;
        const float constant = std::max(0.0f, Clean(light->mAttenuationConstant));
        const float linear = std::max(0.0f, Clean(light->mAttenuationLinear));
        const float quadratic = std::max(0.0f, Clean(light->mAttenuationQuadratic));
        w.Float32(constant + linear + quadratic > 0 ? constant : 1.0f).Float32(linear).Float32(quadratic);
        w.Byte(ColorByte(c.r / intensity)).Byte(ColorByte(c.g / intensity)).Byte(ColorByte(c.b / intensity)).Byte(mode);
        float spot = Clean(light->mAngleOuterCone * 180.0f / 3.14159265f);
        if (!(spot > 0) || spot > 90) spot = 45;
        w.Float32(Clean(intensity)).Float32(spot).Float32(0.0f);
        return Add(kLight, w.Take());
    }

    const aiScene* m_scene;
    std::string m_modelDir;
    std::string m_out;
    ConvertOptions m_options;
    std::vector<std::string> m_xrefs;
    std::vector<Bytes> m_images;
    std::vector<std::pair<uint8_t, Bytes>> m_records;
    std::vector<uint32_t> m_appearances;
    std::vector<uint32_t> m_colouredAppearances;  // the same with vertex-colour tracking
    std::vector<uint32_t> m_imageOfMaterial;
    std::vector<uint32_t> m_meshes;
    std::map<unsigned, uint32_t> m_strips;
    std::map<unsigned, std::vector<std::pair<uint32_t, float>>> m_targets;  // vertex buffer, weight
    uint32_t m_firstCamera = 0;
    FogExtras m_fogExtras;
    uint32_t m_fog = 0;
    uint32_t m_alphaBlending = 0;
    uint32_t m_backgroundWidth = 0, m_backgroundHeight = 0;
    int m_depth = 0;
    // The formats whose cameras (and lights) Assimp reports in a way of their own.
    enum class Format { Other, Gltf, ThreeDS } m_format = Format::Other;
    // Images by source (a resolved file or an embedded texture): the table index
    // of their reference or record, 0 for one that could not be used.
    std::map<std::string, uint32_t> m_imageBySource;
    std::set<std::string> m_boneNames;
    std::set<const aiNode*> m_attachedBones;  // bones whose attachments are written
    std::map<std::string, std::vector<uint32_t>> m_tracks;  // node name: its animation tracks
};

// Imports and converts in this process.
bool ConvertHere(const std::string& in, const std::string& out, const ConvertOptions& options, std::string& error) {
    Assimp::Importer importer;
    // Lines and points are dropped; the rest becomes indexed triangles with
    // normals, and texture coordinates take the image's top row as 0.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // A vertex array counts its vertices in 16 bits: larger meshes are split.
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, 65535);
    const aiScene* scene = importer.ReadFile(
        in, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_SortByPType | aiProcess_GenSmoothNormals |
                aiProcess_FlipUVs | aiProcess_ValidateDataStructure | aiProcess_SplitLargeMeshes);
    if (!scene) {
        error = std::string("cannot import ") + in + ": " + importer.GetErrorString();
        return false;
    }
    if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) {
        error = "cannot import " + in + ": the model is incomplete";
        return false;
    }
    return Converter(scene, in, out, options).Run(error);
}

}  // namespace

bool ConvertModel(const std::string& in, const std::string& out, const ConvertOptions& options, std::string& error) {
    if (!std::isfinite(options.scale) || !(options.scale > 0)) {
        error = "the scale must be a positive number";
        return false;
    }
    // Assimp's importers do not all survive damaged files (some crash on
    // them), so the import runs in a child process that sends back its
    // verdict; a child that dies without one is reported as a failure.
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot start the import: ") + std::strerror(errno);
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        error = std::string("cannot start the import: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        std::string message;
        const bool ok = ConvertHere(in, out, options, message);
        const std::string verdict = (ok ? "1" : "0") + message;
        size_t sent = 0;
        while (sent < verdict.size()) {
            const ssize_t n = write(fds[1], verdict.data() + sent, verdict.size() - sent);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(fds[1]);
        // exit, not _exit: a leak checker's report at exit still shows.
        std::exit(0);
    }
    close(fds[1]);
    std::string verdict;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        verdict.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool answered = !verdict.empty() && (verdict[0] == '0' || verdict[0] == '1');
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (answered && clean) {
        error = verdict.substr(1);
        return verdict[0] == '1';
    }
    if (answered) {
        error = (verdict[0] == '0' ? verdict.substr(1) + "; " : std::string()) +
                "the conversion's process failed as it ended (status " +
                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    // A crash handler (a sanitizer's) may turn the signal into an exit status.
    if (WIFSIGNALED(status))
        error = "cannot import " + in + ": the importer crashed on it (signal " + std::to_string(WTERMSIG(status)) + ", " +
                strsignal(WTERMSIG(status)) + ")";
    else
        error = "cannot import " + in + ": the importer crashed on it (its process ended with status " +
                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + " without an answer)";
    return false;
}

}  // namespace mkm3g
