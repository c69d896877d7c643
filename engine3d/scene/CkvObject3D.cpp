/*
 * Keeps the state every scene object shares and runs animation, search and duplication over it.
 * Tracks lie in one flat list cut into groups by property, so that animate can blend a group into
 * one buffer, hand the result to applyAnimatedValue once, and then pass on to animateReferences. A
 * pass number taken from the engine context and stored in each object stops a second visit within
 * the same pass. find and getReferences share one walk over the virtual getReference. Duplication
 * and loading rebuild the state through addAnimationTrack and appendUserParameter, so tracks are
 * shared by reference count while parameter bytes are copied.
 */
#include "engine3d/scene/CkvObject3D.h"

#include <climits>
#include <cstring>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvAnimationController.h"
#include "engine3d/scene/CkvAnimationTrack.h"
#include "engine3d/scene/CkvKeyframeSequence.h"

// The tracks in groups of equal target property: a group's tracks are
// consecutive, groups stand in the order their properties were first added.
struct CkvObject3D::SkvTrackSet : public CkvHeapObject {
  // Holds one reference on each track. The sizes in groupSizes are all at least 1 and add up to
  // the number of tracks: two ALPHA tracks and one SCALE track give sizes 2 and 1, with groups
  // starting at 0 and 2.
  CkvArray<CkvAnimationTrack*> tracks;
  CkvArray<int32_t> groupSizes;
};

namespace {

// Both sources serve all objects and may be null. animate then takes a crop size of 0 by 0 and
// leaves morph weights alone.
TkvCropSource s_cropSource = nullptr;
TkvMorphWeightsSource s_morphWeightsSource = nullptr;

// A copy of a user parameter's bytes in a new block; null (and length 0) for none.
uint8_t* copyParameterBytes(const uint8_t* data, int32_t& length) {
  // The length is changed in the caller too: null data with a length of 5 is stored as null and 0,
  // so a null block never goes with a positive length.
  if (!data || length <= 0) {
    length = 0;
    return nullptr;
  }
  uint8_t* block = static_cast<uint8_t*>(kvAllocL(static_cast<size_t>(length)));
  std::memcpy(block, data, static_cast<size_t>(length));
  return block;
}

// Room for one more element, so that the appends of one change cannot fail
// half way.
void reserveOne(CkvArrayBase& array) {
  if (array.count() == array.capacity()) array.setCapacity(kvNewCapacity(array.count() + 1, array.capacity()));
}

// Walks the reference enumeration: visit(object) for each non-null plain
// reference; arrays go to visitArray(reference).
template <class F, class G> void enumerateReferences(CkvObject3D* object, F&& visit, G&& visitArray) {
  // Indexes are asked for from 0 up until the end mark, and a visitor stops the walk early by
  // answering false. A null object is an empty slot and does not end the walk.
  for (int32_t i = 0;; ++i) {
    SkvReference r = object->getReference(i);
    if (r.kind == KV_REF_END) return;
    if (r.kind == KV_REF_ARRAY_NEXT) {
      // An announced array uses up two indexes: with the announcement at 3, the array is read at 4
      // and the walk goes on at 5. An answer that is no array after all is handled below like any
      // other.
      r = object->getReference(++i);
      if (r.kind == KV_REF_END) return;
      if (r.kind == KV_REF_ARRAY) {
        if (!visitArray(r)) return;
        continue;
      }
    }
    if (r.kind == KV_REF_ARRAY) {
      if (!visitArray(r)) return;
    } else if (r.object) {
      if (!visit(r.object)) return;
    }
  }
}

}  // namespace

void kvSetAnimationSources(TkvCropSource crop, TkvMorphWeightsSource morphWeights) {
  s_cropSource = crop;
  s_morphWeightsSource = morphWeights;
}

CkvObject3D::CkvObject3D()
    : m_userID(0), m_tracks(nullptr), m_userParameters(nullptr), m_animationStamp(-1), m_finalizer(nullptr) {}

CkvObject3D::~CkvObject3D() {
  removeUserParameters();
  releaseTracks(m_tracks);
  // The finalizer runs last, when the tracks and parameters are gone and the derived parts are
  // already destroyed. It can use the pointer to identify the object, but not to work with its
  // content.
  if (m_finalizer) m_finalizer(static_cast<CkvRefCount*>(this));
}

