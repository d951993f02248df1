// A component class as the registry knows it: its name, how to make one, and its reflected
// fields - enough to build it from a data file and to clone it without hand-written code.
#pragma once

#include "engine/assets/FieldInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace dv {

class ComponentType {
public:
    using Factory = std::unique_ptr<Component> (*)();

    ComponentType(std::string name, const std::type_info& type, Factory factory, bool isTransform)
        : name_(std::move(name)), type_(type), factory_(factory), isTransform_(isTransform) {}

    const std::string& Name() const { return name_; }
    const std::type_info& Type() const { return type_; }
    bool IsTransform() const { return isTransform_; } ///< chosen with <transform type="..."> in data
    std::unique_ptr<Component> Create() const { return factory_(); }

    const FieldList<Component>& Fields() const { return fields_; }
    FieldList<Component>& Fields() { return fields_; }
    const FieldInfo<Component>* FindField(std::string_view name) const;

    /// A new component of this type with the original's enabled flag and reflected fields; what
    /// is not reflected starts as in a fresh component (caches, subscriptions).
    std::unique_ptr<Component> CloneOf(const Component& original) const;
    void RemapReferences(Component& component, const HandleRemap& remap) const;

    /// The class a scene finds this component under when it is one of the scene's managers
    /// (a subclass may stand in for its base); null for other components.
    const std::type_info* ManagerKey() const { return managerKey_; }
    void SetManagerKey(const std::type_info* key) { managerKey_ = key; }

private:
    std::string name_;
    const std::type_info& type_;
    Factory factory_;
    bool isTransform_;
    const std::type_info* managerKey_ = nullptr;
    FieldList<Component> fields_;
};

} // namespace dv
