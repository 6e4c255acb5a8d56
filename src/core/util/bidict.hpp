#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace pebble {

// A key-to-value table that also knows, for each value, the keys mapping to it in the order
// they were set. Both sides are ordered maps, so K and V need operator<.
template <typename K, typename V>
class Bidict {
public:
    Bidict() = default;
    Bidict(std::initializer_list<std::pair<K, V>> entries) {
        for (const auto& [key, value] : entries) set(key, value);
    }

    // Maps `key` to `value`; the key leaves its old value's list and goes to the end of the new
    // one, also when the value stays the same.
    void set(const K& key, const V& value) {
        if (const auto it = values_.find(key); it != values_.end()) {
            unlink(key, it->second);
            it->second = value;
        } else {
            values_.emplace(key, value);
        }
        keys_[value].push_back(key);
    }

    // Removes `key`; returns whether it was there. A value left with no key disappears.
    bool erase(const K& key) {
        const auto it = values_.find(key);
        if (it == values_.end()) return false;
        unlink(key, it->second);
        values_.erase(it);
        return true;
    }

    // The value of `key`, or nullptr when the key is absent.
    const V* find(const K& key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

    // The keys mapping to `value`, in the order they were set; empty when there are none.
    std::vector<K> keys_of(const V& value) const {
        const auto it = keys_.find(value);
        return it == keys_.end() ? std::vector<K>{} : it->second;
    }

    std::size_t size() const { return values_.size(); }

private:
    void unlink(const K& key, const V& value) {
        const auto list = keys_.find(value);
        std::erase(list->second, key);
        if (list->second.empty()) keys_.erase(list);
    }

    std::map<K, V> values_;
    std::map<V, std::vector<K>> keys_;
};

}  // namespace pebble
