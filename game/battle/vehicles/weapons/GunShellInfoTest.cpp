/*
 * Checks the shell table through its public lookup, field by field, and then the text form of the
 * usual shell. The expected names have no prefix and the usual shell is expected to be primary, so
 * both tests count on an empty registry prefix and a title outside the helicopter pair; neither
 * test sets these itself.
 */
#include <gtest/gtest.h>

#include "game/battle/vehicles/weapons/GunShellInfo.h"

namespace {

using Type = GunShellInfo::ShellType;

TEST(GunShellInfoTest, EachKindGetsItsRowOfTheTable) {
    // The requested kind and the type in the answer are separate columns because the fallback rows
    // differ in them: 7 is asked for and 0 comes back.
    struct Row {
        Type requested;
        Type type;
        const char* prefab;
        const char* item;
        float radius;
        float speed;
        bool continuous;
        bool primary;
    };
    // The last two rows, 9 and -1, lie just outside the named range 0 to 8 on either side.
    const Row rows[] = {
        {Type::Usual, Type::Usual, "Shell_1", "", 0.2F, 350, true, true},
        {Type::Missile_Med, Type::Missile_Med, "Shell_Missile", "missile", 0.4F, 100, false, false},
        {Type::Missile_SACLOS, Type::Missile_SACLOS, "Shell_SACLOSMissile", "missile", 0.4F, 100, false,
         false},
        {Type::Flare, Type::Flare, "Shell_Flare", "", 0.4F, 100, false, false},
        {Type::Landmine, Type::Landmine, "Shell_Landmine", "", 0.4F, 100, false, false},
        {Type::Missile_ATGW, Type::Missile_ATGW, "Shell_Missile_ATGW", "", 0.4F, 100, false, false},
        // Kinds without a row of their own, and numbers outside the enumeration, fire the usual shell.
        {Type::Grenade_AGS, Type::Usual, "Shell_1", "", 0.2F, 350, true, true},
        {Type::MachineGun, Type::Usual, "Shell_1", "", 0.2F, 350, true, true},
        {Type::Drone, Type::Usual, "Shell_1", "", 0.2F, 350, true, true},
        {static_cast<Type>(9), Type::Usual, "Shell_1", "", 0.2F, 350, true, true},
        {static_cast<Type>(-1), Type::Usual, "Shell_1", "", 0.2F, 350, true, true},
    };
    for (const Row& row : rows) {
        // Adds the requested number to a failure's message, since the checks below are the same
        // lines for each row.
        SCOPED_TRACE(static_cast<int>(row.requested));
        const GunShellInfo info = GunShellInfo::GetShellInfoForType(row.requested);
        EXPECT_EQ(info.type, row.type);
        EXPECT_EQ(info.shellPrefabName, row.prefab);
        EXPECT_EQ(info.itemName, row.item);
        EXPECT_FLOAT_EQ(info.shellRadius, row.radius);
        EXPECT_FLOAT_EQ(info.speed, row.speed);
        EXPECT_EQ(info.continuousFire, row.continuous);
        EXPECT_EQ(info.isPrimary, row.primary);
    }
}

// Pins the exact layout: an empty item leaves nothing between "IN = " and the comma, and two
// spaces stand before "S".
TEST(GunShellInfoTest, TextOfTheUsualShell) {
    EXPECT_EQ(GunShellInfo::UsualShell().ToString(),
              "GunShellInfo: T = Usual, IN = , ShPN = Shell_1, CF = True, ShR = 0.2,  S = 350, iP = True");
}

}  // namespace
