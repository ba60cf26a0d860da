#pragma once

#include "disk/spacescan/spacescanresult.h"

#include <QList>
#include <algorithm>
#include <functional>
#include <vector>

// The N largest files met so far, kept in a min-heap by size so that a file
// larger than the smallest kept one replaces it in one removal and one
// insertion. A file of the same size as the smallest kept one does not
// displace it: of equal files the one found first stays.
class LargestFiles {
public:
    explicit LargestFiles(int capacity) : m_capacity(size_t(qMax(1, capacity))) {}

    // Whether a file of this size would be kept (before its path is built).
    bool wouldKeep(quint64 size) const { return m_heap.size() < m_capacity || m_heap.front().sizeBytes < size; }

    void offer(SpaceEntry entry)
    {
        if (!wouldKeep(entry.sizeBytes))
            return;
        if (m_heap.size() == m_capacity) {
            std::pop_heap(m_heap.begin(), m_heap.end(), bySizeDescending);
            m_heap.pop_back();
        }
        m_heap.push_back(std::move(entry));
        std::push_heap(m_heap.begin(), m_heap.end(), bySizeDescending);
    }

    int count() const { return int(m_heap.size()); }

    // The kept files, largest first (equal sizes in no fixed order).
    QList<SpaceEntry> takeLargestFirst()
    {
        std::sort(m_heap.begin(), m_heap.end(), bySizeDescending);
        QList<SpaceEntry> list(m_heap.begin(), m_heap.end());
        m_heap.clear();
        return list;
    }

private:
    // Used as the heap's "less than", this keeps the smallest size at the front.
    static bool bySizeDescending(const SpaceEntry& a, const SpaceEntry& b) { return a.sizeBytes > b.sizeBytes; }

    size_t m_capacity;
    std::vector<SpaceEntry> m_heap;
};
