#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine::rooms {

class Value;

// The hash of a table's string key, keyed by a random number drawn once per process so that nobody outside
// can choose keys that all fall in one place of a table's index.
std::size_t HashText(std::string_view text);

// A hashtable that keeps insertion order. Keys compare by value; equality of two tables ignores order.
template <class Key>
class OrderedTable {
public:
    using Entry = std::pair<Key, Value>;

    OrderedTable() = default;
    OrderedTable(std::initializer_list<Entry> entries);

    const Value* Find(const Key& key) const;
    Value* Find(const Key& key);
    bool Contains(const Key& key) const { return Position(key) != npos; }
    // Replaces the value of a present key in place, otherwise appends.
    void Set(Key key, Value value);
    bool Remove(const Key& key);

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    static std::size_t HashKey(const Key& key);

    friend bool operator==(const OrderedTable& a, const OrderedTable& b) {
        if (a.Size() != b.Size()) {
            return false;
        }
        for (const auto& [key, value] : a.entries_) {
            const Value* other = b.Find(key);
            if (other == nullptr || !(*other == value)) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // A table of text keys holding up to this many entries (a player's properties) keeps no index and is
    // searched along its entries: a copy of it takes one allocation rather than one a key. One key more
    // indexes them all.
    static constexpr std::size_t ScannedEntries = std::is_same_v<Key, std::string> ? 16 : 0;

    std::size_t Position(const Key& key) const;

    std::vector<Entry> entries_;
    // Key hash to position in entries_, so lookups stay cheap for tables read from the wire; the hashes are
    // keyed per process, so the wire cannot pick keys that share a bucket. Empty while the table is scanned.
    std::unordered_multimap<std::size_t, std::size_t> index_;
};

// A game object of a registered custom type, held without knowing its type.
class CustomObject {
public:
    CustomObject() = default;

    template <class T>
    static CustomObject Make(T value) {
        CustomObject object;
        object.object_ = std::make_shared<const T>(std::move(value));
        object.type_ = &typeid(T);
        if constexpr (std::equality_comparable<T>) {
            object.equals_ = [](const void* a, const void* b) {
                return *static_cast<const T*>(a) == *static_cast<const T*>(b);
            };
        }
        return object;
    }

    // nullptr when empty or of another type.
    template <class T>
    const T* Get() const {
        return Is(typeid(T)) ? static_cast<const T*>(object_.get()) : nullptr;
    }

    bool Is(const std::type_info& type) const { return type_ != nullptr && *type_ == type; }
    bool HasValue() const { return object_ != nullptr; }

    // Objects of a type without operator== are equal only to themselves.
    friend bool operator==(const CustomObject& a, const CustomObject& b);

private:
    std::shared_ptr<const void> object_;
    const std::type_info* type_ = nullptr;
    bool (*equals_)(const void*, const void*) = nullptr;
};

struct CustomValue {
    std::uint8_t code = 0;
    CustomObject object;

    friend bool operator==(const CustomValue&, const CustomValue&) = default;
};

using ByteArray = std::vector<std::uint8_t>;
using IntArray = std::vector<std::int32_t>;
using Array = std::vector<Value>;
using StringTable = OrderedTable<std::string>;
using ObjectTable = OrderedTable<Value>;

// What travels in events: a null, a number, a string, an array, a hashtable or a custom object.
class Value {
public:
    // The numbers are the codec's type bytes.
    enum class Type : std::uint8_t {
        Null = 0,
        Bool = 1,
        Byte = 2,
        Int16 = 3,
        Int32 = 4,
        Int64 = 5,
        Float = 6,
        Double = 7,
        String = 8,
        ByteArray = 9,
        IntArray = 10,
        Array = 11,
        StringTable = 12,
        ObjectTable = 13,
        Custom = 14,
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : data_(value) {}
    Value(std::uint8_t value) : data_(value) {}
    Value(std::int16_t value) : data_(value) {}
    Value(std::int32_t value) : data_(value) {}
    Value(std::int64_t value) : data_(value) {}
    Value(float value) : data_(value) {}
    Value(double value) : data_(value) {}
    Value(std::string value) : data_(std::move(value)) {}
    Value(std::string_view value) : data_(std::string(value)) {}
    Value(const char* value) : data_(std::string(value)) {}
    Value(ByteArray value) : data_(std::move(value)) {}
    Value(IntArray value) : data_(std::move(value)) {}
    Value(Array value) : data_(std::move(value)) {}
    Value(StringTable value) : data_(std::move(value)) {}
    Value(ObjectTable value) : data_(std::move(value)) {}
    Value(CustomValue value) : data_(std::move(value)) {}

    template <class T>
    static Value Custom(std::uint8_t code, T object) {
        return Value(CustomValue{code, CustomObject::Make(std::move(object))});
    }

    Type GetType() const { return static_cast<Type>(data_.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsByte() const { return GetType() == Type::Byte; }
    bool IsInt16() const { return GetType() == Type::Int16; }
    bool IsInt() const { return GetType() == Type::Int32; }
    bool IsLong() const { return GetType() == Type::Int64; }
    bool IsFloat() const { return GetType() == Type::Float; }
    bool IsDouble() const { return GetType() == Type::Double; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsByteArray() const { return GetType() == Type::ByteArray; }
    bool IsIntArray() const { return GetType() == Type::IntArray; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsStringTable() const { return GetType() == Type::StringTable; }
    bool IsObjectTable() const { return GetType() == Type::ObjectTable; }
    bool IsCustom() const { return GetType() == Type::Custom; }

    // The typed accessors do not convert: AsInt of a byte or a long gives the fallback.
    bool AsBool(bool fallback = false) const { return Or(fallback); }
    std::uint8_t AsByte(std::uint8_t fallback = 0) const { return Or(fallback); }
    std::int16_t AsInt16(std::int16_t fallback = 0) const { return Or(fallback); }
    std::int32_t AsInt(std::int32_t fallback = 0) const { return Or(fallback); }
    std::int64_t AsLong(std::int64_t fallback = 0) const { return Or(fallback); }
    float AsFloat(float fallback = 0.0f) const { return Or(fallback); }
    double AsDouble(double fallback = 0.0) const { return Or(fallback); }
    // Empty when the value is not a string.
    const std::string& AsString() const;

    // The stored alternative (bool, std::int32_t, std::string, Array, StringTable, CustomValue...), or
    // nullptr.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&data_);
    }
    template <class T>
    T* Get() {
        return std::get_if<T>(&data_);
    }

    // The object of a custom value when it is of type T, otherwise nullptr.
    template <class T>
    const T* GetCustom() const {
        const CustomValue* custom = Get<CustomValue>();
        return custom != nullptr ? custom->object.Get<T>() : nullptr;
    }

    // Consistent with ==: floats hash -0 as 0 and every NaN alike, tables ignore order. Keyed like HashText,
    // so a hash holds only within one process.
    std::size_t Hash() const;

    // Same type and same content; a NaN equals a NaN, so a value read back equals what was written.
    friend bool operator==(const Value& a, const Value& b);

private:
    template <class T>
    T Or(T fallback) const {
        const T* value = Get<T>();
        return value != nullptr ? *value : fallback;
    }

    std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float, double,
                 std::string, ByteArray, IntArray, Array, StringTable, ObjectTable, CustomValue>
        data_;
};

template <class Key>
OrderedTable<Key>::OrderedTable(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries) {
        Set(entry.first, entry.second);
    }
}

template <class Key>
std::size_t OrderedTable<Key>::HashKey(const Key& key) {
    if constexpr (std::is_same_v<Key, std::string>) {
        return HashText(key);
    } else {
        return key.Hash();
    }
}

template <class Key>
std::size_t OrderedTable<Key>::Position(const Key& key) const {
    if (index_.empty()) {
        for (std::size_t position = 0; position < entries_.size(); ++position) {
            if (entries_[position].first == key) {
                return position;
            }
        }
        return npos;
    }
    auto [first, last] = index_.equal_range(HashKey(key));
    for (auto it = first; it != last; ++it) {
        if (entries_[it->second].first == key) {
            return it->second;
        }
    }
    return npos;
}

template <class Key>
const Value* OrderedTable<Key>::Find(const Key& key) const {
    std::size_t position = Position(key);
    return position == npos ? nullptr : &entries_[position].second;
}

template <class Key>
Value* OrderedTable<Key>::Find(const Key& key) {
    std::size_t position = Position(key);
    return position == npos ? nullptr : &entries_[position].second;
}

template <class Key>
void OrderedTable<Key>::Set(Key key, Value value) {
    std::size_t position = Position(key);
    if (position != npos) {
        entries_[position].second = std::move(value);
        return;
    }
    if (index_.empty()) {
        if (entries_.size() < ScannedEntries) {
            entries_.emplace_back(std::move(key), std::move(value));
            return;
        }
        for (std::size_t position = 0; position < entries_.size(); ++position) {
            index_.emplace(HashKey(entries_[position].first), position);
        }
    }
    index_.emplace(HashKey(key), entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

template <class Key>
bool OrderedTable<Key>::Remove(const Key& key) {
    std::size_t position = Position(key);
    if (position == npos) {
        return false;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    // The later entries move up one place; their keys are not hashed again.
    for (auto it = index_.begin(); it != index_.end();) {
        if (it->second == position) {
            it = index_.erase(it);
            continue;
        }
        if (it->second > position) {
            --it->second;
        }
        ++it;
    }
    return true;
}

}  // namespace engine::rooms
