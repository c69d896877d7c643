// The object-record layer: cuts the decompressed payload into records, creates
// each object through the factory, lets it read its body, keeps the table that
// references index into and finds the roots (the objects nobody referenced).
#pragma once

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/loader/CkvSerializeIn.h"

class CkvHeaderObject;

// The first object record a reader refused: the internal code its reading left
// with (0 while none was refused), its type byte, the table index it would have
// had (2 for the first object after the header) and what its class noted.
struct SkvRecordFailure {
  int32_t code;
  int32_t recordType;
  int32_t objectIndex;
  char note[CkvSerializeBufferObjectsIn::kNoteSize];
};

class CkvSerializeObjectsIn : public CkvSerializeIn {
public:
  CkvSerializeObjectsIn();
  ~CkvSerializeObjectsIn() override;
  int32_t getClassID() const override { return 30; }

  bool acceptDecompressed(const uint8_t* bytes, int32_t length) override;
  bool beginSection() override;
  bool endOfFile() override;
  bool endSection() override;

  // Roots, valid once the file ended at a record boundary.
  int32_t rootCount() const { return m_roots.count(); }
  int32_t rootIndex(int32_t k) const { return m_roots[k]; }
  IkvSerializable* object(int32_t index) const { return m_objects[index]; }
  int32_t objectCount() const { return m_objects.count(); }
  CkvHeaderObject* header() const { return m_header; }

  // External references not yet resolved: the most recent one's table index (-1
  // when none) and its URI; then the loaded object that replaces it.
  int32_t pendingReference() const;
  int32_t pendingURI(int32_t length, char* buffer) const;
  void resolvePending(IkvSerializable* loaded);

  const SkvRecordFailure& recordFailure() const { return m_failure; }

private:
  enum ERecordState : int32_t { RECORD_TYPE = 0, RECORD_LENGTH = 1, RECORD_BODY = 5 };

  // The record's header is read: the body reader starts on it. false refuses the record.
  bool startBody();
  // The body is complete: create and read the object. false refuses the record.
  bool dispatch();
  void dispatchL();
  void appendObject(IkvSerializable* object);

  int32_t m_recordState;
  uint32_t m_recordLength;
  uint8_t m_recordType;
  CkvSerializeBufferObjectsIn* m_body;
  CkvArray<IkvSerializable*> m_objects;
  CkvArray<bool> m_referenced;
  CkvArray<int32_t> m_roots;
  CkvArray<int32_t> m_pending;
  CkvHeaderObject* m_header;
  SkvRecordFailure m_failure;
};
