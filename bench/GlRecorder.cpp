// The wrappers and the replay of the GL call recorder (see GlRecorder.h).
#include "GlRecorder.h"

#include <EGL/egl.h>

#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// The kind column of the call list. In GL_RECORD, GlCopyIn hands Keep the caller's pointer to copy
// from, GlCopyOut hands it null so that room is only reserved, and GlCopyNone skips Keep.
enum GlCopy { GlCopyNone, GlCopyIn, GlCopyOut };

// The recording the wrappers add to, or null while none is on. Start sets it; Stop and Clear reset
// it only when it still points at their own recording.
GlRecording* g_recording = nullptr;

// Sizes the call list uses for its kept and written bytes.
size_t GlCount(GLsizei n) { return n > 0 ? static_cast<size_t>(n) : 0; }

// How many floats glLightfv reads for a parameter; the default covers the single-valued ones, such
// as the spot cutoff and the attenuations. A count too high would read past the caller's vector.
size_t GlLightValues(GLenum pname) {
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION: return 4;
    case GL_SPOT_DIRECTION: return 3;
    default: return 1;
    }
}

// Room for any format the context packs: four bytes a pixel and the widest row alignment.
size_t GlReadBytes(GLsizei width, GLsizei height) { return GlCount(height) * (GlCount(width) * 4 + 8); }

// Arguments are kept in 64-bit slots: integers by value, floats by their bits,
// pointers as addresses.
template <typename T>
uint64_t ToSlot(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<uintptr_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // A float's bits are moved rather than its number converted, so 1.0f is kept as 0x3F800000
        // and fractions survive the integer slot.
        static_assert(sizeof(T) == sizeof(uint32_t), "GL floats are 32-bit");
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    } else {
        // A negative integer is sign-extended to 64 bits, and FromSlot's cast back to the narrower
        // type restores it: a GLint of -1 comes back as -1.
        return static_cast<uint64_t>(value);
    }
}

template <typename T>
T FromSlot(uint64_t slot) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<uintptr_t>(slot));
    } else if constexpr (std::is_floating_point_v<T>) {
        const uint32_t bits = static_cast<uint32_t>(slot);
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    } else {
        return static_cast<T>(slot);
    }
}

// Fills a call's slots from the wrapper's arguments.
struct Filler {
    GlRecording::Call& call;
    // GL_RECORD writes the parenthesised argument list of the call list straight after a Filler,
    // which turns it into a call of this operator. The fold runs from left to right, so the first
    // argument lands in slot 0.
    template <typename... A>
    void operator()(A... arguments) const {
        static_assert(sizeof...(A) <= GlRecording::kMaxArguments, "too many arguments");
        uint64_t* slot = call.arguments;
        ((*slot++ = ToSlot(arguments)), ...);
    }
};

// The parameter types come from the function pointer itself, so each slot is decoded to the type
// the entry point declares. The return value is dropped.
template <typename R, typename... A, size_t... I>
void Invoke(R (*fn)(A...), const uint64_t* slots, std::index_sequence<I...>) {
    fn(FromSlot<A>(slots[I])...);
}

template <typename R, typename... A>
void Invoke(R (*fn)(A...), const uint64_t* slots) {
    Invoke(fn, slots, std::index_sequence_for<A...>{});
}

// Notes one call while a recording is on; the bytes are kept or reserved as its kind says.
#define GL_RECORD(name, args, kind, index, bytes)                                                      \
    if (GlRecording* recording = g_recording) {                                                        \
        GlRecording::Call& call = recording->Add(kGl_##name);                                          \
        Filler{call} args;                                                                             \
        if (kind != GlCopyNone)                                                                        \
            recording->Keep(call, index, kind == GlCopyIn ? FromSlot<const void*>(call.arguments[index]) \
                                                          : nullptr,                                   \
                            static_cast<int64_t>(bytes));                                              \
        recording->Note(recording->size() - 1);                                                        \
    }

// The extension functions GL gave out, called by their wrappers and by a replay.
#define GL_EXT_CALL(R, name, params, args, kind, index, bytes) R(GL_APIENTRY* g_real_##name) params = nullptr;
#define GL_CALL(...)
#include "GlRecorderCalls.h"
#undef GL_CALL
#undef GL_EXT_CALL

// The wrappers of the extension functions. Their g_real_ pointer is filled before
// __wrap_eglGetProcAddress gives out a wrapper's address, so a caller that got the wrapper there
// finds it set.
#define GL_EXT_CALL(R, name, params, args, kind, index, bytes) \
    R GL_APIENTRY Wrap_##name params {                         \
        GL_RECORD(name, args, kind, index, bytes)              \
        return g_real_##name args;                             \
    }
