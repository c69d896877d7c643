#pragma once
// The markers of the hunting-trip map. An element is a point that walks on the
// map (screen pixels in 20.12) and leaves a short trail of fading footprints; a
// group (HKAnimal) is some animals of the trip that wander in 15-pixel steps,
// are heard now and then and are seen only near the hunter; the hunter
// (HKPlayer) walks to the point the player taps. Each stores itself in the map's
// record.
#include "game/animals/AnimalInstance.h"
#include "game/hunt/Collision.h"
#include "game/hunt/MovingEntity.h"
#include "platform/io/Vector.h"
#include "platform/resource/Serializable.h"
#include "platform/text/CStrWChar.h"

#include <cstdint>

class ICRenderSurface;

class HKGPSElement : public Serializable {
public:
    struct FootPrint {
        int32_t x, y;   // 20.12 map pixels
        int32_t angle;  // 20.12 degrees
        int32_t life;   // ms left
    };
    static constexpr int kMaxFootprints = 10;
    static constexpr int kFootprintLife = 5000;
    // The box every element keeps to: left and top, and the margins to the
    // screen's right and bottom edges (whole pixels).
    static constexpr int kBoxLeft = 15;
    static constexpr int kBoxTop = 30;
    static constexpr int kBoxRightMargin = 50;
    static constexpr int kBoxBottomMargin = 15;

    HKGPSElement();
    ~HKGPSElement() override;
    HKGPSElement(const HKGPSElement&) = delete;
    HKGPSElement& operator=(const HKGPSElement&) = delete;

    virtual void EventHandler(int event, const void* data, int size) = 0;
    virtual void Draw() = 0;
    // A hit test in whole pixels.
    virtual bool CheckLayout(int x, int y, bool newestOnly);

    // The element's own step, its move, then the footprints' lives; a footprint
    // whose life falls below 1 goes.
    void Update(int dt);
    // The newest footprint first; the eleventh (the oldest) gives way.
    void pushPointToTrack(int32_t x, int32_t y, int32_t angle, int32_t life);

    // The move, with what the record needs of it.
    class Move : public MovingEntity {
    public:
        int getElapsed() const { return m_elapsed; }
        int getDuration() const { return m_duration; }
    };

    Move& GetMove() { return m_move; }
    const Move& GetMove() const { return m_move; }
    int32_t GetX() const { return m_move.getX(); }
    int32_t GetY() const { return m_move.getY(); }
    const Vector<FootPrint>& GetFootprints() const { return m_footprints; }

    // The box of the game context's screen, in whole pixels.
    static void GetConstraintBox(int& left, int& top, int& right, int& bottom);

protected:
    virtual void UpdateImpl(int dt) = 0;
    void ApplyConstraints();
    void WriteFootprints(DataOutputStream& out) const;
    void ReadFootprints(JDataInputStream& in);

    Vector<FootPrint> m_footprints;
    Move m_move;
};

class HKAnimal : public HKGPSElement {
public:
    // Images of the map screen; sounds of the sound manager.
    static constexpr int kFootprintImage = 1043;
    static constexpr int kBloodFootprintImage = 291;
    enum { SOUND_FIRST_SEEN = 20, SOUND_SEEN_AGAIN = 21, SOUND_CALL = 22 };
    // The trail's word after the biggest member's name.
    static constexpr int kTrailText = 0x21FF0265;
    static constexpr int32_t kDefaultSpeed = 0xD000;  // 13 pixels a second
    static constexpr int kStepPixels = 15;
    // A step of 15 pixels takes this over the speed (20.12 pixels a second), in ms.
    static constexpr int32_t kStepTimeNumerator = 61440000;
    // The approach: a random point within this many pixels of the target on
    // each axis, one step in one to five.
    static constexpr int kApproachSpread = 25;
    static constexpr int kMaxStepsBetweenApproaches = 4;
    static constexpr int kWanderTurn = 45;
    // The hit box at each footprint: (-10, -10, 20, 20).
    static constexpr int kBoxOffset = -10;
    static constexpr int kBoxSize = 20;
    // The bytes of a record without members and footprints.
    static constexpr int kMinRecordBytes = 2 + 8 * 4 + 1 + 1;

