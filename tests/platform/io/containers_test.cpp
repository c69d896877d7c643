/*
 * Pins down what callers can observe of five containers: result codes, capacities after growth and
 * removal, element order, and what is left in slots after a shrink or a refused call. The exact
 * capacities are checked, so a change of growth policy fails here even when the contents stay
 * right. The vectors and the byte buffer are checked through their own accessors. The linked list
 * goes through a helper that walks it forwards and backwards and compares both walks with its
 * count, so one broken link shows up in the next check.
 */
#include "platform/io/CByteBuffer.h"
#include "platform/io/CLinkList.h"
#include "platform/text/CStrWChar.h"
#include "platform/io/CVector.h"
#include "platform/io/Vector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(CVector, CapacityFollowsTwiceTheNeed) {
    CVector v;
    EXPECT_EQ(v.Capacity(), 0);
    EXPECT_EQ(v.GetArrayPtr(), nullptr);
    // capacity after the 1st .. 9th value
    const int expected[] = {10, 10, 10, 10, 10, 12, 14, 16, 18};
    // Capacity is twice the new size but at least 10. The sixth value therefore moves it to 12
    // although four slots were still free, and the ninth to 18.
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(v.Add(i), 0);
        EXPECT_EQ(v.Capacity(), expected[i]) << "after value " << i + 1;
    }
    EXPECT_EQ(v.Size(), 9);

    CVector w;
    for (int i = 0; i < 7; ++i)
        w.Add(i * 3);
    EXPECT_EQ(w.Capacity(), 14);
    EXPECT_EQ(w.TrimToSize(), 0);
    EXPECT_EQ(w.Capacity(), 7);
    CVector::Value out = -1;
    // Removal sizes the block by the same rule as growth: six values are left, so the trimmed
    // capacity of 7 rises to 12.
    EXPECT_EQ(w.Remove(0, out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(w.Capacity(), 12);
    EXPECT_EQ(w.Size(), 6);
    for (int i = 0; i < 6; ++i) {
        w.Get(i, out);
        EXPECT_EQ(out, (i + 1) * 3);
    }

    // Clear drops only the size and keeps the block. Trimming an empty vector is what gives the
    // block back and leaves a null array pointer.
    w.Clear();
    EXPECT_EQ(w.Size(), 0);
    EXPECT_EQ(w.Capacity(), 12);
    EXPECT_EQ(w.TrimToSize(), 0);
    EXPECT_EQ(w.Capacity(), 0);
    EXPECT_EQ(w.GetArrayPtr(), nullptr);
}

// In these checks 0 means done, 3 a negative capacity, 5 an index out of range and 6 a value that
// was not found.
TEST(CVector, ResultCodes) {
    CVector v;
    CVector::Value out = 77;
    EXPECT_EQ(v.EnsureCapacity(-1), 3);
    EXPECT_EQ(v.Capacity(), 0);
    // A request for zero slots still allocates the minimum of 10.
    EXPECT_EQ(v.EnsureCapacity(0), 0);
    EXPECT_EQ(v.Capacity(), 10);
    EXPECT_EQ(v.Get(0, out), 5);
    // A failed Get leaves the output argument untouched, so 77 survives.
    EXPECT_EQ(out, 77);
    EXPECT_EQ(v.Set(0, 1), 5);
    EXPECT_EQ(v.Remove(0, out), 5);

    for (int i = 1; i <= 3; ++i)
        v.Add(i * 10);
    EXPECT_EQ(v.Add(v.Size(), 40), 0);  // appends
    EXPECT_EQ(v.Add(v.Size() + 1, 50), 5);
    EXPECT_EQ(v.Add(-1, 50), 5);
    EXPECT_EQ(v.Size(), 4);
    EXPECT_EQ(v.Add(0, 5), 0);  // 5 10 20 30 40
    EXPECT_EQ(v.Add(2, 15), 0);  // 5 10 15 20 30 40
    const CVector::Value order[] = {5, 10, 15, 20, 30, 40};
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(v.Get(i, out), 0);
        EXPECT_EQ(out, order[i]);
    }
    // Removal by value reports a missing value with its own code. Removing 15 then leaves 5 10 20
    // 30 40.
    EXPECT_EQ(v.Remove(static_cast<CVector::Value>(99)), 6);
    EXPECT_EQ(v.Remove(static_cast<CVector::Value>(15)), 0);
    EXPECT_EQ(v.Size(), 5);
    EXPECT_EQ(v.IndexOf(v.Size(), 5), -1);
    EXPECT_EQ(v.IndexOf(20), 2);
    v.Add(20);
    // The list is now 5 10 20 30 40 20. Searching forward from slot 3 finds the last 20, and
    // searching backward from slot 4 finds the one in slot 2.
    EXPECT_EQ(v.IndexOf(3, 20), 5);
    EXPECT_EQ(v.LastIndexOf(20), 5);
    EXPECT_EQ(v.LastIndexOf(4, 20), 2);
    EXPECT_EQ(v.LastIndexOf(-1, 5), -1);
    EXPECT_EQ(v.Set(1, 11), 0);
    EXPECT_EQ(v.IsEmpty(), 0);

    // Growing the size shows zeros, not values removed earlier.
    EXPECT_EQ(v.SetSize(2), 0);
    // Slot 3 held 30 before the shrink, so a stale value would be noticed.
    EXPECT_EQ(v.SetSize(4), 0);
    v.Get(3, out);
    EXPECT_EQ(out, 0);
}

