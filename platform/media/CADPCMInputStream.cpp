/*
 * Converts between 16-bit PCM and 4-bit ADPCM codes, and serves the decoded form of a source
 * stream as little-endian bytes. Each code moves a running prediction by a share of the current
 * step and then picks the next step, so codes must be processed in order from a known state. The
 * stream needs Open first; reads and skips then go through Deliver, which calls ADPCMReadChunk
 * whenever the decoded chunk is used up. The codec state carries over from chunk to chunk until
 * Open or Close resets it.
 */
#include "platform/media/CADPCMInputStream.h"

#include "platform/core/np_memory.h"

namespace {

const int16_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Indexed by the whole code. Bit 3 is the sign and does not affect the step, so the second half
// repeats the first; magnitudes 0 to 3 shrink the step, 4 to 7 enlarge it.
const int8_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

const int kMaxIndex = 88;

int ClampSample(int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }

int NextIndex(int index, int code) {
    index += kIndexTable[code];
    return index < 0 ? 0 : (index > kMaxIndex ? kMaxIndex : index);
}

// The difference of a code at step s; this form is what the stored sounds were
// made with, and it rounds differently from the shift-and-add form for some steps.
int Difference(int step, int code) { return (step >> 3) + ((step * (code & 7)) >> 2); }

int16_t DecodeNibble(int code, adpcm_state* state, int channel) {
    // The step is read before the index moves, because a code is scaled by the step in force when
    // it was made. From a fresh state, code 7 uses step 7, adds 49 >> 2 = 12 and moves the index
    // to 8, where the step is 16.
    const int step = kStepTable[state->index[channel]];
    state->index[channel] = static_cast<int8_t>(NextIndex(state->index[channel], code));
    const int diff = Difference(step, code);
    const int p = ClampSample((code & 8) ? state->valprev[channel] - diff : state->valprev[channel] + diff);
    state->valprev[channel] = static_cast<int16_t>(p);
    return static_cast<int16_t>(p);
}

int EncodeSample(int x, adpcm_state* state, int channel) {
    const int step = kStepTable[state->index[channel]];
    const int diff = x - state->valprev[channel];
    const int magnitude = diff < 0 ? -diff : diff;
    // Counts quarter steps, capped at 7. From a fresh state a sample of 100 gives 400 / 7 = 57, so
    // code 7.
    int code = (magnitude * 4) / step;
    if (code > 7) code = 7;
    if (diff < 0) code |= 8;
    // Rebuilds the value exactly as DecodeNibble will and predicts from that, not from x.
    // Otherwise the rounding errors of encoder and decoder would drift apart.
    const int delta = Difference(step, code);
    state->valprev[channel] =
        static_cast<int16_t>(ClampSample((code & 8) ? state->valprev[channel] - delta : state->valprev[channel] + delta));
    state->index[channel] = static_cast<int8_t>(NextIndex(state->index[channel], code));
    return code;
}

// The decoder's index may come from a caller's state: keep it inside the table.
void SanitizeState(adpcm_state* state) {
    for (int c = 0; c < 2; ++c)
        if (state->index[c] < 0 || state->index[c] > kMaxIndex) state->index[c] = 0;
}

}  // namespace

void adpcm_decoder(const unsigned char* input, int16_t* output, int byteCount, int channels, adpcm_state* state) {
    if (!input || !output || !state || byteCount <= 0) return;
    SanitizeState(state);
    // The high nibble comes first. In stereo it is channel 0 and the low nibble channel 1; in mono
    // both continue channel 0. output needs room for 2 * byteCount samples.
    const int second = channels == 2 ? 1 : 0;
    for (int i = 0; i < byteCount; ++i) {
        const unsigned char b = input[i];
        *output++ = DecodeNibble(b >> 4, state, 0);
        *output++ = DecodeNibble(b & 0x0F, state, second);
    }
}

void adpcm_coder(const int16_t* input, unsigned char* output, int sampleCount, int channels, adpcm_state* state) {
    if (!input || !output || !state || sampleCount <= 0) return;
    SanitizeState(state);
    for (int k = 0; k < sampleCount; ++k) {
        const int channel = channels == 2 ? (k & 1) : 0;
        const int code = EncodeSample(input[k], state, channel);
        // An even sample overwrites the byte and an odd one fills its low nibble, so output need
        // not be cleared. An odd sampleCount leaves the last low nibble 0, and the next call
        // starts a new byte.
        if ((k & 1) == 0)
            output[k / 2] = static_cast<unsigned char>(code << 4);
        else
            output[k / 2] = static_cast<unsigned char>(output[k / 2] | code);
    }
}

// --- CADPCMInputStream ---

