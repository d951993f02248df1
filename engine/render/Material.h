// How a surface looks: a shader kind and named properties ("_Color", "_MainTex", sky textures,
// "_Blend", ...). Materials are shared between renderers through shared_ptr; a renderer's own
// copy comes from Renderer::GetMaterial(). The renderer re-reads a material when Version() moves.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

enum class MaterialShader {
    Lit,    ///< "_Color" x "_MainTex", lit by the sun, the ambient colour or the lightmap; fogged
    Unlit,  ///< "_Color" x "_MainTex" as is; fogged
    Skybox, ///< two sets of six sides ("_FrontTex1".."_DownTex2") blended by "_Blend", turned by "_Rotation"
};

class Material {
public:
    explicit Material(MaterialShader shader = MaterialShader::Lit, std::string name = {});
    Material(const Material& other); ///< a copy with its own identity (an instance)
    Material& operator=(const Material&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    MaterialShader Shader() const { return shader_; }
    void SetShader(MaterialShader shader);
    static const char* ShaderName(MaterialShader shader); ///< "Lit", "Unlit", "Skybox"

    /// True for the properties of the shader kind and for any property set on this material.
    bool HasProperty(std::string_view property) const;

    /// Unknown properties read as the shader's default, else black / 0 / none.
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    /// Tiling and offset of a texture property (default (1, 1) and (0, 0)).
    void SetTextureScale(std::string_view property, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view property) const;

    // The main colour and texture ("_Color", "_MainTex").
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

    /// Blended over what lies behind it, drawn after the opaque surfaces, far to near.
    bool IsTransparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    uint64_t Version() const { return version_; }
    uint64_t Id() const { return id_; }

private:
    struct Property {
        std::string name;
        enum class Kind { Color, Float, Texture } kind;
        Color color;
        float value = 0;
        std::shared_ptr<Texture2D> texture;
        Vector2 scale = Vector2::one();
        Vector2 offset;
    };
    const Property* Find(std::string_view name) const;
    Property& Ensure(std::string_view name, Property::Kind kind);
    Property& TextureSlot(std::string_view name);
    void DeclareDefaults();

    std::string name_;
    MaterialShader shader_;
    bool transparent_ = false;
    std::vector<Property> properties_;
    uint64_t version_ = 1;
    uint64_t id_;
};

} // namespace dv