void CkvObject3D::releaseTracks(SkvTrackSet*& set) {
  SkvTrackSet* old = set;
  // The member is cleared before the first release, which may destroy a track, so nothing run from
  // there finds a half-released set.
  set = nullptr;
  if (!old) return;
  for (int32_t i = 0; i < old->tracks.count(); ++i) old->tracks[i]->release();
  delete old;
}

CkvObject3D* CkvObject3D::fromHandle(SkvHandle* handle) {
  CkvRefCount* object = kvHandleObject(handle);
  // The casts go down by way of IkvSerializable and check nothing: the caller must know that the
  // handle belongs to a scene object.
  return object ? static_cast<CkvObject3D*>(static_cast<IkvSerializable*>(object)) : nullptr;
}

// ---- Virtual operations ----

CkvObject3D* CkvObject3D::duplicate() {
  return kvDuplicateAs<CkvObject3D>([this](CkvObject3D* copy) { copy->copyFrom(this); });
}

// Nothing is animated at this level, so the validity found so far is handed back unchanged.
int32_t CkvObject3D::animateReferences(int32_t, int32_t validity, int32_t) { return validity; }

// The tracks take indexes from 0. A derived class that lists its own references first therefore
// has to take their number off the index before asking here.
SkvReference CkvObject3D::getReference(int32_t index) {
  if (index >= 0 && index < getAnimationTrackCount()) return SkvReference::of(m_tracks->tracks[index]);
  return SkvReference::end();
}

void CkvObject3D::applyAnimatedValue(int32_t, int32_t, float*) {}

// addAnimationTrack relies on this answer, so a class that does not override it accepts no tracks.
bool CkvObject3D::supportsProperty(int32_t) const { return false; }

// ---- Tracks ----

void CkvObject3D::addAnimationTrack(CkvAnimationTrack* track) {
  if (!track || !supportsProperty(track->getTargetProperty())) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  if (!m_tracks) m_tracks = new SkvTrackSet();
  CkvArray<CkvAnimationTrack*>& tracks = m_tracks->tracks;
  CkvArray<int32_t>& groups = m_tracks->groupSizes;
  const int32_t count = tracks.count();
  for (int32_t i = 0; i < count; ++i)
    if (tracks[i] == track) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);

  const int32_t property = track->getTargetProperty();
  // Finds the group of the property and its first track. With ALPHA, ALPHA, SCALE in the list,
  // another SCALE track gives group 1 and position 2; a new property leaves group at -1 and the
  // position at the end, 3.
  int32_t group = -1;
  int32_t at = count;
  for (int32_t i = 0, g = -1; i < count; ++i) {
    const int32_t p = tracks[i]->getTargetProperty();
    if (i == 0 || p != tracks[i - 1]->getTargetProperty()) ++g;
    if (p == property) {
      // Comparing with the first track of the group is enough, since each one was compared when it
      // was added. A mismatch leaves before either list has changed.
      if (tracks[i]->componentCount() != track->componentCount()) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
      group = g;
      at = i;
      break;
    }
  }

  // Both lists get their room before either is changed; a failure after the first change would
  // leave the sizes out of step with the tracks.
  reserveOne(tracks);
  if (group < 0) reserveOne(groups);
  // The append only makes the list one longer; the tracks from the group's start then move up one
  // place and the new one goes in front. With 3 tracks and position 0, places 0 to 2 move to 1 to
  // 3. At the end of the list nothing moves.
  tracks.append(track);
  CkvAnimationTrack** t = tracks.data();
  std::memmove(t + at + 1, t + at, static_cast<size_t>(count - at) * sizeof(*t));
  t[at] = track;
  if (group < 0) groups.append(1);
  else ++groups[group];
  // Taken last, after everything that can fail, so that a refused track keeps its count.
  track->addRef();
}

void CkvObject3D::reserveTracks(int32_t n) {
  if (n <= 0) return;
  if (!m_tracks) m_tracks = new SkvTrackSet();
  CkvArray<CkvAnimationTrack*>& tracks = m_tracks->tracks;
  CkvArray<int32_t>& groups = m_tracks->groupSizes;
  if (tracks.capacity() - tracks.count() < n) tracks.setCapacity(tracks.count() + n);
  if (groups.capacity() - groups.count() < n) groups.setCapacity(groups.count() + n);
}

