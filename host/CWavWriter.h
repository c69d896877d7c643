#pragma once
// Captures the module's audio output as a RIFF WAV file. The header is written
// at once (so the file is valid from the start) and patched with the sizes and
// the final format when the writer closes.
#include <cstdint>
#include <cstdio>
#include <string>

class CWavWriter {
public:
    CWavWriter() = default;
    ~CWavWriter();
    CWavWriter(const CWavWriter&) = delete;
    CWavWriter& operator=(const CWavWriter&) = delete;

    // Creates the file with a 16-bit stereo 44100 Hz header and no data.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_file != nullptr; }

    // The format the audio output was opened with. Before any data it replaces
    // the header's format; once data is written it must match, else false
    // (the data keeps the first format).
    bool SetFormat(int bitsPerSample, int channels, int sampleRate);

    // Appends PCM bytes as they came. False once the file cannot take more
    // (write error, or the 4 GiB limit of the format).
    bool Write(const void* data, size_t bytes);

    uint64_t DataBytes() const { return m_dataBytes; }

    // Pads the data to an even length, writes the final header and closes.
    bool Close();

private:
    bool WriteHeader();

    std::FILE* m_file = nullptr;
    uint64_t m_dataBytes = 0;
    int m_bits = 16;
    int m_channels = 2;
    int m_rate = 44100;
    bool m_failed = false;
};
