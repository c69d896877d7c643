#pragma once
// The text operations shared by CStrWChar and CStrChar, which have the same layout
// and behaviour: the functions work on a string's owned buffer and its length, and
// Members holds the member logic written once for both classes. Internal to the two
// string classes.

namespace CStrText {

int TextLength(const char* text);
// Frees the buffer; null and 0 after.
void Release(char*& buffer, int& length);
// Appends text; a null text, or no memory, leaves the string as it was.
void Concatenate(char*& buffer, int& length, const char* text);
int Find(const char* buffer, int length, const char* needle, int start);
// Makes [begin, end) of source (clamped to the source) the new content.
void SubString(char*& buffer, int& length, const char* source, int sourceLength, int begin, int end);
void Reverse(char* buffer, int length);
// The bounds of the text between the blanks at both ends; first > last when it
// is all blank.
void TrimBounds(const char* buffer, int length, int& first, int& last);
int CharIndex(const char* buffer, int length, int n, char c);
int CharIndexNotOf(const char* buffer, int length, int start, char c);

// S is CStrWChar or CStrChar; both befriend this to reach their buffer and length.
template <class S>
struct Members {
    static void Assign(S& self, const S& other) {
        // Releasing first would lose the text of a self-assignment.
        if (&self != &other) {
            self.ReleaseMemory();
            Concatenate(self.m_pBuffer, self.m_length, other.m_pBuffer);
        }
    }

    static void Assign(S& self, const char* text) {
        if (text && text == self.m_pBuffer)
            return;
        self.ReleaseMemory();
        Concatenate(self.m_pBuffer, self.m_length, text);
    }

    static S GetSubString(const S& self, int a, int b) {
        S out;
        if (self.m_length == 0)
            return out;
        if (a < 0)
            a = 0;
        if (b < 0)
            b = 0;
        const int lo = a < b ? a : b;
        const int hi = a < b ? b : a;
        DoGetSubstring(out, self, lo, hi + 1);
        if (b < a && out.m_pBuffer)
            Reverse(out.m_pBuffer, out.m_length);
        return out;
    }

    static S Trim(const S& self) {
        S out;
        int first = 0;
        int last = -1;
        TrimBounds(self.m_pBuffer, self.m_length, first, last);
        if (first <= last)
            DoGetSubstring(out, self, first, last + 1);
        return out;
    }

    static void DoGetSubstring(S& out, const S& source, int begin, int end) {
        SubString(out.m_pBuffer, out.m_length, source.m_pBuffer, source.m_length, begin, end);
    }

    // The operator+ family: a side without buffer gives a copy of the other side.
    static S Join(const S& x, const S& y) {
        if (!x.GetBuffer())
            return S(y);
        if (!y.GetBuffer())
            return S(x);
        S out(x);
        out.Concatenate(y.GetBuffer());
        return out;
    }

    static S Join(const S& x, const char* y) {
        if (!x.GetBuffer())
            return S(y);
        S out(x);
        out.Concatenate(y);
        return out;
    }

    static S Join(const char* x, const S& y) {
        if (!x)
            return S(y);
        S out(x);
        out.Concatenate(y.GetBuffer());
        return out;
    }
};

}  // namespace CStrText
