// How each kind of reflected field is written in a data file and read back: plain values, enums by
// name, vectors, rotations as Euler degrees, colours, curves, lists, references to objects of the
// same file and asset paths. A value that does not read is reported and the field keeps its default.
//
//   <speed>2.5</speed>             <tint>#FF8800FF</tint>      <rotation>0 90 0</rotation>
//   <target ref="wolf"/>           <crop>Items/crop_tomato</crop>
//   <points><item>1 0 2</item><item>3 0 4</item></points>
//   <curve><key time="0" value="1"/><key time="1" value="0" inTangent="-1"/></curve>
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataNode.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace dv {

/// Specialised for every type a reflected field may have. Each gives Kind() (for messages),
/// Read(node, value, reader), hasReferences and Remap(value, remap).
template <class T> struct FieldTraits;

namespace detail {

struct NoReferences {
    static constexpr bool hasReferences = false;
    template <class T> static void Remap(T&, const HandleRemap&) {}
};

std::string_view Trim(std::string_view text);
/// Numbers separated by blanks or commas; false when one of them is not a finite number.
bool SplitNumbers(std::string_view text, std::vector<float>& out);
bool ReadInteger(const DataNode& node, FieldReader& reader, long long& out, long long lo,
                 unsigned long long hi);
bool ReadEnumName(const DataNode& node, FieldReader& reader, std::string_view& name);
void ReportEnumName(const DataNode& node, FieldReader& reader, std::string_view name, std::string allowed);
bool ReadAssetPath(const DataNode& node, FieldReader& reader, AssetKind kind, std::string& path);
/// The reference's id; empty when the field is left unset.
std::string_view ReferenceId(const DataNode& node, FieldReader& reader);
/// Registered class name of a component type, for messages.
std::string TypeLabel(const std::type_info& type);

/// The object a reference of type T means when it names `target`: the object itself, the object
/// of a component, or the component of type T on the named object.
template <class T> T* ReferenceTarget(Object& target) {
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(&target)) return go;
        if (auto* c = dynamic_cast<Component*>(&target)) return &c->GetGameObject();
        return nullptr;
    } else {
        if (auto* t = dynamic_cast<T*>(&target)) return t;
        if (auto* go = dynamic_cast<GameObject*>(&target)) return go->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(&target)) return c->GetGameObject().GetComponent<T>();
        return nullptr;
    }
}

} // namespace detail

