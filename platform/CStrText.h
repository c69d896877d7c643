#pragma once
// The text operations shared by CStrWChar and CStrChar, which have the same layout
// and behaviour: each works on a string's owned buffer and its length. Internal to
// the two string classes.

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

}  // namespace CStrText
