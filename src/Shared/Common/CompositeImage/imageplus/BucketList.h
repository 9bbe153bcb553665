#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Export.h"

// The base of whatever a host keeps in a colour list. The list only stores and releases its items.
class ORVAND_API ColorBucketItem {
public:
    virtual ~ColorBucketItem() = default;
};

// An item with its key.
template <typename Item, typename Key>
class ORVAND_API Bucket {
public:
    Bucket() = default;
    Bucket(Item* item, Key index) : m_item(item), m_index(index) {}

    Item* GetItem() const { return m_item; }
    void SetItem(Item* item) { m_item = item; }
    Key GetIndex() const { return m_index; }
    void SetIndex(Key index) { m_index = index; }

private:
    Item* m_item = nullptr;
    Key m_index = 0;
};

// A growing array of buckets that can be sorted and searched by key. A list that owns its items deletes them when it
// is cleared or destroyed, which is why no list can be copied.
template <typename Item, typename Key>
class ORVAND_API BucketList {
public:
    using Entry = Bucket<Item, Key>;

    explicit BucketList(bool ownsItems = false) : m_ownsItems(ownsItems) { Grow(); }
    BucketList(const BucketList&) = delete;
    BucketList& operator=(const BucketList&) = delete;
    virtual ~BucketList() { Clear(); }

    // Equal keys come in no particular order.
    virtual void Sort() {
        std::ranges::sort(m_buckets, [](const Entry& a, const Entry& b) { return CompareBuckets(a, b) < 0; });
    }

    void Append(Key key, Item* item) {
        if (m_buckets.size() == m_buckets.capacity()) Grow();
        m_buckets.emplace_back(item, key);
    }

    void Insert(Item* item, Key key) {
        Append(key, item);
        Sort();
    }

    // The list must be sorted. The bucket stays where it is until the list changes.
    Entry* Find(Key key) {
        const auto found = std::ranges::lower_bound(m_buckets, key, {}, &Entry::GetIndex);
        return found != m_buckets.end() && found->GetIndex() == key ? &*found : nullptr;
    }

    uint64_t Count() const { return m_buckets.size(); }

    void Clear() {
        if (m_ownsItems) DeleteItems();
        m_buckets.clear();
    }

protected:
    void Grow() { m_buckets.reserve(std::max(kFirstCapacity, 2 * m_buckets.capacity())); }

    static int CompareBuckets(const Entry& a, const Entry& b) {
        return (a.GetIndex() > b.GetIndex()) - (a.GetIndex() < b.GetIndex());
    }

private:
    static constexpr size_t kFirstCapacity = 8;

    // An item that is listed under several keys is still deleted once.
    void DeleteItems() {
        std::ranges::sort(m_buckets, {}, &Entry::GetItem);
        const auto sameItem = [](const Entry& a, const Entry& b) { return a.GetItem() == b.GetItem(); };
        m_buckets.erase(std::unique(m_buckets.begin(), m_buckets.end(), sameItem), m_buckets.end());
        for (const Entry& bucket : m_buckets) delete bucket.GetItem();
    }

    std::vector<Entry> m_buckets;
    bool m_ownsItems;
};

extern template class Bucket<ColorBucketItem, int32_t>;
extern template class BucketList<ColorBucketItem, int32_t>;
