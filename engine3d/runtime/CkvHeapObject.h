// The two roots of the engine's classes. Every heap object is allocated through
// the engine's allocation hooks; reference-counted objects are deleted when their
// last reference goes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine3d/runtime/CkvRuntime.h"

class CkvSerializeBufferObjectsIn;

class CkvHeapObject {
public:
  virtual ~CkvHeapObject() {}

  // A failed allocation leaves with KV_ERR_NO_MEMORY; the constructor then never runs.
  static void* operator new(size_t size) { return kvAllocL(size); }
  static void operator delete(void* block) { kvFree(block); }
  static void* operator new(size_t, void* place) { return place; }
  static void operator delete(void*, void*) {}

protected:
  CkvHeapObject() {}

private:
  CkvHeapObject(const CkvHeapObject&) = delete;
  CkvHeapObject& operator=(const CkvHeapObject&) = delete;
};

class CkvRefCount {
public:
  virtual ~CkvRefCount() {}
  // The internal class id; 0 for abstract classes and classes outside the scene model.
  virtual int32_t getClassID() const { return 0; }

  static void* operator new(size_t size) { return kvAllocL(size); }
  static void operator delete(void* block) { kvFree(block); }

  void addRef() { ++m_refCount; }
  // At zero the object is deleted.
  void release() {
    if (--m_refCount == 0) delete this;
  }
  int32_t refCount() const { return m_refCount; }

protected:
  CkvRefCount() : m_refCount(0) {}

private:
  CkvRefCount(const CkvRefCount&) = delete;
  CkvRefCount& operator=(const CkvRefCount&) = delete;

  int32_t m_refCount;
};

// Every object that can stand in a scene file. The C interface holds it by its
// CkvRefCount part; the cleanup stack by its CkvHeapObject part.
class IkvSerializable : public CkvHeapObject, public CkvRefCount {
public:
  using CkvHeapObject::operator new;
  using CkvHeapObject::operator delete;

  // Reads the object's body from its record; leaves on bad data.
  virtual void readFrom(CkvSerializeBufferObjectsIn* in);
};

// Reference assignment: the new object gains its reference before the old one
// loses its own, so assigning an object to itself is safe.
template <class T> inline void kvAssignRef(T*& slot, T* object) {
  if (object) object->addRef();
  T* old = slot;
  slot = object;
  if (old) old->release();
}

template <class T> inline void kvReleaseRef(T*& slot) {
  T* old = slot;
  slot = nullptr;
  if (old) old->release();
}
