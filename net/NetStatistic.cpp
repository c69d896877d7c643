#include "net/NetStatistic.h"

#include "net/File.h"
#include "net/SharedStore.h"
#include "net/formats/JSON.h"

#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/ICCore.h"
#include "platform/io/CByteBuffer.h"
#include "platform/io/CFileUtil.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"
#include "platform/resource/CAppInfo.h"
#include "platform/text/CStrUtil.h"

#include <cstring>

namespace {

const char kCleanEnd[] = "|ssecs~";
const char kStart[] = "|start~";

// The index of the last occurrence of needle, or -1.
int LastIndexOf(const CStrWChar& text, const char* needle) {
    int last = -1;
    for (int at = CStrUtil::Find(text, needle, 0); at >= 0; at = CStrUtil::Find(text, needle, at + 1)) last = at;
    return last;
}

}  // namespace

// --- files ---

int ReadUTF8File(const char* path, CStrWChar& text) {
    CByteBuffer bytes;
    int size = 0;
    const int result = readFile(CStrWChar(path), bytes, size);
    text = "";
    if (result == 0 && size > 0) DecodeUtf8(bytes.Begin(), size, text);
    if (!text.GetBuffer()) text = "";
    return result;
}

int WriteUTF8File(const char* path, const char* text, int count) {
    CByteBuffer utf8;
    const int n = CStrUtil::WcsToUtf8(text, count, utf8);
    return writeFile(CStrWChar(path), utf8.Begin(), n);
}

// --- timers ---

void NetStatistic::Timer::Start() {
    if (!m_running) m_start = SystemUtility::getTimeSeconds();
    m_running = 1;
}

void NetStatistic::Timer::Stop() {
    if (m_running) m_accumulated += SystemUtility::getTimeSeconds() - m_start;
    m_running = 0;
}

int NetStatistic::Timer::GetTimer() const {
    return m_accumulated + (m_running ? SystemUtility::getTimeSeconds() - m_start : 0);
}

// --- the reporter ---

NetStatistic::NetStatistic()
    : CSingleton(SINGLETON_NET_STATISTIC), m_gameplayCounter(0), m_pFocusListener(nullptr), m_uploadedLength(0),
      m_buffer(1024), m_caching(0) {
    m_url.Concatenate(STATISTICS_SCRIPT);
    m_runTimer.Start();
    m_filePath = getApplicationDataPath() + STATISTICS_FILENAME;
}

NetStatistic::~NetStatistic() {
    delete m_pFocusListener;
    m_pFocusListener = nullptr;
}

NetStatistic* NetStatistic::getInstance() {
    if (CSingleton* entry = CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC))
        return static_cast<NetStatistic*>(entry);
    return new NetStatistic();
}

int NetStatistic::initialize() {
    NetStatistic* self = getInstance();
    return self ? self->doInitialize() : 0;
}

void NetStatistic::destroy() {
    NetStatistic* self = getInstance();
    if (!self) return;
    self->doDestroy();
    delete self;
}

int NetStatistic::doInitialize() {
    const bool exists = fileExists(m_filePath);
    const unsigned char caching = m_caching;
    m_caching = 1;
    if (exists) {
        CStrWChar text;
        if (ReadUTF8File(CStrUtil::GetWcs(m_filePath), text) == 0) {
            const int clean = LastIndexOf(text, kCleanEnd);
            if (clean < 0 || clean < LastIndexOf(text, kStart)) addStatistic("crash", "");
        }
    } else {
        addStatistic("plt", "android");
        addStatistic("pid", SystemUtility::getPID());
        addStatistic("mobid", SystemUtility::getMobileID());
        addStatistic("install", 0);
    }
    addStatistic("start", "");
    setCachingEnable(caching);

    delete m_pFocusListener;
    m_pFocusListener =
        new CEventListener(CHandleFactory::GetNewHandle(), this, &NetStatistic::eventHandler, kListenerPriority);
    if (!m_pFocusListener) return 0;
    const uint32_t events[] = {EVENT_FOCUS_LOST, EVENT_FOCUS_GAINED, 0};
    return m_pFocusListener->Register(events, kListenerPriority);
}

void NetStatistic::doDestroy() {
    delete m_pFocusListener;
    m_pFocusListener = nullptr;
    const int gameplay = m_gameplayTimer.GetTimer();
    const unsigned char caching = m_caching;
    m_caching = 1;
    if (gameplay != 0) addStatistic("csecs", gameplay);
    addStatistic("ssecs", m_runTimer.GetTimer());
    setCachingEnable(caching);
}

