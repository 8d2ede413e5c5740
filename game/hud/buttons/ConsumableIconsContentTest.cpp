/*
 * Checks shipped content against itself: the icons named by the server's catalogue must exist in
 * the sprite atlas, and the icons in each map's battle scene must fit their frames. Small helpers
 * walk the JSON and answer a missing step with a null node or a null pointer, so a long path can
 * be followed first and tested once at its end. They return references and pointers into the
 * caller's document, which must outlive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/assets/Content.h"
#include "engine/math/Vector.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/json/Json.h"

namespace {

using core::JsonNode;

// A missing or malformed file is reported with its path, but the function still returns, so the
// caller carries on with whatever was parsed, possibly a null document.
JsonNode Read(const std::string& relative) {
    std::string text;
    std::string error;
    JsonNode document;
    EXPECT_TRUE(engine::Content::ReadFile(relative, text)) << relative;
    EXPECT_TRUE(core::ParseJson(text, document, error)) << relative << ": " << error;
    return document;
}

const JsonNode& Member(const JsonNode& object, const char* key) {
    // Static, because the function returns a reference: a missing key needs a null node that still
    // exists after the call.
    static const JsonNode none;
    return object.is_object() && object.contains(key) ? object[key] : none;
}

// Gives the first child with that name, or null when there is none or when the node is not an
// array, as with an object that has no children.
const JsonNode* Named(const JsonNode& children, const std::string& name) {
    if (!children.is_array())
        return nullptr;
    for (const JsonNode& child : children)
        if (child.is_object() && child.value("name", "") == name)
            return &child;
    return nullptr;
}

// Accepts a null object so that a failed Named can be passed straight in. A component that exists
// without fields gives a pointer to a null node, not a null pointer, so the caller must still
// check for the keys it needs.
const JsonNode* Fields(const JsonNode* object, const std::string& type) {
    if (!object || !Member(*object, "components").is_array())
        return nullptr;
    for (const JsonNode& component : Member(*object, "components"))
        if (component.is_object() && component.value("type", "") == type)
            return &Member(component, "fields");
    return nullptr;
}

// The atlas the row's and the panel's icons come from, as the engine reads it.
const engine::ui::SpriteCollection* Atlas() {
    std::string text;
    // The file is read through the engine's own loader and not as plain JSON, so an atlas the
    // engine would refuse fails here too.
    EXPECT_TRUE(engine::Content::ReadFile("resources/DeepReign/Textures/Consumables.json", text));
    return engine::ui::SpriteCollections::LoadFromText("ConsumableIconsContentTest", text);
}

// Every icon the catalogue names, plain for the row and framed for the effect panel, and the framed icon of
// each standard effect have a picture that the battle pictures draw; an atlas the engine refused would leave
// every slot without its icon.
TEST(ConsumableIconsContentTest, EveryCatalogueIconHasAPictureInTheAtlasPlainAndFramed) {
    engine::testing::TestEngine engine;
    const engine::ui::SpriteCollection* atlas = Atlas();
    ASSERT_NE(atlas, nullptr);
    // A set, since several consumables may share an icon and each name needs one check.
    std::set<std::string> names;
    for (const char* effect : {"Bonus_Attack", "Bonus_ROF", "Boost", "Landmine", "Missile"})
        names.insert(std::string(effect) + "_square");
    for (const JsonNode& record : Read("server/options.json")["TanksData"]["consumables"]) {
        names.insert(record.value("icon", ""));
        // The suffix follows the catalogue's naming: an icon Boost needs both Boost and
        // Boost_square.
        names.insert(record.value("icon", "") + "_square");
    }
    for (const std::string& name : names) {
        const engine::ui::SpriteDefinition* sprite = atlas->Definition(atlas->GetSpriteIdByName(name));
        ASSERT_NE(sprite, nullptr) << name;
        // A definition alone gives a name and a size; without art and a mark the battle picture
        // would have nothing recognisable to draw.
        EXPECT_TRUE(sprite->art.has_value() && !sprite->art->mark.empty()) << name;
    }
}

// At the run's screen the row's icons sit inside their frames, so neighbouring slots never overlap.
TEST(ConsumableIconsContentTest, EachMapsRowFitsItsIconsInsideTheirFrames) {
    engine::testing::TestEngine engine;
    const engine::ui::SpriteCollection* atlas = Atlas();
    ASSERT_NE(atlas, nullptr);
    // Takes the maximum of width and height separately, so sprites of 56 x 40 and 30 x 60 would
    // give 56 x 60. If that box fits a frame, so does any icon of the atlas, whichever one a slot
    // shows.
    engine::Vector2 largest;
    for (const engine::ui::SpriteDefinition& sprite : atlas->sprites())
        largest = engine::Vector2(std::max(largest.x, sprite.size.x), std::max(largest.y, sprite.size.y));
    for (int map = 1; map <= 6; ++map) {
        const std::string name = "scnb_dr_map_0" + std::to_string(map);
        SCOPED_TRACE(name);
        const JsonNode scene = Read("bundles/Android/deepreign/" + name + "/" + name + ".scene.json");
        // The node pointers below lead into scene, which lives until the end of this map's pass.
        const JsonNode* node = Named(scene["objects"], "BattleGUI");
        for (const char* step : {"HudCamera", "Anchor (LowerCenter)", "ConsumableButtons"})
            node = node ? Named(Member(*node, "children"), step) : nullptr;
        ASSERT_NE(node, nullptr);
        for (const char* slot : {"Consumable1", "Consumable2", "Consumable3", "SuperWeapon"}) {
            SCOPED_TRACE(slot);
            const JsonNode* button = Named(Member(*node, "children"), slot);
            ASSERT_NE(button, nullptr);
            const JsonNode* icon = Fields(Named(Member(*button, "children"), "Icon"), "Sprite");
            const JsonNode* frame = Fields(Named(Member(*button, "children"), "Frame"), "SlicedSprite");
            // Both pointers are dereferenced below, so the test ends here if either component is
            // missing.
            ASSERT_TRUE(icon && frame);
            ASSERT_TRUE(icon->contains("scale")) << "a plain sprite is as large as its picture";
            // The drawn width is the picture's width times the scale: 56 at a scale of 1.5 needs a
            // frame at least 84 wide. Touching the frame's edge is allowed.
            EXPECT_LE(largest.x * (*icon)["scale"][0].get<double>(), (*frame)["dimensions"][0].get<double>());
            EXPECT_LE(largest.y * (*icon)["scale"][1].get<double>(), (*frame)["dimensions"][1].get<double>());
        }
    }
}

}  // namespace
