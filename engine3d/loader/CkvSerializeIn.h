// The scene-file section parser: a push parser fed in chunks. It checks the file
// identifier, splits the stream into sections, verifies each section's Adler-32,
// sends the payload through a decompressor and hands the decompressed bytes to the
// object-record layer (CkvSerializeObjectsIn).
#pragma once

#include <cstdint>

#include "engine3d/loader/CkvFileHeader.h"
#include "engine3d/runtime/CkvHeapObject.h"

class CkvSerializeIn;

// A section's decompressor.
class CkvDecompress : public CkvHeapObject {
public:
  explicit CkvDecompress(CkvSerializeIn* reader) : m_reader(reader) {}
  // Whether the payload piece was accepted.
  virtual bool acceptData(const uint8_t* bytes, int32_t length) = 0;
  virtual int32_t word() const { return 0; }

protected:
  CkvSerializeIn* m_reader;
};

class CkvDecompressNone : public CkvDecompress {
public:
  using CkvDecompress::CkvDecompress;
  bool acceptData(const uint8_t* bytes, int32_t length) override;
};

class CkvDecompressZLib : public CkvDecompress {
public:
  // Two-phase: the state is started by create().
  static CkvDecompressZLib* create(CkvSerializeIn* reader);
  ~CkvDecompressZLib() override;
  bool acceptData(const uint8_t* bytes, int32_t length) override;

private:
  using CkvDecompress::CkvDecompress;
  void* m_state = nullptr;
};

class CkvSerializeIn : public CkvHeapObject, public CkvRefCount {
public:
  using CkvHeapObject::operator new;
  using CkvHeapObject::operator delete;

  enum EPhase : int32_t { PHASE_CREATED = 0, PHASE_STARTED = 1, PHASE_RECEIVING = 2, PHASE_ENDED = 3, PHASE_FAILED = 4 };
  static constexpr uint32_t NO_LIMIT = 0xFFFFFFFFu;
  static constexpr uint32_t MIN_SECTION_LENGTH = 13;

  CkvSerializeIn();
  ~CkvSerializeIn() override;

  // -1, or -5 when the identifier has already begun.
  virtual int32_t start(bool extensions);
  // -1 when every byte was taken; >= 0 bytes taken when the record layer paused
  // at the end of a section; else one of the reader codes -7 .. -11.
  virtual int32_t acceptBytes(const uint8_t* buffer, int32_t offset, int32_t count);
  // -1, or -10 when the data ended inside a record.
  virtual int32_t endOfData();
  virtual void fail(int32_t code);
  virtual int32_t phase() const;

  // The record layer's side.
  virtual bool acceptDecompressed(const uint8_t* bytes, int32_t length) = 0;
  virtual bool beginSection() = 0;
  virtual bool endOfFile() = 0;
  // Whether the parser should pause after this section.
  virtual bool endSection() = 0;

  int32_t firstError() const { return m_firstError; }
  bool extensions() const { return m_extensions; }
  int32_t sectionIndex() const { return m_sectionIndex; }
  uint32_t uncompressedLength() const { return m_uncompressedLength; }
  uint32_t delivered() const { return m_delivered; }
  uint32_t bytesConsumed() const { return m_consumed; }
  uint32_t byteLimit() const { return m_byteLimit; }
  void setByteLimit(uint32_t limit) { m_byteLimit = limit; }
  // The identifier that matched: 0 the standard one, 1 the engine's own.
  uint8_t identifierKind() const { return m_identifierKind; }

protected:
  void addDelivered(uint32_t n) { m_delivered += n; }

private:
  enum EState : int32_t {
    STATE_IDENTIFIER = 1,
    STATE_COMPRESSION = 2,
    STATE_TOTAL_LENGTH = 3,          // 3..6
    STATE_UNCOMPRESSED_LENGTH = 7,   // 7..10
    STATE_PAYLOAD = 11,
    STATE_CHECKSUM = 12,             // 12..15
  };

  // Leaves with -1103 when an error is recorded or a leave went through an earlier call.
  void checkUsable() const;
  int32_t failWith(int32_t code) {
    fail(code);
    return code;
  }
  void deleteDecompressor();
  int32_t acceptBytesL(const uint8_t* bytes, int32_t count);

  int32_t m_firstError;
  CkvDecompress* m_decompressor;
  uint8_t m_identifierKind;
  bool m_extensions;
  uint32_t m_byteLimit;
  int32_t m_identifierPosition;
  int32_t m_state;
  int32_t m_sectionIndex;
  uint32_t m_consumed;
  uint32_t m_totalLength;
  uint32_t m_uncompressedLength;
  uint32_t m_checksumRead;
  uint32_t m_checksum;
  uint32_t m_expected;
  uint32_t m_delivered;
  const CkvFileHeader* m_headerM3G;
  const CkvFileHeader* m_headerVLM;
  const CkvFileHeader* m_matched;
  int32_t m_phase;
  // Set while a call runs: still set at the next call when a leave cut the last one short.
  bool m_inCall;
};
