// The wire rules of the animation stream and the channel-binding stream: the
// channel kinds, the packings of key values, the key-time scale of long clips and
// the sizes of each record. A plain header, so that the content tool that writes
// the streams reads them back with the very arithmetic the game uses.
#pragma once

#include <cstdint>

namespace AnimationFormat {

// Channel kinds: one byte, the same numbers in both streams.
enum : uint8_t {
    kTranslation = 0,
    kOrientation = 1,
    kScale = 2,
    kCameraFieldOfView = 3,
    kCameraNear = 4,
    kCameraFar = 5,
    kTextureTranslationS = 6,
    kTextureTranslationT = 7,
    kTextureScaleS = 8,
    kTextureScaleT = 9,
    kTextureRotation = 10,
    kVisibility = 11,
    kKindCount = 12,
};

// The packing byte: 1 stores packed values as signed bytes (over 127), anything
// else as signed 16-bit integers (over 32767).
constexpr int kBytePacking = 1;
constexpr int kShortPacking = 2;

// Key times are 16-bit steps; a clip longer than this many time units stores
// them as steps of length / kTimeSteps.
constexpr int32_t kTimeSteps = 65535;

// One time unit in 20.12.
constexpr int32_t kOne = 4096;

// The longest start, end or duration a stream may give: its 20.12 value must fit
// the 32-bit word it is kept in.
constexpr int32_t kMaxTime = INT32_MAX / kOne;

// Whether the kind is one of the twelve the game binds.
inline bool IsKnownKind(uint8_t kind) { return kind < kKindCount; }
inline bool IsVectorKind(uint8_t kind) { return kind == kTranslation || kind == kScale; }
inline bool IsScalarKind(uint8_t kind) { return kind >= kCameraFieldOfView && kind < kKindCount; }

// Which kinds a track may have to drive a channel of `channelKind`: its values
// must be of the same shape (three components, a quaternion or one value).
inline bool TrackFitsChannel(uint8_t trackKind, uint8_t channelKind) {
    if (IsVectorKind(channelKind)) return IsVectorKind(trackKind);
    if (channelKind == kOrientation) return trackKind == kOrientation;
    return IsScalarKind(channelKind) && IsScalarKind(trackKind);
}

// The key-time step of a clip from its 20.12 start and end: 1.0 up to kTimeSteps
// whole units, else the length over kTimeSteps.
inline float TimeScale(int32_t start20, int32_t end20) {
    const int32_t n = static_cast<int32_t>((static_cast<int64_t>(end20) - start20) / kOne);
    return n > kTimeSteps ? static_cast<float>(n) / static_cast<float>(kTimeSteps) : 1.0f;
}

// A float truncated toward zero into 32 bits; the nearest limit beyond them and 0
// for NaN, so that no stored value can make the conversion undefined.
inline int32_t Truncate(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The 20.12 time of a stored 16-bit key time: whole units for translation,
// orientation and scale, the fraction kept for the scalar kinds.
inline int32_t KeyTime(uint8_t kind, float timeScale, uint16_t stored) {
    if (IsScalarKind(kind)) return Truncate(static_cast<double>(timeScale * static_cast<float>(stored)) * 4096.0);
    return static_cast<int32_t>(static_cast<uint32_t>(Truncate(timeScale * static_cast<float>(stored))) * 4096u);
}

// A packed value as the float it stands for.
inline float Unpack(int packing, int16_t raw) {
    return packing == kBytePacking ? static_cast<float>(raw) / 127.0f : static_cast<float>(raw) / 32767.0f;
}

// Bytes of one packed value.
inline int PackedSize(int packing) { return packing == kBytePacking ? 1 : 2; }

// Bytes of one key of a track of the kind (time included); 0 for a kind whose
// tracks carry no key data.
inline int KeySize(uint8_t kind, int packing) {
    if (kind == kTranslation) return 2 + 3 * 4;
    if (kind == kOrientation) return 2 + 4 * PackedSize(packing);
    if (kind == kScale) return 2 + 3 * PackedSize(packing);
    if (IsScalarKind(kind)) return 2 + PackedSize(packing);
    return 0;
}

// Bytes before a track's keys: the scale and bias floats of every kind that has
// them.
inline int KeyPrefixSize(uint8_t kind) {
    return kind == kTranslation || kind == kScale || IsScalarKind(kind) ? 8 : 0;
}

// Bytes of a track's header: channel, kind, duration, looped flag, key count.
constexpr int kTrackHeaderSize = 2 + 1 + 4 + 1 + 2;
// Bytes of a stream's header: the ignored word, the packing, the clip count.
constexpr int kStreamHeaderSize = 4 + 1 + 2;

}  // namespace AnimationFormat
