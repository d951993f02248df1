/*
 * Turns a parsed scene or template document into live objects in three stages. The constructor
 * checks the root element and flattens the tree into a list in which parents come before their
 * children. Step makes objects from that list, a limited number per call, so a long build can be
 * spread out. Finish binds the references collected on the way, and belongs after Step has
 * returned true, when all ids have been declared. Most faults are reported and skipped, so that
 * one pass shows as many problems as possible.
 */
#include "engine/scene/ObjectTreeBuilder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/scene/Templates.h"

namespace dv {

namespace {

std::string Q(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Accepts exactly these four spellings, so "True" is refused. On failure `out` keeps its value,
// which callers rely on to keep their default.
bool ParseBool(std::string_view text, bool& out) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

} // namespace

ObjectTreeBuilder::ObjectTreeBuilder(const DataDocument& document, Scene& scene, LoadReport& report,
                                     FileKind kind, std::string rootName)
    : document_(document), scene_(scene), report_(report), reader_(document, report), kind_(kind),
      rootName_(std::move(rootName)) {
    const DataNode root = document.Root();
    if (!root) return; // bad XML, already reported
    const char* expected = kind == FileKind::Scene ? "scene" : "template";
    // With the wrong root the item list stays empty, so no objects are made.
    if (root.Name() != expected) {
        reader_.Error(root,
                      "expected <" + std::string(expected) + ">, found <" + std::string(root.Name()) + ">");
        return;
    }
    if (kind == FileKind::Template) {
        // Each comparison adds 0 or 1. A wrong count is reported but does not stop the build: the
        // first root is still made and Flatten passes over the rest.
        size_t roots = 0;
        for (DataNode c = root.FirstChild(); c; c = c.NextSibling())
            roots += c.Name() == "object" || c.Name() == "instance";
        if (roots != 1)
            reader_.Error(root, "a template holds exactly one root object, not " + std::to_string(roots));
    }
    Flatten(root, -1, 0);
    // One slot per item, at the same index. A slot that is still null after its turn means the
    // object could not be made.
    created_.assign(items_.size(), nullptr);
}

// Lists elements depth first, each with its parent's index or -1 at the top. An object A holding
// B, followed by a second root C, gives A(-1), B(0), C(-1).
void ObjectTreeBuilder::Flatten(const DataNode& element, int parent, int depth) {
    const bool top = parent < 0;
    for (DataNode child = element.FirstChild(); child; child = child.NextSibling()) {
        const std::string_view name = child.Name();
        if (name == "object" || name == "instance") {
            // The first root is in the list by the time a second one is met, so a list that is not
            // empty marks this one as extra.
            if (top && kind_ == FileKind::Template && !items_.empty())
                continue; // extra roots: reported above
            // Each level is a frame of this walk and of every later walk down the hierarchy.
            if (depth >= MaxDepth) {
                reader_.Error(child, "objects nested deeper than " + std::to_string(MaxDepth) +
                                         " levels; this one and those inside it are skipped");
                continue;
            }
            items_.push_back(Item{child, parent, name == "instance"});
            // The item just added is the parent, hence size - 1. Instances are not entered: their
            // objects come from the template, and CreateInstance reports unwanted child elements.
            if (name == "object") Flatten(child, int(items_.size()) - 1, depth + 1);
        } else if (top || (name != "transform" && name != "component")) {
            // Inside an object, <transform> and <component> are left for CreateObject; directly
            // under the root they are errors too.
            reader_.Error(child,
                          "unexpected <" + std::string(name) + "> in <" + std::string(element.Name()) + ">");
        }
    }
}

// The budget counts items, not time, and skipped items use it up as well. With 5 items and a
// budget of 2, three calls return false, false and true.
bool ObjectTreeBuilder::Step(size_t budget) {
    for (size_t n = 0; n < budget && next_ < items_.size(); ++n, ++next_) {
        const Item& item = items_[next_];
        Transform* parent = nullptr;
        if (item.parent >= 0) {
            GameObject* p = created_[size_t(item.parent)];
            // Without its parent an object is skipped. Its own slot stays null, so everything
            // below it is skipped in turn.
            if (!p) continue;
            parent = &p->GetTransform();
        }
        GameObject* go = item.instance ? CreateInstance(item, parent) : CreateObject(item, parent);
        created_[next_] = go;
        if (go && item.parent < 0) roots_.push_back(go);
    }
    return next_ == items_.size();
}

void ObjectTreeBuilder::DeclareId(const DataNode& node, std::string_view id, Object& target) {
    if (id.empty()) {
        reader_.Error(node, "empty id");
        return;
    }
    // The first holder of an id keeps it: emplace changes nothing for a duplicate, so references
    // bind to the earlier object.
    auto [it, added] = ids_.emplace(std::string(id), Declared{&target, document_.LineOf(node)});
    if (!added)
        reader_.Error(node, "id " + Q(id) + " is used twice (first on line " +
                                std::to_string(it->second.line) + ")");
}

// Shared by objects and instances. The active flag is handed back through `active` rather than
// applied, because both callers switch the object only after reading the rest of its element.
void ObjectTreeBuilder::ReadObjectAttribute(GameObject& go, const DataNode& node, std::string_view name,
                                            std::string_view value, bool& active) {
    if (name == "name") return; // taken when the object was made
    if (name == "id") {
        DeclareId(node, value, go);
    } else if (name == "layer") {
        const int layer = Layers::NameToLayer(value);
        // An unknown name leaves the layer the object already has.
        if (layer < 0)
            reader_.Error(node, "no layer is named " + Q(value));
        else
            go.SetLayer(layer);
    } else if (name == "tag") {
        go.SetTag(std::string(value));
    } else if (name == "active") {
        if (!ParseBool(value, active)) reader_.Error(node, "active " + Q(value) + " is not true or false");
    } else {
        reader_.Error(node, "unknown attribute " + Q(name));
    }
}

// Only the attributes that are present are changed, so an instance that gives just a position
// keeps its template's rotation and scale. `allowType` is true for objects alone; on an instance,
// "type" is reported as unknown.
void ObjectTreeBuilder::ReadPose(Transform& t, const DataNode& node, bool allowType) {
    for (auto [name, value] : node.Attributes()) {
        if (name == "type" && allowType) continue;
        const bool isPose = name == "position" || name == "rotation" || name == "scale";
        std::vector<float> n;
        if (!isPose) {
            reader_.Error(node, "unknown transform attribute " + Q(name));
        } else if (!detail::SplitNumbers(value, n) || n.size() != 3) {
            // Exactly three numbers are needed: "1 2" is refused and that part of the pose stays
            // as it was.
            reader_.Error(node, std::string(name) + " " + Q(value) + " is not 3 numbers");
        } else if (name == "position") {
            t.SetLocalPosition({n[0], n[1], n[2]});
        } else if (name == "rotation") {
            t.SetLocalEulerAngles({n[0], n[1], n[2]});
        } else {
            t.SetLocalScale({n[0], n[1], n[2]});
        }
    }
}

GameObject* ObjectTreeBuilder::CreateObject(const Item& item, Transform* parent) {
    const DataNode node = item.node;
    std::string name = "GameObject";
    // The element's own name comes first, then the name given to the builder for a template's
    // root, then "GameObject".
    if (auto n = node.Attribute("name"))
        name = std::string(*n);
    else if (kind_ == FileKind::Template && item.parent < 0 && !rootName_.empty())
        name = rootName_;
    // While this lives, errors from the reader carry the object's name, including those of its
    // components.
    FieldReader::Context context(reader_, Q(name));

    DataNode transformNode;
    for (DataNode c = node.FirstChild(); c; c = c.NextSibling()) {
        if (c.Name() != "transform") continue;
        // The first <transform> is the one used; later ones are only reported.
        if (transformNode)
            reader_.Error(c, "more than one <transform>");
        else
            transformNode = c;
    }
    // A transform subclass (an interface object's) must exist before the object does.
    const ComponentType* transformType = ComponentRegistry::Find(typeid(Transform));
    // Stays null when no usable type is given. The object is then still made, and its fields are
    // read as those of a plain Transform.
    std::unique_ptr<Transform> transform;
    if (auto type = transformNode.Attribute("type")) {
        const ComponentType* t = ComponentRegistry::Find(*type);
        if (!t || !t->IsTransform()) {
            reader_.Error(transformNode,
                          Q(*type) + (t ? " is not a transform" : " is not a registered transform"));
        } else {
            transformType = t;
            // The cast is valid because IsTransform was checked above. release() gives up
            // ownership, which passes to the unique_ptr here and then to the scene call.
            transform.reset(static_cast<Transform*>(t->Create().release()));
        }
    }
    GameObject* go = scene_.CreateGameObject(name, parent, std::move(transform));

    bool active = true;
    for (auto [attr, value] : node.Attributes())
        ReadObjectAttribute(*go, node, attr, value, active);
    if (node.HasText()) reader_.Error(node, "text inside <object>");
    if (transformNode) {
        ReadPose(go->GetTransform(), transformNode, true);
        if (transformType) {
            FieldReader::Context fields(reader_, transformType->Name(), " ");
            ReadFields<Component>(go->GetTransform(), transformType->Fields(), transformNode, reader_);
        }
    }
    for (DataNode c = node.FirstChild(); c; c = c.NextSibling())
        if (c.Name() == "component") CreateComponent(*go, c);
    // Applied last, once the transform and components have been read and added.
    if (!active) go->SetActive(false);
    return go;
}

// Reads the enabled flag and the fields before attaching the component, so the object receives it
// already filled in. References are the exception: they wait for Finish.
void ObjectTreeBuilder::CreateComponent(GameObject& go, const DataNode& node) {
    auto typeName = node.Attribute("type");
    if (!typeName || typeName->empty()) {
        reader_.Error(node, "<component> without type");
        return;
    }
    const ComponentType* type = ComponentRegistry::Find(*typeName);
    if (!type) {
        reader_.Error(node, "unknown component " + Q(*typeName));
        return;
    }
    if (type->IsTransform()) {
        reader_.Error(node, Q(*typeName) + " is a transform: write <transform type=\"" +
                                std::string(*typeName) + "\">");
        return;
    }
    std::unique_ptr<Component> component = type->Create();
    std::string_view id;
    for (auto [attr, value] : node.Attributes()) {
        bool enabled = true;
        if (attr == "type") continue;
        if (attr == "id") {
            // Only remembered here, because the id is declared for the component that AddComponent
            // returns.
            id = value;
        } else if (attr != "enabled") {
            reader_.Error(node, "unknown component attribute " + Q(attr));
        } else if (!ParseBool(value, enabled)) {
            reader_.Error(node, "enabled " + Q(value) + " is not true or false");
        } else {
            component->SetEnabled(enabled);
        }
    }
    {
        FieldReader::Context fields(reader_, type->Name(), " ");
        ReadFields<Component>(*component, type->Fields(), node, reader_);
    }
    Component* added = go.AddComponent(std::move(component));
    // A component that was not added declares no id, so references to it are reported as dangling.
    if (added && !id.empty()) DeclareId(node, id, *added);
}

// Copies a loaded template into the scene, then lays the element's attributes and pose over the
// copy. Returns null when the template cannot be used, and the item is then left out.
GameObject* ObjectTreeBuilder::CreateInstance(const Item& item, Transform* parent) {
    const DataNode node = item.node;
    auto path = node.Attribute("template");
    if (!path || path->empty()) {
        reader_.Error(node, "<instance> without template");
        return nullptr;
    }
    std::string why;
    if (!AssetDatabase::IsValidPath(*path, &why)) {
        reader_.Error(node, "template path " + Q(*path) + " refused: " + why);
        return nullptr;
    }
    // Asked before Find, so that a template that contains itself, directly or through others, is
    // stopped while its own load is still under way.
    if (Templates::IsLoading(*path)) {
        reader_.Error(node, "template " + Q(*path) + " includes itself");
        return nullptr;
    }
    const GameObject* prototype = Templates::Find(*path);
    // Comes after Find, which is what fills the report. The set lets a faulty template's problems
    // in once per builder: ten instances of it add them a single time. A template with problems
    // may still give a prototype, and is then instanced as usual.
    if (const LoadReport* r = Templates::ReportOf(*path);
        r && !r->Ok() && includedReports_.emplace(*path).second)
        report_.Include(*r);
    if (!prototype) {
        reader_.Error(node, "template " + Q(*path) +
                                (AssetDatabase::FindFile(*path, AssetKind::Template) ? " could not be read"
                                                                                     : " not found"));
        return nullptr;
    }
    GameObject* go = GameObject::Instantiate(*prototype, scene_, parent);
    // Renamed before the context is made, so that errors below show the instance's own name.
    if (auto name = node.Attribute("name")) go->SetName(std::string(*name));
    FieldReader::Context context(reader_, Q(go->Name()));
    // Starts from the template's flag, so an instance without an "active" attribute, or with an
    // unreadable one, keeps it.
    bool active = go->ActiveSelf();
    for (auto [attr, value] : node.Attributes())
        if (attr != "template") ReadObjectAttribute(*go, node, attr, value, active);
    for (DataNode c = node.FirstChild(); c; c = c.NextSibling()) {
        if (c.Name() == "transform")
            ReadPose(go->GetTransform(), c, false);
        else
            reader_.Error(c, "an <instance> overrides only its <transform>, not <" + std::string(c.Name()) +
                                 ">");
    }
    go->SetActive(active);
    return go;
}

// Binding waits until here because a reference may name an object that stands later in the
// document. A second call does nothing.
void ObjectTreeBuilder::Finish() {
    if (finished_) return;
    finished_ = true;
    for (auto& ref : reader_.Pending()) {
        // The context was saved when the reference was read, since the reader has moved on by now.
        std::string prefix = ref.context.empty() ? std::string() : ref.context + ": ";
        auto it = ids_.find(ref.id);
        if (it == ids_.end()) {
            report_.Error(document_.File(), ref.line,
                          prefix + "dangling reference " + Q(ref.id) +
                              ": no object or component has this id");
            continue;
        }
        // Gives an empty text on success, otherwise the end of the error sentence that follows the
        // quoted id.
        std::string problem = ref.bind(*it->second.target);
        if (!problem.empty())
            report_.Error(document_.File(), ref.line, prefix + "reference " + Q(ref.id) + " " + problem);
    }
    reader_.Pending().clear();
}

} // namespace dv
