/*
 * Pairs placement new on kvAllocL storage with an explicit destructor call and kvFree, so the
 * matrix obeys the allocation hooks.
 */
#include "engine3d/runtime/CkvMatrixSupport.h"

#include <new>

#include "engine3d/math/CkvMatrix.h"
#include "engine3d/runtime/CkvRuntime.h"

CkvMatrix* kvCreateIdentityMatrix() {
  // The constructor makes the identity.
  return new (kvAllocL(sizeof(CkvMatrix))) CkvMatrix();
}

void kvDestroyIdentityMatrix(CkvMatrix* matrix) {
  matrix->~CkvMatrix();
  kvFree(matrix);
}
