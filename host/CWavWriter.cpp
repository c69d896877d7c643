/*
 * Streams PCM to disk behind a 44-byte header that is written twice: as a placeholder by Open and
 * with the real sizes by Close. Write only appends and counts, and the count feeds both the size
 * fields and the position of the pad byte. The first write failure latches until the next Open, so
 * later calls cannot add data after a gap.
 */
#include "host/CWavWriter.h"

#include <cerrno>
#include <cstring>
#include <sys/types.h>

namespace {

constexpr uint32_t kHeaderBytes = 44;
// The RIFF size field counts everything after itself: 36 header bytes, the
// data and its pad byte must fit in 32 bits.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36 - 1;

// Writes byte by byte, so the host's own byte order does not matter: 44100 is 0xAC44 and is stored
// as 44 AC.
void PutLe16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void PutLe32(unsigned char* p, uint32_t v) {
    PutLe16(p, v & 0xFFFF);
    PutLe16(p + 2, v >> 16);
}

}  // namespace

CWavWriter::~CWavWriter() { Close(); }

bool CWavWriter::Open(const std::string& path, std::string& error) {
    Close();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    m_dataBytes = 0;
    m_failed = false;
    // The flush brings a write error out here instead of at the first samples. The stream is left
    // at byte 44, where Write continues.
    if (!WriteHeader() || std::fflush(m_file) != 0) {
        error = path + ": cannot write the WAV header";
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    return true;
}

bool CWavWriter::SetFormat(int bitsPerSample, int channels, int sampleRate) {
    if (bitsPerSample <= 0 || bitsPerSample > 32 || channels <= 0 || channels > 16 ||
        sampleRate <= 0)
        return false;
    // Repeating the current format succeeds even after data was written.
    if (bitsPerSample == m_bits && channels == m_channels && sampleRate == m_rate) return true;
    if (m_dataBytes > 0) return false;
    m_bits = bitsPerSample;
    m_channels = channels;
    m_rate = sampleRate;
    return true;
}

bool CWavWriter::Write(const void* data, size_t bytes) {
    if (!m_file || m_failed) return false;
    if (bytes == 0) return true;
    if (!data || m_dataBytes + bytes > kMaxDataBytes) {
        m_failed = true;
        return false;
    }
    // A short write is not counted, so the final header covers just the blocks that went through
    // whole.
    if (std::fwrite(data, 1, bytes, m_file) != bytes) {
        m_failed = true;
        return false;
    }
    m_dataBytes += bytes;
    return true;
}

bool CWavWriter::WriteHeader() {
    const uint32_t data = static_cast<uint32_t>(m_dataBytes);
    const uint32_t pad = data & 1;
    // Sample sizes round up to whole bytes: 16-bit stereo gives 2 * 2 = 4, a 12-bit sample also
    // takes 2.
    const uint32_t blockAlign = static_cast<uint32_t>(m_channels) * ((m_bits + 7) / 8);
    unsigned char h[kHeaderBytes];
    std::memcpy(h, "RIFF", 4);
    // With 5 data bytes this field is 36 + 5 + 1 = 42, while the data chunk's own size stays 5.
    PutLe32(h + 4, 36 + data + pad);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe32(h + 16, 16);  // size of the PCM fmt chunk
    PutLe16(h + 20, 1);   // PCM
    PutLe16(h + 22, static_cast<uint32_t>(m_channels));
    PutLe32(h + 24, static_cast<uint32_t>(m_rate));
    PutLe32(h + 28, static_cast<uint32_t>(m_rate) * blockAlign);
    PutLe16(h + 32, blockAlign);
    PutLe16(h + 34, static_cast<uint32_t>(m_bits));
    std::memcpy(h + 36, "data", 4);
    PutLe32(h + 40, data);
    return fseeko(m_file, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof(h), m_file) == sizeof(h);
}

bool CWavWriter::Close() {
    if (!m_file) return true;
    bool ok = true;
    if (m_dataBytes & 1) {
        // RIFF chunks are word aligned; the pad byte is not part of the data.
        ok = fseeko(m_file, static_cast<off_t>(kHeaderBytes + m_dataBytes), SEEK_SET) == 0 &&
             std::fputc(0, m_file) != EOF;
    }
    // The call stands left of && so that the header is still written after a failed pad; fclose
    // below follows the same pattern.
    ok = WriteHeader() && ok;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    return ok;
}