// A slot must be wide enough for a pointer to survive the round trip through Value.
TEST(CVector, SlotsHoldPointers) {
    CVector v;
    int a = 0, b = 0;
    v.Add(reinterpret_cast<CVector::Value>(&a));
    v.Add(reinterpret_cast<CVector::Value>(&b));
    CVector::Value out = 0;
    v.Get(1, out);
    EXPECT_EQ(reinterpret_cast<int*>(out), &b);
    EXPECT_EQ(v.IndexOf(reinterpret_cast<CVector::Value>(&a)), 0);
    EXPECT_EQ(v.GetClassId(), 0x36034282u);
}

namespace {

struct Item : CLinkListNode {
    explicit Item(int k = 0) : key(k) {}
    int key;
};

// Returns the keys from head to tail, after checking that the backward walk and the stored count
// agree with them.
std::vector<int> Keys(const CLinkList& list) {
    std::vector<int> keys;
    for (CLinkListNode* n = list.GetHead(); n; n = n->GetNext())
        keys.push_back(static_cast<Item*>(n)->key);
    // The backward links must tell the same story.
    std::vector<int> back;
    for (CLinkListNode* n = list.GetTail(); n; n = n->GetPrev())
        back.insert(back.begin(), static_cast<Item*>(n)->key);
    EXPECT_EQ(keys, back);
    EXPECT_EQ(static_cast<int>(keys.size()), list.GetCount());
    return keys;
}

// Positive while the listed node ranks above the new key: 5 against 3 gives 2, so the search moves
// on. This yields descending order.
int CompareKeys(CLinkListNode* node, void* key) {
    return static_cast<Item*>(node)->key - static_cast<Item*>(key)->key;
}

unsigned char KeyIs(CLinkListNode* node, void* data) {
    return static_cast<Item*>(node)->key == *static_cast<int*>(data) ? 1 : 0;
}

}  // namespace

TEST(CLinkList, InsertRemoveKeepsBothDirections) {
    CLinkList list;
    Item x(1), y(2), z(3), w(4), v(5);
    // Insert puts a node at the head, so 1 then 2 gives 2 1, and only InsertAtEnd places 3 behind
    // them.
    list.Insert(&x);
    list.Insert(&y);
    list.InsertAtEnd(&z);
    EXPECT_EQ(Keys(list), (std::vector<int>{2, 1, 3}));
    list.InsertAfter(&y, &w);
    list.InsertBefore(&z, &v);
    EXPECT_EQ(Keys(list), (std::vector<int>{2, 4, 1, 5, 3}));
    list.Remove(&x);
    EXPECT_EQ(Keys(list), (std::vector<int>{2, 4, 5, 3}));
    EXPECT_EQ(x.GetOwner(), nullptr);
    EXPECT_EQ(x.GetNext(), nullptr);
    EXPECT_EQ(x.GetData(), &x);  // unlinking keeps the data pointer
    list.Remove(&y);
    list.Remove(&z);
    EXPECT_EQ(Keys(list), (std::vector<int>{4, 5}));
    list.Remove(&x);  // not linked: ignored
    list.Insert(nullptr);
    EXPECT_EQ(list.GetCount(), 2);

    // A node of another list is removed there.
    CLinkList other;
    other.InsertAtEnd(&x);
    other.InsertAtEnd(&y);
    // The call goes to the wrong list on purpose. The node's owner decides, so the other list
    // loses x and this one keeps both its nodes.
    list.Remove(&x);
    EXPECT_EQ(Keys(other), (std::vector<int>{2}));
    EXPECT_EQ(Keys(list), (std::vector<int>{4, 5}));
    y.RemoveFromList();
    EXPECT_EQ(other.GetCount(), 0);
    EXPECT_EQ(other.GetHead(), nullptr);
    EXPECT_EQ(other.GetTail(), nullptr);

    // RemoveAll resets the links and owner of the nodes it drops, unlike Clear, which is tested
    // further down.
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(w.GetOwner(), nullptr);
    EXPECT_EQ(v.GetPrev(), nullptr);
}

