/*
 * Opens host files for reading and wraps them in counted objects.
 */
#include "engine3d/loader/CkvFile.h"

CkvFileManager* CkvFileManager::createL() {
  vlmFileManager manager = vlmFileManagerGetInstance();
  if (!manager) kvLeave(KV_ERR_NO_MEMORY);
  return new CkvFileManager(manager);
}

CkvFile* CkvFileManager::openL(const char* name) {
  vlmFile file = nullptr;
  if (!vlmFileManagerOpenFileForReading(m_manager, name, &file) || !file) return nullptr;
  CkvFile* result = static_cast<CkvFile*>(kvAlloc(sizeof(CkvFile)));
  if (!result) {
    // No CkvFile exists yet whose destructor would release the host file.
    vlmFileRelease(file);
    kvLeave(KV_ERR_NO_MEMORY);
  }
  return new (result) CkvFile(file);
}
