// The engine's hold on the host's files: a counted file and a counted file manager.
#pragma once

#include "engine3d/host/kvstdlib.h"
#include "engine3d/runtime/CkvHeapObject.h"

class CkvFile : public CkvRefCount, public CkvHeapObject {
public:
  using CkvRefCount::operator new;
  using CkvRefCount::operator delete;

  static void* operator new(size_t, void* place) { return place; }
  static void operator delete(void*, void*) {}

  explicit CkvFile(vlmFile file) : m_file(file) {}
  ~CkvFile() override { vlmFileRelease(m_file); }
  vlmFile file() const { return m_file; }

  int32_t read(void* buffer, int32_t n) { return vlmFileReadBytes(m_file, buffer, n); }
  // whence 0 current, 1 start, 2 end; true on success.
  bool seek(int whence, int32_t offset) { return vlmFileSeek(m_file, whence, offset) != 0; }
  int32_t size() { return vlmFileSize(m_file); }

private:
  vlmFile m_file;
};

class CkvFileManager : public CkvRefCount, public CkvHeapObject {
public:
  using CkvRefCount::operator new;
  using CkvRefCount::operator delete;

  // Leaves with KV_ERR_NO_MEMORY when the host has no file manager.
  static CkvFileManager* createL();
  ~CkvFileManager() override { vlmFileManagerRelease(m_manager); }

  // A new file (count 0), or null when it cannot be opened.
  CkvFile* openL(const char* name);

private:
  explicit CkvFileManager(vlmFileManager manager) : m_manager(manager) {}
  vlmFileManager m_manager;
};
