/*
 * Holds the engine's single context and the services built on it: hooked allocation, leaves and
 * trap frames, result mapping, capacity arithmetic, start-up and shutdown. A leave pops the
 * innermost trap frame, unwinds the cleanup stack and then throws a CkvLeaveSignal for the trap
 * templates to catch. The frame stack and the cleanup stack live in the context, so trapping works
 * only once the context is set. Start-up therefore publishes the context first and runs its
 * remaining steps inside a trap, and shutdown accepts a context that is only partly built.
 */
#include "engine3d/runtime/CkvRuntime.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine3d/host/kvstdlib.h"
#include "engine3d/runtime/CkvCleanupStack.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/runtime/CkvMatrixSupport.h"

namespace {
TkvAllocHook s_allocHook = nullptr;
TkvFreeHook s_freeHook = nullptr;
CkvEngineContext* s_context = nullptr;
}  // namespace

void kvSetAllocHooks(TkvAllocHook alloc, TkvFreeHook free) {
  s_allocHook = alloc;
  s_freeHook = free;
}
TkvAllocHook kvGetAllocHook() { return s_allocHook; }
TkvFreeHook kvGetFreeHook() { return s_freeHook; }

// The hook is looked up on each call, so a block must be freed under the same pair of hooks that
// allocated it.
void* kvAlloc(size_t size) { return s_allocHook ? s_allocHook(size) : vlmSystemAllocate(size); }

void* kvAllocL(size_t size) { return kvLeaveIfNull(kvAlloc(size)); }

void kvFree(void* block) {
  if (!block) return;
  if (s_freeHook) s_freeHook(block);
  else vlmSystemFree(block);
}

void* kvLeaveIfNull(void* pointer) {
  if (!pointer) kvLeave(KV_ERR_NO_MEMORY);
  return pointer;
}

TkvContextPtr kvContextOrNull() { return s_context; }

TkvContextPtr kvContext() {
  if (!s_context) kvLeave(KV_ERR_NO_MEMORY);
  return s_context;
}

// Does the whole of the frame's exit work before throwing, since the catch blocks in kvTrap and
// kvTrapInternal return without calling kvTrapExit. The cleanup stack is unwound before the
// destructors of automatic objects run.
void kvLeave(int32_t code) {
  CkvEngineContext* context = s_context;
  if (!context || context->m_frameCount == 0 || !context->m_frames[context->m_frameCount - 1]->armed) {
    // Engine code never leaves outside a C interface operation; if it does, there
    // is no caller to return to.
    vlmExit(code);
    std::abort();
  }
  SkvTrapFrame* frame = context->m_frames[--context->m_frameCount];
  frame->armed = 0;
  // cleanupLevel is still 0 when the leave came out of enterLevel itself, so there is no level of
  // this frame to close.
  if (frame->cleanupLevel) context->m_cleanup->leaveLevel();
  else context->m_cleanup->unwindTop();
  throw CkvLeaveSignal{code};
}

// Stores the address of the caller's frame, which must stay alive until kvTrapExit or kvLeave pops
// it. With six frames in use a seventh is refused.
bool kvTrapEnter(SkvTrapFrame* frame) {
  frame->armed = 0;
  frame->cleanupLevel = 0;
  CkvEngineContext* context = s_context;
  if (!context || context->m_frameCount >= KV_MAX_TRAP_FRAMES) return false;
  context->m_frames[context->m_frameCount++] = frame;
  frame->armed = 1;
  return true;
}

// The flag is set only after enterLevel has returned, so kvLeave can tell whether the level was
// opened.
void kvTrapArm(SkvTrapFrame* frame) {
  s_context->m_cleanup->enterLevel();
  frame->cleanupLevel = 1;
}

// For the normal path only; after a leave the frame is already popped, and calling this would pop
// the enclosing one.
void kvTrapExit() {
  CkvEngineContext* context = s_context;
  SkvTrapFrame* frame = context->m_frames[--context->m_frameCount];
  frame->armed = 0;
  if (frame->cleanupLevel) context->m_cleanup->leaveLevel();
}

