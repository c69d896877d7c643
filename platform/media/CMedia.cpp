#include "platform/media/CMedia.h"

#include "platform/media/CADPCMInputStream.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/io/CArrayOutputStream.h"
#include "platform/io/CInputStream.h"
#include "platform/media/CMediaPlayer.h"
#include "platform/io/COutputStream.h"
#include "platform/core/np_memory.h"

#include <tremor/ivorbisfile.h>

#include <cstring>
#include <type_traits>

namespace {

const uint32_t kWavHeaderSize = 44;
const uint16_t kWavFormatPcm = 1;
const uint32_t kWavFormatChunkSize = 16;
// What the mixer plays.
const uint16_t kPlayChannels = 2;
const uint32_t kPlayRate = 44100;
const uint16_t kPlayBits = 16;
const uint32_t kBytesPerFrame = 4;

static_assert(std::is_same<ogg_int64_t, int64_t>::value, "Tremor's 64-bit type is int64_t");

bool ReadTag(CInputStream& in, char tag[4]) {
    in.Read(reinterpret_cast<unsigned char*>(tag), 4);
    return !in.HasError();
}

bool IsTag(const char tag[4], const char* name) { return std::memcmp(tag, name, 4) == 0; }

// Reads chunk headers until one named name; other chunks are skipped whole (no
// pad byte after an odd size). False when the stream ends first.
bool FindChunk(CInputStream& in, const char* name, uint32_t& size) {
    char tag[4];
    for (;;) {
        if (!ReadTag(in, tag)) return false;
        size = in.ReadUInt32();
        if (in.HasError()) return false;
        if (IsTag(tag, name)) return true;
        in.Skip(size);
        if (in.HasError()) return false;
    }
}

// The player that may hold events of a media; never created for the purpose, as
// a player made now could hold none.
CMediaPlayer* ExistingPlayer() {
    CApp* app = CApplet::m_pApp;
    if (!app) return nullptr;
    ICMediaPlayer* player = app->m_pMediaPlayer;
    if (!player) player = static_cast<ICMediaPlayer*>(CSingleton::GetFromSingletonTable(SINGLETON_MEDIA_PLAYER));
    return static_cast<CMediaPlayer*>(player);
}

}  // namespace

CMedia::CMedia() { m_classId = kClassId; }

CMedia::~CMedia() {
    if (CMediaPlayer* player = ExistingPlayer()) player->StopBeforeDelete(this);
}

bool CMedia::Load(CInputStream& stream, unsigned mimeKey) {
    const uint32_t available = stream.Available();
    Destroy();
    if (available == 0) return false;

    switch (mimeKey) {
        case MIME_AUDIO_IMA: {
            // The decoded stream is four times as long and must fit one block.
            if (available > 0x7FFFFFFFu / 4) return false;
            CADPCMInputStream decoder;
            if (!decoder.Open(&stream, available, 2)) return false;
            const int loaded = CBinary::Load(decoder, MIME_AUDIO_BASIC);
            decoder.Close();
            return loaded != 0;
        }
        case MIME_AUDIO_WAV: {
            WavFormat format;
            uint32_t dataSize = 0;
            if (!ReadWavHeader(stream, format, &dataSize)) return false;
            // Only the data chunk is sound: whatever follows it is not played. A file
            // cut short gives what it holds, in whole frames.
            uint32_t size = stream.Available();
            if (dataSize < size) size = dataSize;
            size -= size % kBytesPerFrame;
            CInputStream window;
            if (!window.Open(&stream, size)) return false;
            return CBinary::Load(window, MIME_AUDIO_BASIC) != 0;
        }
        case MIME_AUDIO_OGG: {
            if (available > 0x7FFFFFFFu) return false;
            unsigned char* file = static_cast<unsigned char*>(np_malloc(static_cast<int>(available)));
            if (!file) return false;
            stream.Read(file, available);
            bool ok = !stream.HasError();
            unsigned char* pcm = nullptr;
            uint32_t pcmSize = 0;
            if (ok) ok = DecodeVorbisBitstream(file, available, &pcm, &pcmSize, 1);
            np_free(file);
            if (!ok) return false;
            m_pData = pcm;
            m_size = pcmSize;
            m_mimeKey = MIME_AUDIO_BASIC;
            return true;
        }
        default: return CBinary::Load(stream, mimeKey) != 0;
    }
}

bool CMedia::ReadWavHeader(CInputStream& stream, WavFormat& format, uint32_t* dataSize) {
    char tag[4];
    if (!ReadTag(stream, tag) || !IsTag(tag, "RIFF")) return false;
    stream.ReadUInt32();  // the RIFF size is not trusted
    if (!ReadTag(stream, tag) || !IsTag(tag, "WAVE")) return false;

    uint32_t size = 0;
    if (!FindChunk(stream, "fmt ", size) || size != kWavFormatChunkSize) return false;
    format.formatTag = stream.ReadUInt16();
    format.channels = stream.ReadUInt16();
    format.sampleRate = stream.ReadUInt32();
    format.byteRate = stream.ReadUInt32();
    format.blockAlign = stream.ReadUInt16();
    format.bitsPerSample = stream.ReadUInt16();
    if (stream.HasError()) return false;
    if (format.formatTag != kWavFormatPcm || format.channels != kPlayChannels || format.sampleRate != kPlayRate ||
        format.bitsPerSample != kPlayBits)
        return false;

    if (!FindChunk(stream, "data", size)) return false;
    if (dataSize) *dataSize = size;
    return true;
}