TEST(CLinkList, SortedInsertPutsNewBeforeEqual) {
    CLinkList list;
    Item a(5), b(3), c(5), d(1), e(9);
    for (Item* it : {&a, &b, &c, &d, &e})
        list.InsertSorted(CompareKeys, it);
    // compare(n, key) <= 0 stops at the first node not above the new key.
    EXPECT_EQ(Keys(list), (std::vector<int>{9, 5, 5, 3, 1}));
    CLinkListNode* second = list.GetHead()->GetNext();
    EXPECT_EQ(second, &c);  // the newer of the equal keys comes first
    EXPECT_EQ(list.GetTail(), &d);
}

TEST(CLinkList, FindByDataOrPredicate) {
    CLinkList list;
    Item a(1), b(2), c(2);
    int tag = 0;
    list.InsertAtEnd(&a, &tag);
    list.InsertAtEnd(&b);
    list.InsertAtEnd(&c);
    EXPECT_EQ(list.Find(nullptr, nullptr, &tag), &a);
    EXPECT_EQ(list.Find(nullptr, nullptr, &b), &b);  // linked without data: its own address
    int two = 2;
    // A null start means the search begins at the head, so the first of the two equal keys is
    // found. A given start node is itself examined.
    EXPECT_EQ(list.Find(nullptr, KeyIs, &two), &b);
    EXPECT_EQ(list.Find(&c, KeyIs, &two), &c);
    // KeyIs dereferences its data, so a null must end the search before the predicate is called.
    EXPECT_EQ(list.Find(nullptr, KeyIs, nullptr), nullptr);
    int nine = 9;
    EXPECT_EQ(list.Find(nullptr, KeyIs, &nine), nullptr);
    list.Clear();  // forgets the nodes without touching them
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(a.GetOwner(), &list);
}

TEST(CByteBuffer, ReserveGrowsOnlyAndKeepsPrefix) {
    CByteBuffer empty(0);
    EXPECT_EQ(empty.Begin(), nullptr);
    EXPECT_EQ(empty.Capacity(), 0);

    CByteBuffer b(32);
    ASSERT_EQ(b.Capacity(), 32);
    for (int i = 0; i < 32; ++i)
        b.Begin()[i] = static_cast<unsigned char>(i + 1);
    unsigned char* before = b.Begin();
    // A smaller request must not move the block, since callers may hold the pointer.
    b.Reserve(16, 0);
    EXPECT_EQ(b.Begin(), before);
    EXPECT_EQ(b.Capacity(), 32);
    // The second argument is the number of bytes carried into the new block. Only those ten are
    // checked, not the 32 that were filled.
    b.Reserve(64, 10);
    ASSERT_EQ(b.Capacity(), 64);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(b.Begin()[i], i + 1);

    b.Swap(empty);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(empty.Capacity(), 64);
    empty.Clear();
    EXPECT_EQ(empty.Begin(), nullptr);
    EXPECT_EQ(empty.End(), nullptr);
}