    // The images are the map screen's (not owned). Places the group at a random
    // point of the box.
    HKAnimal(ICRenderSurface* footprint, ICRenderSurface* bloodFootprint);
    ~HKAnimal() override;

    void Serialize(DataOutputStream& out) override;
    void DeSerialize(JDataInputStream& in) override;
    void EventHandler(int, const void*, int) override {}
    void Draw() override;
    bool CheckLayout(int x, int y, bool newestOnly) override;

    void BindAnimalToGroup(const AnimalInstance* animal);
    int GetAnimalsCount() const { return m_memberIds.size(); }
    const Vector<int>& GetMemberIds() const { return m_memberIds; }
    void GetGroupAnimalIds(Vector<int>& out, bool aliveOnly) const;
    bool HasAnimalType(int type) const;
    bool HasLivingMember() const;
    // A member is wounded and alive.
    bool UseBloodFootPrints() const;
    int32_t GetSpeed() const;
    // The heaviest living identified member (the first of equal weights); null
    // when none.
    AnimalInstance* GetTaggedAnimal() const;
    bool IsGroupTagged() const { return GetTaggedAnimal() != nullptr; }
    // The heaviest living member; null when every member is dead.
    AnimalInstance* GetBiggestOne() const;
    bool IsGroupVisible() const;
    // What a long press on the group shows; empty when no member lives.
    void GetTextInfo(CStrWChar& out) const;
    // The group's call: heard, and a footprint left, whether it is seen or not.
    void MakeSound();
    void SetGroupAsTarget(HKGPSElement* target) { m_pTargetGroup = target; }
    HKGPSElement* GetTargetGroup() const { return m_pTargetGroup; }
    void ClearSteps();
    void RefreshCollisions();
    void ShowInfoBox(int, int) {}

    int32_t GetHeading() const { return m_heading; }
    bool IsNotYetSeen() const { return m_notYetSeen; }
    bool IsHiddenAtLastStep() const { return m_hiddenAtLastStep; }

protected:
    void UpdateImpl(int dt) override;
    // Chooses the next step; the first places the group.
    void initTarget(bool first);

private:
    // The members' records in the game's animals.
    AnimalInstance* Member(int index) const;
    int32_t FootprintAngle() const;

    int32_t m_heading;
    int32_t m_speed;
    ICRenderSurface* m_pFootprintImage;
    ICRenderSurface* m_pBloodFootprintImage;
    Collision m_boxes;
    bool m_notYetSeen;
    bool m_hiddenAtLastStep;
    HKGPSElement* m_pTargetGroup;
    int32_t m_stepsToNextApproach;
    Vector<int> m_memberIds;
};

class HKPlayer : public HKGPSElement {
public:
    static constexpr int kHunterImage = 593;
    static constexpr int kPathDotImage = 405;
    static constexpr int kVisualRangeImage = 889;
    static constexpr int kTargetImage = 1357;
    enum { SOUND_WALK = 23 };
    // The visual-range image is a circle of this diameter.
    static constexpr float kRangeImageDiameter = 100.0f;
    static constexpr int kPathDotSpacing = 10;

    // Stands in the middle of the screen.
    HKPlayer();
    ~HKPlayer() override;

    // Stops the walk first: a restored hunter stands.
    void Serialize(DataOutputStream& out) override;
    void DeSerialize(JDataInputStream& in) override;
    void EventHandler(int, const void*, int) override {}
    void Draw() override;

    // 20.12 map pixels a second: 30 pixels at endurance level 0, 60 at level 5.
    static int32_t GetSpeed();
    // Whole pixels: 60 to 100 by tracking, half as much again with binoculars.
    static int GetVisualRange();
    // Walks to the point (whole pixels), kept inside the box.
    void moveTo(int x, int y);
    void Stop() { m_move.stop(); }
    bool isMoving() const { return !m_move.isTargetReached(); }
    bool IsStanding() const { return m_standing; }

    void CreateResources();
    void ReleaseResources();

protected:
    void UpdateImpl(int dt) override;

private:
    ICRenderSurface* m_pHunterImage;
    ICRenderSurface* m_pPathDotImage;
    ICRenderSurface* m_pVisualRangeImage;
    ICRenderSurface* m_pTargetImage;
    bool m_standing;
};
