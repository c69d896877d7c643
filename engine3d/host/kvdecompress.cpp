// The host's inflater: zlib streams fed in pieces, each filled output block handed
// to the engine through decompress_AcceptBytes.
#include <zlib.h>

#include <cstring>

#include "engine3d/host/kvdecompress.h"
#include "engine3d/host/kvstdlib.h"

namespace {

// Large enough that a whole section usually inflates in one call, so zlib stays in
// its fast loop and copies into its window once per call rather than once per
// kilobyte; small enough to stay a plain heap block during a load.
constexpr size_t KV_INFLATE_BLOCK = 64 * 1024;

struct SvlmDecompressState {
  uint32_t scheme;
  void* owner;
  z_stream* stream;
  unsigned char output[KV_INFLATE_BLOCK];
};

// The state of the last stream that ended, reset, for the next one to start on:
// a load inflates a section or two, and allocating the block, the stream and
// zlib's own state for each costs about as much as inflating a small section.
// One is enough, since streams are started one after another on the engine's
// thread; any more started while it is taken get their own. It goes when the
// engine is shut down (or at exit, for an engine without an owner).
SvlmDecompressState* s_spare = nullptr;

void releaseState(SvlmDecompressState* state) {
  if (state->stream) {
    inflateEnd(state->stream);
    vlmSystemFree(state->stream);
  }
  vlmSystemFree(state);
}

struct SpareRelease {
  ~SpareRelease() { vlmDecompressReleaseKept(); }
} s_spareRelease;

}  // namespace

void vlmDecompressReleaseKept() {
  if (s_spare) releaseState(s_spare);
  s_spare = nullptr;
}

extern "C" {

int vlmDecompressOnDataStart(uint32_t scheme, void* owner, void** outState) {
  if (!outState) return 0;
  *outState = nullptr;
  if (scheme != VLM_SCHEME_ZLIB) return 0;
  if (s_spare) {
    // Reset when it was put aside: the same stream inflateInit would give.
    SvlmDecompressState* state = s_spare;
    s_spare = nullptr;
    state->scheme = scheme;
    state->owner = owner;
    *outState = state;
    return 1;
  }
  SvlmDecompressState* state = static_cast<SvlmDecompressState*>(vlmSystemAllocate(sizeof(SvlmDecompressState)));
  if (!state) return 0;
  state->scheme = scheme;
  state->owner = owner;
  state->stream = nullptr;
  // The output block is not cleared: only the bytes inflate writes are handed on.
  *outState = state;
  z_stream* stream = static_cast<z_stream*>(vlmSystemAllocate(sizeof(z_stream)));
  if (!stream) return 0;  // the state stays for the caller to release
  std::memset(stream, 0, sizeof(*stream));
  if (inflateInit(stream) != Z_OK) {
    vlmSystemFree(stream);
    return 0;
  }
  state->stream = stream;
  return 1;
}

int vlmDecompressOnData(const void* bytes, size_t length, void** statePointer) {
  SvlmDecompressState* state = statePointer ? static_cast<SvlmDecompressState*>(*statePointer) : nullptr;
  if (!state || state->scheme != VLM_SCHEME_ZLIB || !state->stream) return 0;
  z_stream* stream = state->stream;
  stream->next_in = const_cast<Bytef*>(static_cast<const Bytef*>(bytes));
  stream->avail_in = static_cast<uInt>(length);
  int status;
  size_t produced;
  bool accepted = true;
  do {
    stream->next_out = state->output;
    stream->avail_out = static_cast<uInt>(KV_INFLATE_BLOCK);
    const uInt before = stream->avail_in;
    // Z_FINISH lets zlib skip its sliding window (an allocation and a copy of the
    // output) when one call ends the stream, as a whole small section does. It
    // answers Z_BUF_ERROR for any stream not ended yet, also after progress: that
    // is the Z_OK a flushing call answers, and is read as such.
    status = inflate(stream, Z_FINISH);
    produced = KV_INFLATE_BLOCK - stream->avail_out;
    if (status == Z_BUF_ERROR && (produced > 0 || stream->avail_in != before)) status = Z_OK;
    if (produced > 0) accepted = decompress_AcceptBytes(state->owner, produced, state->output) != 0;
  } while (status == Z_OK && accepted && produced == KV_INFLATE_BLOCK);
  if (!accepted) return 0;
  if (status == Z_OK || status == Z_STREAM_END) return 1;
  return (status == Z_BUF_ERROR && produced == 0) ? 1 : 0;
}

int vlmDecompressOnDataEnd(void** statePointer) {
  SvlmDecompressState* state = statePointer ? static_cast<SvlmDecompressState*>(*statePointer) : nullptr;
  if (!state) return 0;
  *statePointer = nullptr;
  // inflateReset answers Z_OK exactly where inflateEnd would.
  if (state->scheme == VLM_SCHEME_ZLIB && state->stream && !s_spare && inflateReset(state->stream) == Z_OK) {
    state->owner = nullptr;
    s_spare = state;
    return 1;
  }
  int result = 0;
  if (state->scheme == VLM_SCHEME_ZLIB && state->stream) {
    result = inflateEnd(state->stream) == Z_OK ? 1 : 0;
    vlmSystemFree(state->stream);
  }
  vlmSystemFree(state);
  return result;
}

int vlmDecompressError(void** statePointer) { return vlmDecompressOnDataEnd(statePointer); }
}
