#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class FieldVisitor;

// An asset of editor-set values (tuning tables, effect lists), authored under content/resources as
// "<path>.asset.json":
//     {"type": "VariablesCollectionData", "fields": {"floatsArray": [...], "variablesCollectionData":
//     "Tuning/Ship"}}
// Its fields bind as a component's do; they may name other assets (by resources path), not objects.
class DataAsset : public Asset {
public:
    using Asset::Asset;
    virtual void Fields(FieldVisitor& /*f*/) {}
};

class DataAssets {
public:
    DataAssets() = delete;

    using Create = std::unique_ptr<DataAsset> (*)(std::string name);
    static bool Register(const std::string& typeName, Create create);
    template <class T>
    static bool Register(const std::string& typeName) {
        return Register(typeName,
                        [](std::string name) { return std::unique_ptr<DataAsset>(new T(std::move(name))); });
    }

    // The data asset at a resources path, loaded once and cached with the other assets; null when there is
    // no such file, and null with an error line when it is malformed or of an unknown type. An asset that
    // names itself, directly or through others, gets the one copy that is loading.
    static DataAsset* Load(const std::string& path);
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path));
    }
    // A data asset from a document read elsewhere (a bundle's entry), kept under `key` as `Load` keeps its
    // own; the same answers as `Load` for a malformed document or an unknown type.
    static DataAsset* Read(const std::string& key, const std::string& name, const std::string& text,
                           const std::string& source);
};

}  // namespace engine

// Registers a data asset type under its document name when the program starts.
#define ENGINE_REGISTER_DATA_ASSET(Type, Name) ENGINE_REGISTER_DATA_ASSET_AT(Type, Name, __COUNTER__)
#define ENGINE_REGISTER_DATA_ASSET_AT(Type, Name, N) ENGINE_REGISTER_DATA_ASSET_IMPL(Type, Name, N)
#define ENGINE_REGISTER_DATA_ASSET_IMPL(Type, Name, N)                 \
    static const bool engineDataAssetRegistered_##N [[maybe_unused]] = \
        ::engine::DataAssets::Register<Type>(Name)
