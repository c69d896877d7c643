/*
 * Parses a scene file pushed to it in pieces of any size: an identifier, then sections made of a
 * scheme byte, two lengths, a payload and a checksum. start comes first, then acceptBytes as often
 * as needed, then endOfData between two sections. Payload bytes go to the section's decompressor,
 * which hands its output back through acceptDecompressed. Trouble is reported either as a KV_READ
 * answer or by leaving with a code.
 */
#include "engine3d/loader/CkvSerializeIn.h"

#include "engine3d/host/kvstdlib.h"
#include "engine3d/runtime/CkvEngineContext.h"

namespace {
const uint8_t kIdentifierM3G[CkvFileHeader::LENGTH] = {0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38,
                                                       0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
const uint8_t kIdentifierVLM[CkvFileHeader::LENGTH] = {0xBB, 0x56, 0x45, 0x4C, 0x4D, 0x4F,
                                                       0x52, 0xAB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t KV_SCHEME_NONE = 0;
constexpr uint8_t KV_SCHEME_ZLIB = 1;
}  // namespace

const CkvFileHeader CkvFileHeaderM3G(kIdentifierM3G);
const CkvFileHeader CkvFileHeaderVLM(kIdentifierVLM);

// Decompressors ------------------------------------------------------------------

bool CkvDecompressNone::acceptData(const uint8_t* bytes, int32_t length) {
  // As in a zlib section, a record that ran out of memory ends the load as out of
  // memory rather than as a refused payload.
  CkvEngineContext* context = kvContext();
  // Cleared first, so that a code found after a refusal comes from this call and not from an
  // earlier one.
  context->m_lastError = KV_ERR_NONE;
  if (m_reader->acceptDecompressed(bytes, length)) return true;
  if (context->m_lastError == KV_ERR_NO_MEMORY) kvLeave(KV_ERR_NO_MEMORY);
  return false;
}

// The cleanup stack owns the new object while the stream starts, so a leave in between does not
// leak it. An object whose start failed is still returned, which is why acceptData and the
// destructor test m_state before using it.
CkvDecompressZLib* CkvDecompressZLib::create(CkvSerializeIn* reader) {
  CkvDecompressZLib* self = new CkvDecompressZLib(reader);
  kvCleanupPush(self);
  if (!vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, reader, &self->m_state)) vlmDecompressError(&self->m_state);
  kvCleanupPop(self);
  return self;
}

CkvDecompressZLib::~CkvDecompressZLib() {
  if (m_state && !vlmDecompressOnDataEnd(&m_state)) vlmDecompressError(&m_state);
}

bool CkvDecompressZLib::acceptData(const uint8_t* bytes, int32_t length) {
  if (!m_state) return false;
  CkvEngineContext* context = kvContext();
  context->m_lastError = KV_ERR_NONE;
  if (vlmDecompressOnData(bytes, static_cast<size_t>(length), &m_state)) return true;
  vlmDecompressError(&m_state);
  // The record layer failed inside the inflate loop: its code comes out here.
  if (context->m_lastError != KV_ERR_NONE) kvLeave(context->m_lastError);
  return false;
}

// Runs inside the decompression library's loop, so a leave must not pass through that library's
// frames. It is trapped here, its code is parked in the context's m_lastError, and 0 is answered
// to stop the loop; CkvDecompressZLib::acceptData then leaves with the parked code.
extern "C" int decompress_AcceptBytes(void* owner, size_t length, const void* bytes) {
  CkvSerializeIn* reader = static_cast<CkvSerializeIn*>(owner);
  bool accepted = false;
  const int32_t code = kvTrapInternal([&] {
    accepted = reader->acceptDecompressed(static_cast<const uint8_t*>(bytes), static_cast<int32_t>(length));
  });
  if (code != KV_ERR_NONE) {
    if (CkvEngineContext* context = kvContextOrNull()) context->m_lastError = code;
    return 0;
  }
  return accepted ? 1 : 0;
}

// The parser -----------------------------------------------------------------------

CkvSerializeIn::CkvSerializeIn()
    : m_firstError(-1),
      m_decompressor(nullptr),
      m_identifierKind(1),
      m_extensions(true),
      m_byteLimit(NO_LIMIT),
      m_identifierPosition(0),
      m_state(STATE_IDENTIFIER),
      m_sectionIndex(-1),
      m_consumed(0),
      m_totalLength(0),
      m_uncompressedLength(0),
      m_checksumRead(0),
      m_checksum(1),
      m_expected(0),
      m_delivered(0),
      m_headerM3G(&CkvFileHeaderM3G),
      m_headerVLM(&CkvFileHeaderVLM),
      m_matched(nullptr),
      m_phase(PHASE_CREATED),
      m_inCall(false) {}

CkvSerializeIn::~CkvSerializeIn() { deleteDecompressor(); }

// The member is cleared before the delete, so nothing that runs during destruction can reach the
// dying object or delete it twice. Without a decompressor this does nothing.
void CkvSerializeIn::deleteDecompressor() {
  CkvDecompress* decompressor = m_decompressor;
  m_decompressor = nullptr;
  delete decompressor;
}

// m_inCall does more than refuse nested calls. When a leave escapes from acceptBytes or endOfData,
// the line that clears the flag is skipped, so the flag stays set and the reader refuses further
// use.
void CkvSerializeIn::checkUsable() const {
  if (m_firstError != -1 || m_inCall) kvLeave(KV_ERR_READER_STATE);
}

// A flag left set by an escaped leave counts as failure, even if m_phase was never changed.
int32_t CkvSerializeIn::phase() const { return m_inCall ? PHASE_FAILED : m_phase; }

// The first error is kept; later failures do not replace it.
void CkvSerializeIn::fail(int32_t code) {
  m_phase = PHASE_FAILED;
  if (m_firstError == -1) m_firstError = code;
}

int32_t CkvSerializeIn::start(bool extensions) {
  m_extensions = extensions;
  checkUsable();
  // One identifier byte is enough to count as started. Before that, start may be repeated.
  if (m_identifierPosition > 0 || m_state != STATE_IDENTIFIER) return KV_READ_ALREADY_STARTED;
  m_phase = PHASE_STARTED;
  deleteDecompressor();
  return KV_READ_MORE;
}

// The end is accepted only where a new section could begin. That includes the place right after
// the identifier, so whether a file without sections is acceptable is left to endOfFile.
int32_t CkvSerializeIn::endOfData() {
  checkUsable();
  if ((m_phase != PHASE_STARTED && m_phase != PHASE_RECEIVING) || m_state != STATE_COMPRESSION) {
    fail(KV_ERR_READER_STATE);
    kvLeave(KV_ERR_READER_STATE);
  }
  m_inCall = true;
  m_phase = PHASE_ENDED;
  int32_t result = KV_READ_MORE;
  if (!endOfFile()) result = failWith(KV_READ_SECTION_REFUSED);
  deleteDecompressor();
  m_inCall = false;
  return result;
}

int32_t CkvSerializeIn::acceptBytes(const uint8_t* buffer, int32_t offset, int32_t count) {
  checkUsable();
  if (m_phase != PHASE_STARTED && m_phase != PHASE_RECEIVING) kvLeave(KV_ERR_READER_STATE);
  m_phase = PHASE_RECEIVING;
  if (count <= 0) return KV_READ_MORE;
  m_inCall = true;
  const int32_t result = acceptBytesL(buffer + offset, count);
  m_inCall = false;
  return result;
}

// The state between calls lives in members, so any field may be split across two pieces.
int32_t CkvSerializeIn::acceptBytesL(const uint8_t* bytes, int32_t count) {
  int32_t i = 0;
  while (i < count) {
    // The limit is checked on every step, so data past the header's total file
    // size is caught wherever the limit falls, also inside a section.
    if (m_byteLimit != NO_LIMIT && m_consumed >= m_byteLimit) return KV_READ_BEYOND_LIMIT;

    if (m_state == STATE_PAYLOAD) {
      uint32_t piece = static_cast<uint32_t>(count - i);
      if (piece > m_expected) piece = m_expected;
      // The subtraction cannot wrap, because the test above has found m_consumed below the limit.
      // With a limit of 1000, 990 bytes consumed and 50 at hand, 10 are taken and the next round
      // reports the excess.
      if (m_byteLimit != NO_LIMIT && piece > m_byteLimit - m_consumed) piece = m_byteLimit - m_consumed;
      if (piece > 0) {
        // The checksum covers the payload as stored, before decompression. The counters move
        // before acceptData runs, so code called from there sees them up to date; the piece
        // therefore starts at i - piece.
        m_checksum = vlmAdler32(m_checksum, bytes + i, piece);
        m_expected -= piece;
        m_consumed += piece;
        i += static_cast<int32_t>(piece);
        if (!m_decompressor->acceptData(bytes + i - piece, static_cast<int32_t>(piece)))
          return failWith(KV_READ_BAD_PAYLOAD);
      }
      // Also reached without a piece when the payload is empty. No byte is used up then, and the
      // one at hand is read as the first of the checksum.
      if (m_expected == 0) {
        // What the decompressor delivered must match the length the section header announced.
        if (m_delivered != m_uncompressedLength) {
          fail(KV_ERR_SECTION_LENGTH);
          kvLeave(KV_ERR_SECTION_LENGTH);
        }
        deleteDecompressor();
        m_checksumRead = 0;
        m_state = STATE_CHECKSUM;
      }
      continue;
    }

    const uint8_t byte = bytes[i++];
    ++m_consumed;
    switch (m_state) {
      case STATE_IDENTIFIER: {
        // The first byte picks the identifier, and the following bytes are compared with that one
        // only. Without extensions the second kind is refused at its first byte.
        if (m_identifierPosition == 0) {
          if (byte == m_headerM3G->bytes()[0]) {
            m_matched = m_headerM3G;
            m_identifierKind = 0;
          } else if (byte == m_headerVLM->bytes()[0] && m_extensions) {
            m_matched = m_headerVLM;
            m_identifierKind = 1;
          } else {
            return failWith(KV_READ_BAD_IDENTIFIER);
          }
        } else if (byte != m_matched->bytes()[m_identifierPosition]) {
          return failWith(KV_READ_BAD_IDENTIFIER);
        }
        if (++m_identifierPosition == m_matched->length()) m_state = STATE_COMPRESSION;
        break;
      }
      case STATE_COMPRESSION: {
        // beginSection can refuse the section before its scheme is looked at or a decompressor is
        // made.
        if (!beginSection()) return failWith(KV_READ_SECTION_REFUSED);
        ++m_sectionIndex;
        // The sum starts anew at 1, Adler-32's initial value, and runs over the scheme byte, both
        // lengths and the payload.
        m_checksum = vlmAdler32(1, &byte, 1);
        if (byte == KV_SCHEME_NONE) m_decompressor = new CkvDecompressNone(this);
        else if (byte == KV_SCHEME_ZLIB) m_decompressor = CkvDecompressZLib::create(this);
        else return failWith(KV_READ_BAD_PAYLOAD);
        m_totalLength = 0;
        m_state = STATE_TOTAL_LENGTH;
        break;
      }
      case STATE_TOTAL_LENGTH:
      case STATE_TOTAL_LENGTH + 1:
      case STATE_TOTAL_LENGTH + 2:
      case STATE_TOTAL_LENGTH + 3: {
        // The state's offset gives the byte's place, lowest first: 2C 01 00 00 (hex) makes 300.
        const int32_t k = m_state - STATE_TOTAL_LENGTH;
        m_checksum = vlmAdler32(m_checksum, &byte, 1);
        m_totalLength |= static_cast<uint32_t>(byte) << (8 * k);
        if (k == 3) {
          if (m_totalLength < MIN_SECTION_LENGTH) {
            fail(KV_ERR_SECTION_LENGTH);
            kvLeave(KV_ERR_SECTION_LENGTH);
          }
          // The total counts the section's framing too, which is taken off to get the payload
          // size. The check above keeps this from wrapping.
          m_expected = m_totalLength - MIN_SECTION_LENGTH;
          m_uncompressedLength = 0;
        }
        // Stepping by one leads from the fourth length byte into the next field, and after the
        // second length into the payload, so the state values must stay consecutive.
        ++m_state;
        break;
      }
      case STATE_UNCOMPRESSED_LENGTH:
      case STATE_UNCOMPRESSED_LENGTH + 1:
      case STATE_UNCOMPRESSED_LENGTH + 2:
      case STATE_UNCOMPRESSED_LENGTH + 3: {
        const int32_t k = m_state - STATE_UNCOMPRESSED_LENGTH;
        m_checksum = vlmAdler32(m_checksum, &byte, 1);
        m_uncompressedLength |= static_cast<uint32_t>(byte) << (8 * k);
        ++m_state;
        if (k == 3) m_delivered = 0;
        break;
      }
      default: {  // STATE_CHECKSUM .. + 3
        const int32_t k = m_state - STATE_CHECKSUM;
        m_checksumRead |= static_cast<uint32_t>(byte) << (8 * k);
        if (k < 3) {
          ++m_state;
          break;
        }
        // The payload has already been passed on by now; a mismatch still keeps endSection from
        // running.
        if (m_checksumRead != m_checksum) return failWith(KV_READ_BAD_CHECKSUM);
        m_state = STATE_COMPRESSION;
        // Stopping early answers how many bytes were used, counted from the caller's offset. With
        // offset 100 and an answer of 300, the rest begins at 400 and must be passed in again. The
        // state was set before, so the next call starts at a section boundary.
        if (endSection()) return i;
        break;
      }
    }
  }
  return KV_READ_MORE;
}