void CkvObject3D::removeAnimationTrack(CkvAnimationTrack* track) {
  if (!m_tracks || !track) return;
  CkvArray<CkvAnimationTrack*>& tracks = m_tracks->tracks;
  CkvArray<int32_t>& groups = m_tracks->groupSizes;
  int32_t start = 0;
  for (int32_t g = 0; g < groups.count(); ++g) {
    for (int32_t i = start; i < start + groups[g]; ++i) {
      if (tracks[i] != track) continue;
      tracks.removeAt(i);
      // An emptied group must go, because animate reads the first track of every group and would
      // take the next group's track or read past the end. The release comes last as it may destroy
      // the track.
      if (--groups[g] == 0) groups.removeAt(g);
      track->release();
      return;
    }
    start += groups[g];
  }
}

int32_t CkvObject3D::getAnimationTrackCount() const { return m_tracks ? m_tracks->tracks.count() : 0; }

CkvAnimationTrack* CkvObject3D::getAnimationTrack(int32_t index) const {
  if (index < 0 || index >= getAnimationTrackCount()) kvLeave(KV_ERR_RANGE);
  return m_tracks->tracks[index];
}

// ---- Animation ----

int32_t CkvObject3D::animate(int32_t worldTime, int32_t stamp) {
  if (stamp == -1) {
    // -1 marks "not yet animated", so the pass numbers step over it.
    CkvEngineContext* context = kvContext();
    const int32_t pass = context->m_animationPass;
    // The addition is unsigned so that 2147483647 wraps to -2147483648 and does not overflow.
    // After -2 comes 0, since -1 would look like an object that was never animated.
    stamp = pass == -2 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(pass) + 1u);
    context->m_animationPass = stamp;
  }
  // An object met again in the same pass answers the largest value, which cannot lower the
  // caller's minimum. The stamp is set before the references are followed, so a cycle among them
  // ends here.
  if (m_animationStamp == stamp) return INT32_MAX;
  m_animationStamp = stamp;

  int32_t validity = INT32_MAX;
  if (m_tracks) {
    const CkvArray<CkvAnimationTrack*>& tracks = m_tracks->tracks;
    int32_t start = 0;
    for (int32_t g = 0; g < m_tracks->groupSizes.count(); ++g) {
      const int32_t size = m_tracks->groupSizes[g];
      const int32_t property = tracks[start]->getTargetProperty();
      // Four floats serve all properties but morph weights, whose buffer and size come from the
      // source. Without such a buffer the loop below does not run and nothing is applied.
      float local[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      float* buffer = local;
      int32_t count = 4;
      if (property == KV_PROPERTY_MORPH_WEIGHTS) {
        buffer = s_morphWeightsSource ? s_morphWeightsSource(this, &count) : nullptr;
        if (!buffer) count = 0;
      }
      bool contributed = false;
      int32_t applied = 0;
      for (int32_t i = start; i < start + size && buffer; ++i) {
        CkvAnimationTrack* track = tracks[i];
        CkvAnimationController* controller = track->getController();
        const float w = controller ? controller->getWeight() : 0.0f;
        // A track without a controller has weight 0 and is skipped. If all tracks of a group are
        // skipped, applyAnimatedValue is not called and the property keeps the value it has.
        if (kvFloatSignedBits(w) <= 0 || !controller->isActive(worldTime)) continue;
        const int32_t n = track->componentCount();
        // Cleared only at the first contribution, so the mesh's own weight buffer stays as it was
        // when no track is active; later tracks add to what is there.
        if (!contributed) std::memset(buffer, 0, static_cast<size_t>(count) * sizeof(float));
        contributed = true;
        int32_t result;
        // A crop track of two components gives no size, so the object's present size is blended in
        // with the track's weight: a width of 64 at weight 0.25 adds 16 to buffer[2]. All four
        // values are then applied.
        if (property == KV_PROPERTY_CROP && n == 2) {
          float width = 0.0f;
          float height = 0.0f;
          if (s_cropSource) s_cropSource(this, &width, &height);
          // A sprite's size may be negative and is kept so, while other classes are held at 0 or
          // above: -20 stays -20 for a sprite and becomes 0 for a background.
          const int32_t low = getClassID() == KV_CLASS_SPRITE ? INT32_MIN : 0;
          float cw = static_cast<float>(kvRoundClampF(width, low, INT32_MAX));
          float ch = static_cast<float>(kvRoundClampF(height, low, INT32_MAX));
          if (w != 1.0f) {
            cw *= w;
            ch *= w;
          }
          buffer[2] += cw;
          buffer[3] += ch;
          result = track->sample(worldTime, count, buffer, w);
          applied = 4;
        } else if (property == KV_PROPERTY_MORPH_WEIGHTS) {
          result = track->sample(worldTime, count, buffer, w);
          applied = count;
        } else if (property == KV_PROPERTY_SCALE && n == 1) {
          // One component scales all three axes. Only what this track added is repeated: if
          // buffer[0] goes from 0.5 to 1.25, the other two grow by 0.75 and keep what earlier
          // tracks gave them.
          const float before = buffer[0];
          result = track->sample(worldTime, count, buffer, w);
          const float added = buffer[0] - before;
          buffer[1] += added;
          buffer[2] += added;
          applied = 3;
        } else {
          result = track->sample(worldTime, count, buffer, w);
          // A sequence re-initialised after the track was added may be wider
          // than the buffer; only what the buffer holds is applied.
          applied = n < count ? n : count;
        }
        if (result < validity) validity = result;
      }
      if (contributed) applyAnimatedValue(property, applied, buffer);
      start += size;
    }
  }
  // The references come after the object's own values and get the same stamp, which keeps them in
  // this pass, and the smallest validity so far, which they can lower further.
  return animateReferences(worldTime, validity, stamp);
}

