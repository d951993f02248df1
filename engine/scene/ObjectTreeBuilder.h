// Builds the object tree of a scene or template file into a scene that is not live yet, a batch of
// objects at a time so that a scene can load over several frames. References between objects of
// the file are bound at the end, once every object exists. Problems go to the report with file and
// line; a broken part is skipped or left at its default, never fatal. The format: docs/data-format.md.
#pragma once

#include "engine/assets/FieldReader.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dv {

class DataDocument;
class GameObject;
class LoadReport;
class Object;
class Scene;
class Transform;

class ObjectTreeBuilder {
public:
    enum class FileKind { Scene, Template };
    /// Objects nested deeper than this in one file are reported and skipped.
    static constexpr int MaxDepth = 64;

    /// `document` and `scene` must outlive the builder. A template's root takes `rootName` when
    /// the file gives it none.
    ObjectTreeBuilder(const DataDocument& document, Scene& scene, LoadReport& report, FileKind kind,
                      std::string rootName = {});

    size_t Total() const { return items_.size(); } ///< objects and template instances in the file
    size_t Done() const { return next_; }
    /// Creates up to `budget` objects (a template instance counts as one); true once all exist.
    bool Step(size_t budget);
    /// Binds the references; call once, after Step returned true.
    void Finish();

    const std::vector<GameObject*>& Roots() const { return roots_; }

private:
    struct Item {
        DataNode node;
        int parent; ///< index into items_, -1 for a root
        bool instance;
    };

    void Flatten(const DataNode& element, int parent, int depth);
    GameObject* CreateObject(const Item& item, Transform* parent);
    GameObject* CreateInstance(const Item& item, Transform* parent);
    void CreateComponent(GameObject& go, const DataNode& node);
    void ReadPose(Transform& t, const DataNode& node, bool allowType);
    void ReadObjectAttribute(GameObject& go, const DataNode& node, std::string_view name,
                             std::string_view value, bool& active);
    void DeclareId(const DataNode& node, std::string_view id, Object& target);

    const DataDocument& document_;
    Scene& scene_;
    LoadReport& report_;
    FieldReader reader_;
    FileKind kind_;
    std::string rootName_;
    std::vector<Item> items_;
    std::vector<GameObject*> created_; ///< per item; null where it could not be made
    size_t next_ = 0;
    std::vector<GameObject*> roots_;
    struct Declared {
        Object* target;
        int line;
    };
    std::unordered_map<std::string, Declared> ids_;
    std::unordered_set<std::string> includedReports_; ///< templates whose problems were taken over
    bool finished_ = false;
};

} // namespace dv
