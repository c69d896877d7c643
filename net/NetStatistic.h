#pragma once
// Usage statistics of the running application (installation, starts, unclean
// ends, seconds of each run and of game play, sound switches and the game's own
// counters) as text records appended to "user_0_0_1.dat", uploaded whole to the
// statistics script. Every other service request takes the pending records along
// and trims the file when it succeeds.
#include "net/NetHttp.h"

#include "platform/core/CSingleton.h"
#include "platform/text/CWcsAccumulator.h"

#include <cstdint>

class CEvent;
class CEventListener;

#define STATISTICS_FILENAME "user_0_0_1.dat"
#define STATISTICS_SCRIPT "statistics_1_0.php"
#define STATISTICS_VERSIONS_FILENAME "stats_1.dat"

// One record: "|" key "~" value "~" seconds, without separators between records.
class NetStatistic : public NetHttpMemory, public CSingleton {
public:
    class Timer {
    public:
        void Start();
        void Stop();
        // The seconds of the runs that ended, plus the current one.
        int GetTimer() const;
        bool IsRunning() const { return m_running != 0; }

    private:
        unsigned char m_running = 0;
        int32_t m_start = 0;
        int32_t m_accumulated = 0;
    };

    // The buffer is written once it holds this many characters while caching.
    static constexpr int kCacheFlushLength = 512;
    static constexpr int kListenerPriority = 0x3FFFFFFF;

    NetStatistic();
    ~NetStatistic() override;

    static NetStatistic* getInstance();
    // The focus listener's registration result.
    static int initialize();
    static void destroy();

    int addStatistic(const CStrWChar& key, const CStrWChar& value);
    int addStatistic(const CStrWChar& key, int value);
    void enterGameplay();
    void leaveGameplay();
    int submit(const CStrWChar& applicationId, bool music, bool sound);
    int submit(bool music, bool sound);
    int flushStatistics();
    int setCachingEnable(unsigned char enable);
    // The "dat" part carrying the records that can be sent; empty when there are
    // none. What it carries is the reporter's own upload.
    CStrWChar getPOSTElement();
    // The same part's bytes appended to a body; what they carry goes into upload.
    // The bytes appended (0 when there is nothing to send), -1 out of memory.
    int appendPOSTElement(NetBodyWriter& body, NetStatisticsUpload& upload);
    // Trims what the reporter's own upload carried.
    int setTransactionComplete();
    // Trims what an upload carried, once: the records it sent leave the file,
    // those added since and those another upload still carries stay.
    int setTransactionComplete(NetStatisticsUpload& upload);
    int processTransactionResult() override;
    void checkChangedParameters();

    static unsigned char eventHandler(CEvent* event, CEventListener* listener);

    int doInitialize();
    void doDestroy();

    const CStrWChar& getFilePath() const { return m_filePath; }
    int getGameplayCounter() const { return m_gameplayCounter; }
    const Timer& getGameplayTimer() const { return m_gameplayTimer; }
    const Timer& getRunTimer() const { return m_runTimer; }
    int getUploadedLength() const { return m_uploadedLength; }
    int getBufferedLength() const { return m_buffer.Length(); }
    bool isCaching() const { return m_caching != 0; }

private:
    CStrWChar m_filePath;
    int32_t m_gameplayCounter;
    CEventListener* m_pFocusListener;
    Timer m_gameplayTimer;
    Timer m_runTimer;
    int32_t m_uploadedLength;
    CWcsAccumulator m_buffer;
    unsigned char m_caching;
    // Every upload carries the file from its start, so uploads in flight together
    // carry nested prefixes of the file's history. The history's offset up to
    // which the file has been trimmed, and the bytes at the file's start that
    // stand for the records below it that could not be sent.
    int64_t m_trimmedEnd;
    int32_t m_keptLength;
    // The file as the last upload read it (kept: every request reads it whole).
    CByteBuffer m_readBuffer;
};

// Reads a whole UTF-8 file into text; the readFile result.
int ReadUTF8File(const char* path, CStrWChar& text);
// Replaces the file with count characters of text as UTF-8.
int WriteUTF8File(const char* path, const char* text, int count);

namespace JSON {
class CValue;
}
// 1 when the string member was appended or changed, 0 when it held the text.
int UpdateValue(JSON::CValue& object, const char* name, const CStrWChar& text);
