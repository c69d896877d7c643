/*
 * Text routines working on a plain buffer pointer and length, which CStrChar passes in from its
 * members. Functions that change the text build a new block first and then swap it in, so a failed
 * allocation leaves the old text intact. Reverse is the exception and works in place. Searches
 * return an index, or -1 when nothing matches.
 */
#include "platform/text/CStrText.h"

#include "platform/core/np_memory.h"

namespace CStrText {

int TextLength(const char* text) {
    int n = 0;
    if (text) {
        while (text[n] != 0)
            ++n;
    }
    return n;
}

void Release(char*& buffer, int& length) {
    np_free(buffer);
    buffer = nullptr;
    length = 0;
}

void Concatenate(char*& buffer, int& length, const char* text) {
    if (!text)
        return;
    const int add = TextLength(text);
    // Leaves room for the terminator, so length + add + 1 cannot overflow an int.
    if (add > 0x7FFFFFFF - 1 - length)
        return;
    char* block = static_cast<char*>(np_malloc(length + add + 1));
    if (!block)
        return;
    if (buffer && length > 0)
        np_memcpy(block, buffer, static_cast<size_t>(length));
    np_memcpy(block + length, text, static_cast<size_t>(add) + 1);
    // Freed only after both copies, so text may point into the buffer itself, as when a string is
    // appended to itself.
    np_free(buffer);
    buffer = block;
    length += add;
}

int Find(const char* buffer, int length, const char* needle, int start) {
    if (!needle)
        return -1;
    if (start < 0)
        start = 0;
    // An empty needle matches at start, as long as start is not past the end.
    const int n = TextLength(needle);
    if (n == 0)
        return start <= length ? start : -1;
    if (!buffer)
        return -1;
    // A needle longer than the text makes the bound negative, so the loop never runs. Finding "an"
    // in "banana" from 2 gives 3.
    for (int i = start; i <= length - n; ++i) {
        if (np_memcmp(buffer + i, needle, static_cast<size_t>(n)) == 0)
            return i;
    }
    return -1;
}

// Takes the range from begin up to but not including end, clamped to the source: 1 to 3 of "hello"
// gives "el". An empty range releases the destination.
void SubString(char*& buffer, int& length, const char* source, int sourceLength, int begin, int end) {
    if (!source)
        sourceLength = 0;
    if (begin < 0)
        begin = 0;
    if (end > sourceLength)
        end = sourceLength;
    if (end - begin < 1) {
        Release(buffer, length);
        return;
    }
    const int n = end - begin;
    char* block = static_cast<char*>(np_malloc(n + 1));
    if (!block)
        return;
    // Stops at a NUL inside the source; the rest of the block stays zero.
    np_memset(block, 0, static_cast<size_t>(n) + 1);
    for (int i = 0; i < n && source[begin + i] != 0; ++i)
        block[i] = source[begin + i];
    np_free(buffer);
    buffer = block;
    // The length is the size of the range even if the copy stopped early at a 0 byte.
    length = n;
}

void Reverse(char* buffer, int length) {
    for (int i = 0, j = length - 1; i < j; ++i, --j) {
        const char t = buffer[i];
        buffer[i] = buffer[j];
        buffer[j] = t;
    }
}

namespace {
// Vertical tab and every byte from 0x80 up are text, not blank.
bool IsBlank(char c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
}  // namespace

// Both bounds are inclusive: " ab " gives 1 and 2. Blank or empty text gives last = first - 1, so
// callers must test for last < first.
void TrimBounds(const char* buffer, int length, int& first, int& last) {
    first = 0;
    last = length - 1;
    if (!buffer) {
        last = -1;
        return;
    }
    while (first < length && IsBlank(buffer[first]))
        ++first;
    while (last >= first && IsBlank(buffer[last]))
        --last;
}

// Occurrences count from 1, and n = 0 asks for the last one. In "banana", 'a' with n = 2 gives 3
// and with n = 0 gives 5.
int CharIndex(const char* buffer, int length, int n, char c) {
    if (n < 0 || !buffer)
        return -1;
    if (n == 0) {
        for (int i = length - 1; i >= 0; --i) {
            if (buffer[i] == c)
                return i;
        }
        return -1;
    }
    int seen = 0;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == c && ++seen == n)
            return i;
    }
    return -1;
}

int CharIndexNotOf(const char* buffer, int length, int start, char c) {
    if (!buffer)
        return -1;
    // A negative start counts as 0. Skipping '0' in "0012" from 0 gives 2.
    for (int i = start > 0 ? start : 0; i < length; ++i) {
        if (buffer[i] != c)
            return i;
    }
    return -1;
}

}  // namespace CStrText
