/*
 * Keeps objects in order through links stored in the objects themselves, so the list neither
 * allocates nor owns them. The insert methods all end in InsertBefore or InsertAfter, which record
 * this list as the node's owner, and Remove uses that owner to find the right list. Head, tail and
 * count change together in these methods. A node has room for one list at a time and must be
 * unlinked before it is inserted again.
 */
#include "platform/io/CLinkList.h"

CLinkListNode::CLinkListNode() : m_pOwner(nullptr), m_pNext(nullptr), m_pPrev(nullptr), m_pData(nullptr) {}

CLinkListNode::~CLinkListNode() {}

void CLinkListNode::Clear() {
    m_pOwner = nullptr;
    m_pNext = nullptr;
    m_pPrev = nullptr;
    m_pData = nullptr;
}

void CLinkListNode::RemoveFromList() {
    if (m_pOwner)
        m_pOwner->Remove(this);
}

CLinkList::CLinkList() : m_pHead(nullptr), m_pTail(nullptr), m_count(0) {}

CLinkList::~CLinkList() {}

void CLinkList::Clear() {
    m_pHead = nullptr;
    m_pTail = nullptr;
    m_count = 0;
}

void CLinkList::Insert(CLinkListNode* node, void* data) { InsertBefore(m_pHead, node, data); }

void CLinkList::InsertAtEnd(CLinkListNode* node, void* data) { InsertAfter(m_pTail, node, data); }

// Overwrites the owner without unlinking from an earlier list. With null data the node stands for
// itself, so GetData on a linked node is not null.
void CLinkList::Link(CLinkListNode* node, void* data) {
    node->m_pOwner = this;
    node->m_pData = data ? data : node;
}

// The anchor has to be in this list already, as its owner is not compared.
void CLinkList::InsertBefore(CLinkListNode* anchor, CLinkListNode* node, void* data) {
    if (!node)
        return;
    Link(node, data);
    if (anchor) {
        node->m_pNext = anchor;
        // The anchor's old predecessor is read here, before the anchor's back link is redirected
        // to the new node.
        node->m_pPrev = anchor->m_pPrev;
    } else {
        node->m_pNext = m_pHead;
        node->m_pPrev = nullptr;
    }
    if (node->m_pPrev)
        node->m_pPrev->m_pNext = node;
    if (node->m_pNext)
        node->m_pNext->m_pPrev = node;
    if (!anchor || anchor == m_pHead)
        m_pHead = node;
    // The tail is null only while the list is empty, so the first node becomes both head and tail.
    if (!m_pTail)
        m_pTail = node;
    ++m_count;
}

void CLinkList::InsertAfter(CLinkListNode* anchor, CLinkListNode* node, void* data) {
    if (!node)
        return;
    Link(node, data);
    if (anchor) {
        node->m_pPrev = anchor;
        node->m_pNext = anchor->m_pNext;
    } else {
        node->m_pPrev = m_pTail;
        node->m_pNext = nullptr;
    }
    if (node->m_pPrev)
        node->m_pPrev->m_pNext = node;
    if (node->m_pNext)
        node->m_pNext->m_pPrev = node;
    if (!anchor || anchor == m_pTail)
        m_pTail = node;
    if (!m_pHead)
        m_pHead = node;
    ++m_count;
}

void CLinkList::InsertSorted(CompareFn compare, CLinkListNode* node, void* data) {
    if (!node)
        return;
    void* key = data ? data : node;
    for (CLinkListNode* n = m_pHead; n; n = n->m_pNext) {
        // With a compare that returns node minus key, the list runs downwards: inserting 5 into 9,
        // 5, 2 gives 4 for the 9 and 0 for the 5, so the new node lands before the equal one.
        if (compare(n, key) <= 0) {
            InsertBefore(n, node, data);
            return;
        }
    }
    InsertAfter(m_pTail, node, data);
}

void CLinkList::Remove(CLinkListNode* node) {
    if (!node || !node->m_pOwner)
        return;
    if (node->m_pOwner != this) {
        node->m_pOwner->Remove(node);
        return;
    }
    --m_count;
    // Head and tail are moved while the node's links are still intact; they are cleared last. The
    // data pointer is kept, and a second Remove does nothing because the owner is null.
    if (node == m_pHead)
        m_pHead = node->m_pNext;
    if (node == m_pTail)
        m_pTail = node->m_pPrev;
    if (node->m_pPrev)
        node->m_pPrev->m_pNext = node->m_pNext;
    if (node->m_pNext)
        node->m_pNext->m_pPrev = node->m_pPrev;
    node->m_pOwner = nullptr;
    node->m_pNext = nullptr;
    node->m_pPrev = nullptr;
}

void CLinkList::RemoveAll() {
    while (m_pHead)
        Remove(m_pHead);
}

CLinkListNode* CLinkList::Find(CLinkListNode* start, PredicateFn predicate, void* data) const {
    if (!data)
        return nullptr;
    // The start node itself is tested too. To continue after a match pass its successor, but check
    // it first: a null start begins again at the head.
    for (CLinkListNode* n = start ? start : m_pHead; n; n = n->m_pNext) {
        if (predicate ? predicate(n, data) != 0 : n->m_pData == data)
            return n;
    }
    return nullptr;
}
