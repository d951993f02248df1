// Templates by asset path ("NPC/WolfInForest", "Items/weapon_pipe"): each file is read and parsed
// once into a sleeping prototype, and every instance is a clone of it with its references
// remapped to the copies - instantiating never touches the file again.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace dv {

class GameObject;
class LoadReport;
class Transform;

class Templates {
public:
    /// The prototype; null when there is no such template. A file that exists but is broken logs
    /// its problems the first time it is read.
    static const GameObject* Find(std::string_view path);
    /// Same, but a missing template is logged as an error naming the path.
    static const GameObject* Get(std::string_view path);

    /// A copy in the current scene, under `parent` or as a root; null (logged) when missing.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    static GameObject* Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const TemplateRef& ref, Transform* parent = nullptr) {
        return Instantiate(std::string_view(ref.Path()), parent);
    }

    /// Paths of the templates directly inside `folder` ("Items" -> "Items/bangage", ...), sorted.
    static std::vector<std::string> List(std::string_view folder);
    /// Problems found when the template was read; null if it was never read.
    static const LoadReport* ReportOf(std::string_view path);
    /// True while the template is being read (a template that contains itself).
    static bool IsLoading(std::string_view path);
    /// Forgets every prototype (done by itself when the asset root changes).
    static void Clear();
};

} // namespace dv
