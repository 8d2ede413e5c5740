#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>

// A map that enumerates its entries in the order their keys were first added, as the server's catalogues
// list them. A key assigned again keeps its first position. Elements never move, so pointers to them stay
// valid until the entry is removed.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(const OrderedMap& other) {
        for (const value_type& entry : other.entries)
            try_emplace(entry.first, entry.second);
    }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            OrderedMap copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    // A moved list keeps its nodes, so the index stays valid.
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void clear() {
        index.clear();
        entries.clear();
    }

    iterator find(const Key& key) {
        auto found = index.find(key);
        return found == index.end() ? entries.end() : found->second;
    }
    const_iterator find(const Key& key) const {
        auto found = index.find(key);
        return found == index.end() ? entries.end() : const_iterator(found->second);
    }
    bool contains(const Key& key) const { return index.contains(key); }

    // Adds the entry unless the key is present; the bool tells whether it was added.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        auto found = index.find(key);
        if (found != index.end())
            return {found->second, false};
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(std::forward<Args>(args)...));
        iterator added = std::prev(entries.end());
        index.emplace(added->first, added);
        return {added, true};
    }
    template <class V>
    std::pair<iterator, bool> emplace(const Key& key, V&& value) {
        return try_emplace(key, std::forward<V>(value));
    }
    template <class V>
    std::pair<iterator, bool> insert_or_assign(const Key& key, V&& value) {
        auto found = index.find(key);
        if (found == index.end())
            return try_emplace(key, std::forward<V>(value));
        found->second->second = std::forward<V>(value);
        return {found->second, false};
    }

    // Removes the key's entry; false when there was none.
    bool erase(const Key& key) {
        auto found = index.find(key);
        if (found == index.end())
            return false;
        entries.erase(found->second);
        index.erase(found);
        return true;
    }

    Value& at(const Key& key) {
        auto found = index.find(key);
        if (found == index.end())
            throw std::out_of_range("OrderedMap::at: no such key");
        return found->second->second;
    }
    const Value& at(const Key& key) const { return const_cast<OrderedMap&>(*this).at(key); }

private:
    std::list<value_type> entries;
    std::map<Key, iterator> index;
};
