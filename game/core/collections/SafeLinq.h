#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>

// Maximum, minimum and counting that give the empty value of the type for an empty sequence instead of
// failing.
class SafeLinq {
    template <class T>
    static constexpr bool IsDictionary = requires {
        typename T::key_type;
        typename T::mapped_type;
    };

public:
    // The greatest element; ties keep the earliest.
    template <std::ranges::input_range Sequence>
    requires(!IsDictionary<Sequence>) static std::ranges::range_value_t<Sequence> Max(
        const Sequence& source) {
        return Best(source, [](const auto& element, const auto& best) { return Compare(element, best) > 0; });
    }
    // The least element; ties keep the earliest.
    template <std::ranges::input_range Sequence>
    requires(!IsDictionary<Sequence>) static std::ranges::range_value_t<Sequence> Min(
        const Sequence& source) {
        return Best(source, [](const auto& element, const auto& best) { return Compare(element, best) < 0; });
    }
    // The entry with the greatest key, in the dictionary's order; ties keep the earliest.
    template <class Dictionary>
    requires IsDictionary<Dictionary>
    static std::pair<typename Dictionary::key_type, typename Dictionary::mapped_type> Max(
        const Dictionary& source) {
        return BestEntry(source, [](const auto& key, const auto& best) { return Compare(key, best) > 0; });
    }
    // The entry with the least key, in the dictionary's order; ties keep the earliest.
    template <class Dictionary>
    requires IsDictionary<Dictionary>
    static std::pair<typename Dictionary::key_type, typename Dictionary::mapped_type> Min(
        const Dictionary& source) {
        return BestEntry(source, [](const auto& key, const auto& best) { return Compare(key, best) < 0; });
    }

    // Throws std::invalid_argument for an empty predicate and std::overflow_error past the int range.
    template <std::ranges::input_range Sequence, class Predicate>
    static int Count(const Sequence& source, const Predicate& predicate) {
        if constexpr (std::is_constructible_v<bool, const Predicate&>) {
            if (!static_cast<bool>(predicate))
                throw std::invalid_argument("Value cannot be null. (Parameter 'predicate')");
        }
        int count = 0;
        for (const auto& element : source) {
            if (!predicate(element))
                continue;
            if (count == std::numeric_limits<int>::max()) {
                throw std::overflow_error("Arithmetic operation resulted in an overflow.");
            }
            ++count;
        }
        return count;
    }

private:
    // Three-way comparison in which NaN is below every number, as the system's comparer orders floats.
    template <class T>
    static int Compare(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a) || std::isnan(b))
                return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
        }
        if (a < b)
            return -1;
        if (b < a)
            return 1;
        return 0;
    }

    template <class Sequence, class Better>
    static std::ranges::range_value_t<Sequence> Best(const Sequence& source, Better better) {
        auto it = std::ranges::begin(source);
        auto end = std::ranges::end(source);
        if (it == end)
            return {};
        std::ranges::range_value_t<Sequence> best = *it;
        for (++it; it != end; ++it) {
            if (better(*it, best))
                best = *it;
        }
        return best;
    }

    template <class Dictionary, class Better>
    static std::pair<typename Dictionary::key_type, typename Dictionary::mapped_type> BestEntry(
        const Dictionary& source, Better better) {
        auto it = std::ranges::begin(source);
        auto end = std::ranges::end(source);
        if (it == end)
            return {};
        auto best = it;
        for (++it; it != end; ++it) {
            if (better(it->first, best->first))
                best = it;
        }
        return {best->first, best->second};
    }
};