template <> struct FieldTraits<bool> : detail::NoReferences {
    static std::string Kind() { return "bool"; }
    static bool Read(const DataNode& node, bool& value, FieldReader& reader);
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldTraits<T> : detail::NoReferences {
    static std::string Kind() { return "whole number"; }
    static bool Read(const DataNode& node, T& value, FieldReader& reader) {
        long long v = 0;
        if (!detail::ReadInteger(node, reader, v, (long long)std::numeric_limits<T>::min(),
                                 (unsigned long long)std::numeric_limits<T>::max()))
            return false;
        value = static_cast<T>(v);
        return true;
    }
};

template <> struct FieldTraits<float> : detail::NoReferences {
    static std::string Kind() { return "number"; }
    static bool Read(const DataNode& node, float& value, FieldReader& reader);
};

template <> struct FieldTraits<double> : detail::NoReferences {
    static std::string Kind() { return "number"; }
    static bool Read(const DataNode& node, double& value, FieldReader& reader);
};

template <> struct FieldTraits<std::string> : detail::NoReferences {
    static std::string Kind() { return "text"; }
    static bool Read(const DataNode& node, std::string& value, FieldReader& reader);
};

template <> struct FieldTraits<Vector2> : detail::NoReferences {
    static std::string Kind() { return "Vector2"; }
    static bool Read(const DataNode& node, Vector2& value, FieldReader& reader);
};

template <> struct FieldTraits<Vector3> : detail::NoReferences {
    static std::string Kind() { return "Vector3"; }
    static bool Read(const DataNode& node, Vector3& value, FieldReader& reader);
};

template <> struct FieldTraits<Vector4> : detail::NoReferences {
    static std::string Kind() { return "Vector4"; }
    static bool Read(const DataNode& node, Vector4& value, FieldReader& reader);
};

/// Written as Euler degrees "x y z".
template <> struct FieldTraits<Quaternion> : detail::NoReferences {
    static std::string Kind() { return "rotation"; }
    static bool Read(const DataNode& node, Quaternion& value, FieldReader& reader);
};

/// "#RRGGBB", "#RRGGBBAA", or three or four numbers 0..1.
template <> struct FieldTraits<Color> : detail::NoReferences {
    static std::string Kind() { return "colour"; }
    static bool Read(const DataNode& node, Color& value, FieldReader& reader);
};

/// <key time="" value="" inTangent="" outTangent=""/> children.
template <> struct FieldTraits<AnimationCurve> : detail::NoReferences {
    static std::string Kind() { return "curve"; }
    static bool Read(const DataNode& node, AnimationCurve& value, FieldReader& reader);
};

template <NamedEnum E> struct FieldTraits<E> : detail::NoReferences {
    static std::string Kind() { return "name"; }
    static bool Read(const DataNode& node, E& value, FieldReader& reader) {
        std::string_view name;
        if (!detail::ReadEnumName(node, reader, name)) return false;
        if (auto v = EnumFromName<E>(name)) {
            value = *v;
            return true;
        }
        std::string allowed;
        for (const auto& entry : EnumNames(E{}))
            allowed += (allowed.empty() ? "" : ", ") + std::string(entry.name);
        detail::ReportEnumName(node, reader, name, std::move(allowed));
        return false;
    }
};

template <AssetKind K> struct FieldTraits<AssetRef<K>> : detail::NoReferences {
    static std::string Kind() { return std::string(AssetKindName(K)) + " path"; }
    static bool Read(const DataNode& node, AssetRef<K>& value, FieldReader& reader) {
        std::string path;
        const bool ok = detail::ReadAssetPath(node, reader, K, path);
        value = AssetRef<K>(std::move(path));
        return ok;
    }
};

/// ref="id" of an object or component of the same file; bound once the whole file is read.
template <class T> struct FieldTraits<Handle<T>> {
    static constexpr bool hasReferences = true;
    static std::string Kind() { return "reference"; }
    static bool Read(const DataNode& node, Handle<T>& value, FieldReader& reader) {
        value.Reset();
        const std::string_view id = detail::ReferenceId(node, reader);
        if (id.empty()) return true;
        Handle<T>* slot = &value; // stays put: the owner is built and its lists are sized already
        reader.DeferReference(node, std::string(id), [slot](Object& target) -> std::string {
            T* t = detail::ReferenceTarget<T>(target);
            if (!t)
                return "is not " + (std::is_same_v<T, GameObject> ? std::string("an object")
                                                                  : "a " + detail::TypeLabel(typeid(T)));
            *slot = Handle<T>(t);
            return {};
        });
        return true;
    }
    static void Remap(Handle<T>& value, const HandleRemap& remap) { value = remap.Map(value); }
};

/// <item> children, each written as a single value of the list's type.
template <class T> struct FieldTraits<std::vector<T>> {
    using Item = FieldTraits<T>;
    static constexpr bool hasReferences = Item::hasReferences;
    static std::string Kind() { return "list of " + Item::Kind(); }
    static bool Read(const DataNode& node, std::vector<T>& value, FieldReader& reader) {
        value.clear();
        bool ok = true;
        if (node.HasText()) {
            reader.Error(node, "a list is written as <item> elements");
            ok = false;
        }
        std::vector<DataNode> items;
        for (DataNode child = node.FirstChild(); child; child = child.NextSibling()) {
            if (child.Name() == "item") {
                items.push_back(child);
            } else {
                // Appended in steps: GCC 12 at -O2 warns falsely (-Wrestrict) about the chained form.
                std::string message = "<";
                message += child.Name();
                message += "> in a list (expected <item>)";
                reader.Error(child, message);
                ok = false;
            }
        }
        value.resize(items.size()); // sized first: references bind to the elements later
        for (size_t i = 0; i < items.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                ok = Item::Read(items[i], b, reader) && ok;
                value[i] = b;
            } else {
                ok = Item::Read(items[i], value[i], reader) && ok;
            }
        }
        return ok;
    }
    static void Remap(std::vector<T>& value, const HandleRemap& remap) {
        if constexpr (hasReferences)
            for (auto& v : value)
                Item::Remap(v, remap);
    }
};

} // namespace dv
