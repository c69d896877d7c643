#include "tools/mkm3g/ModelImages.h"

#include <png.h>
#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace mkm3g {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Extensions tried, in this order, for a reference that names none.
const char* const kImageExtensions[] = {".png", ".jpg", ".jpeg", ".tga", ".bmp", ".gif", ".psd"};

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The entry of `folder` that `part` names: itself, else one of the same name
// without regard to case, else (with `last` and no extension in `part`) an
// image file of that name. Empty when none.
fs::path Entry(const fs::path& folder, const std::string& part, bool last) {
    const fs::path exact = folder / part;
    if (last ? IsFile(exact) : IsFolder(exact)) return exact;
    const std::string wanted = Lower(part);
    const bool bare = last && part.find('.') == std::string::npos;
    fs::path byCase, byStem;
    size_t stemRank = sizeof kImageExtensions / sizeof kImageExtensions[0];
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const fs::path found = folder / name;
        if (!(last ? IsFile(found) : IsFolder(found))) continue;
        const std::string lower = Lower(name);
        // Several spellings of one name: the first in name order, so that the
        // result does not depend on the order the folder lists them in.
        if (lower == wanted && (byCase.empty() || found < byCase)) byCase = found;
        if (!bare) continue;
        for (size_t k = 0; k < stemRank; ++k)
            if (lower == wanted + kImageExtensions[k]) {
                stemRank = k;
                byStem = found;
            }
    }
    return !byCase.empty() ? byCase : byStem;
}

// The file the parts name below the model's folder, folder by folder.
std::string Resolve(const std::string& modelDir, const std::vector<std::string>& parts) {
    if (parts.empty()) return std::string();
    fs::path at = modelDir.empty() ? fs::path() : fs::path(modelDir);
    for (size_t i = 0; i < parts.size(); ++i) {
        at = Entry(at, parts[i], i + 1 == parts.size());
        if (at.empty()) return std::string();
    }
    return at.string();
}

}  // namespace

std::string FindModelFile(const std::string& modelDir, const std::string& reference) {
    std::string ref = reference;
    std::replace(ref.begin(), ref.end(), '\\', '/');
    const bool drive = ref.size() >= 2 && std::isalpha(static_cast<unsigned char>(ref[0])) && ref[1] == ':';
    bool confined = !ref.empty() && ref[0] != '/' && !drive;
    std::vector<std::string> parts;
    size_t begin = drive ? 2 : 0;
    while (begin <= ref.size()) {
        size_t end = ref.find('/', begin);
        if (end == std::string::npos) end = ref.size();
        const std::string part = ref.substr(begin, end - begin);
        if (part == "..") confined = false;
        if (!part.empty() && part != ".") parts.push_back(part);
        begin = end + 1;
    }
    if (parts.empty()) return std::string();
    if (confined) {
        const std::string found = Resolve(modelDir, parts);
        if (!found.empty()) return found;
    }
    return Resolve(modelDir, {parts.back()});
}

bool DecodePicture(const uint8_t* data, size_t size, Picture& out, std::string& why) {
    if (!data || size == 0) {
        why = "no data";
        return false;
    }
    if (size > static_cast<size_t>(INT_MAX)) {
        why = "too large";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        why = reason ? reason : "cannot be decoded";
        return false;
    }
    out.width = static_cast<uint32_t>(width);
    out.height = static_cast<uint32_t>(height);
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    // A grey or colour image with a transparent colour decodes to fewer channels
    // than it has: its alpha tells.
    out.alpha = channels == 2 || channels == 4;
    for (size_t i = 3; !out.alpha && i < out.rgba.size(); i += 4) out.alpha = out.rgba[i] != 255;
    return true;
}

uint32_t TextureSide(uint32_t side) {
    if (side <= 1) return 1;
    // The nearest power in the sense of ratios: 384 goes to 512, 360 to 256.
    const int exponent = static_cast<int>(std::lround(std::log2(static_cast<double>(side))));
    const uint32_t p = exponent >= 31 ? (1u << 31) : (1u << exponent);
    return std::min(p, kMaxTextureSide);
}

bool FitTextureSides(Picture& picture, bool& failed) {
    failed = false;
    const uint32_t w = TextureSide(picture.width), h = TextureSide(picture.height);
    if (w == picture.width && h == picture.height) return false;
    if (picture.width > static_cast<uint32_t>(INT_MAX / 4) || picture.height > static_cast<uint32_t>(INT_MAX)) {
        failed = true;
        return false;
    }
    std::vector<uint8_t> resized(static_cast<size_t>(w) * h * 4);
    // Colours are filtered in linear light, and weighted by their alpha where
    // the image has one, so that transparent texels do not bleed their colour.
    const int ok = stbir_resize_uint8_srgb(picture.rgba.data(), static_cast<int>(picture.width),
                                           static_cast<int>(picture.height), static_cast<int>(picture.width * 4),
                                           resized.data(), static_cast<int>(w), static_cast<int>(h),
                                           static_cast<int>(w * 4), 4, picture.alpha ? 3 : STBIR_ALPHA_CHANNEL_NONE, 0);
    if (!ok) {
        failed = true;
        return false;
    }
    picture.width = w;
    picture.height = h;
    picture.rgba = std::move(resized);
    return true;
}

Bytes PackedPixels(const Picture& picture) {
    if (picture.alpha) return Bytes(picture.rgba.begin(), picture.rgba.end());
    Bytes rgb;
    rgb.reserve(picture.rgba.size() / 4 * 3);
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) rgb.insert(rgb.end(), &picture.rgba[i], &picture.rgba[i] + 3);
    return rgb;
}

Bytes EncodePng(const Picture& picture) {
    const Bytes pixels = PackedPixels(picture);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = picture.alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) || size == 0) {
        png_image_free(&image);
        return Bytes();
    }
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return Bytes();
    }
    out.resize(size);
    return out;
}

}  // namespace mkm3g
