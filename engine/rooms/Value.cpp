#include "engine/rooms/Value.h"

#include <cmath>
#include <functional>
#include <type_traits>

namespace engine::rooms {
namespace {

std::size_t Combine(std::size_t seed, std::size_t hash) {
    return seed ^ (hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class T>
std::size_t HashFloat(T value) {
    if (std::isnan(value)) {
        return 0x7fc00000;
    }
    return value == T(0) ? 0 : std::hash<T>{}(value);
}

template <class Key>
std::size_t HashTable(const OrderedTable<Key>& table) {
    std::size_t sum = table.Size();
    for (const auto& [key, value] : table) {
        sum += Combine(OrderedTable<Key>::HashKey(key), value.Hash());
    }
    return sum;
}

}  // namespace

bool operator==(const CustomObject& a, const CustomObject& b) {
    if (a.object_ == b.object_) {
        return true;
    }
    if (a.type_ == nullptr || b.type_ == nullptr || *a.type_ != *b.type_) {
        return false;
    }
    return a.equals_ != nullptr && a.equals_(a.object_.get(), b.object_.get());
}

const std::string& Value::AsString() const {
    static const std::string empty;
    const std::string* value = Get<std::string>();
    return value != nullptr ? *value : empty;
}

std::size_t Value::Hash() const {
    std::size_t seed = data_.index();
    auto content = [](const auto& value) -> std::size_t {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
            return 0;
        } else if constexpr (std::is_floating_point_v<T>) {
            return HashFloat(value);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return std::hash<T>{}(value);
        } else if constexpr (std::is_same_v<T, ByteArray>) {
            return std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
        } else if constexpr (std::is_same_v<T, IntArray> || std::is_same_v<T, Array>) {
            std::size_t hash = value.size();
            for (const auto& item : value) {
                if constexpr (std::is_same_v<T, Array>) {
                    hash = Combine(hash, item.Hash());
                } else {
                    hash = Combine(hash, std::hash<std::int32_t>{}(item));
                }
            }
            return hash;
        } else if constexpr (std::is_same_v<T, CustomValue>) {
            return value.code;
        } else {
            return HashTable(value);
        }
    };
    return Combine(seed, std::visit(content, data_));
}

bool operator==(const Value& a, const Value& b) {
    if (a.data_.index() != b.data_.index()) {
        return false;
    }
    return std::visit(
        [&b](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const T& right = *std::get_if<T>(&b.data_);
            if constexpr (std::is_floating_point_v<T>) {
                return left == right || (std::isnan(left) && std::isnan(right));
            } else {
                return left == right;
            }
        },
        a.data_);
}

}  // namespace engine::rooms