void WriteWavHeader(COutputStream& out, uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate,
                    uint32_t dataSize) {
    const uint16_t blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
    out.Write(reinterpret_cast<const unsigned char*>("RIFF"), 4);
    out.WriteUInt32(dataSize + 36);
    out.Write(reinterpret_cast<const unsigned char*>("WAVE"), 4);
    out.Write(reinterpret_cast<const unsigned char*>("fmt "), 4);
    out.WriteUInt32(kWavFormatChunkSize);
    out.WriteUInt16(kWavFormatPcm);
    out.WriteUInt16(channels);
    out.WriteUInt32(sampleRate);
    out.WriteUInt32(sampleRate * blockAlign);
    out.WriteUInt16(blockAlign);
    out.WriteUInt16(bitsPerSample);
    out.Write(reinterpret_cast<const unsigned char*>("data"), 4);
    out.WriteUInt32(dataSize);
}

// --- Vorbis ---

size_t CMemoryBufferStream::_read(void* destination, size_t size, size_t count, void* source) {
    CMemoryBufferStream* s = static_cast<CMemoryBufferStream*>(source);
    if (!s || !destination || size == 0 || count == 0 || s->m_position >= s->m_length) return 0;
    const uint64_t left = static_cast<uint64_t>(s->m_length - s->m_position);
    uint64_t want = static_cast<uint64_t>(size) * count;
    if (count != 0 && want / count != size) want = left;  // the product overflowed
    const uint64_t n = want < left ? want : left;
    std::memcpy(destination, s->m_pData + s->m_position, static_cast<size_t>(n));
    s->m_position += static_cast<int64_t>(n);
    return static_cast<size_t>(n);
}

int CMemoryBufferStream::_seek(void* source, int64_t offset, int whence) {
    CMemoryBufferStream* s = static_cast<CMemoryBufferStream*>(source);
    if (!s) return -1;
    int64_t base;
    switch (whence) {
        case 0: base = 0; break;
        case 1: base = s->m_position; break;
        case 2: base = s->m_length; break;
        default: return -1;
    }
    // A damaged file can ask for any offset; a place before the start would make
    // the next read copy from before the data.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) return -1;
    s->m_position = base + offset;
    return 0;
}

int CMemoryBufferStream::_close(void*) { return 0; }

long CMemoryBufferStream::_tell(void* source) {
    const CMemoryBufferStream* s = static_cast<const CMemoryBufferStream*>(source);
    return s ? static_cast<long>(s->m_position) : -1;
}

bool DecodeVorbisBitstream(const unsigned char* data, uint32_t length, unsigned char** outData, uint32_t* outSize,
                           int raw) {
    if (outData) *outData = nullptr;
    if (outSize) *outSize = 0;
    if (!data || length == 0 || !outData || !outSize) return false;

    CMemoryBufferStream source = {data, static_cast<int64_t>(length), 0};
    ov_callbacks callbacks;
    callbacks.read_func = &CMemoryBufferStream::_read;
    callbacks.seek_func = &CMemoryBufferStream::_seek;
    callbacks.close_func = &CMemoryBufferStream::_close;
    callbacks.tell_func = &CMemoryBufferStream::_tell;

    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) < 0) return false;

    const vorbis_info* info = ov_info(&file, -1);
    // The mixer adds the data as stereo at 44100 Hz without any conversion: another
    // layout would play at the wrong speed or with its channels mixed up.
    if (!info || info->channels != kPlayChannels || info->rate != static_cast<long>(kPlayRate)) {
        ov_clear(&file);
        return false;
    }
    const ogg_int64_t ms = ov_time_total(&file, -1);
    if (ms <= 0) {
        ov_clear(&file);
        return false;
    }
    uint64_t pcm = uint64_t(info->channels) * uint64_t(info->rate) * 2u * uint64_t(ms) / 1000u;
    // Whole frames, so that a loop never swaps the channels.
    pcm -= pcm % kBytesPerFrame;
    const uint32_t header = raw ? 0 : kWavHeaderSize;
    if (pcm == 0 || pcm > 0x7FFFFFFFu - header) {
        ov_clear(&file);
        return false;
    }
    const uint32_t pcmSize = static_cast<uint32_t>(pcm);
    unsigned char* block = static_cast<unsigned char*>(np_malloc(static_cast<int>(pcmSize + header)));
    if (!block) {
        ov_clear(&file);
        return false;
    }
    if (!raw) {
        CArrayOutputStream out;
        out.Open(block, kWavHeaderSize);
        WriteWavHeader(out, kPlayChannels, kPlayBits, kPlayRate, pcmSize);
        const bool failed = out.HasError() != 0;
        out.Close();
        if (failed) {
            np_free(block);
            ov_clear(&file);
            return false;
        }
    }

    unsigned char* pcmStart = block + header;
    uint32_t done = 0;
    int section = 0;
    while (done < pcmSize) {
        const long got = ov_read(&file, reinterpret_cast<char*>(pcmStart + done), static_cast<int>(pcmSize - done),
                                 &section);
        if (got <= 0) break;
        done += static_cast<uint32_t>(got) < pcmSize - done ? static_cast<uint32_t>(got) : pcmSize - done;
    }
    // Nothing decoded: a damaged stream, not a silent sound.
    if (done == 0) {
        np_free(block);
        ov_clear(&file);
        return false;
    }
    // A stream that ends early, or a hole in it, leaves silence rather than
    // whatever the heap held.
    if (done < pcmSize) np_memset(pcmStart + done, 0, pcmSize - done);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // Tremor writes the host's order; the sound data is little-endian.
    for (uint32_t i = 0; i + 1 < done; i += 2) {
        const unsigned char t = pcmStart[i];
        pcmStart[i] = pcmStart[i + 1];
        pcmStart[i + 1] = t;
    }
#endif

    *outData = block;
    *outSize = pcmSize + header;
    ov_clear(&file);
    return true;
}
