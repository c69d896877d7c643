/*
 * Finds, opens, measures, renames and deletes files by path. Open chooses the source: a pack path
 * goes to a duplicate of the host's descriptor when there is one, and other paths go to fopen,
 * with a second try in the SD-card folder for a pack. Exists and Size are built on Open, so they
 * also replace the last file name. Converted paths live in one scratch area per manager,
 * overwritten by the next call, so two threads must not use the manager at once.
 */
#include "platform/android/CFileMgr_Android.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/text/CUtf.h"
#include "platform/android/CFile_Android.h"
#include "platform/android/KavLog.h"
#include "platform/core/np_memory.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int CFileMgr_Android::sm_resourceFileDescriptor = 0;
char CFileMgr_Android::sm_wcsResPath[CFileMgr_Android::kPathSize] = {0};
char CFileMgr_Android::sm_SDCardResFilePath[CFileMgr_Android::kPathSize] = {0};
unsigned char CFileMgr_Android::sm_bResFileIsOnSDCard = 0;

namespace {

// Indexed directly by the access mode, so the order has to follow the FILE_ACCESS values.
const char* const kModeStrings[] = {"rb", "wb", "ab"};
const char kPackSuffix[] = ".big";

bool IsPackPath(const char* path) {
    const size_t n = strlen(path);
    // sizeof counts the terminator, so the suffix length is 4. The length test that follows keeps
    // path + n - s from pointing before a shorter path; the comparison is case-sensitive.
    const size_t s = sizeof(kPackSuffix) - 1;
    return n >= s && memcmp(path + n - s, kPackSuffix, s) == 0;
}

// Copies a NUL-terminated text into a buffer of size bytes; false (and the buffer
// emptied) when it does not fit.
bool CopyText(char* out, size_t size, const char* text) {
    const size_t n = strlen(text);
    // The terminator needs a byte too: 255 characters fit into 256 bytes, 256 do not.
    if (n + 1 > size) {
        out[0] = 0;
        return false;
    }
    np_memcpy(out, text, n + 1);
    return true;
}

// Pushes a rename to the storage device along with the data it made visible;
// best effort, since the rename itself has already succeeded.
void SyncFolderOf(const char* path) {
    const char* slash = strrchr(path, '/');
    char folder[CFileMgr_Android::kPathSize];
    if (!slash) {
        folder[0] = '.';
        folder[1] = 0;
    } else {
        // A slash at the very start is the root folder itself and must be kept, or the name would
        // be empty. "/a/b" gives length 2 and "/a"; "/b" gives length 1 and "/".
        const size_t n = slash == path ? 1 : static_cast<size_t>(slash - path);
        if (n + 1 > sizeof(folder))
            return;
        np_memcpy(folder, path, n);
        folder[n] = 0;
    }
    // A rename changes the folder's entries, not the file's data, so it is the folder that has to
    // be synced.
    const int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

ICFileMgr::ICFileMgr() : CSingleton(SINGLETON_FILE_MGR) {}

ICFileMgr* ICFileMgr::CreateInstance() { return new CFileMgr_Android(); }

ICFileMgr* ICFileMgr::GetInstance() {
    CApp* app = CApplet::m_pApp;
    if (!app)
        return nullptr;
    if (!app->m_pFileMgr) {
        // The table is asked before a manager is created, so one that already exists is reused.
        ICFileMgr* mgr = static_cast<ICFileMgr*>(CSingleton::GetFromSingletonTable(SINGLETON_FILE_MGR));
        app->m_pFileMgr = mgr ? mgr : CreateInstance();
    }
    return app->m_pFileMgr;
}

CFileMgr_Android::CFileMgr_Android() {
    // The host's path buffer has the same size, so its text always fits.
    sm_wcsResPath[kPathSize - 1] = 0;
    // Both folders are copied once, here; a later change to sm_wcsResPath does not reach this
    // manager.
    CopyText(m_applicationPath, kPathSize, sm_wcsResPath);
    CopyText(m_dataPath, kPathSize, sm_wcsResPath);
    np_memset(m_pathScratch, 0, sizeof(m_pathScratch));
    np_memset(m_lastFileName, 0, sizeof(m_lastFileName));
}

CFileMgr_Android::~CFileMgr_Android() {
    CApp* app = CApplet::m_pApp;
    // The cached pointer is cleared only when it names this manager, so that another one stays
    // reachable.
    if (app && app->m_pFileMgr == this)
        app->m_pFileMgr = nullptr;
}

bool CFileMgr_Android::ToUtf8(const char* path, int half) {
    char* out = m_pathScratch[half];
    const unsigned length = static_cast<unsigned>(strlen(path));
    if (CUtf::GetUtfLen(path, length) + 1 > static_cast<unsigned>(kPathSize)) {
        out[0] = 0;
        return false;
    }
    CUtf::WcsToUtf8(path, length, reinterpret_cast<unsigned char*>(out), kPathSize);
    return true;
}

ICFile* CFileMgr_Android::Open(const char* path, int mode) {
    // The mode is checked before it indexes kModeStrings.
    if (!path || mode < FILE_ACCESS_READ || mode > FILE_ACCESS_APPEND)
        return nullptr;
    const char* modeString = kModeStrings[mode];
    const char* slash = strrchr(path, '/');
    // The name keeps its slash: "/data/a.big" is recorded as "/a.big", and a path without a slash
    // is recorded whole. It is recorded before the open is tried, so a failed open changes it as
    // well.
    if (!CopyText(m_lastFileName, kPathSize, slash ? slash : path))
        return nullptr;

    CFile_Android* file = new CFile_Android();
    if (!file)
        return nullptr;

    FILE* handle = nullptr;
    if (IsPackPath(path) && sm_resourceFileDescriptor != 0) {
        KavLog_Print(KAVLOG_ERROR, "Resource pack is internal.");
        // The file gets its own descriptor, so closing it leaves the host's open for the next
        // call. Duplicates share one file position, which may be anywhere by now, hence the seek
        // to the pack's start below.
        const int fd = dup(sm_resourceFileDescriptor);
        if (fd >= 0) {
            handle = fdopen(fd, modeString);
            if (!handle) {
                // A failed fdopen does not take over the descriptor, so it is closed by hand;
                // after success fclose closes it.
                close(fd);
            } else if (fseek(handle, CFile_Android::sm_resourceFileOffset, SEEK_SET) != 0) {
                fclose(handle);
                handle = nullptr;
            }
        }
        if (handle)
            file->Attach(handle, true);
        else
            KavLog_Print(KAVLOG_ERROR, "ERROR: Could not load resource pack!");
    } else if (ToUtf8(path, 0)) {
        KavLog_Print(KAVLOG_ERROR, "Attempting to open %s", m_pathScratch[0]);
        handle = fopen(m_pathScratch[0], modeString);
        if (!handle && IsPackPath(path) && sm_bResFileIsOnSDCard) {
            // The last file name is taken from the converted path, so both parts
            // of the retry are UTF-8.
            const char* name = strrchr(m_pathScratch[0], '/');
            if (!name)
                name = m_pathScratch[0];
            // Bounded, since the host fills this buffer and nothing here terminates it.
            const size_t folderLength = strnlen(sm_SDCardResFilePath, kPathSize - 1);
            const size_t nameLength = strlen(name);
            // The 1 is for the terminator: a folder of 200 and a name of 55 just fill the 256
            // bytes.
            if (folderLength + nameLength + 1 <= static_cast<size_t>(kPathSize)) {
                char* retry = m_pathScratch[1];
                np_memcpy(retry, sm_SDCardResFilePath, folderLength);
                np_memcpy(retry + folderLength, name, nameLength + 1);
                KavLog_Print(KAVLOG_ERROR, "Not found. Attempting to open %s", retry);
                handle = fopen(retry, modeString);
            }
        }
        if (handle)
            file->Attach(handle, false);
    }

    // Callers get either an open file or null, never a file object without a handle.
    if (!handle) {
        delete file;
        return nullptr;
    }
    return file;
}

// The file's destructor closes the handle; deleting null does nothing.
void CFileMgr_Android::Close(ICFile* file) { delete file; }

int CFileMgr_Android::Exists(const char* path) {
    ICFile* file = Open(path, FILE_ACCESS_READ);
    if (!file)
        return 0;
    Close(file);
    return 1;
}

int CFileMgr_Android::Size(const char* path) {
    ICFile* file = Open(path, FILE_ACCESS_READ);
    if (!file)
        return 0;
    int size = 0;
    if (file->Seek(0, ICFile::FILE_SEEK_END))
        size = file->Tell();
    Close(file);
    // 0 stands for an empty file, a missing one and a failed measurement alike; Tell's -1 ends up
    // here too.
    return size > 0 ? size : 0;
}

int CFileMgr_Android::Rename(const char* from, const char* to) {
    // The two paths use separate halves of the scratch area, because rename needs both at the same
    // time.
    if (!from || !to || !ToUtf8(from, 0) || !ToUtf8(to, 1))
        return 0;
    if (rename(m_pathScratch[0], m_pathScratch[1]) != 0)
        return 0;
    SyncFolderOf(m_pathScratch[1]);
    return 1;
}

int CFileMgr_Android::Delete(const char* path) {
    if (!path || !ToUtf8(path, 0))
        return 0;
    // remove also deletes an empty folder, not only a file.
    return remove(m_pathScratch[0]) == 0 ? 1 : 0;
}