unsigned char NetStatistic::eventHandler(CEvent* event, CEventListener* listener) {
    if (!event || !listener || !listener->m_pContext) return 0;
    NetStatistic* self = static_cast<NetStatistic*>(listener->m_pContext);
    if (event->m_eventId == EVENT_FOCUS_LOST) {
        self->m_runTimer.Stop();
        if (self->m_gameplayCounter != 0) self->m_gameplayTimer.Stop();
        return 1;
    }
    if (event->m_eventId == EVENT_FOCUS_GAINED) {
        self->m_runTimer.Start();
        if (self->m_gameplayCounter != 0) self->m_gameplayTimer.Start();
        return 1;
    }
    return 0;
}

void NetStatistic::enterGameplay() {
    if (m_gameplayCounter++ == 0) m_gameplayTimer.Start();
}

void NetStatistic::leaveGameplay() {
    if (m_gameplayCounter == 1) m_gameplayTimer.Stop();
    if (m_gameplayCounter > 0) --m_gameplayCounter;
}

int NetStatistic::addStatistic(const CStrWChar& key, const CStrWChar& value) {
    m_buffer << '|' << key << '~' << value << '~' << static_cast<unsigned>(SystemUtility::getTimeSeconds());
    if (m_caching && m_buffer.Length() < kCacheFlushLength) return 0;
    return flushStatistics();
}

int NetStatistic::addStatistic(const CStrWChar& key, int value) { return addStatistic(key, decimalValue(value)); }

int NetStatistic::setCachingEnable(unsigned char enable) {
    const unsigned char was = m_caching;
    m_caching = enable;
    if (was && !enable) return flushStatistics();
    return 0;
}

int NetStatistic::flushStatistics() {
    if (m_buffer.Length() == 0) return 0;
    File file;
    int result = file.open(m_filePath, File::MODE_APPEND);
    if (result == FILE_ERROR_OPEN) result = file.open(m_filePath, File::MODE_CREATE);
    if (result != 0) return setLastError(result);
    CByteBuffer utf8;
    const int n = CStrUtil::WcsToUtf8(m_buffer.Begin(), m_buffer.Length(), utf8);
    result = file.append(utf8.Begin(), n);
    file.close();
    if (result != 0) return setLastError(result);
    m_buffer.Clear();
    return 0;
}

int NetStatistic::submit(bool music, bool sound) { return submit(CVelmornet::GetApplicationID(), music, sound); }

int NetStatistic::submit(const CStrWChar& applicationId, bool music, bool sound) {
    m_applicationId = applicationId;
    const unsigned char caching = m_caching;
    m_caching = 1;
    int result = addStatistic("music", music ? 1 : 0);
    if (result != 0) {
        setCachingEnable(caching);
        return setLastError(result);
    }
    result = addStatistic("sound", sound ? 1 : 0);
    // Records the flush could not write stay in the buffer for the next one.
    setCachingEnable(caching);
    if (result != 0) return setLastError(result);
    const CStrWChar part = getPOSTElement();
    if (part.GetLength() == 0) return m_lastError;
    post(part);
    return 0;
}

CStrWChar NetStatistic::getPOSTElement() {
    flushStatistics();
    m_uploadedLength = 0;
    m_unsent.ReleaseMemory();
    CByteBuffer bytes;
    int size = 0;
    const int result = readFile(m_filePath, bytes, size);
    if (result != 0) return strSetLastError(result);
    CStrWChar text;
    if (size > 0) DecodeUtf8(bytes.Begin(), size, text);
    // A file that does not decode sends nothing, so a trim must take nothing.
    if (text.GetLength() == 0) return CStrWChar();
    m_uploadedLength = size;

    // Record by record: one that cannot be escaped stays behind in the file
    // instead of taking the others with it.
    CStrWChar escaped("");
    m_unsent = "";
    for (int begin = 0; begin < text.GetLength();) {
        int end = CStrUtil::Find(text, '|', begin + 1);
        if (end < 0) end = text.GetLength();
        CStrWChar record, out;
        CStrUtil::Substring(record, text, begin, end);
        if (escapeString(record, out) == 0)
            escaped.Concatenate(CStrUtil::GetWcs(out));
        else
            m_unsent.Concatenate(CStrUtil::GetWcs(record));
        begin = end;
    }
    if (escaped.GetLength() == 0) return CStrWChar();
    return makePostArgument(DATA, escaped);
}

