/*
 * Checks the property store of a material and how renderers share or copy materials. A material
 * starts with the properties its shader declares and accepts further ones when they are set.
 * Renderers can point to one shared material until GetMaterial or GetMaterials is called, which
 * puts a private copy in the renderer's slot. From then on changes through that renderer stay with
 * it, and a cloned object receives copies of its own.
 */
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/assets/TestAssets.h"

#include <gtest/gtest.h>

namespace {

using dv::Material;
using dv::MaterialShader;

TEST(Material, EachShaderKindDeclaresItsPropertiesWithDefaults) {
    Material lit(MaterialShader::Lit);
    EXPECT_TRUE(lit.HasProperty("_Color"));
    EXPECT_TRUE(lit.HasProperty("_MainTex"));
    EXPECT_FALSE(lit.HasProperty("_Blend"));
    EXPECT_EQ(lit.GetMainColor(), dv::Color::white());

    Material sky(MaterialShader::Skybox);
    for (const char* side :
         {"_FrontTex1", "_BackTex1", "_LeftTex1", "_RightTex1", "_UpTex1", "_DownTex1", "_FrontTex2",
          "_BackTex2", "_LeftTex2", "_RightTex2", "_UpTex2", "_DownTex2", "_Blend", "_Rotation", "_Tint"})
        EXPECT_TRUE(sky.HasProperty(side)) << side;
    // The kinds do not share one common set: the skybox has a tint but no main colour.
    EXPECT_FALSE(sky.HasProperty("_Color"));
    EXPECT_EQ(sky.GetFloat("_Blend"), 0.0f);
}

TEST(Material, UnknownPropertiesReadAsEmptyAndBecomeKnownOnceSet) {
    Material m;
    // Reading an unknown property gives black, zero or null and does not fail. Only setting it
    // makes it known, with the type of the value that was set.
    EXPECT_EQ(m.GetColor("_Shine"), dv::Color::black());
    EXPECT_EQ(m.GetFloat("_Shine"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Shine"), nullptr);
    m.SetColor("_Shine", dv::Color::yellow());
    EXPECT_TRUE(m.HasProperty("_Shine"));
    EXPECT_EQ(m.GetColor("_Shine"), dv::Color::yellow());
    EXPECT_EQ(m.GetFloat("_Shine"), 0.0f); // a colour is not a number
}

TEST(Material, TilingAndOffsetBelongToTheTexturePropertyAndDoNotRetypeOthers) {
    Material m;
    m.SetMainColor(dv::Color::red());
    // The name belongs to a colour, so storing a scale under it must not turn the entry into a
    // texture.
    m.SetTextureScale("_Color", {3, 3}); // meaningless, but must not lose the colour
    EXPECT_EQ(m.GetMainColor(), dv::Color::red());
    m.SetTextureScale("_MainTex", {4, 2});
    m.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(m.GetTextureScale("_MainTex"), dv::Vector2(4, 2));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), dv::Vector2(0.5f, 0.25f));
    // Without a stored scale the answer is (1, 1), the neutral tiling; zero would collapse the
    // texture coordinates.
    EXPECT_EQ(m.GetTextureScale("_Other"), dv::Vector2(1, 1));
}

TEST(Material, ChangesMoveTheVersionAndACopyIsANewIdentityWithTheSameValues) {
    Material m(MaterialShader::Unlit, "Leaves");
    const uint64_t v = m.Version();
    m.SetFloat("_Blend", 0.5f);
    // What counts is that the number grows, not by how much, so anything that remembers the old
    // version can tell that the material has changed.
    EXPECT_GT(m.Version(), v);
    Material copy(m);
    // A copy needs its own identity, since the two can be changed separately afterwards.
    EXPECT_NE(copy.Id(), m.Id());
    EXPECT_EQ(copy.GetFloat("_Blend"), 0.5f);
    EXPECT_EQ(copy.Shader(), MaterialShader::Unlit);
    EXPECT_EQ(copy.Name(), "Leaves");
}

TEST(Material, SwitchingTheShaderKeepsValuesAlreadySet) {
    Material m(MaterialShader::Lit);
    m.SetMainColor(dv::Color::green());
    m.SetShader(MaterialShader::Skybox);
    EXPECT_TRUE(m.HasProperty("_Blend"));
    // The skybox shader does not declare the main colour, yet the value set under the lit shader
    // is still there.
    EXPECT_EQ(m.GetMainColor(), dv::Color::green());
}

TEST(Renderer, GetMaterialGivesThisRendererItsOwnCopyAndLeavesTheSharedOneAlone) {
    dv::Engine engine;
    auto shared = std::make_shared<Material>();
    auto* a = engine.ActiveScene().CreateGameObject("a")->AddComponent<dv::MeshRenderer>();
    auto* b = engine.ActiveScene().CreateGameObject("b")->AddComponent<dv::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The copy replaces the shared material in this renderer's slot, which is why SharedMaterial()
    // returns it below while the other renderer still has the original.
    dv::Material* own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(a->GetMaterial(), own); // made once
    own->SetMainColor(dv::Color::red());
    EXPECT_EQ(shared->GetMainColor(), dv::Color::white());
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_EQ(a->SharedMaterial().get(), own);

    // A clone of an object whose renderer has its own copy gets a copy of its own.
    dv::GameObject* clone = dv::GameObject::Instantiate(a->GetGameObject());
    auto* c = clone->GetComponent<dv::MeshRenderer>();
    ASSERT_NE(c, nullptr);
    // If the clone pointed to the same copy, recolouring one object would recolour the other. The
    // red shows that the copy is taken from the current state and not from the original shared
    // material.
    EXPECT_NE(c->SharedMaterial().get(), own);
    EXPECT_EQ(c->SharedMaterial()->GetMainColor(), dv::Color::red());

    // A renderer without a material has nothing to copy.
    auto* bare = engine.ActiveScene().CreateGameObject("bare")->AddComponent<dv::MeshRenderer>();
    EXPECT_EQ(bare->GetMaterial(), nullptr);
}

TEST(Renderer, EverySubMeshHasItsOwnMaterialSlotAndGetMaterialsCopiesThemAll) {
    dv::Engine engine;
    auto bark = std::make_shared<Material>(MaterialShader::Lit, "bark");
    auto leaves = std::make_shared<Material>(MaterialShader::Lit, "leaves");
    auto* tree = engine.ActiveScene().CreateGameObject("tree")->AddComponent<dv::MeshRenderer>();
    auto* other = engine.ActiveScene().CreateGameObject("other")->AddComponent<dv::MeshRenderer>();
    tree->sharedMaterials = {bark, nullptr, leaves}; // the middle slot has none
    other->sharedMaterials = {bark, nullptr, leaves};
    EXPECT_EQ(tree->MaterialCount(), 3u);
    EXPECT_EQ(tree->SharedMaterialAt(2), leaves);
    EXPECT_EQ(tree->SharedMaterialAt(1), nullptr);
    // A slot past the end reads as null, the same as an empty slot, so a caller need not compare
    // against the count first.
    EXPECT_EQ(tree->SharedMaterialAt(7), nullptr);

    const std::vector<Material*> own = tree->GetMaterials();
    // The empty slot is left out, so positions in this list are not slot numbers: the second entry
    // belongs to slot 2.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0], tree->GetMaterial()); // the first is GetMaterial's copy
    EXPECT_EQ(own[1], tree->SharedMaterialAt(2).get());
    EXPECT_EQ(tree->GetMaterials(), own); // made once
    // Recolouring all the copies must leave the originals white, since the other renderer still
    // draws with them.
    for (Material* m : own)
        m->SetMainColor(dv::Color::red());
    EXPECT_EQ(bark->GetMainColor(), dv::Color::white());
    EXPECT_EQ(leaves->GetMainColor(), dv::Color::white());
    EXPECT_EQ(other->SharedMaterialAt(2), leaves);

    // a clone gets copies of all of them
    auto* clone = dv::GameObject::Instantiate(tree->GetGameObject())->GetComponent<dv::MeshRenderer>();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->SharedMaterialAt(2).get(), own[1]);
    EXPECT_EQ(clone->SharedMaterialAt(2)->GetMainColor(), dv::Color::red());
}

TEST(Renderer, MaterialSlotsComeFromTheAssetListAndTheSingleMaterialIsTheFirst) {
    dv::Engine engine;
    // The asset root has to be set before a material path is looked up, because "Materials/stone"
    // is resolved against it.
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("render"));
    auto* r = engine.ActiveScene().CreateGameObject("shed")->AddComponent<dv::MeshRenderer>();
    r->material = "Materials/stone";
    EXPECT_EQ(r->MaterialCount(), 1u);
    ASSERT_NE(r->SharedMaterialAt(0), nullptr);
    // The list decides the number of slots. Its empty first entry falls back to the single path,
    // so both slots end up with the same shared material.
    r->materials = {"", "Materials/stone"}; // an empty first entry keeps the single material
    EXPECT_EQ(r->MaterialCount(), 2u);
    EXPECT_EQ(r->SharedMaterialAt(0), r->SharedMaterialAt(1));
    r->material.clear();
    // With the single path gone as well, slot 0 has nothing to fall back on. The earlier result is
    // not held on to: the slot follows the paths as they are now.
    EXPECT_EQ(r->SharedMaterialAt(0), nullptr);
}

} // namespace
