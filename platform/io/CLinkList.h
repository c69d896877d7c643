#pragma once
// An intrusive doubly linked list: the listed objects derive from CLinkListNode.
// Linking and unlinking take constant time and never allocate. Destroying a list
// or a node leaves the links alone.

class CLinkList;

class CLinkListNode {
public:
    CLinkListNode();
    virtual ~CLinkListNode();

    // Owner, links and data all null; the neighbours are not told.
    void Clear();
    void RemoveFromList();

    CLinkList* GetOwner() const { return m_pOwner; }
    CLinkListNode* GetNext() const { return m_pNext; }
    CLinkListNode* GetPrev() const { return m_pPrev; }
    // The pointer given when the node was linked, or the node itself.
    void* GetData() const { return m_pData; }

private:
    friend class CLinkList;

    CLinkList* m_pOwner;
    CLinkListNode* m_pNext;
    CLinkListNode* m_pPrev;
    void* m_pData;
};

class CLinkList {
public:
    // compare(node, key): the new node goes before the first node for which it
    // returns <= 0. predicate(node, data): non-zero for a match.
    typedef int (*CompareFn)(CLinkListNode* node, void* key);
    typedef unsigned char (*PredicateFn)(CLinkListNode* node, void* data);

    CLinkList();
    virtual ~CLinkList();

    // Forgets the nodes without touching them.
    void Clear();

    void Insert(CLinkListNode* node, void* data = nullptr);
    void InsertAtEnd(CLinkListNode* node, void* data = nullptr);
    // A null anchor means the head (Before) or the tail (After).
    void InsertBefore(CLinkListNode* anchor, CLinkListNode* node, void* data = nullptr);
    void InsertAfter(CLinkListNode* anchor, CLinkListNode* node, void* data = nullptr);
    void InsertSorted(CompareFn compare, CLinkListNode* node, void* data = nullptr);

    // A node of another list is removed from that list.
    void Remove(CLinkListNode* node);
    void RemoveAll();

    // From start (the head when null); without a predicate, the node whose data
    // pointer equals data. Null when data is null or nothing matches.
    CLinkListNode* Find(CLinkListNode* start, PredicateFn predicate, void* data) const;

    CLinkListNode* GetHead() const { return m_pHead; }
    CLinkListNode* GetTail() const { return m_pTail; }
    int GetCount() const { return m_count; }

private:
    CLinkList(const CLinkList&) = delete;
    CLinkList& operator=(const CLinkList&) = delete;

    void Link(CLinkListNode* node, void* data);

    CLinkListNode* m_pHead;
    CLinkListNode* m_pTail;
    int m_count;
};
