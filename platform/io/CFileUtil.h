#pragma once
// Static helpers over the file manager: paths in the application and data folders,
// whole-file reads and writes, and the safe write through a temporary file that
// every saved record uses. Results are 1 (true) or 0 (false).
#include "platform/text/CStrWChar.h"

// The temporary file of a safe write, in the target's own folder.
extern const char kwcsTempFileName[];

class CFileUtil {
public:
    // The part before the last separator (a/b/c.dat gives a/b); empty without one.
    static void GetFilePath(CStrWChar& out, const char* path);
    // The part after the last separator; the whole path without one.
    static void GetFileName(CStrWChar& out, const char* path);
    static void GetApplicationPathForFile(CStrWChar& out, const char* name);
    static void GetApplicationDataPathForFile(CStrWChar& out, const char* name);

    // 1 only when all n bytes were read (at once for a null buffer or n = 0).
    static int ReadFile(const char* path, void* buffer, int n);
    static int ReadApplicationFile(const char* name, void* buffer, int n);
    static int ReadApplicationDataFile(const char* name, void* buffer, int n);
    static int ReadApplicationSaveGameFile(const char* name, void* buffer, int n);

    // Writes in place; 1 only when all n bytes reached the file.
    static int WriteFile(const char* path, const void* bytes, int n);
    static int WriteApplicationDataFile(const char* name, const void* bytes, int n);
    static int WriteApplicationSaveGameFile(const char* name, const void* bytes, int n);

    // The target ends up with either its old content or all n new bytes, never
    // anything in between. No bytes (null or n = 0) delete the target and give 1.
    static int SafeWriteFile(const char* path, const void* bytes, int n);
    static int SafeWriteApplicationDataFile(const char* name, const void* bytes, int n);
    static int SafeWriteApplicationSaveGameFile(const char* name, const void* bytes, int n);

    // The temporary file's path for target: its folder (the current one for a
    // bare name) and kwcsTempFileName.
    static void GetTempPathFor(CStrWChar& out, const char* target);
};