CADPCMInputStream::CADPCMInputStream()
    : m_bOpen(0),
      m_codec(),
      m_inChunk(),
      m_decoded(),
      m_decodedCount(0),
      m_decodedPos(0),
      m_pSourceStream(nullptr),
      m_sourceLength(0),
      m_consumed(0),
      m_decodedLength(0),
      m_delivered(0),
      m_channels(0) {}

CADPCMInputStream::~CADPCMInputStream() { m_bOpen = 0; }

bool CADPCMInputStream::Open(CInputStream* source, uint32_t length, int channels) {
    Close();
    // The length limit keeps length * 4 within 32 bits. As Close has already run, a refused Open
    // leaves the stream closed and empty.
    if (!source || (channels != 1 && channels != 2) || length > 0xFFFFFFFFu / 4) return false;
    m_pSourceStream = source;
    m_sourceLength = length;
    m_consumed = 0;
    m_decodedLength = length * 4;
    m_delivered = 0;
    m_channels = channels;
    m_codec = adpcm_state();
    m_bOpen = 1;
    m_bError = 0;
    return true;
}

void CADPCMInputStream::Close() {
    CInputStream::Close();
    m_bOpen = 0;
    m_codec = adpcm_state();
    m_decodedCount = 0;
    m_decodedPos = 0;
    // The source is only let go here; this class neither closes nor deletes it.
    m_pSourceStream = nullptr;
    m_sourceLength = 0;
    m_consumed = 0;
    m_decodedLength = 0;
    m_delivered = 0;
    m_channels = 0;
}

void CADPCMInputStream::ADPCMReadChunk() {
    // Emptied first, so a failure below leaves no stale bytes to deliver.
    m_decodedCount = 0;
    m_decodedPos = 0;
    if (!m_bOpen || !m_pSourceStream || m_consumed >= m_sourceLength) {
        m_bError = 1;
        return;
    }
    const uint32_t left = m_sourceLength - m_consumed;
    const uint32_t n = left < static_cast<uint32_t>(kInputChunk) ? left : static_cast<uint32_t>(kInputChunk);
    m_pSourceStream->Read(m_inChunk, n);
    m_consumed += n;
    if (m_pSourceStream->HasError()) {
        m_bError = 1;
        return;
    }
    // Each input byte yields two samples, and so four output bytes.
    int16_t samples[2 * kInputChunk];
    adpcm_decoder(m_inChunk, samples, static_cast<int>(n), m_channels, &m_codec);
    // PCM is little-endian whatever the host's order.
    for (uint32_t i = 0; i < 2 * n; ++i) {
        const uint16_t u = static_cast<uint16_t>(samples[i]);
        m_decoded[2 * i] = static_cast<unsigned char>(u & 0xFF);
        m_decoded[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    m_decodedCount = 4 * n;
    // The chunk just decoded stays readable after the source is used up.
    if (m_consumed == m_sourceLength) m_bOpen = 0;
}

// Counted from the length given to Open, not from what the source still holds, so a source that
// ends early shows up only as an error during a read.
unsigned CADPCMInputStream::AvailableInternal() { return m_bError ? 0 : m_decodedLength - m_delivered; }

unsigned CADPCMInputStream::Deliver(unsigned char* buf, unsigned n) {
    unsigned done = 0;
    while (done < n && !m_bError) {
        if (m_decodedPos == m_decodedCount) {
            ADPCMReadChunk();
            if (m_bError || m_decodedCount == 0) {
                m_bError = 1;
                break;
            }
        }
        const uint32_t inChunk = m_decodedCount - m_decodedPos;
        const uint32_t k = n - done < inChunk ? n - done : inChunk;
        // A null buf discards the bytes, yet they are still decoded: later samples depend on the
        // prediction left by the skipped ones.
        if (buf) np_memcpy(buf + done, m_decoded + m_decodedPos, k);
        m_decodedPos += k;
        m_delivered += k;
        done += k;
    }
    return done;
}

void CADPCMInputStream::ReadInternal(unsigned char* buf, unsigned n) {
    if (!buf || n == 0) return;
    // A request beyond the end is refused whole: nothing is consumed, the buffer is zeroed and the
    // error flag is set, which makes AvailableInternal return 0 from then on.
    if (n > AvailableInternal()) {
        m_bError = 1;
        np_memset(buf, 0, n);
        return;
    }
    const unsigned done = Deliver(buf, n);
    // If the source fails midway, the part already decoded is kept and the rest becomes silence.
    if (done < n) np_memset(buf + done, 0, n - done);
}

void CADPCMInputStream::SkipInternal(unsigned n) {
    if (n == 0) return;
    // As with reads, a skip past the end moves nothing and sets the error.
    if (n > AvailableInternal()) {
        m_bError = 1;
        return;
    }
    Deliver(nullptr, n);
}
