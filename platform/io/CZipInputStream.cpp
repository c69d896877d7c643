/*
 * Decompresses on demand: ReadInternal and SkipInternal claim the bytes, then Inflate hands out
 * what the output buffer holds and gets more through InflateInto, which tops up the input buffer
 * from the source and runs zlib once. The zlib state lives from a successful Open until the
 * compressed data ends, decoding fails or the stream is closed. Needing more data after that sets
 * the error flag.
 */
#include "platform/io/CZipInputStream.h"

#include "platform/core/np_memory.h"

CZipInputStream::CZipInputStream()
    : m_bOpen(0),
      m_inFill(0),
      m_inConsumed(0),
      m_outFill(0),
      m_outPos(0),
      m_pZipSource(nullptr),
      m_packedLength(0),
      m_packedTaken(0),
      m_inflatedSize(0) {
    np_memset(&m_zstream, 0, sizeof(m_zstream));
}

CZipInputStream::~CZipInputStream() { Close(); }

int CZipInputStream::Open(CInputStream& source, unsigned packedLength, unsigned inflatedSize) {
    // Close releases the zlib state of an earlier use and zeroes the sizes, so they are assigned
    // after it.
    Close();
    m_window = inflatedSize;
    m_inflatedSize = inflatedSize;
    m_pZipSource = &source;
    m_packedLength = packedLength;
    // Null allocator fields make inflateInit use zlib's default allocation.
    np_memset(&m_zstream, 0, sizeof(m_zstream));
    if (inflateInit(&m_zstream) != Z_OK) {
        m_pZipSource = nullptr;
        return 0;
    }
    m_bOpen = 1;
    return 1;
}

void CZipInputStream::EndInflate() {
    // The flag pairs one inflateEnd with each successful inflateInit, however often Close runs.
    if (m_bOpen) {
        inflateEnd(&m_zstream);
        m_bOpen = 0;
    }
}

void CZipInputStream::Close() {
    CInputStream::Close();
    EndInflate();
    m_inFill = 0;
    m_inConsumed = 0;
    m_outFill = 0;
    m_outPos = 0;
    m_pZipSource = nullptr;
    m_packedLength = 0;
    m_packedTaken = 0;
    m_inflatedSize = 0;
}

int CZipInputStream::IsOpenInternal() { return m_bOpen; }

unsigned CZipInputStream::AvailableInternal() {
    if (m_bError)
        return 0;
    return m_inflatedSize - m_taken;
}

unsigned CZipInputStream::ZipReadChunk() {
    m_outFill = 0;
    m_outPos = 0;
    m_outFill = InflateInto(m_out, kOutBufferSize);
    return m_outFill;
}

unsigned CZipInputStream::InflateInto(unsigned char* target, unsigned capacity) {
    if (!m_bOpen) {
        m_bError = 1;
        return 0;
    }
    // Unconsumed input moves to the front so that zlib sees one contiguous run: with 16384 bytes
    // held and 16000 consumed, 384 move and 16000 more fit.
    const uint32_t held = m_inFill - m_inConsumed;
    if (held > 0 && m_inConsumed > 0)
        np_memmove(m_in, m_in + m_inConsumed, held);
    m_inFill = held;
    m_inConsumed = 0;

    const uint32_t packedLeft = m_packedLength - m_packedTaken;
    if (m_inFill < kInBufferSize && packedLeft > 0) {
        const uint32_t room = kInBufferSize - m_inFill;
        // The cap keeps the source from being read past packedLength: of 20000 packed bytes, the
        // first refill takes 16384 and later ones share the other 3616.
        const uint32_t want = room < packedLeft ? room : packedLeft;
        m_pZipSource->Read(m_in + m_inFill, want);
        if (m_pZipSource->HasError()) {
            m_bError = 1;
            return 0;
        }
        m_inFill += want;
        m_packedTaken += want;
    }

    m_zstream.next_in = m_in;
    m_zstream.avail_in = m_inFill;
    m_zstream.next_out = target;
    m_zstream.avail_out = capacity;
    const int rc = inflate(&m_zstream, Z_NO_FLUSH);
    unsigned produced = 0;
    if (rc == Z_OK || rc == Z_STREAM_END) {
        produced = capacity - m_zstream.avail_out;
        m_inConsumed = m_inFill - m_zstream.avail_in;
    } else {
        m_bError = 1;
    }
    // The zlib state goes as soon as the data ends or fails; bytes already in the output buffer
    // can still be copied out by Inflate.
    if (rc != Z_OK)
        EndInflate();
    // A refill that neither produced nor consumed anything can never make
    // progress; treating it as an error keeps a damaged stream from spinning.
    if (!m_bError && produced == 0 && m_inConsumed == 0)
        m_bError = 1;
    return produced;
}

void CZipInputStream::Inflate(unsigned char* buf, unsigned n) {
    unsigned done = 0;
    while (done < n && !m_bError) {
        if (m_outPos >= m_outFill) {
            // A large read inflates straight into the caller's buffer: the bytes are
            // the same, without a copy through the output buffer and its small edges.
            if (buf && n - done >= kOutBufferSize) {
                done += InflateInto(buf + done, n - done);
                continue;
            }
            ZipReadChunk();
            continue;
        }
        const unsigned ready = m_outFill - m_outPos;
        const unsigned step = ready < n - done ? ready : n - done;
        // Skipped bytes still have to be decompressed, because later data may refer back to them;
        // just the copy is left out.
        if (buf)
            np_memcpy(buf + done, m_out + m_outPos, step);
        m_outPos += step;
        done += step;
    }
    m_taken += done;
}

void CZipInputStream::ReadInternal(unsigned char* buf, unsigned n) {
    if (!buf || !Claim(n, buf))
        return;
    Inflate(buf, n);
    // An error wipes the whole request, including bytes delivered before it.
    if (m_bError)
        np_memset(buf, 0, n);
}

void CZipInputStream::SkipInternal(unsigned n) {
    if (Claim(n, nullptr))
        Inflate(nullptr, n);
}