#define GL_CALL(...)
#include "GlRecorderCalls.h"
#undef GL_CALL
#undef GL_EXT_CALL

}  // namespace

// The link-time wrappers; the linker sends the module's calls of each name here
// and this file's __real_ calls to GL.
extern "C" {
// Recording comes before the GL call, so memory is copied as the caller handed it over, and GL's
// result is passed back unchanged.
#define GL_CALL(R, name, params, args, kind, index, bytes) \
    R GL_APIENTRY __real_##name params;                    \
    R GL_APIENTRY __wrap_##name params {                   \
        GL_RECORD(name, args, kind, index, bytes)          \
        return __real_##name args;                         \
    }
#define GL_EXT_CALL(...)
#include "GlRecorderCalls.h"
#undef GL_CALL
#undef GL_EXT_CALL

__eglMustCastToProperFunctionPointerType __real_eglGetProcAddress(const char* name);

// Looks the name up among the GL_EXT_CALL lines; on a match it stores GL's function for the
// wrapper and for Replay, and returns the wrapper. A null answer is passed on, so the caller still
// sees that the function is missing.
__eglMustCastToProperFunctionPointerType __wrap_eglGetProcAddress(const char* name) {
    const __eglMustCastToProperFunctionPointerType real = __real_eglGetProcAddress(name);
    if (!real || !name) return real;
#define GL_EXT_CALL(R, fname, params, args, kind, index, bytes)                        \
    if (std::strcmp(name, #fname) == 0) {                                              \
        g_real_##fname = reinterpret_cast<decltype(g_real_##fname)>(real);             \
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&Wrap_##fname); \
    }
#define GL_CALL(...)
#include "GlRecorderCalls.h"
#undef GL_CALL
#undef GL_EXT_CALL
    // A function that is not in the list is handed out as it is, and its calls are not recorded.
    return real;
}
}  // extern "C"

namespace {

size_t TypeBytes(uint32_t type) {
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    default: return 4;  // GL_FIXED, GL_FLOAT
    }
}

// The client memory of a draw's indices, and the number of vertices they reach.
size_t IndexBytes(GLsizei count, uint32_t type) { return GlCount(count) * TypeBytes(type); }

// The highest index plus one, since a client array is copied from vertex 0: indices 0, 2 and 5
// reach 6 vertices. A count of zero or less gives 0, for which CopyArrays does nothing.
size_t VerticesReached(const void* indices, GLsizei count, uint32_t type) {
    size_t reached = 0;
    for (size_t i = 0; i < GlCount(count); ++i) {
        const size_t index = type == GL_UNSIGNED_BYTE ? static_cast<const uint8_t*>(indices)[i]
                                                      : static_cast<const uint16_t*>(indices)[i];
        if (index + 1 > reached) reached = index + 1;
    }
    return reached;
}

}  // namespace

// Needs a current GL context. Calls already held stay, but pointer calls among them are forgotten,
// so an array must get its pointer again before its draws can be copied. Replay is refused from
// here until Stop or Clear.
void GlRecording::Start() {
    // The state the recording starts from: which arrays are on, which buffers bound.
    GLint unit = GL_TEXTURE0;
    GLint units = 1;
    GLint buffer = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // m_arrays has room for this many texture units only, in slots 3 to 10.
    if (units > kTexCoordUnits) units = kTexCoordUnits;
    for (ClientArray& array : m_arrays) array = ClientArray();
    m_arrays[0].enabled = glIsEnabled(GL_VERTEX_ARRAY) == GL_TRUE;
    m_arrays[1].enabled = glIsEnabled(GL_NORMAL_ARRAY) == GL_TRUE;
    m_arrays[2].enabled = glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE;
    for (int u = 0; u < units; ++u) {
        // The texture coordinate array's state can only be read for the active client unit, so
        // each unit is selected in turn and the caller's is restored after the loop. The __real_
        // calls keep this out of any recording.
        __real_glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        m_arrays[3 + u].enabled = glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE;
    }
    __real_glClientActiveTexture(static_cast<GLenum>(unit));
    m_clientTexture = unit - GL_TEXTURE0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    m_arrayBuffer = static_cast<uint32_t>(buffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &buffer);
    m_elementBuffer = static_cast<uint32_t>(buffer);
    m_ready = false;
    // Set last, so that wrappers begin to note calls only once the starting state is complete.
    g_recording = this;
}

