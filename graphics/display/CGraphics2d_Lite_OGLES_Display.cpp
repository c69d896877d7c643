// The renderer's side of display programs: starting and ending a recording,
// the recording rule of its operations, recorded geometry and the replay.
#include <new>

#include "graphics/display/CDisplayListRecorder.h"
#include "graphics/display/CDisplayProgram.h"
#include "platform/core/np_memory.h"

void CGraphics2d_Lite_OGLES::DestroyRecorder() {
    if (!m_pRecorder) return;
    m_pRecorder->~CDisplayListRecorder();
    np_free(m_pRecorder);
    m_pRecorder = nullptr;
}

void CGraphics2d_Lite_OGLES::DisplayListBegin(IDisplayProgram& program, IDisplayProgram::Mode mode) {
    // Only this renderer's own programs can be recorded.
    if (program.GetAbstraction() != ICGraphics::Hardware) return;
    if (!m_pRecorder) {
        void* block = np_malloc(static_cast<int>(sizeof(CDisplayListRecorder)));
        if (!block) return;
        m_pRecorder = new (block) CDisplayListRecorder(*this);
    }
    m_pRecorder->Begin(static_cast<DisplayProgram&>(program), mode);
}

void CGraphics2d_Lite_OGLES::DisplayListEnd() {
    if (m_pRecorder) m_pRecorder->End();
}

void CGraphics2d_Lite_OGLES::Run(IDisplayProgram& program) {
    if (program.GetAbstraction() != ICGraphics::Hardware) return;
    if (!m_pRecorder) {
        // A program that was never recorded here holds nothing to replay.
        return;
    }
    m_pRecorder->Run(static_cast<DisplayProgram&>(program));
}

bool CGraphics2d_Lite_OGLES::RecordOp(uint32_t tag, unsigned argc, const int32_t* args) {
    m_pRecorder->RecordOp(tag, argc, args);
    return m_pRecorder->GLAllowed();
}

bool CGraphics2d_Lite_OGLES::DrawsRecorded() const { return m_pRecorder && !m_pRecorder->GLAllowed(); }

void CGraphics2d_Lite_OGLES::BeginRecordedDraw() { m_pRecorder->BeginDraw(); }

void CGraphics2d_Lite_OGLES::RecordTexturedQuad(uint32_t textureName, const int16_t quad[4][4]) {
    m_pRecorder->AddTexturedQuad(textureName, quad);
}

void CGraphics2d_Lite_OGLES::RecordPrimitive(Primitive primitive, int first, int count) {
    if (!m_pRecorder->IsTreeRecording()) return;
    // Recorded fills keep 16-bit positions: sources of the 8- and 16-bit types.
    if (!m_pVertexData || first < 0 || count <= 0) return;
    const unsigned stride = ReadableVertexStride();
    if (!stride) return;
    const int components = m_vertexComponents;
    // One recorded draw holds at most what a buffer of the program takes.
    constexpr int kMaxVertices = 256;
    if (count > kMaxVertices) count = kMaxVertices;
    int16_t vertices[kMaxVertices][3];
    const uint8_t* source = static_cast<const uint8_t*>(m_pVertexData) + static_cast<size_t>(first) * stride;
    for (int i = 0; i < count; ++i) {
        const uint8_t* v = source + static_cast<size_t>(i) * stride;
        vertices[i][0] = ReadVertexValue(v, 0, m_vertexType);
        vertices[i][1] = ReadVertexValue(v, 1, m_vertexType);
        vertices[i][2] = components >= 3 ? ReadVertexValue(v, 2, m_vertexType) : 0;
    }
    m_pRecorder->BeginDraw();
    m_pRecorder->AddFill(primitive, vertices, static_cast<unsigned>(count), components >= 3);
}
