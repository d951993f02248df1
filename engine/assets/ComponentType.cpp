/*
 * Finds, clones and remaps through a type's list of reflected fields, so a component class needs
 * no copying code of its own.
 */
#include "engine/assets/ComponentType.h"

namespace dv {

const FieldInfo<Component>* ComponentType::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f->Name() == name) return f.get();
    return nullptr;
}

std::unique_ptr<Component> ComponentType::CloneOf(const Component& original) const {
    std::unique_ptr<Component> copy = Create();
    copy->SetEnabled(original.Enabled()); // not attached yet: only the flag is set
    // The original must be of this very class, since each field is copied between it and the
    // instance the factory made.
    for (const auto& f : fields_)
        f->Copy(original, *copy);
    return copy;
}

void ComponentType::RemapReferences(Component& component, const HandleRemap& remap) const {
    for (const auto& f : fields_)
        if (f->HasReferences()) f->Remap(component, remap);
}

} // namespace dv
