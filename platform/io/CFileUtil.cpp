/*
 * Builds paths and moves whole blocks of bytes between memory and files through the ICFileMgr
 * instance. The application and data folder variants put a folder in front of the name and pass on
 * to ReadFile, WriteFile or SafeWriteFile; the save game variants forward to the data folder ones.
 * SafeWriteFile fills a temporary file beside the target and then renames it over the target, so
 * the order of write, close and rename is what protects the old content.
 */
#include "platform/io/CFileUtil.h"

#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"

#include <cstring>

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what lets other files link to this one.
const char kwcsTempFileName[] = "temp.dat";

namespace {

// Used for searching only. PathForFile joins with its own literal, so the two have to change
// together.
const char kSeparator = '/';

// Folder data and name a.dat give data/a.dat, while a null or empty folder leaves the name alone.
// The separator is added without looking at how the folder ends. Neither text may point into out,
// which is released before they are read.
void PathForFile(CStrWChar& out, const char* folder, const char* name) {
    out.ReleaseMemory();
    out.Concatenate("");
    if (folder && folder[0] != 0) {
        out.Concatenate(folder);
        out.Concatenate("/");
    }
    out.Concatenate(name);
}

const char* ApplicationPath() {
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    return mgr ? mgr->GetApplicationPath() : nullptr;
}

const char* DataPath() {
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    return mgr ? mgr->GetApplicationDataPath() : nullptr;
}

}  // namespace

void CFileUtil::GetFilePath(CStrWChar& out, const char* path) {
    out.ReleaseMemory();
    out.Concatenate("");
    const char* slash = path ? strrchr(path, kSeparator) : nullptr;
    if (!slash)
        return;
    CStrWChar whole(path);
    CStrWChar::DoGetSubstring(out, whole, 0, static_cast<int>(slash - path));
    // For /x.dat the separator is at index 0 and the substring has length 0; if that leaves out
    // without a buffer, it is made an empty text again.
    if (!out.GetBuffer())
        out.Concatenate("");
}

void CFileUtil::GetFileName(CStrWChar& out, const char* path) {
    out.ReleaseMemory();
    out.Concatenate("");
    if (!path)
        return;
    const char* slash = strrchr(path, kSeparator);
    out.Concatenate(slash ? slash + 1 : path);
}

void CFileUtil::GetApplicationPathForFile(CStrWChar& out, const char* name) {
    PathForFile(out, ApplicationPath(), name);
}

void CFileUtil::GetApplicationDataPathForFile(CStrWChar& out, const char* name) {
    PathForFile(out, DataPath(), name);
}

void CFileUtil::GetTempPathFor(CStrWChar& out, const char* target) {
    out.ReleaseMemory();
    out.Concatenate("");
    // The folder is taken with its separator: a bare name keeps the temporary
    // file in the current folder, and /x.dat keeps it in the root, where the
    // target is. Without this a bare name would put it at the filesystem root.
    const char* slash = target ? strrchr(target, kSeparator) : nullptr;
    if (slash) {
        CStrWChar whole(target);
        // The + 1 takes the separator too: in saves/a.dat it is at index 5, so 6 characters are
        // copied and the result is saves/temp.dat.
        CStrWChar::DoGetSubstring(out, whole, 0, static_cast<int>(slash - target) + 1);
    }
    // Targets in the same folder share this one name, so two safe writes there must not overlap.
    out.Concatenate(kwcsTempFileName);
}

int CFileUtil::ReadFile(const char* path, void* buffer, int n) {
    if (!buffer || n == 0)
        return 1;
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    if (!mgr || n < 0)
        return 0;
    ICFile* file = mgr->Open(path, ICFileMgr::FILE_ACCESS_READ);
    if (!file)
        return 0;
    const int got = file->Read(buffer, n);
    mgr->Close(file);
    // A file shorter than n gives 0 although buffer may already hold its first bytes; a longer
    // file gives 1 with its first n bytes.
    return got == n ? 1 : 0;
}

int CFileUtil::ReadApplicationFile(const char* name, void* buffer, int n) {
    CStrWChar path;
    GetApplicationPathForFile(path, name);
    return ReadFile(path.GetBuffer(), buffer, n);
}

int CFileUtil::ReadApplicationDataFile(const char* name, void* buffer, int n) {
    CStrWChar path;
    GetApplicationDataPathForFile(path, name);
    return ReadFile(path.GetBuffer(), buffer, n);
}

int CFileUtil::ReadApplicationSaveGameFile(const char* name, void* buffer, int n) {
    return ReadApplicationDataFile(name, buffer, n);
}

// Opens the target itself, so a failure part way can leave it incomplete. Use SafeWriteFile where
// the old content has to survive.
int CFileUtil::WriteFile(const char* path, const void* bytes, int n) {
    if (!bytes || n <= 0)
        return 0;
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    if (!mgr)
        return 0;
    ICFile* file = mgr->Open(path, ICFileMgr::FILE_ACCESS_WRITE);
    if (!file)
        return 0;
    const int put = file->Write(bytes, n);
    // Buffered bytes can still fail on their way out (a full disk): only the
    // close tells whether they all arrived.
    const int closed = file->SyncAndClose();
    mgr->Close(file);
    return (put == n && closed) ? 1 : 0;
}

int CFileUtil::WriteApplicationDataFile(const char* name, const void* bytes, int n) {
    CStrWChar path;
    GetApplicationDataPathForFile(path, name);
    return WriteFile(path.GetBuffer(), bytes, n);
}

int CFileUtil::WriteApplicationSaveGameFile(const char* name, const void* bytes, int n) {
    return WriteApplicationDataFile(name, bytes, n);
}

int CFileUtil::SafeWriteFile(const char* path, const void* bytes, int n) {
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    if (!mgr || !path)
        return 0;
    if (!bytes || n <= 0) {
        mgr->Delete(path);
        return 1;
    }
    CStrWChar temp;
    GetTempPathFor(temp, path);
    // Until the rename only the temporary file is written, so a failure to open it leaves the
    // target as it was.
    ICFile* file = mgr->Open(temp.GetBuffer(), ICFileMgr::FILE_ACCESS_WRITE);
    if (!file)
        return 0;
    const int put = file->Write(bytes, n);
    const int committed = file->SyncAndClose();
    mgr->Close(file);
    int result = 0;
    // The rename replaces the target in one step, so the old record stays whole
    // until the new one is complete on the storage device; the target is never
    // deleted first.
    if (put == n && committed)
        result = mgr->Rename(temp.GetBuffer(), path);
    // Covers a short write, a failed commit and a failed rename alike, so that no partial
    // temporary file is left beside the target.
    if (!result)
        mgr->Delete(temp.GetBuffer());
    return result;
}

int CFileUtil::SafeWriteApplicationDataFile(const char* name, const void* bytes, int n) {
    CStrWChar path;
    GetApplicationDataPathForFile(path, name);
    return SafeWriteFile(path.GetBuffer(), bytes, n);
}

int CFileUtil::SafeWriteApplicationSaveGameFile(const char* name, const void* bytes, int n) {
    return SafeWriteApplicationDataFile(name, bytes, n);
}
