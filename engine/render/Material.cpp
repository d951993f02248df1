/*
 * Stores a material's properties in one flat list searched by name, where each entry holds a kind
 * and room for every kind of value. Setters go through Ensure, which finds or adds the entry and
 * stamps its kind; getters go through Find and fall back to a neutral value when the name or kind
 * does not match. Property, shader and transparency setters raise the version after the change, so
 * whoever caches a material can compare it.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace dv {

namespace {
// Ids start at 1 and the atomic counter keeps them distinct even when materials are made on
// several threads.
uint64_t NextMaterialId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

constexpr const char* SkyTextures[] = {"_FrontTex1", "_BackTex1",  "_LeftTex1",  "_RightTex1",
                                       "_UpTex1",    "_DownTex1",  "_FrontTex2", "_BackTex2",
                                       "_LeftTex2",  "_RightTex2", "_UpTex2",    "_DownTex2"};
} // namespace

Material::Material(MaterialShader shader, std::string name)
    : name_(std::move(name)), shader_(shader), id_(NextMaterialId()) {
    DeclareDefaults();
}

// The copy shares the texture objects but not the property list. Its version starts again at 1, so
// a version means something only together with the id.
Material::Material(const Material& other)
    : name_(other.name_), shader_(other.shader_), transparent_(other.transparent_),
      properties_(other.properties_), id_(NextMaterialId()) {}

const char* Material::ShaderName(MaterialShader shader) {
    switch (shader) {
    case MaterialShader::Lit:
        return "Lit";
    case MaterialShader::Unlit:
        return "Unlit";
    case MaterialShader::Skybox:
        return "Skybox";
    }
    // Reached only by a value outside the enum.
    return "Lit";
}

// Adds what the current shader kind needs and removes nothing: a Lit material switched to Skybox
// still has "_Color" and gains "_Tint" and the rest.
void Material::DeclareDefaults() {
    // Declared properties keep values already set, so switching the shader loses nothing.
    auto color = [&](const char* n, Color c) {
        if (!Find(n)) Ensure(n, Property::Kind::Color).color = c;
    };
    auto number = [&](const char* n, float v) {
        if (!Find(n)) Ensure(n, Property::Kind::Float).value = v;
    };
    auto texture = [&](const char* n) {
        if (!Find(n)) Ensure(n, Property::Kind::Texture);
    };
    switch (shader_) {
    case MaterialShader::Lit:
    case MaterialShader::Unlit:
        color("_Color", Color::white());
        texture("_MainTex");
        break;
    case MaterialShader::Skybox:
        color("_Tint", Color::white());
        number("_Blend", 0);
        number("_Rotation", 0);
        for (const char* n : SkyTextures)
            texture(n);
        break;
    }
}

void Material::SetShader(MaterialShader shader) {
    shader_ = shader;
    DeclareDefaults();
    ++version_;
}

void Material::SetTransparent(bool transparent) {
    transparent_ = transparent;
    ++version_;
}

const Material::Property* Material::Find(std::string_view name) const {
    for (const Property& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

// Keeps names unique by reusing an entry of the same name. Changing its kind leaves the other
// fields alone, so a texture's tiling survives SetTexture. The reference holds only until the next
// entry is added, which may move the list.
Material::Property& Material::Ensure(std::string_view name, Property::Kind kind) {
    for (Property& p : properties_)
        if (p.name == name) {
            p.kind = kind;
            return p;
        }
    properties_.push_back(Property{std::string(name), kind, Color::black(), 0, nullptr, Vector2::one(), {}});
    return properties_.back();
}

Material::Property& Material::TextureSlot(std::string_view name) {
    // Tiling may be set before the texture; it must not turn another kind of property into a texture.
    for (Property& p : properties_)
        if (p.name == name) return p;
    return Ensure(name, Property::Kind::Texture);
}

bool Material::HasProperty(std::string_view property) const {
    return Find(property) != nullptr;
}

void Material::SetColor(std::string_view property, const Color& value) {
    Ensure(property, Property::Kind::Color).color = value;
    ++version_;
}

// A name holding another kind reads as black, just like an unknown one.
Color Material::GetColor(std::string_view property) const {
    const Property* p = Find(property);
    return p && p->kind == Property::Kind::Color ? p->color : Color::black();
}

void Material::SetFloat(std::string_view property, float value) {
    Ensure(property, Property::Kind::Float).value = value;
    ++version_;
}

float Material::GetFloat(std::string_view property) const {
    const Property* p = Find(property);
    return p && p->kind == Property::Kind::Float ? p->value : 0.0f;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    Ensure(property, Property::Kind::Texture).texture = std::move(texture);
    ++version_;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    const Property* p = Find(property);
    return p && p->kind == Property::Kind::Texture ? p->texture : nullptr;
}

// On a new name this creates a texture entry with no texture; a later SetTexture fills the same
// entry and keeps the scale.
void Material::SetTextureScale(std::string_view property, const Vector2& scale) {
    TextureSlot(property).scale = scale;
    ++version_;
}

// The kind is not checked, to match TextureSlot, which stores tiling on an entry of any kind.
Vector2 Material::GetTextureScale(std::string_view property) const {
    const Property* p = Find(property);
    return p ? p->scale : Vector2::one();
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
    TextureSlot(property).offset = offset;
    ++version_;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const Property* p = Find(property);
    return p ? p->offset : Vector2::zero();
}

} // namespace dv
