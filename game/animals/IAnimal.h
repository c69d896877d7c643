#pragma once
// The hunt's handle on one animal: the scene keeps its animals through this
// interface, updates them each frame, tags them with the aim and shoots at them.
#include "engine3d/host/CVelmor.h"

class AnimalInstance;
class CAnimalBase;

class IAnimal {
public:
    IAnimal() {}
    virtual ~IAnimal() {}
    IAnimal(const IAnimal&) = delete;
    IAnimal& operator=(const IAnimal&) = delete;

    // The animal has escaped or lies dead: the hunt no longer tests it.
    virtual bool isOver() = 0;
    // A shot at the screen point (logical pixels); true when it hit the animal.
    virtual bool shot(int x, int y) = 0;
    // The aim rests at the screen point.
    virtual void Tag(int x, int y) = 0;
    virtual AnimalInstance* getAnimalInstance() = 0;
    // Where the killing shot hit, in world coordinates.
    virtual void GetWoundPoint(vlmVector3D& out) = 0;
    // One frame of dt ms.
    virtual void Update(float dt) = 0;
    virtual CAnimalBase* GetCAnimalBase() = 0;
    // Binds the model and its animations and sets the first state.
    virtual void Init() = 0;
};
