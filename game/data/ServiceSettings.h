#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace ServiceSettingsKeys {
enum class Service : int32_t { VantaAds = 0, GooglePlayGames = 1, Steam = 2 };
enum class Field : int32_t {
    GameID = 0,
    RewardedZoneKey = 1,
    GettingGoldEventKey = 2,
    GettingSilverEventKey = 3,
    SpendingGoldEventKey = 4,
    SpendingSilverEventKey = 5,
    AppId = 6,
};

constexpr auto EnumNameTable(Service) {
    using enum Service;
    return std::to_array<engine::EnumEntry<Service>>(
        {{VantaAds, "VantaAds"}, {GooglePlayGames, "GooglePlayGames"}, {Steam, "Steam"}});
}
constexpr auto EnumNameTable(Field) {
    using enum Field;
    return std::to_array<engine::EnumEntry<Field>>({{GameID, "GameID"},
                                                    {RewardedZoneKey, "RewardedZoneKey"},
                                                    {GettingGoldEventKey, "GettingGoldEventKey"},
                                                    {GettingSilverEventKey, "GettingSilverEventKey"},
                                                    {SpendingGoldEventKey, "SpendingGoldEventKey"},
                                                    {SpendingSilverEventKey, "SpendingSilverEventKey"},
                                                    {AppId, "AppId"}});
}
}  // namespace ServiceSettingsKeys

// The one object, kept across scene loads, that holds the ids the outside services are configured with.
class ServiceSettings : public engine::Script {
public:
    struct Field {
        ServiceSettingsKeys::Field name{};
        std::string value;

        void Fields(engine::FieldVisitor& f);
    };

    struct Service {
        ServiceSettingsKeys::Service name{};
        std::vector<Field> fields;

        // The value of the first field of that name; empty, with an error line, when the service lacks it.
        std::string Item(ServiceSettingsKeys::Field field) const;
        // False, changing nothing, when the service lacks the field.
        [[nodiscard]] bool SetItem(ServiceSettingsKeys::Field field, std::string value);
        void Fields(engine::FieldVisitor& f);
    };

    std::vector<Service> services;

    // The live instance; null when there is none.
    static ServiceSettings* Services();

    // The first service of that name; null, with an error line, when it is not configured.
    Service* Item(ServiceSettingsKeys::Service service);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};