int NetStatistic::setTransactionComplete() {
    CByteBuffer keep;
    const int keepLength = CStrUtil::WcsToUtf8(m_unsent, keep);
    const int uploaded = m_uploadedLength;
    m_uploadedLength = 0;
    m_unsent.ReleaseMemory();

    ICFileMgr* mgr = ICFileMgr::GetInstance();
    const char* path = CStrUtil::GetWcs(m_filePath);
    const int size = mgr && fileExists(m_filePath) ? mgr->Size(path) : 0;
    if (size > uploaded) {
        // The records added while the request was in flight.
        const int rest = size - uploaded;
        CByteBuffer content(keepLength + rest);
        if (content.Capacity() < keepLength + rest) return FILE_ERROR_SPACE;
        if (keepLength > 0) std::memcpy(content.Begin(), keep.Begin(), static_cast<size_t>(keepLength));
        ICFile* file = mgr->Open(path, ICFileMgr::FILE_ACCESS_READ);
        bool complete = false;
        if (file) {
            complete = file->Seek(uploaded, ICFile::FILE_SEEK_SET) &&
                       file->Read(content.Begin() + keepLength, rest) == rest;
            mgr->Close(file);
        }
        // Without them the file is left whole: sending records twice loses none.
        if (!complete) return FILE_ERROR_OPEN;
        return writeFile(m_filePath, content.Begin(), keepLength + rest);
    }
    return writeFile(m_filePath, keep.Begin(), keepLength);
}

int NetStatistic::processTransactionResult() {
    const int result = setTransactionComplete();
    if (result != 0) setLastError(result);
    return result;
}

// --- version changes ---

int UpdateValue(JSON::CValue& object, const char* name, const CStrWChar& text) {
    JSON::CObject* members = object.GetObject();
    if (!members) return 0;
    const int index = JSON::Find(*members, name, 0);
    const char* value = CStrUtil::GetWcs(text);
    if (index < 0) {
        JSON::CValue member;
        member.SetString(value);
        JSON::PushBack(*members, member, name);
        return 1;
    }
    JSON::CValue* member = members->GetValue(index);
    if (member->GetType() == JSON::CValue::TYPE_STRING && std::strcmp(member->GetString(), value) == 0) return 0;
    member->SetString(value);
    return 1;
}

void NetStatistic::checkChangedParameters() {
    CStrWChar buildTag, appVersion, platformVersion;
    if (CAppInfo* info = CAppInfo::GetInstance()) buildTag = info->GetBuildTag();
    appVersion = CStrWChar(CApplet::sm_versionMajor) + "." + CApplet::sm_versionMinor + "." + CApplet::sm_versionMicro;
    if (CApplet::m_pCore) platformVersion = CApplet::m_pCore->GetPlatformVersion();

    CStrWChar path;
    CFileUtil::GetApplicationDataPathForFile(path, STATISTICS_VERSIONS_FILENAME);
    bool buildChanged = true, platformChanged = true, appChanged = true;
    bool written = false;
    CStrWChar text;
    JSON::CValue root;
    if (ReadUTF8File(CStrUtil::GetWcs(path), text) == 0 &&
        JSON::Decode(CStrUtil::GetWcs(text), text.GetLength(), root) &&
        root.GetType() == JSON::CValue::TYPE_OBJECT) {
        buildChanged = UpdateValue(root, "buildtag", buildTag) != 0;
        platformChanged = UpdateValue(root, "platformversion", platformVersion) != 0;
        appChanged = UpdateValue(root, "appversion", appVersion) != 0;
        if (!buildChanged && !platformChanged && !appChanged) return;
        CStrWChar encoded;
        if (JSON::Encode(root, encoded)) {
            WriteUTF8File(CStrUtil::GetWcs(path), CStrUtil::GetWcs(encoded), encoded.GetLength());
            written = true;
        }
    }
    if (!written) {
        buildChanged = platformChanged = appChanged = true;
        JSON::CWriter writer;
        writer.EnterObject(nullptr);
        writer.AppendString(CStrUtil::GetWcs(buildTag), "buildtag");
        writer.AppendString(CStrUtil::GetWcs(appVersion), "appversion");
        writer.AppendString(CStrUtil::GetWcs(platformVersion), "platformversion");
        writer.LeaveObject();
        WriteUTF8File(CStrUtil::GetWcs(path), writer.GetResult(), writer.GetResultLength());
    }
    if (buildChanged) addStatistic("bldtag", buildTag);
    if (platformChanged) addStatistic("pltver", platformVersion);
    if (appChanged) addStatistic("appver", appVersion);
}
