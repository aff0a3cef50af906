#pragma once

#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A hash map that keeps the nodes of the entries it erases and fills them again for the
// entries that come next. The pairs of touching colliders come and go every few steps;
// with their nodes reused, a step allocates nothing once the map has seen its largest
// crowd of pairs.
template <typename Key, typename Value, typename Hash>
class RecyclingMap {
    using Map = std::unordered_map<Key, Value, Hash>;

public:
    using iterator = typename Map::iterator;

    // The entry of `key`, added with `value` when there is none yet; true when added.
    std::pair<iterator, bool> try_emplace(const Key& key, const Value& value = Value{}) {
        if (auto found = map_.find(key); found != map_.end()) return {found, false};
        if (spare_.empty()) return map_.try_emplace(key, value);
        typename Map::node_type node = std::move(spare_.back());
        spare_.pop_back();
        node.key() = key;
        node.mapped() = value;
        return {map_.insert(std::move(node)).position, true};
    }

    iterator erase(iterator it) {
        iterator next = std::next(it);
        typename Map::node_type node = map_.extract(it);
        node.mapped() = Value{};  // let go of what the entry held
        spare_.push_back(std::move(node));
        return next;
    }

    template <typename Predicate>
    void erase_if(Predicate gone) {
        for (auto it = map_.begin(); it != map_.end();) it = gone(*it) ? erase(it) : std::next(it);
    }

    iterator begin() { return map_.begin(); }
    iterator end() { return map_.end(); }
    std::size_t count(const Key& key) const { return map_.count(key); }
    bool empty() const { return map_.empty(); }
    std::size_t size() const { return map_.size(); }

private:
    Map map_;
    std::vector<typename Map::node_type> spare_;
};

}  // namespace engine
