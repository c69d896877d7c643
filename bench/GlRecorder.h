#pragma once
// A recorder of the module's GL calls, linked between the module and GL: every
// entry point of GlRecorderCalls.h is wrapped at link time (-Wl,--wrap), and the
// wrapped eglGetProcAddress hands out recording wrappers of the extension
// functions listed there. A wrapper notes the call (its entry point and its
// arguments) while a recording is on and always calls GL.
//
// A recording keeps what a replay needs to make the same calls again: vectors
// (lights, materials, matrices, fog, texture environment), buffer data and the
// names to delete are copied, since the caller may reuse that memory. So are the
// client memory a draw reads, as it stands at the draw: its index array, and the
// vertices it reaches of every enabled client array whose pointer was given in
// the recording (the engine draws from scratch memory it refills, and sprites
// from quads on its stack); such a pointer call is replayed with the copy. Arrays
// in buffer objects and texture pixels keep their pointers and offsets, so a
// recording is only replayable while the texture data they point at is alive and
// unchanged. Calls that write into the caller's memory (names made, pixels read)
// write into the recording when replayed; queries are replayed for their cost,
// the answers are dropped.
#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

enum GlCallId : uint16_t {
#define GL_CALL(R, name, params, args, kind, index, bytes) kGl_##name,
#define GL_EXT_CALL GL_CALL
#include "GlRecorderCalls.h"
#undef GL_CALL
#undef GL_EXT_CALL
    kGlCallCount
};

class GlRecording {
public:
    // The most arguments an entry point takes (glTexImage2D).
    static constexpr int kMaxArguments = 9;

    struct Call {
        GlCallId id;
        // The argument whose bytes are kept in m_bytes, or -1.
        int8_t keptArgument;
        uint32_t keptAt;
        uint64_t arguments[kMaxArguments];
    };

    // Starts recording into this recording, after what it holds; one recording at a
    // time. Reads the client array state from the current context.
    void Start();
    // Stops recording; the recording is then ready to replay.
    void Stop();
    void Clear();

    // Makes the recorded calls again, in order, straight to GL.
    void Replay();

    size_t size() const { return m_calls.size(); }
    // Draws that read a client array whose pointer was given before the recording
    // (or indices in a buffer object): those the replay reads from where GL has them.
    size_t uncopiedDraws() const { return m_uncopiedDraws; }
    size_t Count(GlCallId id) const;
    static const char* Name(GlCallId id);

    // Used by the wrappers.
    Call& Add(GlCallId id);
    void Keep(Call& call, int argument, const void* from, int64_t bytes);
    // Follows the client array state, and copies the client memory of draws.
    void Note(size_t callIndex);

private:
    // The client arrays: vertices, normals, colours and the texture coordinates of each unit.
    static constexpr int kTexCoordUnits = 8;
    static constexpr int kArrays = 3 + kTexCoordUnits;
    struct ClientArray {
        bool enabled = false;
        // The recorded pointer call, or -1 (given before the recording, or in a buffer object).
        long pointerCall = -1;
        bool fromClientMemory = false;
        int32_t components = 0;
        uint32_t type = 0;
        int32_t stride = 0;
        int64_t keptBytes = 0;
    };
    int ArrayOf(uint32_t clientState) const;
    void CopyArrays(size_t vertices);

    ClientArray m_arrays[kArrays];
    int m_clientTexture = 0;
    uint32_t m_arrayBuffer = 0;
    uint32_t m_elementBuffer = 0;
    size_t m_uncopiedDraws = 0;
    std::vector<Call> m_calls;
    std::vector<uint8_t> m_bytes;
    bool m_ready = true;
};
