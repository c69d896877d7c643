#pragma once
// The platform-independent movie player: one current movie event, driven through
// the event's platform operations, paused on focus loss and resumed on focus gain.
// Nothing on this platform creates one (the host plays movies, see
// CMoviePlayer_Android); it serves platforms whose module plays movies itself.
#include "platform/text/CStrWChar.h"
#include "platform/media/ICMoviePlayer.h"

#include <cstddef>
#include <cstdint>

class CEvent;
class CEventListener;

class CMovieEvent {
public:
    enum State { STATE_NEW = 0, STATE_PAUSED = 2, STATE_FINISHED = 4 };
    enum { kPropertyCount = 10, kFirstSettableProperty = 2 };

    CMovieEvent();
    virtual ~CMovieEvent();

    CMovieEvent(const CMovieEvent&) = delete;
    CMovieEvent& operator=(const CMovieEvent&) = delete;

    // Through the module allocator; a failed allocation gives null.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // The platform's movie event; null on a platform whose host plays movies.
    static CMovieEvent* CreateInstance();

    // 0-10; larger values are stored as 10.
    virtual void SetVolume(unsigned char volume);
    // Properties 2-9 are stored and applied (the apply's result); others give 0.
    virtual int SetProperty(ICMoviePlayer::MovieProperty property, int value);
    // 1 and the stored value for properties 0-9; 0 and value 0 for others.
    virtual int GetProperty(ICMoviePlayer::MovieProperty property, int& value);

    // The platform's operations.
    virtual bool Prepare() = 0;
    virtual bool Start() = 0;
    virtual void StopMovie() = 0;
    virtual void PauseMovie() = 0;
    virtual void ResumeMovie() = 0;
    virtual void Update(int ms) = 0;
    virtual void LimitPropertyValue(ICMoviePlayer::MovieProperty, int&) {}
    // Puts a property just stored into effect.
    virtual int ApplyProperty(ICMoviePlayer::MovieProperty property) = 0;

    void SetMoviePlayer(ICMoviePlayer* player) { m_pPlayer = player; }
    void SetEventId(uint32_t id) { m_eventId = id; }
    void SetMimeKey(uint32_t key) { m_mimeKey = key; }
    // Keeps a copy of the name.
    void SetFileName(const char* name) { m_fileName = name ? name : ""; }
    uint32_t GetEventId() const { return m_eventId; }
    uint32_t GetMimeKey() const { return m_mimeKey; }
    const CStrWChar& GetFileName() const { return m_fileName; }
    unsigned char GetVolume() const { return m_volume; }
    bool IsStarted() const { return m_state != STATE_NEW; }
    bool IsPlaying() const { return m_state != STATE_FINISHED; }
    bool IsPaused() const { return m_state == STATE_PAUSED; }

protected:
    ICMoviePlayer* m_pPlayer;
    uint32_t m_eventId;
    CStrWChar m_fileName;
    uint32_t m_mimeKey;
    unsigned char m_volume;
    int32_t m_state;
    int32_t m_properties[kPropertyCount];
};

class CMoviePlayer : public ICMoviePlayer {
public:
    // Registers its listener for the stop, focus and refresh events.
    CMoviePlayer();
    // Deletes the current event and the listener.
    ~CMoviePlayer() override;

    void SetSoundEnabled(unsigned char on) override;
    void SetVolume(unsigned char volume) override;
    unsigned char GetSoundEnabled() override { return m_bSoundEnabled; }
    unsigned char GetVolume() override { return m_volume; }
    // Whether the current event is unfinished; the id is not compared.
    bool IsPlaying(uint32_t id) override;
    // Replaces the current movie; 0 when the event cannot be made, prepared or
    // started (a made event stays current until the next Stop, Play or update).
    uint32_t Play(const char* fileName, uint32_t mimeKey) override;
    // Deletes the current event when the id is 0 or its own.
    void Stop(uint32_t id) override;
    int CanSetProperty(MovieProperty) override { return 0; }
    int CanGetProperty(MovieProperty) override { return 0; }
    int SetProperty(uint32_t id, MovieProperty property, int value) override;
    int GetProperty(uint32_t id, MovieProperty property, int& value) override;
    // Updates the current event and deletes it once finished; always 1.
    int HandleUpdate(int ms) override;

    bool IsSuspended() const { return m_bSuspended != 0; }
    CMovieEvent* GetCurrentEvent() const { return m_pCurrent; }
    int HandleEvent(uint32_t id, uint32_t param1, uint32_t param2);
    static unsigned char EventCB(CEvent* event, CEventListener* listener);

private:
    void DeleteCurrent();

    CEventListener* m_pEventListener;
    unsigned char m_bSoundEnabled;
    unsigned char m_volume;
    int32_t m_eventIdCounter;
    unsigned char m_bSuspended;
    CMovieEvent* m_pCurrent;
};
