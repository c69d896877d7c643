/*
 * Mixes the stored PCM of sounds into a host buffer and keeps the position and state that decide
 * what the next buffer gets. A sound event receives its media through SetSoundInfo, then
 * Initialize derives the gain and Play sets it going. Play, Pause, Resume and Stop only change
 * fields; samples move when AddSamplesToBuffer runs, which also finishes or loops the event.
 * Property changes are limited, stored, then applied by a virtual setter, so a new volume reaches
 * the mix as a shift.
 */
#include "platform/media/CMediaEvent.h"

#include "platform/media/CMedia.h"
#include "platform/core/np_memory.h"

#include <cstring>

namespace {

const int kVolumeMax = 100;
const int kPitchPanLimit = 100;
// Each step of the gain shift halves the level; volume 0 is silence.
const int kGainSteps = 7;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Samples are stored little-endian whatever the host's order.
inline int16_t LoadSample(const unsigned char* p) {
    // The bytes are copied because an offset set in bytes may be odd, and a direct 16-bit load
    // from there would be misaligned.
    uint16_t u;
    std::memcpy(&u, p, 2);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    u = static_cast<uint16_t>((u >> 8) | (u << 8));
#endif
    return static_cast<int16_t>(u);
}

// The value must already fit 16 bits: the cast keeps the low bits, so 32768 would be stored as
// -32768.
inline void StoreSample(unsigned char* p, int v) {
    uint16_t u = static_cast<uint16_t>(v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    u = static_cast<uint16_t>((u >> 8) | (u << 8));
#endif
    std::memcpy(p, &u, 2);
}

// dst[i] = clamp(dst[i] + (src[i] >> shift)) over n samples; one pass of integer
// additions that the compiler can vectorise.
void MixSamples(unsigned char* __restrict dst, const unsigned char* __restrict src, uint32_t n, int shift) {
    for (uint32_t i = 0; i < n; ++i) {
        // The sum is made in int, so it cannot wrap before the clamp: 30000 + 10000 gives 40000,
        // stored as 32767.
        int v = LoadSample(dst + 2 * i) + (LoadSample(src + 2 * i) >> shift);
        v = v < -32768 ? -32768 : (v > 32767 ? 32767 : v);
        StoreSample(dst + 2 * i, v);
    }
}

}  // namespace

// --- CMediaEvent ---

CMediaEvent::CMediaEvent() : m_pPlayer(nullptr), m_eventId(0), m_flags(0), m_priority(0), m_state(STATE_NEW) {}

CMediaEvent::~CMediaEvent() {}

// np_malloc takes an int, so a larger size would turn negative. Being noexcept, a null result
// makes the new expression skip the constructor and yield null.
void* CMediaEvent::operator new(size_t size) noexcept {
    return size > 0x7FFFFFFFu ? nullptr : np_malloc(static_cast<int>(size));
}

void CMediaEvent::operator delete(void* block) noexcept { np_free(block); }

void CMediaEvent::SetEventInfo(ICMediaPlayer* player, uint32_t id, unsigned char flags, unsigned char priority) {
    m_pPlayer = player;
    m_eventId = id;
    m_flags = flags;
    m_priority = priority;
}

// --- CSoundEvent ---

CSoundEvent::CSoundEvent()
    : m_pMedia(nullptr),
      m_channels(2),
      m_sampleRate(44100),
      m_bitsPerSample(16),
      m_format(0),
      m_volume(kVolumeMax),
      m_pitch(0),
      m_pan(0) {}

CSoundEvent::~CSoundEvent() {}

// Rate, channels and bits serve only the conversions between time and bytes; the mix never reads
// them and does not resample. Position and state stay as they were.
void CSoundEvent::SetSoundInfo(CMedia* media, uint32_t channels, uint32_t sampleRate, uint32_t bitsPerSample,
                               unsigned char format) {
    m_pMedia = media;
    m_channels = channels;
    m_sampleRate = sampleRate;
    m_bitsPerSample = bitsPerSample;
    m_format = format;
}

uint32_t CSoundEvent::GetMimeKey() const { return m_pMedia ? m_pMedia->GetMimeKey() : 0; }

uint32_t CSoundEvent::MediaSize() const { return m_pMedia ? m_pMedia->GetSize() : 0; }

uint32_t CSoundEvent::ConvertMSToBytes(uint32_t ms) const {
    // At 44100 Hz, stereo, 16 bits this is 176400 bytes per second, so 250 ms give 44100 bytes. In
    // 32 bits the product below would overflow after about 24 seconds.
    const uint64_t bytesPerSecond = uint64_t(m_sampleRate) * m_channels * (m_bitsPerSample / 8);
    return static_cast<uint32_t>(uint64_t(ms) * bytesPerSecond / 1000u);
}

uint32_t CSoundEvent::ConvertBytesToMS(uint32_t bytes) const {
    const uint64_t bytesPerSecond = uint64_t(m_sampleRate) * m_channels * (m_bitsPerSample / 8);
    // A zero rate or channel count, or fewer than 8 bits per sample, would otherwise divide by
    // zero.
    if (bytesPerSecond == 0) return 0;
    return static_cast<uint32_t>(uint64_t(bytes) * 1000u / bytesPerSecond);
}

void CSoundEvent::LimitPropertyValue(SoundProperty property, int& value) {
    switch (property) {
        case ICMediaPlayer::SOUND_PROPERTY_VOLUME: value = Clamp(value, 0, kVolumeMax); break;
        case ICMediaPlayer::SOUND_PROPERTY_PITCH:
        case ICMediaPlayer::SOUND_PROPERTY_PAN: value = Clamp(value, -kPitchPanLimit, kPitchPanLimit); break;
        case ICMediaPlayer::SOUND_PROPERTY_OFFSET_BYTES: {
            const uint32_t size = MediaSize();
            // Negatives go first: cast to unsigned, -1 would look like a huge offset and end up at
            // the end of the data.
            if (value < 0) value = 0;
            if (static_cast<uint32_t>(value) > size) value = static_cast<int>(size);
            break;
        }
        case ICMediaPlayer::SOUND_PROPERTY_OFFSET_MS: {
            // The length is rounded down to whole milliseconds, so the limit can lie before the
            // end: 1000 bytes give 5 ms, which converts back to byte 882.
            const uint32_t ms = ConvertBytesToMS(MediaSize());
            if (value < 0) value = 0;
            if (static_cast<uint32_t>(value) > ms) value = static_cast<int>(ms);
            break;
        }
        default: break;
    }
}

// Limiting before storing keeps m_volume within 0 to 100, which SetGain relies on. Pitch and pan
// are kept and can be read back even where their setter returns 0.
int CSoundEvent::SetProperty(SoundProperty property, int value) {
    LimitPropertyValue(property, value);
    switch (property) {
        case ICMediaPlayer::SOUND_PROPERTY_VOLUME: m_volume = value; return SetGain();
        case ICMediaPlayer::SOUND_PROPERTY_PITCH: m_pitch = value; return SetPitch();
        case ICMediaPlayer::SOUND_PROPERTY_PAN: m_pan = value; return SetPan();
        case ICMediaPlayer::SOUND_PROPERTY_OFFSET_BYTES: return SetOffsetBytes(value);
        case ICMediaPlayer::SOUND_PROPERTY_OFFSET_MS: return SetOffsetMS(value);
        default: return 0;
    }
}

int CSoundEvent::GetProperty(SoundProperty property, int& value) {
    switch (property) {
        case ICMediaPlayer::SOUND_PROPERTY_VOLUME: value = m_volume; return 1;
        case ICMediaPlayer::SOUND_PROPERTY_PITCH: value = m_pitch; return 1;
        case ICMediaPlayer::SOUND_PROPERTY_PAN: value = m_pan; return 1;
        case ICMediaPlayer::SOUND_PROPERTY_OFFSET_BYTES: return GetOffsetBytes(value);
        case ICMediaPlayer::SOUND_PROPERTY_OFFSET_MS: return GetOffsetMS(value);
        default: value = 0; return 0;
    }
}

int CSoundEvent::SetPropertyF(SoundProperty, int) { return 0; }
int CSoundEvent::SetPropertyFV(SoundProperty, int*, int) { return 0; }
int CSoundEvent::GetPropertyF(SoundProperty, int&) { return 0; }
int CSoundEvent::GetPropertyFV(SoundProperty, int*, int) { return 0; }
void CSoundEvent::LimitPropertyValueF(SoundProperty, int&) {}
void CSoundEvent::LimitPropertyValueFV(SoundProperty, int*, int) {}

// --- CSoundEventPCM ---

CSoundEvent* CSoundEvent::CreateInstance() { return new CSoundEventPCM(); }

CSoundEventPCM::CSoundEventPCM() : m_position(0), m_lastError(ERROR_NO_MEDIA), m_gainShift(0) {}

// Stop reads the media's size, so a media pointer that is not null must still point to a live
// object here.
CSoundEventPCM::~CSoundEventPCM() {
    Stop();
    Destroy();
}

// The state is not changed: a new event stays silent until Play.
bool CSoundEventPCM::Initialize() {
    Destroy();
    if (!m_pMedia) return false;
    m_lastError = ERROR_NONE;
    SetGain();
    SetPitch();
    SetPan();
    return true;
}

bool CSoundEventPCM::Play() {
    if (m_pMedia) {
        m_position = 0;
        m_state = STATE_PLAYING;
        m_lastError = ERROR_NONE;
    } else {
        m_lastError = ERROR_NO_MEDIA;
    }
    return m_lastError == ERROR_NONE;
}

bool CSoundEventPCM::Stop() {
    if (m_pMedia) {
        // The end position makes a later Resume finish again at the next mix, or start over when
        // the event loops.
        m_position = static_cast<int32_t>(MediaSize());
        m_state = STATE_FINISHED;
        m_lastError = ERROR_NONE;
    } else {
        m_lastError = ERROR_NO_MEDIA;
    }
    return m_lastError == ERROR_NONE;
}

// The position is kept, and the mix passes over any state but playing, so Resume continues at the
// same sample.
bool CSoundEventPCM::Pause() {
    if (m_pMedia) {
        m_state = STATE_PAUSED;
        m_lastError = ERROR_NONE;
    } else {
        m_lastError = ERROR_NO_MEDIA;
    }
    return m_lastError == ERROR_NONE;
}

bool CSoundEventPCM::Resume() {
    if (m_pMedia) {
        m_state = STATE_PLAYING;
        m_lastError = ERROR_NONE;
    } else {
        m_lastError = ERROR_NO_MEDIA;
    }
    return m_lastError == ERROR_NONE;
}

int CSoundEventPCM::SetOffsetBytes(int bytes) {
    const uint32_t size = MediaSize();
    // A negative offset would put the mix before the data.
    if (bytes < 0) bytes = 0;
    m_position = static_cast<uint32_t>(bytes) < size ? bytes : static_cast<int32_t>(size);
    return 1;
}

int CSoundEventPCM::SetOffsetMS(int ms) {
    const uint32_t size = MediaSize();
    const uint32_t bytes = ConvertMSToBytes(ms < 0 ? 0u : static_cast<uint32_t>(ms));
    m_position = static_cast<int32_t>(bytes < size ? bytes : size);
    return 1;
}

int CSoundEventPCM::GetOffsetBytes(int& bytes) {
    bytes = m_position;
    return 1;
}

int CSoundEventPCM::GetOffsetMS(int& ms) {
    ms = static_cast<int>(ConvertBytesToMS(static_cast<uint32_t>(m_position)));
    return 1;
}

int CSoundEventPCM::SetGain() {
    // Integer division gives steps: volume 100 to 86 shifts by 0, 85 by 1, 50 by 3 (an eighth of
    // the level) and 1 by 6.
    m_gainShift = static_cast<signed char>((kGainSteps * (kVolumeMax - m_volume)) / kVolumeMax);
    return 1;
}

// Each round mixes one contiguous run. A looping sound of 1000 bytes fills a 2400-byte buffer with
// runs of 1000, 1000 and 400 and stops at position 400. Samples are added, so the buffer must hold
// valid PCM beforehand.
void CSoundEventPCM::AddSamplesToBuffer(unsigned char* buffer, uint32_t length) {
    if (!buffer) return;
    uint32_t remaining = length;
    // A trailing odd byte holds no whole sample; it stays as it is.
    while (remaining >= 2 && m_state == STATE_PLAYING) {
        const uint32_t size = MediaSize();
        const unsigned char* data = m_pMedia ? m_pMedia->GetData() : nullptr;
        // Less than one sample can never fill anything: a loop over it would spin
        // for ever, so such a sound simply ends.
        if (!data || size < 2) {
            m_position = static_cast<int32_t>(size);
            m_state = STATE_FINISHED;
            break;
        }
        // The media may have been loaded again with less data; a position past the end would make
        // the subtraction below wrap.
        if (m_position < 0 || static_cast<uint32_t>(m_position) > size) m_position = static_cast<int32_t>(size);

        const uint32_t left = size - static_cast<uint32_t>(m_position);
        const uint32_t take = remaining < left ? remaining : left;
        const uint32_t n = take / 2;
        // At most one odd byte is left. Stepping over it lets the end test below fire; otherwise
        // the loop would never advance.
        if (n == 0) m_position = static_cast<int32_t>(size);

        const unsigned char* src = data + m_position;
        unsigned char* dst = buffer + (length - remaining);
        m_position += static_cast<int32_t>(2 * n);
        remaining -= 2 * n;

        // The position has already moved, so a sound at volume 0 still runs its course in time
        // without touching the buffer.
        if (m_volume == kVolumeMax)
            MixSamples(dst, src, n, 0);
        else if (m_volume > 0)
            MixSamples(dst, src, n, m_gainShift);

        if (static_cast<uint32_t>(m_position) == size) {
            if (m_flags & FLAG_LOOP)
                m_position = 0;
            else
                m_state = STATE_FINISHED;
        }
    }
}

// --- CVibrationEvent ---

CVibrationEvent::CVibrationEvent() : m_duration(0), m_reserved(0) {}

CVibrationEvent::~CVibrationEvent() {}
