/*
 * Appends values to one growing byte vector, high byte first, so that JDataInputStream can read
 * them back in the same order. writeInt goes through writeShort, which alone decides the byte
 * order of wider values.
 */
#include "platform/resource/DataOutputStream.h"

#include <cstring>

void DataOutputStream::write(const unsigned char* data, unsigned n) {
    if (!data) return;
    for (unsigned i = 0; i < n; ++i) m_data.addElement(data[i]);
}

void DataOutputStream::writeByte(unsigned char value) { m_data.addElement(value); }

void DataOutputStream::writeShort(short value) {
    const unsigned v = static_cast<unsigned short>(value);
    m_data.addElement(static_cast<unsigned char>(v >> 8));
    m_data.addElement(static_cast<unsigned char>(v));
}

void DataOutputStream::writeInt(int value) {
    const uint32_t v = static_cast<uint32_t>(value);
    writeShort(static_cast<short>(v >> 16));
    writeShort(static_cast<short>(v & 0xFFFFu));
}

// A null string still writes the two closing bytes. JDataInputStream::readUTF stops at the 0, so
// it hands back the 0x0A as the last character of the text.
void DataOutputStream::writeChar(const char* str) {
    if (str) write(reinterpret_cast<const unsigned char*>(str), static_cast<unsigned>(std::strlen(str)));
    writeByte(0x0A);
    writeByte(0x00);
}

void DataOutputStream::writeWStr(const char* str, wchar_format_t format, char terminator) {
    if (format != WCHAR_FORMAT_TERMINATED && format != WCHAR_FORMAT_PLAIN && format != WCHAR_FORMAT_COUNTED)
        return;
    size_t len = str ? std::strlen(str) : 0;
    if (format == WCHAR_FORMAT_COUNTED) {
        // The count is one byte: longer text is cut so the count still matches.
        if (len > 0xFF) len = 0xFF;
        writeByte(static_cast<unsigned char>(len));
    }
    // The cast through unsigned char prevents sign extension: the byte 0xE9 goes out as 00 E9, not
    // FF E9.
    for (size_t i = 0; i < len; ++i) writeShort(static_cast<short>(static_cast<unsigned char>(str[i])));
    if (format == WCHAR_FORMAT_TERMINATED) writeShort(static_cast<short>(static_cast<unsigned char>(terminator)));
}