// ---- Search and references ----

CkvObject3D* CkvObject3D::find(int32_t userID) {
  // The object itself is tested before its references. User ids start at 0, so a search for 0
  // answers the first object whose id was never set, often this one.
  if (m_userID == userID) return this;
  CkvObject3D* found = nullptr;
  enumerateReferences(
      this,
      [&](CkvObject3D* object) {
        found = object->find(userID);
        return found == nullptr;
      },
      [&](const SkvReference& r) {
        for (int32_t k = 0; k < r.count && !found; ++k) {
          CkvObject3D* element = r.elementAt(r.array, k);
          if (element) found = element->find(userID);
        }
        return found == nullptr;
      });
  return found;
}

int32_t CkvObject3D::getReferences(int32_t capacity, CkvObject3D** out) {
  int32_t counted = 0;
  int32_t written = 0;
  enumerateReferences(
      this,
      [&](CkvObject3D* object) {
        if (out && written < capacity) out[written++] = object;
        ++counted;
        return true;
      },
      [&](const SkvReference& r) {
        for (int32_t k = 0; k < r.count; ++k) {
          CkvObject3D* element = r.elementAt(r.array, k);
          // Empty array elements are neither counted nor written. The pointers written are
          // borrowed: no reference is added for the caller.
          if (!element) continue;
          if (!out) {
            ++counted;
            continue;
          }
          if (written >= capacity) break;
          out[written++] = element;
          ++counted;
        }
        return true;
      });
  return counted;
}

// ---- User parameters ----

namespace {
int32_t copyParameter(const CkvObject3D::SkvUserParameter& p, int32_t capacity, uint8_t* buffer) {
  // At most the caller's capacity is written; the full length is still answered
  // so that a caller can size its buffer.
  if (buffer && p.length > 0 && capacity > 0)
    std::memcpy(buffer, p.data, static_cast<size_t>(p.length < capacity ? p.length : capacity));
  return p.length;
}
}  // namespace

int32_t CkvObject3D::getUserParameter(int32_t id, int32_t capacity, uint8_t* buffer) const {
  // -1 means that the id is absent; a parameter with an empty value answers 0.
  if (!m_userParameters) return -1;
  for (int32_t i = 0; i < m_userParameters->count(); ++i) {
    const SkvUserParameter& p = (*m_userParameters)[i];
    if (p.id == id) return copyParameter(p, capacity, buffer);
  }
  return -1;
}

