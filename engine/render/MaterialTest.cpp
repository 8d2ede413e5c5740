/*
 * Checks materials through their public calls: values set by name or id, copies, merged
 * properties, and documents loaded as data assets. The first three tests build materials directly,
 * while the last two write a document into temporary content and load it under a started test
 * engine. Together they fix what a copy keeps, what a merge leaves alone and what an unset
 * property reads as.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/scene/DataAsset.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

TEST(MaterialTest, PropertiesRoundTripByNameAndByIdAndOnlySetOnesExist) {
    Material hull("Opaque/Camouflage Damaged (BumpSpec)");
    const int damage = Shader::PropertyToID("_Damage");
    const int tint = Shader::PropertyToID("_TintColor");
    const int vector = Shader::PropertyToID("_Vector");
    // A repeated name must give back its first id, as callers keep ids for good.
    EXPECT_EQ(Shader::PropertyToID("_Damage"), damage);
    EXPECT_NE(damage, tint);
    EXPECT_NE(tint, vector);

    // Having an id does not declare the property on a material: the read below gives the default
    // 0.
    EXPECT_FALSE(hull.HasProperty(damage));
    EXPECT_FLOAT_EQ(hull.GetFloat("_Damage"), 0.0F);
    // Setting by id and reading by name, then the reverse for the color, shows that both ways
    // reach the same entry.
    hull.SetFloat(damage, 0.45F);
    hull.SetColor("_TintColor", Color(1, 0.5F, 0, 0.2F));
    hull.SetVector(vector, Vector4(1, 1, 1, 0.5F));
    EXPECT_FLOAT_EQ(hull.GetFloat("_Damage"), 0.45F);
    EXPECT_EQ(hull.GetColor(tint), Color(1, 0.5F, 0, 0.2F));
    EXPECT_EQ(hull.GetVector("_Vector"), Vector4(1, 1, 1, 0.5F));
    EXPECT_TRUE(hull.HasProperty("_Damage"));
    EXPECT_TRUE(hull.HasProperty(vector));
    EXPECT_EQ(hull.shaderName(), "Opaque/Camouflage Damaged (BumpSpec)");

    // A number never given out names nothing, so it neither sets nor finds a property.
    hull.SetFloat(-1, 3.0F);
    // 1 << 30 lies far past the end of the id table and -1 before its start, so the two calls
    // cover both range checks.
    hull.SetFloat(1 << 30, 3.0F);
    // Had either call stored its value, it would sit under the empty name.
    EXPECT_FALSE(hull.HasProperty(""));
    EXPECT_FLOAT_EQ(hull.GetFloat(1 << 30), 0.0F);
}

TEST(MaterialTest, AnInstanceTakesTheValuesOfItsSourceAndChangesAlone) {
    Material shared("Unlit/Ray");
    shared.SetName("Ray");
    shared.SetColor("_Mcolor", Color(0, 1, 0, 1));
    // Uses the copy constructor directly, so the name comes over unchanged, without the suffix
    // that InstanceOf adds.
    Material own(shared);
    own.SetName(own.name() + std::to_string(own.GetInstanceID()));
    own.SetColor("_Mcolor", Color(1, 0, 0, 1));
    // A property added to the copy alone shows that the maps are not shared, which overwriting an
    // existing color would not show by itself.
    own.SetFloat("_Width", 2.0F);

    EXPECT_NE(own.GetInstanceID(), shared.GetInstanceID());
    EXPECT_EQ(own.shaderName(), "Unlit/Ray");
    EXPECT_EQ(shared.name(), "Ray");
    EXPECT_EQ(shared.GetColor("_Mcolor"), Color(0, 1, 0, 1));
    EXPECT_FALSE(shared.HasProperty("_Width"));
    EXPECT_EQ(own.GetColor("_Mcolor"), Color(1, 0, 0, 1));
}

TEST(MaterialTest, CopiedPropertiesJoinAMaterialOfAnotherShaderWhichKeepsItsOwn) {
    Material source("Mobile/Diffuse");
    source.SetColor("_Color", Color(0.2F, 0.4F, 0.6F, 1));
    source.SetFloat("_Outline", 0.5F);
    // Differs from the default queue of 2000, so a merge that wrongly took the queue would be
    // seen.
    source.SetRenderQueue(2450);
    Material outline("Mobile/Diffuse Outline");
    // Both materials set _Outline, 0.5 in the source and 0.04 here, while _Color and _Offset each
    // exist on one side only; that covers the three cases of a merge.
    outline.SetFloat("_Outline", 0.04F);
    outline.SetVector("_Offset", Vector4(1, 2, 3, 4));
    outline.CopyPropertiesFromMaterial(source);
    EXPECT_EQ(outline.shaderName(), "Mobile/Diffuse Outline");
    EXPECT_EQ(outline.GetColor("_Color"), Color(0.2F, 0.4F, 0.6F, 1));
    EXPECT_FLOAT_EQ(outline.GetFloat("_Outline"), 0.5F) << "the source's value wins";
    EXPECT_EQ(outline.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(outline.renderQueue(), 2000) << "the queue is not a property";
    EXPECT_EQ(Material(source).renderQueue(), 2450) << "an instance keeps its source's queue";
}

TEST(MaterialTest, ADocumentGivesAMaterialItsShaderAndValues) {
    testing::TestEngine engine;
    testing::TempContent content;
    // The document is loaded as "Materials/Hull", without the resources folder and the .asset.json
    // ending. Its second float has an empty name and must be dropped, not stored with the value 4.
    content.Write("resources/Materials/Hull.asset.json", R"json({"type": "Material", "fields": {
        "shader": "Opaque/Camouflage Damaged (BumpSpec)",
        "floats": [{"name": "_Damage", "value": 0.9}, {"name": "", "value": 4}],
        "colors": [{"name": "_Color", "value": [0.2, 0.4, 0.6, 1]}],
        "vectors": [{"name": "_Vector", "value": [1, 2, 3, 4]}]}})json");
    auto* hull = DataAssets::Load<Material>("Materials/Hull");
    // ASSERT ends the test here on null, as the checks below dereference the pointer.
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->shaderName(), "Opaque/Camouflage Damaged (BumpSpec)");
    EXPECT_FLOAT_EQ(hull->GetFloat("_Damage"), 0.9F);
    EXPECT_FALSE(hull->HasProperty(""));
    EXPECT_EQ(hull->GetColor("_Color"), Color(0.2F, 0.4F, 0.6F, 1));
    EXPECT_EQ(hull->GetVector("_Vector"), Vector4(1, 2, 3, 4));
}

TEST(MaterialTest, InstancingIsOffUntilADocumentOrCallerSwitchesItOnAndCopiesKeepIt) {
    testing::TestEngine engine;
    testing::TempContent content;
    content.Write(
        "resources/Materials/Pooled.asset.json",
        R"json({"type": "Material", "fields": {"shader": "Opaque/Hull", "enableInstancing": true}})json");
    auto* pooled = DataAssets::Load<Material>("Materials/Pooled");
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(pooled->enableInstancing());
    // The flag is a plain member outside the property maps, so the copy constructor has to carry
    // it by itself.
    EXPECT_TRUE(Material(*pooled).enableInstancing());
    Material plain("Opaque/Hull");
    EXPECT_FALSE(plain.enableInstancing());
    plain.SetEnableInstancing(true);
    EXPECT_TRUE(Material(plain).enableInstancing());
}

}  // namespace
}  // namespace engine
