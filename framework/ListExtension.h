#pragma once
// Random choices over arrays and lists: weighted and uniform picks, the last item, in-place shuffle.
// Every number comes from Engine::Random, so a fixed seed repeats the choices.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Tamsel {

class ListExtension {
public:
    // The weight of an item; element types of a weighted choice implement it.
    template <class T>
    class IPropability {
    public:
        virtual ~IPropability() = default;
        virtual float Get(T& item) = 0;
    };

    // A weighted pick: weight-0 entries are never chosen except as the final fallback (all zero, or
    // the random value exactly 1), which is the last index. Empty gives -1.
    static int ChooseId(const std::vector<float>& probs) {
        return Walk(probs.size(), [&](std::size_t i) { return probs[i]; });
    }
    // The same walk; every weight is read through the first element's accessor.
    template <class T>
    static int ChooseId(std::span<T> probs) {
        static_assert(std::is_base_of_v<IPropability<T>, T>, "the element type must implement ListExtension::IPropability of itself");
        return Walk(probs.size(), [&](std::size_t i) {
            IPropability<T>& weigh = probs[0];
            return weigh.Get(probs[i]);
        });
    }
    template <class T>
    static T& Choose(std::span<T> probs) {
        return At(probs, ChooseId(probs));
    }

    template <class T>
    static T& GetLastItem(std::span<T> a) {
        return At(a, static_cast<int>(a.size()) - 1);
    }

    template <class T>
    static T& GetRandItem(std::span<T> list) {
        if (list.empty()) throw std::out_of_range("ListExtension.GetRandItem: the list is empty");
        return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    static T& GetRandItem(std::vector<T>& list) {
        return GetRandItem(std::span<T>(list));
    }

    // Each position is swapped with one drawn from the whole range, not only the unshuffled part:
    // n draws for n elements.
    template <class T>
    static void Shuffle(std::span<T> array) {
        const int n = static_cast<int>(array.size());
        for (int i = 0; i < n; ++i) {
            int j = Engine::Random::Range(0, n);
            std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& array) {
        Shuffle(std::span<T>(array));
    }

private:
    template <class Weight>
    static int Walk(std::size_t count, Weight weight) {
        float total = 0;
        for (std::size_t i = 0; i < count; ++i) total += weight(i);
        float r = total * Engine::Random::value();
        for (std::size_t i = 0; i < count; ++i) {
            float w = weight(i);
            if (r < w) return static_cast<int>(i);
            r -= w;
        }
        return static_cast<int>(count) - 1;
    }
    template <class T>
    static T& At(std::span<T> a, int index) {
        if (index < 0) throw std::out_of_range("ListExtension: the array is empty");
        return a[static_cast<std::size_t>(index)];
    }
};

}  // namespace Tamsel
