#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

// The appearance assets of the bundles "patterns", "decorations" and "decorations_cd": JSON documents
// named after their asset, each with its "type", and the texture parameters drawn from them.
class AbstractBodyKitEntity {
public:
    // The asset's name in its bundle.
    std::string name;
    // Written by the loader from ParsedId.
    int32_t Id = 0;
    // The colours the texture of the body kit is tinted with, in the order of its properties.
    std::vector<engine::Color> colors;

    // The number formed by the decimal digits at the very end of the name; none when the name ends in no
    // digit or the number passes the 32-bit range.
    std::optional<int32_t> ParsedId() const;

protected:
    // False when the document is no JSON object of the given type.
    bool Read(const std::string& assetName, const std::string& document, const char* type);
};

class PatternEntity : public AbstractBodyKitEntity {
public:
    static constexpr const char* TYPE = "PatternEntity";
    // None when the document is not a pattern entity.
    static std::optional<PatternEntity> FromDocument(const std::string& assetName,
                                                     const std::string& document);
};

class DecorationEntity : public AbstractBodyKitEntity {
public:
    static constexpr const char* TYPE = "DecorationEntity";
    static std::optional<DecorationEntity> FromDocument(const std::string& assetName,
                                                        const std::string& document);
};

// The decorations one target (a vehicle kind, the crew) can carry, in lists of decoration ids.
class DecorationCollectionData {
public:
    static constexpr const char* TYPE = "DecorationCollectionData";

    std::string name;
    std::string decorationsTarget;
    std::vector<std::vector<int32_t>> lists;

    // Every list's ids, list after list.
    std::vector<int32_t> GetIds() const;
    // None when the document is not a collection; ids that are not 32-bit integers are left out.
    static std::optional<DecorationCollectionData> FromDocument(const std::string& assetName,
                                                                const std::string& document);
};

// The tint of a body kit's texture, taken from the loaded entity of that id (none loaded: no colours).
struct PatternTextureParams {
    int32_t id = 0;
    std::vector<engine::Color> colors;
    explicit PatternTextureParams(int32_t id);
};

struct DecorationsTextureParams {
    int32_t id = 0;
    std::vector<engine::Color> colors;
    explicit DecorationsTextureParams(int32_t id);
};
