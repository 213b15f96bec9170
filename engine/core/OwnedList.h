/*
 * Holds _size constructed unique pointers at the front of a raw block of _capacity slots; the
 * slots behind them are uninitialised memory. push_back and insert grow the block through reserve,
 * while erase, clear and the destructor shrink through resize. Growth moves the items to a new
 * block, so iterators and references taken earlier are then invalid.
 */
#pragma once
// The owning list of a scene object's children or components: what the engine needs of a vector of
// unique pointers, in 16 bytes instead of 24 (32-bit size and capacity). Every scene object holds two.
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

namespace Engine {

template <class T>
class OwnedList {
public:
    using value_type = std::unique_ptr<T>;
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    // The source is left with no block and zero counts, so its destructor frees nothing and it can
    // be filled again.
    OwnedList(OwnedList&& o) noexcept
        : _items(std::exchange(o._items, nullptr)), _size(std::exchange(o._size, 0)), _capacity(std::exchange(o._capacity, 0)) {}
    ~OwnedList() {
        clear();
        Free(_items, _capacity);
    }

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    value_type& operator[](std::size_t i) { return _items[i]; }
    const value_type& operator[](std::size_t i) const { return _items[i]; }
    value_type& front() { return _items[0]; }
    // Needs a non-empty list: with _size 0 the unsigned index wraps to 4294967295.
    value_type& back() { return _items[_size - 1]; }
    iterator begin() { return _items; }
    iterator end() { return _items + _size; }
    const_iterator begin() const { return _items; }
    const_iterator end() const { return _items + _size; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void reserve(std::size_t n) {
        if (n <= _capacity) return;
        value_type* grown = std::allocator<value_type>().allocate(n);
        for (std::uint32_t i = 0; i < _size; ++i) {
            std::construct_at(grown + i, std::move(_items[i]));
            std::destroy_at(_items + i);
        }
        Free(_items, _capacity);
        _items = grown;
        _capacity = static_cast<std::uint32_t>(n);
    }
    void push_back(value_type v) {
        // Capacity runs 1, 2, 4, 8; it is widened before doubling so the product cannot wrap at 32
        // bits.
        if (_size == _capacity) reserve(_capacity ? 2 * std::size_t{_capacity} : 1);
        std::construct_at(_items + _size, std::move(v));
        ++_size;
    }
    iterator insert(const_iterator at, value_type v) {
        // Taken before reserve, which may free the block that `at` points into.
        std::size_t index = static_cast<std::size_t>(at - _items);
        if (_size == _capacity) reserve(_capacity ? 2 * std::size_t{_capacity} : 1);
        // The shift below assigns, so the new last slot must first exist as a null pointer.
        // Inserting X at 1 in [A, B] goes [A, B, null], [A, null, B], [A, X, B].
        std::construct_at(_items + _size);
        for (std::size_t i = _size; i > index; --i) _items[i] = std::move(_items[i - 1]);
        _items[index] = std::move(v);
        ++_size;
        return _items + index;
    }
    iterator erase(const_iterator at) {
        std::size_t index = static_cast<std::size_t>(at - _items);
        // Moving the next pointer over slot `index` deletes the object held there; the last slot
        // ends up null and resize drops it. `at` must point at an element, not at end().
        for (std::size_t i = index; i + 1 < _size; ++i) _items[i] = std::move(_items[i + 1]);
        resize(_size - 1u);
        return _items + index;
    }
    // Only ever shrinks: the dropped tail is freed, first to last.
    void resize(std::size_t n) {
        for (std::size_t i = n; i < _size; ++i) std::destroy_at(_items + i);
        if (n < _size) _size = static_cast<std::uint32_t>(n);
    }
    void clear() { resize(0); }

private:
    // deallocate must get the same count that allocate was given, which is why reserve stores
    // exactly n.
    static void Free(value_type* items, std::uint32_t capacity) {
        if (items) std::allocator<value_type>().deallocate(items, capacity);
    }

    value_type* _items = nullptr;
    std::uint32_t _size = 0;
    std::uint32_t _capacity = 0;
};

}  // namespace Engine