void CkvObject3D::setUserParameter(int32_t id, int32_t length, const uint8_t* data) {
  if (m_userParameters) {
    for (int32_t i = 0; i < m_userParameters->count(); ++i) {
      SkvUserParameter& p = (*m_userParameters)[i];
      if (p.id != id) continue;
      // The new block is made before the old one is freed, so a failed allocation keeps the old
      // value, and data may even point into the old block. Null data empties the value but keeps
      // the entry in the list.
      uint8_t* block = copyParameterBytes(data, length);
      kvFree(p.data);
      p.data = block;
      p.length = length;
      return;
    }
  }
  appendUserParameter(id, length, data);
}

int32_t CkvObject3D::getUserParameterValue(int32_t index, int32_t capacity, uint8_t* buffer) const {
  if (!m_userParameters || index < 0 || index >= m_userParameters->count()) return -1;
  return copyParameter((*m_userParameters)[index], capacity, buffer);
}

int32_t CkvObject3D::getUserParameterID(int32_t index) const {
  // 0 can also be a real id, so a caller has to bound the index by getUserParameterCount to tell
  // the two apart.
  if (!m_userParameters || index < 0 || index >= m_userParameters->count()) return 0;
  return (*m_userParameters)[index].id;
}

int32_t CkvObject3D::getUserParameterCount() const { return m_userParameters ? m_userParameters->count() : 0; }

void CkvObject3D::removeUserParameters() {
  CkvArray<SkvUserParameter>* parameters = m_userParameters;
  m_userParameters = nullptr;
  if (!parameters) return;
  for (int32_t i = 0; i < parameters->count(); ++i) kvFree((*parameters)[i].data);
  delete parameters;
}

// ---- Duplication and scene-file body ----

void CkvObject3D::copyFrom(CkvObject3D* source) {
  // The animation stamp and the finalizer are not copied: a new duplicate counts as not yet
  // animated and has no finalizer.
  m_userID = source->m_userID;
  releaseTracks(m_tracks);
  // Each track added goes to the front of its group, so a group is added from
  // its last track back: the copy blends in the source's order.
  if (source->m_tracks) {
    const SkvTrackSet& set = *source->m_tracks;
    int32_t start = 0;
    for (int32_t g = 0; g < set.groupSizes.count(); ++g) {
      for (int32_t i = start + set.groupSizes[g] - 1; i >= start; --i) addAnimationTrack(set.tracks[i]);
      start += set.groupSizes[g];
    }
  }
  removeUserParameters();
  for (int32_t i = 0; i < source->getUserParameterCount(); ++i) {
    // Appending, rather than setting by id, keeps repeated ids and their order as in the source.
    const SkvUserParameter& p = (*source->m_userParameters)[i];
    appendUserParameter(p.id, p.length, p.data);
  }
}

void CkvObject3D::appendUserParameter(int32_t id, int32_t length, const uint8_t* data) {
  if (!m_userParameters) m_userParameters = new CkvArray<SkvUserParameter>();
  reserveOne(*m_userParameters);
  uint8_t* block = copyParameterBytes(data, length);
  m_userParameters->append({id, block, length});
}

void CkvObject3D::readFrom(CkvSerializeBufferObjectsIn* in) {
  m_userID = in->readInt32();
  // The count was checked against the bytes left.
  const uint32_t trackCount = in->readElementCount(4);
  reserveTracks(static_cast<int32_t>(trackCount));
  // Each track goes to the front of its group, so two tracks of one property listed as A, B end up
  // as B, A.
  for (uint32_t i = 0; i < trackCount; ++i)
    addAnimationTrack(static_cast<CkvAnimationTrack*>(in->readReferenceOfClass(KV_CLASS_ANIMATION_TRACK)));
  // Parameters are kept in file order; a repeated id is not merged, and lookups
  // by id find the first.
  const uint32_t parameterCount = in->readElementCount(8);
  for (uint32_t i = 0; i < parameterCount; ++i) {
    const int32_t id = in->readInt32();
    // The length stands before the bytes and is checked first. The bytes are copied into a block
    // of the object's own, so the parameter does not depend on the input buffer afterwards.
    const uint32_t length = in->readElementCount(1);
    const uint8_t* bytes = in->rawBytes(length);
    appendUserParameter(id, static_cast<int32_t>(length), bytes);
  }
}
