// One reflected field of a class: its name in data files, and how to read, copy and remap it
// without knowing the class. Owner is the root the accessors start from - Component for components
// (so base-class fields work on derived ones), the struct itself for reflected structs.
#pragma once

#include "engine/assets/FieldTraits.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dv {

template <class Owner> class FieldInfo {
public:
    FieldInfo(std::string name, std::string kind, bool hasReferences)
        : name_(std::move(name)), kind_(std::move(kind)), hasReferences_(hasReferences) {}
    virtual ~FieldInfo() = default;

    const std::string& Name() const { return name_; }
    const std::string& Kind() const { return kind_; } ///< "number", "list of Vector3"...
    bool HasReferences() const { return hasReferences_; }

    /// Reads the field from its element; false (with the problem reported) leaves a safe default.
    virtual bool Read(Owner& owner, const DataNode& node, FieldReader& reader) const = 0;
    virtual void Copy(const Owner& from, Owner& to) const = 0;
    /// Points handles into a cloned tree's original at the copies.
    virtual void Remap(Owner& owner, const HandleRemap& remap) const = 0;

private:
    std::string name_;
    std::string kind_;
    bool hasReferences_;
};

template <class Owner> using FieldList = std::vector<std::unique_ptr<const FieldInfo<Owner>>>;

template <class Owner, class C, class M> class MemberField final : public FieldInfo<Owner> {
public:
    MemberField(std::string name, M C::*member)
        : FieldInfo<Owner>(std::move(name), FieldTraits<M>::Kind(), FieldTraits<M>::hasReferences),
          member_(member) {}

    bool Read(Owner& owner, const DataNode& node, FieldReader& reader) const override {
        return FieldTraits<M>::Read(node, Get(owner), reader);
    }
    void Copy(const Owner& from, Owner& to) const override { Get(to) = Get(from); }
    void Remap(Owner& owner, const HandleRemap& remap) const override {
        if constexpr (FieldTraits<M>::hasReferences) FieldTraits<M>::Remap(Get(owner), remap);
    }

private:
    M& Get(Owner& owner) const { return static_cast<C&>(owner).*member_; }
    const M& Get(const Owner& owner) const { return static_cast<const C&>(owner).*member_; }

    M C::*member_;
};

/// Reads the child elements of `element` as fields of `owner`; unknown and repeated fields are
/// reported. False when anything was wrong.
template <class Owner>
bool ReadFields(Owner& owner, const FieldList<Owner>& fields, const DataNode& element, FieldReader& reader) {
    bool ok = true;
    if (element.HasText()) {
        reader.Error(element, "text where fields were expected");
        ok = false;
    }
    std::vector<const FieldInfo<Owner>*> seen;
    for (DataNode node = element.FirstChild(); node; node = node.NextSibling()) {
        const FieldInfo<Owner>* field = nullptr;
        for (const auto& f : fields)
            if (node.Name() == f->Name()) field = f.get();
        if (!field) {
            reader.Error(node, "unknown field '" + std::string(node.Name()) + "'");
            ok = false;
            continue;
        }
        if (std::find(seen.begin(), seen.end(), field) != seen.end()) {
            reader.Error(node, "field '" + field->Name() + "' given twice");
            ok = false;
            continue;
        }
        seen.push_back(field);
        FieldReader::Context context(reader, field->Name());
        ok = field->Read(owner, node, reader) && ok;
    }
    return ok;
}

} // namespace dv
