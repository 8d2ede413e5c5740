/*
 * Looks tuning values up by key in a container and its fallbacks. One set of templates serves the
 * four item kinds, with Kind telling them which array to scan and which field is the key; the
 * public overloads only pick the kind. Item stops after the direct fallback and logs a miss, Has
 * follows the whole chain silently, and Held joins both in one walk. No result is cached, so an
 * edited array or fallback shows at the next call.
 */
#include "game/data/VariablesCollectionData.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/scene/Fields.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_DATA_ASSET(VariablesCollectionData, "VariablesCollectionData");

namespace {

// Where each kind of item lives in a container and what its key is.
template <class Item>
struct Kind;
// The primary template is only declared, so a new item kind does not compile in the lookups until
// it has a specialization like these.
template <>
struct Kind<VariablesCollectionFloatItem> {
    static constexpr const char* NAME = "VariablesCollectionFloatItem";
    // Returned by reference, because Own hands out pointers into the array and a copy would leave
    // them dangling.
    static const auto& Array(const VariablesCollectionData& data) { return data.floatsArray; }
    static auto Key(const VariablesCollectionFloatItem& item) { return item.floatType; }
};
template <>
struct Kind<VariablesCollectionBoolItem> {
    static constexpr const char* NAME = "VariablesCollectionBoolItem";
    static const auto& Array(const VariablesCollectionData& data) { return data.boolsArray; }
    static auto Key(const VariablesCollectionBoolItem& item) { return item.boolType; }
};
template <>
struct Kind<VariablesCollectionVector3Item> {
    static constexpr const char* NAME = "VariablesCollectionVector3Item";
    static const auto& Array(const VariablesCollectionData& data) { return data.vector3sArray; }
    static auto Key(const VariablesCollectionVector3Item& item) { return item.vector3Type; }
};
template <>
struct Kind<VariablesCollectionRangeItem> {
    static constexpr const char* NAME = "VariablesCollectionRangeItem";
    static const auto& Array(const VariablesCollectionData& data) { return data.rangesArray; }
    static auto Key(const VariablesCollectionRangeItem& item) { return item.rangeType; }
};

// The pointer leads into the container's own array and is good only until that array changes.
template <class Item, class Key>
const Item* Own(const VariablesCollectionData& data, Key key) {
    for (const Item& item : Kind<Item>::Array(data)) {
        if (Kind<Item>::Key(item) == key)
            return &item;
    }
    return nullptr;
}

// Null, with the error line, when neither the container nor its direct fallback holds the key.
template <class Item, class Key>
const Item* Lookup(const VariablesCollectionData& data, Key key) {
    if (const Item* item = Own<Item>(data, key))
        return item;
    // One step only: a key held by the fallback's own fallback counts as missing here.
    if (const VariablesCollectionData* fallback = data.variablesCollectionData.get()) {
        if (const Item* item = Own<Item>(*fallback, key))
            return item;
    }
    // Logged at each miss, even when the caller's default is a perfectly good answer; Has asks
    // without logging.
    engine::Debug::LogError(core::Format(
        std::string("<color=purple>[{0}] Error! ") + Kind<Item>::NAME + " \"{1}\" is null!</color>",
        "VariablesCollectionData", engine::EnumName(key)));
    return nullptr;
}

// Without a list of the containers passed: a second walker at half the pace meets the first inside a
// loop of fallbacks, and a container asked again answers as it did.
template <class Item, class Key>
bool InChain(const VariablesCollectionData* data, Key key) {
    // The slower walker only steps onto containers the first one has already left, so it needs no
    // null check of its own.
    const VariablesCollectionData* behind = data;
    bool moveBehind = false;
    while (data) {
        if (Own<Item>(*data, key))
            return true;
        data = data->variablesCollectionData.get();
        if (moveBehind)
            behind = behind->variablesCollectionData.get();
        moveBehind = !moveBehind;
        // Compared after the step, as both start on the same container. With A and B falling back
        // to each other, the first walker goes A, B, A, B and meets the second at B, after both
        // were asked. A container that is its own fallback ends after one look. When they meet,
        // the first has been round the whole loop, so no container was skipped.
        if (data == behind)
            return false;
    }
    return false;
}

// The first item of the key down the chain, as InChain meets it, and how many fallbacks down it lies.
template <class Item, class Key>
const Item* FirstInChain(const VariablesCollectionData* data, Key key, int& depth) {
    const VariablesCollectionData* behind = data;
    bool moveBehind = false;
    depth = 0;
    while (data) {
        // Depth is 0 for the container itself and 1 for its direct fallback. It means something
        // only when an item is returned.
        if (const Item* item = Own<Item>(*data, key))
            return item;
        data = data->variablesCollectionData.get();
        ++depth;
        if (moveBehind)
            behind = behind->variablesCollectionData.get();
        moveBehind = !moveBehind;
        if (data == behind)
            return nullptr;
    }
    return nullptr;
}

// The member pointer picks the value field, so one body serves floats, bools and ranges. An empty
// result means that no container in the chain holds the key, and nothing is logged for it.
template <class Item, class Key, class Value>
std::optional<Value> Held(const VariablesCollectionData* data, Key key, const Value& defaultValue,
                          Value Item::*value) {
    int depth = 0;
    const Item* item = FirstInChain<Item>(data, key, depth);
    if (item == nullptr)
        return std::nullopt;
    // Item reads the container and its direct fallback only, which the walk passed first.
    if (depth <= 1)
        return item->*value;
    // Reached only when the key lies two or more fallbacks down. The walk has already found the
    // first two containers without it, so this call misses, writes the error line and leaves the
    // default. With A, B and C in a chain and the key only in C, the result is the default, not
    // C's value.
    const Item* near = Lookup<Item>(*data, key);
    return near ? near->*value : defaultValue;
}

}  // namespace