TEST(Vector, GrowsByStepAndInserts) {
    Vector<int> v;
    std::vector<int> capacities;
    for (int i = 0; i < 12; ++i) {
        v.addElement(i);
        if (capacities.empty() || capacities.back() != v.capacity())
            capacities.push_back(v.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12}));
    v.removeElementAt(11);
    v.removeElementAt(10);  // 0..9, capacity 12
    // Ten elements in twelve slots leave room, so the others shift up in place and the capacity
    // stays.
    v.insertElementAt(-1, 0);
    EXPECT_EQ(v.capacity(), 12);
    EXPECT_EQ(v.elementAt(0), -1);
    EXPECT_EQ(v.elementAt(1), 0);
    EXPECT_EQ(v.lastElement(), 9);
    v.insertElementAt(100, v.size());  // appends
    EXPECT_EQ(v.lastElement(), 100);
    EXPECT_EQ(v.size(), 12);
    v.insertElementAt(50, 5);  // full: grows
    EXPECT_EQ(v.capacity(), 16);
    const int expected[] = {-1, 0, 1, 2, 3, 50, 4, 5, 6, 7, 8, 9, 100};
    ASSERT_EQ(v.size(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(v[i], expected[i]);
    EXPECT_EQ(v.indexOf(50), 5);
    EXPECT_EQ(v.indexOf(50, 6), -1);
    // A start index outside the elements, below zero or equal to the size, finds nothing.
    EXPECT_EQ(v.indexOf(50, -1), -1);
    EXPECT_EQ(v.indexOf(50, 13), -1);
    v.removeElementAt(13);
    v.removeElementAt(-1);
    EXPECT_EQ(v.size(), 13);
}

TEST(Vector, RemovalAndSetSize) {
    Vector<int> four;
    four.addElement(7);
    four.removeElementAt(0);
    EXPECT_EQ(four.size(), 0);
    EXPECT_EQ(four.capacity(), 4);

    Vector<int> one;
    // With a block of exactly one slot, removing the element leaves no block at all, while the
    // block of four above is kept. The next add must cope with the null block.
    one.ensureCapacity(1);
    one.addElement(7);
    one.removeElementAt(0);
    EXPECT_EQ(one.size(), 0);
    EXPECT_EQ(one.capacity(), 0);
    EXPECT_EQ(one.data(), nullptr);
    one.addElement(8);
    EXPECT_EQ(one.elementAt(0), 8);
    EXPECT_EQ(one.capacity(), 4);

    Vector<int*> p;
    // Setting the size allocates exactly what is asked, not a multiple of the growth step, and the
    // new pointers are null.
    p.setSize(5);
    EXPECT_EQ(p.size(), 5);
    EXPECT_EQ(p.capacity(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p[i], nullptr);
    p.setSize(2);
    EXPECT_EQ(p.capacity(), 5);
    p.setSize(4);
    EXPECT_EQ(p[3], nullptr);
    p.setSize(-1);
    EXPECT_EQ(p.size(), 4);

    Vector<int> none;
    none.setGrowthStep(0);
    none.addElement(1);  // no room can ever be made
    EXPECT_EQ(none.size(), 0);
    Vector<int> full;
    full.addElement(1);
    // The first add already gave four slots, so this request changes nothing. With a step of zero,
    // three of the next four adds fit and the last is dropped, as is the insert.
    full.ensureCapacity(1);
    full.setGrowthStep(0);
    for (int i = 0; i < 4; ++i)
        full.addElement(2);
    full.insertElementAt(3, 0);
    EXPECT_EQ(full.size(), 4);
    EXPECT_EQ(full.capacity(), 4);
}

TEST(Vector, ElementsWithOwnCopiesAndSelfReference) {
    Vector<CStrWChar> v;
    for (const char* s : {"zero", "one", "two", "three"})
        v.addElement(CStrWChar(s));
    ASSERT_EQ(v.capacity(), 4);
    // The vector is full: the value lives in the block that growth replaces.
    v.addElement(v.elementAt(1));
    v.insertElementAt(v.elementAt(0), 2);  // spare room: elements shift under the value
    const char* expected[] = {"zero", "one", "zero", "two", "three", "one"};
    ASSERT_EQ(v.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(v[i].GetBuffer(), expected[i]);

    Vector<CStrWChar> copy(v);
    v.removeElementAt(0);
    EXPECT_STREQ(copy[0].GetBuffer(), "zero");
    // Both slots hold "one" after the removal, so different buffers prove that the copy owns its
    // strings.
    EXPECT_NE(copy[1].GetBuffer(), v[0].GetBuffer());
    Vector<CStrWChar> assigned;
    assigned.addElement(CStrWChar("old"));
    assigned = v;
    // Self-assignment must not release the elements before they are copied.
    assigned = assigned;
    EXPECT_EQ(assigned.size(), 5);
    EXPECT_STREQ(assigned[0].GetBuffer(), "one");
    // Slot 2 held "two" before the shrink and must come back as a default string with no buffer.
    assigned.setSize(1);
    assigned.setSize(3);
    EXPECT_EQ(assigned[2].GetBuffer(), nullptr);
    v.removeAllElements();
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.getGrowthStep(), 4);
}

namespace {
int g_deleted = 0;
struct Owned {
    ~Owned() { ++g_deleted; }
};
}  // namespace

TEST(Vector, SafeDeleteSkipsNulls) {
    Vector<Owned*> v;
    v.addElement(new Owned);
    v.addElement(nullptr);
    v.addElement(new Owned);
    g_deleted = 0;
    SAFE_DELETE_VECTOR(v);
    // Two of the three entries are real objects. The macro also releases the vector's own block,
    // hence the zero capacity.
    EXPECT_EQ(g_deleted, 2);
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.capacity(), 0);
}
