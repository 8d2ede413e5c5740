/*
 * Checks the shipped JSON content, not code: ship models, the decoration collection, the server
 * options and the camouflage materials have to agree with each other. Read loads a file, Child and
 * Component look things up by name in a model's tree, and the tests follow references from one
 * file to the next. The ships are listed by hand in each test that loads models, so a new ship has
 * to be added to every such list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "game/core/json/Json.h"

namespace {

using core::JsonNode;

// Looks at direct children only and returns the first with the name. The pointer leads into the
// node passed in, so that tree must outlive it; this is why the tests keep each model in a local.
const JsonNode* Child(const JsonNode& node, const std::string& name) {
    if (!node.contains("children"))
        return nullptr;
    for (const JsonNode& child : node["children"]) {
        if (child.value("name", "") == name)
            return &child;
    }
    return nullptr;
}

// Returns the first component of the type on this node itself, without descending, or null.
const JsonNode* Component(const JsonNode& node, const std::string& type) {
    if (!node.contains("components"))
        return nullptr;
    for (const JsonNode& component : node["components"]) {
        if (component.value("type", "") == type)
            return &component;
    }
    return nullptr;
}

// The failures here do not end the test, because a function that returns a value cannot use the
// ASSERT macros. A missing or broken file is reported with its path and the caller goes on with
// whatever node it got.
JsonNode Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(engine::Content::ReadFile(path, text)) << path;
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << path << ": " << error;
    return node;
}

// The podium's ships carry what the decoration drawing looks for: the hull and turret under "Body", a sticker
// kit for every decal of the options and a variant of every camouflage, hull number and flag the collection
// names.
TEST(ShipTemplatesContentTest, EveryHangarShipCarriesTheDecorationObjects) {
    const JsonNode options = Read("server/options.json");
    std::set<int> decals;
    for (const JsonNode& decal : options["TanksData"]["decals"])
        decals.insert(decal["id"].get<int>());
    const JsonNode collection = Read("bundles/Android/deepreign/decorations_cd/DecorationsCD_Ship.json");
    for (const char* ship : {"01", "02", "03", "04", "05", "06", "17"}) {
        const std::string name = std::string(ship) + "_DR_hangar";
        const JsonNode model = Read("bundles/Android/deepreign/vehicleshangar/" + name + ".json");
        const JsonNode* body = Child(model, "Body");
        // Pointers that are dereferenced later are asserted, which ends the test; plain facts are
        // only expected, so that one run reports as many of them as possible.
        ASSERT_NE(body, nullptr) << name;
        EXPECT_NE(Child(*body, "Hull"), nullptr) << name;
        EXPECT_NE(Child(*body, "Turret"), nullptr) << name;
        const JsonNode* stickers = Child(*body, "Stickers_Body");
        ASSERT_NE(stickers, nullptr) << name;
        std::set<int> kits;
        for (const JsonNode& kit : (*stickers)["children"]) {
            const JsonNode* component = Component(kit, "StickerKit");
            ASSERT_NE(component, nullptr) << name;
            kits.insert((*component)["fields"]["id"].get<int>());
        }
        // Equality works both ways: a decal without a kit fails, and so does a kit whose decal the
        // options do not have. As both are sets, a repeated id goes unnoticed.
        EXPECT_EQ(kits, decals) << name;
        for (const JsonNode& list : collection["decorationLists"]) {
            const std::string type = list["decorationsType"].get<std::string>();
            // Any type other than "Flag" and "Decal" is looked up under "Camouflages".
            const JsonNode* holder = Child(*body, type == "Flag"    ? "Flags"
                                                  : type == "Decal" ? "HullNumbers"
                                                                    : "Camouflages");
            ASSERT_NE(holder, nullptr) << name << " " << type;
            const JsonNode* decorationSwitch = Component(*holder, "DecorationSwitch");
            ASSERT_NE(decorationSwitch, nullptr) << name << " " << type;
            const auto variants = (*decorationSwitch)["fields"]["gameObjects"].size();
            // The index picks an element of gameObjects, so it must be below the count: with 3
            // variants, 0 to 2 pass and 3 fails.
            for (const JsonNode& item : list["decorationListItems"])
                EXPECT_LT(item["associatedIndex"].get<std::size_t>(), variants) << name << " " << type;
        }
    }
}

// A bought camouflage is a skin over the hull, on the podium and in battle: it has the hull's shape and box,
// so it covers the hull exactly, and the rented camouflage's painting leaves it alone.
TEST(ShipTemplatesContentTest, EveryShipsCamouflageSkinHasTheHullsShape) {
    for (const char* ship : {"01", "02", "03", "04", "05", "06", "17"}) {
        // Each ship comes as three models, one for the hangar, one for battle and one for the bot.
        for (const std::string& name :
             {std::string("vehicleshangar/") + ship + "_DR_hangar",
              std::string("vehicles/") + ship + "_DR_battle", std::string("vehicles/") + ship + "_DR_bot"}) {
            const JsonNode model = Read("bundles/Android/deepreign/" + name + ".json");
            const JsonNode* body = Child(model, "Body");
            // Some models hold "Body" one level deeper, under "Animator_Jiggle", and Child does
            // not search below direct children.
            if (body == nullptr) {
                const JsonNode* jiggle = Child(model, "Animator_Jiggle");
                ASSERT_NE(jiggle, nullptr) << name;
                body = Child(*jiggle, "Body");
            }
            ASSERT_NE(body, nullptr) << name;
            const JsonNode* hull = Child(*body, "Hull");
            // The hull goes by one of two names, depending on the model.
            if (hull == nullptr)
                hull = Child(*body, "Mesh_Body");
            const JsonNode* holder = Child(*body, "Camouflages");
            ASSERT_NE(hull, nullptr) << name;
            ASSERT_NE(holder, nullptr) << name;
            const JsonNode* decorationSwitch = Component(*holder, "DecorationSwitch");
            ASSERT_NE(decorationSwitch, nullptr) << name;
            EXPECT_EQ((*decorationSwitch)["fields"]["type"].get<int>(), 1) << name;
            const JsonNode* skin = Child(*holder, "Camouflage_Hull");
            ASSERT_NE(skin, nullptr) << name;
            EXPECT_EQ(skin->value("tag", ""), "IgnoreMaterial") << name;
            // The default of true makes a skin without an "active" field fail: it has to be
            // switched off explicitly, so that it stays hidden until a camouflage is chosen.
            EXPECT_FALSE(skin->value("active", true)) << name;
            // Both objects must have both components, as the comparisons below dereference them
            // without another check.
            for (const char* type : {"MeshFilter", "MeshRenderer"}) {
                ASSERT_NE(Component(*skin, type), nullptr) << name << " " << type;
                ASSERT_NE(Component(*hull, type), nullptr) << name << " " << type;
            }
            EXPECT_EQ((*Component(*skin, "MeshFilter"))["fields"]["mesh"],
                      (*Component(*hull, "MeshFilter"))["fields"]["mesh"])
                << name;
            const JsonNode& skinBox = (*Component(*skin, "MeshRenderer"))["fields"];
            const JsonNode& hullBox = (*Component(*hull, "MeshRenderer"))["fields"];
            EXPECT_EQ(skinBox["meshCenter"], hullBox["meshCenter"]) << name;
            EXPECT_EQ(skinBox["meshSize"], hullBox["meshSize"]) << name;
        }
    }
}

// A bought camouflage's material paints the skin through a mask of its own in three colours: the mask it
// names is a texture of the resources, so the skin shows a pattern and not a plain box.
TEST(ShipTemplatesContentTest, EveryCamouflageMaterialNamesItsMaskAndColours) {
    const JsonNode collection = Read("bundles/Android/deepreign/decorations_cd/DecorationsCD_Ship.json");
    // Counts the materials checked, so that a collection without camouflages fails at the end and
    // does not pass with nothing tested.
    int camouflages = 0;
    for (const JsonNode& list : collection["decorationLists"]) {
        if (list["decorationsType"] != "Camouflage")
            continue;
        for (const JsonNode& item : list["decorationListItems"]) {
            const std::string path = item["material"].get<std::string>();
            const JsonNode material = Read("resources/" + path + ".asset.json");
            std::set<std::string> colours;
            for (const JsonNode& colour : material["fields"]["colors"])
                colours.insert(colour["name"].get<std::string>());
            // The set must match exactly: a missing colour fails, and so does an extra one.
            EXPECT_EQ(colours, (std::set<std::string>{"_Color1", "_Color2", "_Color3"})) << path;
            std::string mask;
            for (const JsonNode& texture : material["fields"]["textures"])
                if (texture["name"] == "_MaskTex")
                    mask = texture["value"].get<std::string>();
            // Ends the test when no mask is named, since the next path is built from it.
            ASSERT_FALSE(mask.empty()) << path;
            const JsonNode texture = Read("resources/" + mask + ".json");
            // The texture stores its picture as rows, so their number has to equal the stated
            // height.
            EXPECT_EQ(texture["texture"]["rows"].size(), texture["texture"]["height"].get<std::size_t>())
                << mask;
            ++camouflages;
        }
    }
    EXPECT_GT(camouflages, 0);
}

// The battle's outline copies every renderer's material of a ship, the hidden decoration variants too, so
// each renderer of a battle ship comes with one until the decoration drawing gives it another.
TEST(ShipTemplatesContentTest, EveryRendererOfABattleShipHasAMaterial) {
    for (const char* ship : {"01", "02", "03", "04", "05", "06", "17"}) {
        for (const char* kind : {"_DR_battle", "_DR_bot"}) {
            const std::string name = std::string("vehicles/") + ship + kind;
            const JsonNode root = Read("bundles/Android/deepreign/" + name + ".json");
            // Walks the whole tree with a stack of open nodes. The pointers stay valid because
            // root is not changed during the walk. Inactive nodes are not skipped, which brings in
            // the hidden variants.
            std::vector<const JsonNode*> open{&root};
            while (!open.empty()) {
                const JsonNode* node = open.back();
                open.pop_back();
                if (const JsonNode* renderer = Component(*node, "MeshRenderer")) {
                    const JsonNode& fields = (*renderer)["fields"];
                    // Either field will do: a renderer may name a shader directly or refer to a
                    // material.
                    EXPECT_TRUE(fields.contains("shader") || fields.contains("material"))
                        << name << " " << node->value("name", "");
                }
                if (node->contains("children"))
                    for (const JsonNode& child : (*node)["children"])
                        open.push_back(&child);
            }
        }
    }
}

}  // namespace