void VariablesCollectionFloatItem::Fields(engine::FieldVisitor& f) {
    f("floatType", floatType);
    f("floatValue", floatValue);
}

void VariablesCollectionBoolItem::Fields(engine::FieldVisitor& f) {
    f("boolType", boolType);
    f("boolValue", boolValue);
}

void VariablesCollectionVector3Item::Fields(engine::FieldVisitor& f) {
    f("vector3Type", vector3Type);
    f("vector3Value", vector3Value);
}

void VariablesCollectionRangeItem::Fields(engine::FieldVisitor& f) {
    f("rangeType", rangeType);
    f("rangeValue", rangeValue);
}

// The missing item, not the value, decides on the default, so a stored 0 is returned as 0.
float VariablesCollectionData::Item(VariablesCollectionFloatEnum key, float defaultValue) const {
    const auto* item = Lookup<VariablesCollectionFloatItem>(*this, key);
    return item ? item->floatValue : defaultValue;
}

bool VariablesCollectionData::Item(VariablesCollectionBoolEnum key, bool defaultValue) const {
    const auto* item = Lookup<VariablesCollectionBoolItem>(*this, key);
    return item ? item->boolValue : defaultValue;
}

engine::Vector3 VariablesCollectionData::Item(VariablesCollectionVector3Enum key,
                                              std::optional<engine::Vector3> defaultValue) const {
    const auto* item = Lookup<VariablesCollectionVector3Item>(*this, key);
    return item ? item->vector3Value : defaultValue.value_or(engine::Vector3());
}

Halvo::Range::Range VariablesCollectionData::Item(VariablesCollectionRangeEnum key,
                                                  const Halvo::Range::Range& defaultValue) const {
    const auto* item = Lookup<VariablesCollectionRangeItem>(*this, key);
    return item ? item->rangeValue : defaultValue;
}

// Static with a pointer, so a caller without a container can ask too: the walk ends before its
// first step.
bool VariablesCollectionData::Has(const VariablesCollectionData* data, VariablesCollectionFloatEnum key) {
    return InChain<VariablesCollectionFloatItem>(data, key);
}

bool VariablesCollectionData::Has(const VariablesCollectionData* data, VariablesCollectionBoolEnum key) {
    return InChain<VariablesCollectionBoolItem>(data, key);
}

bool VariablesCollectionData::Has(const VariablesCollectionData* data, VariablesCollectionVector3Enum key) {
    return InChain<VariablesCollectionVector3Item>(data, key);
}

bool VariablesCollectionData::Has(const VariablesCollectionData* data, VariablesCollectionRangeEnum key) {
    return InChain<VariablesCollectionRangeItem>(data, key);
}

// The leading :: is needed: inside the class, plain Held would find these members and hide the
// template above.
std::optional<float> VariablesCollectionData::Held(const VariablesCollectionData* data,
                                                   VariablesCollectionFloatEnum key, float defaultValue) {
    return ::Held(data, key, defaultValue, &VariablesCollectionFloatItem::floatValue);
}

std::optional<bool> VariablesCollectionData::Held(const VariablesCollectionData* data,
                                                  VariablesCollectionBoolEnum key, bool defaultValue) {
    return ::Held(data, key, defaultValue, &VariablesCollectionBoolItem::boolValue);
}

std::optional<Halvo::Range::Range> VariablesCollectionData::Held(const VariablesCollectionData* data,
                                                                 VariablesCollectionRangeEnum key,
                                                                 const Halvo::Range::Range& defaultValue) {
    return ::Held(data, key, defaultValue, &VariablesCollectionRangeItem::rangeValue);
}

// The result follows the stored order, not that of typesArray, so positions do not match the
// request: with a = true and b = false stored, asking for b, a gives true, false. A key not held
// leaves no gap, and a key stored twice gives two values, unlike the lookups, where the first
// wins.
std::vector<bool> VariablesCollectionData::GetArray(
    const std::vector<VariablesCollectionBoolEnum>& typesArray) const {
    std::vector<bool> values;
    for (const VariablesCollectionBoolItem& item : boolsArray) {
        if (std::find(typesArray.begin(), typesArray.end(), item.boolType) != typesArray.end())
            values.push_back(item.boolValue);
    }
    return values;
}

// The fallback is visited along with the arrays, so the link between containers is part of the
// asset's data.
void VariablesCollectionData::Fields(engine::FieldVisitor& f) {
    f("variablesCollectionData", variablesCollectionData);
    f("floatsArray", floatsArray);
    f("boolsArray", boolsArray);
    f("vector3sArray", vector3sArray);
    f("rangesArray", rangesArray);
}
