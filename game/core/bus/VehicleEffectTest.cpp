/*
 * Checks the bonus line, the conversion between the two parameter enums, and applying and undoing
 * each kind of modifier. The effects are built by one helper and use no room, so undoing relies on
 * what the effect object itself remembers.
 */
#include "game/core/bus/VehicleEffect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/testing/LogCapture.h"
#include "game/core/tools/Hook.h"
#include "game/core/tools/HookSwap.h"

namespace {

using Parameter = VehicleEffect::ParameterType;
using Power = VehicleEffect::PowerParameterType;
using Modifier = VehicleEffect::ModifierType;

// The explicit id 1 keeps the shared id counter out of the tests.
VehicleEffect Effect(Parameter type, float value, Modifier modifier = Modifier::Product) {
    return VehicleEffect(1, type, modifier, value, 10, 0, BonusItem::BonusType::Consumable,
                         IECellIcons::IEIcon::None, 3);
}

TEST(VehicleEffectTest, ABonusLineNamesTheParameterAndItsSignedShare) {
    // Armor and Speed have keys but get no text here, so their lines show the enum name; Shield
    // has no key at all.
    core::HookSwap texts(VehicleEffect::localizedText,
                         [](const std::string& key) -> std::optional<std::string> {
                             if (key == "BaseAttack")
                                 return "Attack";
                             if (key == "BaseROF")
                                 return "Rate of fire";
                             return std::nullopt;
                         });
    struct Case {
        Parameter type;
        float value;
        const char* line;
    };
    // 1.125F is exact in binary, so 12.5 is a true tie and shows the rounding to even. 0.8F is not
    // exact and shows that the share is rounded, not cut.
    const Case cases[] = {
        {Parameter::Attack, 1.25F, "Attack: +25%"}, {Parameter::RoF, 0.8F, "Rate of fire: -20%"},
        {Parameter::Armor, 0.3F, "Armor: +30%"},    {Parameter::Armor, 1.0F, "Armor: 100%"},
        {Parameter::Armor, -0.5F, "Armor: -50%"},   {Parameter::Speed, 1.125F, "Speed: +12%"},
        {Parameter::Shield, 5.0F, "Shield: 0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Effect(c.type, c.value).BonusString(), c.line) << static_cast<int>(c.type);
}

TEST(VehicleEffectTest, PowerAndParameterTypesConvertBothWaysAndTheRestIsRefused) {
    engine::testing::LogCapture log;
    const std::pair<Power, Parameter> pairs[] = {
        {Power::None, Parameter::None},        {Power::Armor, Parameter::Armor},
        {Power::Damage, Parameter::Attack},    {Power::RoF, Parameter::RoF},
        {Power::Speed, Parameter::Speed},      {Power::RocketDamage, Parameter::RocketAttack},
        {Power::FlareRoF, Parameter::FlareRoF}};
    for (const auto& [power, parameter] : pairs) {
        EXPECT_EQ(VehicleEffect::ConvertToParameterType(power), parameter);
        EXPECT_EQ(VehicleEffect::ConvertToPowerParameterType(parameter), power);
    }
    // Has to come before the refused conversions below, which write to the same log.
    EXPECT_TRUE(log.Text().empty());
    EXPECT_EQ(VehicleEffect::ConvertToParameterType(Power::ReloadTime), Parameter::None);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "Cannot convert ReloadTime to any VehicleEffect.ParameterType"));
    EXPECT_EQ(VehicleEffect::ConvertToPowerParameterType(Parameter::TakenDamageRatio), Power::None);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Cannot convert TakenDamageRatio to any VehicleEffect.PowerParameterType"));
}

TEST(VehicleEffectTest, ModifiersChangeAValueAndTakeTheChangeBack) {
    struct Case {
        Modifier modifier;
        float value;
        float applied;
    };
    // A product of 0 gives back the value it cleared rather than dividing by 0.
    const Case cases[] = {{Modifier::Sum, 2, 12},
                          {Modifier::Product, 1.5F, 15},
                          {Modifier::Product, 0, 0},
                          {Modifier::Fixed, 4, 4},
                          {static_cast<Modifier>(7), 4, 4}};
    // The value starts at 10 in each case, so the Sum of 2 goes to 12 and back, and the Product of
    // 1.5 to 15 and back.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.modifier));
        // One object must do both steps, because the Fixed and zero cases restore from its
        // storedValue.
        VehicleEffect effect = Effect(Parameter::RoF, c.value, c.modifier);
        // With the bot flag false the key "rf" plays no part and no room property is touched.
        const float applied = effect.GetAffectedValue(10, false, false, "rf");
        EXPECT_FLOAT_EQ(applied, c.applied);
        // The type outside the enum saves nothing, so it has no way back to 10 and only its
        // applied value is checked.
        if (c.modifier != static_cast<Modifier>(7)) {
            EXPECT_FLOAT_EQ(effect.GetAffectedValue(applied, true, false, "rf"), 10);
        }
    }
}

}  // namespace
