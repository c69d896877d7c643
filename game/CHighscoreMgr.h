#pragma once
// The high scores, kept in "hs.dat": total score, kills and head shots, and the
// best hunt. Each setter saves the record at once.
#include "game/CGameRecord.h"

class CHighscoreMgr : public CGameRecord {
public:
    enum { kImageSize = 20, OFFSET_TOTAL_SCORE = 4, OFFSET_TOTAL_KILLS = 8, OFFSET_TOTAL_HEAD_SHOTS = 12, OFFSET_BEST_HUNT = 16 };
    static const char kFileName[];

    CHighscoreMgr();

    static CHighscoreMgr* GetInstance();

    // 1 when a valid file was read; else the record is reset and written, and 0.
    int Read();
    int Write();
    void Reset();

    int GetTotalScore() const { return Field(OFFSET_TOTAL_SCORE); }
    int GetTotalKills() const { return Field(OFFSET_TOTAL_KILLS); }
    int GetTotalHeadShots() const { return Field(OFFSET_TOTAL_HEAD_SHOTS); }
    int GetBestHunt() const { return Field(OFFSET_BEST_HUNT); }
    void SetTotalScore(int value) { SetField(OFFSET_TOTAL_SCORE, value); }
    void SetTotalKills(int value) { SetField(OFFSET_TOTAL_KILLS, value); }
    void SetTotalHeadShots(int value) { SetField(OFFSET_TOTAL_HEAD_SHOTS, value); }
    void SetBestHunt(int value) { SetField(OFFSET_BEST_HUNT, value); }

    const unsigned char* GetImage() const { return m_image; }

private:
    int Field(int offset) const { return static_cast<int>(GetU32(m_image, offset)); }
    void SetField(int offset, int value);

    unsigned char m_image[kImageSize] = {};
};
