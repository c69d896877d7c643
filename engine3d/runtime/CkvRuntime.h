// The engine's runtime: allocation through the replaceable hooks, the error model
// (leaves unwinding to the trap frame of the C interface operation), the cleanup
// stack, and the mapping of internal error codes to public result codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Internal error codes. Engine failures are negative; the C interface turns them
// into public result codes with kvMapResult.
enum : int32_t {
  KV_ERR_NONE = 0,
  KV_ERR_NOT_FOUND = -2,          // a file or archive cannot be opened
  KV_ERR_NO_MEMORY = -4,
  KV_ERR_MAPPED_9 = -9,           // mapped only
  KV_ERR_MAPPED_39 = -39,         // mapped only
  KV_ERR_NOT_INVERTIBLE = -41,    // a Transform cannot be inverted
  KV_ERR_ARITHMETIC = -1000,      // singular matrix, degenerate projection
  KV_ERR_INVALID_FLOAT = -1001,   // a float argument is NaN or infinite
  KV_ERR_RANGE = -1101,           // a value or index out of range
  KV_ERR_READER_STATE = -1103,    // the scene-file reader used in the wrong state
  KV_ERR_DATA_END = -1200,        // scene data ended early
  KV_ERR_SECTION_LENGTH = -1201,  // a section length is inconsistent
  KV_ERR_INVALID_DATA = -1202,    // bad float, bad reference
  KV_ERR_MAPPED_1203 = -1203,     // mapped only
  KV_ERR_ILLEGAL_STATE = -1300,   // also: engine not initialised, unregistered class id
  KV_ERR_ILLEGAL_ARGUMENT = -1301,
  KV_ERR_NULL_POINTER = -1302,
  // Scene-file reader codes come out of the loader offset by this much.
  KV_ERR_LOADER_OFFSET = -2000,
};

// Codes the scene-file reader answers (not leaves).
enum : int32_t {
  KV_READ_MORE = -1,              // every byte taken, more wanted
  KV_READ_ALREADY_STARTED = -5,   // start after the identifier has begun
  KV_READ_BAD_IDENTIFIER = -7,
  KV_READ_BAD_PAYLOAD = -8,       // unlisted compression scheme or payload refused
  KV_READ_BAD_CHECKSUM = -9,
  KV_READ_SECTION_REFUSED = -10,  // a section was not allowed to begin, or the file ended badly
  KV_READ_BEYOND_LIMIT = -11,     // data beyond the header's total file size
};

// Public result codes of the C interface.
enum : uint32_t {
  KV_RESULT_OK = 0,
  KV_RESULT_NOT_FOUND = 0x10000,
  KV_RESULT_NO_MEMORY = 0x10001,
  KV_RESULT_ILLEGAL_STATE = 0x1000C,
};

// The trap frame is at most this deep.
constexpr int KV_MAX_TRAP_FRAMES = 6;

class CkvEngineContext;         // engine3d/runtime/CkvEngineContext.h
typedef CkvEngineContext* TkvContextPtr;

class CkvHeapObject;

// A trap frame of one C interface operation. Plain data only: the leave itself is
// carried by an internal C++ exception that kvTrap catches, so automatic objects
// between the frame and the leave are destroyed properly.
struct SkvTrapFrame {
  uint8_t armed;
  uint8_t cleanupLevel;
};

// Allocation hooks: null means vlmSystemAllocate / vlmSystemFree.
typedef void* (*TkvAllocHook)(size_t size);
typedef void (*TkvFreeHook)(void* block);
void kvSetAllocHooks(TkvAllocHook alloc, TkvFreeHook free);
TkvAllocHook kvGetAllocHook();
TkvFreeHook kvGetFreeHook();

void* kvAlloc(size_t size);
void* kvAllocL(size_t size);    // leaves with KV_ERR_NO_MEMORY when null
void kvFree(void* block);

[[noreturn]] void kvLeave(int32_t code);
void* kvLeaveIfNull(void* pointer);
template <class T> inline T* kvLeaveIfNull(T* pointer) {
  return static_cast<T*>(kvLeaveIfNull(static_cast<void*>(pointer)));
}

TkvContextPtr kvContext();        // leaves with KV_ERR_NO_MEMORY when there is none
TkvContextPtr kvContextOrNull();

// Trap protocol; C interface operations use kvTrap below rather than these directly.
// kvTrapEnter answers false (and pushes nothing) when the frame stack is full or the
// engine is not initialised.
bool kvTrapEnter(SkvTrapFrame* frame);
void kvTrapArm(SkvTrapFrame* frame);
void kvTrapExit();
uint32_t kvMapResult(int32_t code);

void kvCleanupPush(CkvHeapObject* object);
void kvCleanupPop(CkvHeapObject* object);

int kvEngineStartup();   // 1 or 0
void kvEngineShutdown();

int32_t kvNewCapacity(int32_t needed, int32_t current);
uint32_t kvNextPowerOfTwo(uint32_t n);

// The leave in flight. Internal to the engine: it never crosses a C interface
// operation, because kvTrap catches it.
struct CkvLeaveSignal {
  int32_t code;
};

// Internal code of a leave caught by kvTrapInternal (0 when the body completed);
// used where a trap's code must be kept rather than mapped.
template <class F> int32_t kvTrapInternal(F&& body) {
  SkvTrapFrame frame;
  if (!kvTrapEnter(&frame)) return KV_ERR_ILLEGAL_STATE;
  try {
    kvTrapArm(&frame);
    body();
  } catch (const CkvLeaveSignal& leave) {
    return leave.code;
  }
  kvTrapExit();
  return KV_ERR_NONE;
}

// Runs the body of a C interface operation in a trap frame and answers the public
// result: the body's own result when it completes (0 for a void body), else the
// mapped code of the leave.
template <class F> uint32_t kvTrap(F&& body) {
  SkvTrapFrame frame;
  if (!kvTrapEnter(&frame)) return KV_RESULT_ILLEGAL_STATE;
  uint32_t result = KV_RESULT_OK;
  try {
    kvTrapArm(&frame);
    if constexpr (std::is_void_v<decltype(body())>) body();
    else result = static_cast<uint32_t>(body());
  } catch (const CkvLeaveSignal& leave) {
    return kvMapResult(leave.code);
  }
  kvTrapExit();
  return result;
}