// Maps a client state to its slot in m_arrays. The texture coordinates depend on the active client
// unit; -1 means an array or unit that is not followed, and callers skip it.
int GlRecording::ArrayOf(uint32_t clientState) const {
    switch (clientState) {
    case GL_VERTEX_ARRAY: return 0;
    case GL_NORMAL_ARRAY: return 1;
    case GL_COLOR_ARRAY: return 2;
    case GL_TEXTURE_COORD_ARRAY:
        return m_clientTexture >= 0 && m_clientTexture < kTexCoordUnits ? 3 + m_clientTexture : -1;
    default: return -1;
    }
}

// Copies what a draw reads of vertices 0 to vertices - 1 from each enabled client array, and ties
// the copy to the pointer call that set the array, not to the draw.
void GlRecording::CopyArrays(size_t vertices) {
    if (vertices == 0) return;
    bool uncopied = false;
    for (ClientArray& array : m_arrays) {
        if (!array.enabled) continue;
        if (array.pointerCall < 0) {
            uncopied = true;
            continue;
        }
        if (!array.fromClientMemory) continue;
        const size_t element = static_cast<size_t>(array.components) * TypeBytes(array.type);
        const size_t stride = array.stride > 0 ? static_cast<size_t>(array.stride) : element;
        // The last vertex needs only its element, not a full stride: 4 vertices of 3 floats at
        // stride 16 take 3 * 16 + 12 = 60 bytes. Copying whole strides could read past the
        // caller's memory.
        const int64_t bytes = static_cast<int64_t>((vertices - 1) * stride + element);
        if (bytes <= array.keptBytes) continue;
        // The pointer call's slot keeps the caller's pointer until Stop.
        Call& call = m_calls[static_cast<size_t>(array.pointerCall)];
        // glNormalPointer takes no size, so its pointer is argument 2 instead of 3.
        const int argument = call.id == kGl_glNormalPointer ? 2 : 3;
        Keep(call, argument, FromSlot<const void*>(call.arguments[argument]), bytes);
        array.keptBytes = bytes;
    }
    // Counts the draw once, however many of its arrays lacked a recorded pointer call.
    if (uncopied) ++m_uncopiedDraws;
}

// Runs after the call is added and its bytes are kept, but before GL gets it. State calls update
// what later draws rely on; draws trigger the copying.
void GlRecording::Note(size_t callIndex) {
    Call& call = m_calls[callIndex];
    const uint64_t* a = call.arguments;
    switch (call.id) {
    case kGl_glEnableClientState:
    case kGl_glDisableClientState: {
        const int array = ArrayOf(static_cast<uint32_t>(a[0]));
        if (array >= 0) m_arrays[array].enabled = call.id == kGl_glEnableClientState;
        break;
    }
    case kGl_glClientActiveTexture: m_clientTexture = static_cast<int>(a[0]) - GL_TEXTURE0; break;
    case kGl_glBindBuffer:
        if (a[0] == GL_ARRAY_BUFFER) m_arrayBuffer = static_cast<uint32_t>(a[1]);
        if (a[0] == GL_ELEMENT_ARRAY_BUFFER) m_elementBuffer = static_cast<uint32_t>(a[1]);
        break;
    case kGl_glVertexPointer:
    case kGl_glNormalPointer:
    case kGl_glColorPointer:
    case kGl_glTexCoordPointer: {
        const int array = call.id == kGl_glVertexPointer   ? 0
                          : call.id == kGl_glNormalPointer ? 1
                          : call.id == kGl_glColorPointer  ? 2
                                                           : ArrayOf(GL_TEXTURE_COORD_ARRAY);
        if (array < 0) break;
        ClientArray& state = m_arrays[array];
        const bool normals = call.id == kGl_glNormalPointer;
        state.pointerCall = static_cast<long>(callIndex);
        // With a buffer bound, the pointer argument is an offset into that buffer, so there is no
        // client memory to copy. The binding that counts is the one at the pointer call, not at
        // the draw.
        state.fromClientMemory = m_arrayBuffer == 0;
        state.components = normals ? 3 : static_cast<int32_t>(a[0]);
        state.type = static_cast<uint32_t>(a[normals ? 0 : 1]);
        state.stride = static_cast<int32_t>(a[normals ? 1 : 2]);
        state.keptBytes = 0;
        break;
    }
    case kGl_glDrawArrays: {
        const GLint first = static_cast<GLint>(a[1]);
        const GLsizei count = static_cast<GLsizei>(a[2]);
        // The copy replaces the array's base pointer, so it must also hold the vertices before
        // first: first 4 and count 6 need 10 vertices.
        if (first >= 0 && count > 0) CopyArrays(static_cast<size_t>(first) + static_cast<size_t>(count));
        break;
    }
    case kGl_glDrawElements: {
        const GLsizei count = static_cast<GLsizei>(a[1]);
        const uint32_t type = static_cast<uint32_t>(a[2]);
        const void* indices = FromSlot<const void*>(a[3]);
        // Without indices in client memory the vertices reached are unknown, so neither the
        // indices nor the arrays are copied.
        if (m_elementBuffer != 0 || !indices) {
            ++m_uncopiedDraws;
            break;
        }
        CopyArrays(VerticesReached(indices, count, type));
        Keep(call, 3, indices, static_cast<int64_t>(IndexBytes(count, type)));
        break;
    }
    default: break;
    }
}