// A reader code of -7 arrives as -2007 and goes out as -7, which is 0xFFFFFFF9 unsigned. Codes
// that are neither listed nor below -2000 pass through unchanged.
uint32_t kvMapResult(int32_t code) {
  switch (code) {
    case KV_ERR_NONE: return 0;
    case KV_ERR_NOT_FOUND: return 0x10000;
    case KV_ERR_NO_MEMORY: return 0x10001;
    case KV_ERR_MAPPED_9: return 0x10002;
    case KV_ERR_MAPPED_39: return 0x10003;
    case KV_ERR_NOT_INVERTIBLE: return 0x10004;
    case KV_ERR_ARITHMETIC: return 0x10005;
    case KV_ERR_INVALID_FLOAT: return 0x10006;
    case KV_ERR_RANGE: return 0x10007;
    case KV_ERR_READER_STATE: return 0x10008;
    case KV_ERR_DATA_END: return 0x10008;
    case KV_ERR_SECTION_LENGTH: return 0x10009;
    case KV_ERR_INVALID_DATA: return 0x1000A;
    case KV_ERR_MAPPED_1203: return 0x1000B;
    case KV_ERR_ILLEGAL_STATE: return 0x1000C;
    case KV_ERR_ILLEGAL_ARGUMENT: return 0x1000D;
    case KV_ERR_NULL_POINTER: return 0x1000E;
    default: break;
  }
  // The loader hands the reader's own codes out offset by -2000; they come back as they were.
  if (code < KV_ERR_LOADER_OFFSET) return static_cast<uint32_t>(code - KV_ERR_LOADER_OFFSET);
  return static_cast<uint32_t>(code);
}

void kvCleanupPush(CkvHeapObject* object) { kvContext()->m_cleanup->push(object); }

void kvCleanupPop(CkvHeapObject* object) { kvContext()->m_cleanup->pop(object); }

// Rounds growth up to a power of two and never shrinks: 5 gives 8, 33 gives 64, and 3 with a
// current capacity of 10 stays 10. The test against 0x40000000 keeps the doubling loop from
// overflowing int32_t.
int32_t kvNewCapacity(int32_t needed, int32_t current) {
  if (needed <= current) return current;
  if (needed <= 2) return needed;
  if (needed <= 4) return 4;
  if (needed <= 8) return 8;
  if (needed <= 16) return 16;
  if (needed > 0x40000000) return 0x7FFFFFFF;  // past the last power of two a count can hold
  int32_t capacity = 32;
  while (capacity < needed) capacity <<= 1;
  return capacity;
}

// 5 gives 8, and both 0 and 1 give 1. The second loop condition stops p at 0x80000000, where one
// more shift would make it 0 and the loop would never end.
uint32_t kvNextPowerOfTwo(uint32_t n) {
  uint32_t p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}

// Start-up and shutdown ------------------------------------------------------

void kvEngineShutdown() {
  CkvEngineContext* context = s_context;
  if (!context) return;
  // The context stays reachable through s_context until the end, so destructors run here can still
  // use it. Members that start-up never reached are null, which delete and kvFree accept.
  delete context->m_rayIntersection;
  delete context->m_pickData;
  delete context->m_alignTargetManager;
  delete context->m_glBufferManager;
  delete context->m_factory;
  if (context->m_identityMatrix) kvDestroyIdentityMatrix(context->m_identityMatrix);
  kvFree(context->m_defaultTransform);
  if (context->m_cleanup) {
    context->m_cleanup->~CkvCleanupStackManager();
    kvFree(context->m_cleanup);
  }
  kvFree(context->m_scratch);
  kvFree(context);
  s_context = nullptr;
}

int kvEngineStartup() {
  if (s_context) return 0;
  CkvEngineContext* context = static_cast<CkvEngineContext*>(kvAlloc(sizeof(CkvEngineContext)));
  if (!context) return 0;
  // Zeroing gives an empty frame stack and null members, which kvEngineShutdown depends on when
  // start-up fails halfway.
  std::memset(context, 0, sizeof(*context));
  context->m_minusOne = -1;
  context->m_appearanceSerial = 1;
  s_context = context;

  // No trap frame exists yet: these allocations must not leave.
  void* cleanup = kvAlloc(sizeof(CkvCleanupStackManager));
  if (cleanup) context->m_cleanup = new (cleanup) CkvCleanupStackManager();
  context->m_scratch = static_cast<uint8_t*>(kvAlloc(1));
  if (!context->m_cleanup || !context->m_scratch) {
    kvEngineShutdown();
    return 0;
  }

  const int32_t code = kvTrapInternal([context] {
    context->m_identityMatrix = kvCreateIdentityMatrix();
    SkvTransformComponents* t = static_cast<SkvTransformComponents*>(kvAllocL(sizeof(SkvTransformComponents)));
    t->translation[0] = t->translation[1] = t->translation[2] = 0.0f;
    t->scale[0] = t->scale[1] = t->scale[2] = 1.0f;
    t->orientation[0] = t->orientation[1] = t->orientation[2] = 0.0f;
    t->orientation[3] = 1.0f;
    t->matrix = context->m_identityMatrix;
    // Nothing between the allocation and this store can leave, so the block always ends up owned
    // by the context.
    context->m_defaultTransform = t;
    context->m_factory = new CkvObjectFactory();
    kvFactoryRegisterAll();
  });
  if (code != KV_ERR_NONE) {
    context->m_lastError = code;
    kvEngineShutdown();
    return 0;
  }
  return 1;
}
