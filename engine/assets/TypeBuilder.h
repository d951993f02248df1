// Where a class declares its configurable fields, once, in its static Reflect:
//   static void Reflect(dv::TypeBuilder<Planting>& b) {
//       b.Inherit<MyBehaviour>();                 // the base class's fields first, if it has any
//       b.Field("enemyPeopleName", &Planting::enemyPeopleName).Field("points", &Planting::points);
//   }
// Plain structs with a Reflect(dv::TypeBuilder<S, S>&) can be fields (and list items) themselves.
#pragma once

#include "engine/assets/FieldInfo.h"
#include "engine/core/Log.h"

#include <string_view>
#include <type_traits>

namespace dv {

template <class T, class Owner = Component> class TypeBuilder {
public:
    explicit TypeBuilder(FieldList<Owner>& fields) : fields_(fields) {}

    /// Declares a field under the name data files use for it.
    template <class C, class M> TypeBuilder& Field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or one of its bases");
        for (const auto& f : fields_) {
            if (f->Name() == name) {
                Log::Error("field '", name, "' declared twice");
                return *this;
            }
        }
        fields_.push_back(std::make_unique<MemberField<Owner, C, M>>(std::string(name), member));
        return *this;
    }

    /// Declares the fields of a base class (its own Reflect) at this point.
    template <class Base> TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        TypeBuilder<Base, Owner> base(fields_);
        Base::Reflect(base);
        return *this;
    }

private:
    FieldList<Owner>& fields_;
};

/// A plain struct with reflected fields, usable as a field type.
template <class S>
concept ReflectedStruct =
    std::is_class_v<S> && !std::is_base_of_v<Object, S> && requires(TypeBuilder<S, S> & b) {
    S::Reflect(b);
};

template <ReflectedStruct S> struct FieldTraits<S> {
    // Whether a struct holds handles is known only once its fields are listed; remapping one
    // that holds none costs a loop over them.
    static constexpr bool hasReferences = true;
    static std::string Kind() { return "record"; }
    static const FieldList<S>& Fields() {
        static const FieldList<S> fields = [] {
            FieldList<S> list;
            TypeBuilder<S, S> b(list);
            S::Reflect(b);
            return list;
        }();
        return fields;
    }
    static bool Read(const DataNode& node, S& value, FieldReader& reader) {
        value = S{};
        return ReadFields<S>(value, Fields(), node, reader);
    }
    static void Remap(S& value, const HandleRemap& remap) {
        for (const auto& f : Fields())
            if (f->HasReferences()) f->Remap(value, remap);
    }
};

} // namespace dv