// Turns kept offsets into addresses in m_bytes. Every call is gone through, including those of
// earlier Start and Stop rounds, because m_bytes may have moved since.
void GlRecording::Stop() {
    if (g_recording == this) g_recording = nullptr;
    // The kept bytes no longer move: the calls point at them from now on.
    for (Call& call : m_calls)
        if (call.keptArgument >= 0)
            call.arguments[call.keptArgument] = ToSlot(static_cast<const void*>(m_bytes.data() + call.keptAt));
    m_ready = true;
}

void GlRecording::Clear() {
    if (g_recording == this) g_recording = nullptr;
    m_calls.clear();
    m_bytes.clear();
    m_uncopiedDraws = 0;
    m_ready = true;
}

// The returned reference holds only until the next Add, which may move m_calls; that is why Note
// and ClientArray work with indices.
GlRecording::Call& GlRecording::Add(GlCallId id) {
    Call& call = m_calls.emplace_back();
    call.id = id;
    call.keptArgument = -1;
    call.keptAt = 0;
    std::memset(call.arguments, 0, sizeof call.arguments);
    return call;
}

// Appends a span to m_bytes and notes it as the call's one kept argument; a later Keep for the
// same call replaces the earlier span. With from null but a pointer in the slot, the span is only
// reserved for GL to write.
void GlRecording::Keep(Call& call, int argument, const void* from, int64_t bytes) {
    // A null pointer stays null (glBufferData without data); so does an empty span.
    if (bytes <= 0 || (from == nullptr && call.arguments[argument] == 0)) return;
    // Kept vectors are read as floats and names: keep every start aligned.
    const size_t at = (m_bytes.size() + 15) & ~static_cast<size_t>(15);
    // Starts are rounded up to 16: with 20 bytes held, the next span begins at 32. The padding and
    // a reserved span are zero-filled.
    m_bytes.resize(at + static_cast<size_t>(bytes));
    if (from) std::memcpy(m_bytes.data() + at, from, static_cast<size_t>(bytes));
    call.keptArgument = static_cast<int8_t>(argument);
    // An offset rather than an address, since a later resize may move the bytes.
    call.keptAt = static_cast<uint32_t>(at);
}

// Does nothing while this recording is on. Calls go to the __real_ and g_real_ functions, so they
// are not recorded again. Names made by a replayed glGen call land in m_bytes only; the other
// calls keep using the names they were recorded with.
void GlRecording::Replay() {
    if (!m_ready || g_recording == this) return;
    for (const Call& call : m_calls) {
        switch (call.id) {
#define GL_CALL(R, name, params, args, kind, index, bytes) \
    case kGl_##name: Invoke(&__real_##name, call.arguments); break;
#define GL_EXT_CALL(R, name, params, args, kind, index, bytes) \
    case kGl_##name: Invoke(g_real_##name, call.arguments); break;
#include "GlRecorderCalls.h"
#undef GL_CALL
#undef GL_EXT_CALL
        case kGlCallCount: break;
        }
    }
}

size_t GlRecording::Count(GlCallId id) const {
    size_t n = 0;
    for (const Call& call : m_calls) n += call.id == id;
    return n;
}

const char* GlRecording::Name(GlCallId id) {
    // Built from the same list as GlCallId and in the same order, so an id is its own index here.
    static const char* const kNames[] = {
#define GL_CALL(R, name, params, args, kind, index, bytes) #name,
#define GL_EXT_CALL GL_CALL
#include "GlRecorderCalls.h"
#undef GL_CALL
#undef GL_EXT_CALL
    };
    return id < kGlCallCount ? kNames[id] : "?";
}
