// The registry of chest contents for the whole game (one per game scene): the chests of this scene,
// and the saved contents of every chest elsewhere. Filled from the save on load, written back into
// every save, and used by the chest screens and story scripts to put items into chests anywhere.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Object.h"
#include "engine/scene/Managers.h"
#include "items/ChestModel.h"
#include "items/SerializedItem.h"
#include "persistence/ChestContent.h"
#include "persistence/SaveDocument.h"

#include <string_view>
#include <vector>

namespace Duskvane {

class ChestsManager : public dv::ComponentT<ChestsManager, MyBehaviour> {
public:
    using ChestContent = Duskvane::ChestContent;
    static constexpr const char* chestsNodeName = "chests";

    static ChestsManager* Instance() { return dv::Managers::Get<ChestsManager>(); }

    /// Rebuilds the registry from a read save: takes the chests now in the scene, gives each the
    /// content and refill date saved under its id, and keeps the other saved chests. A save without
    /// chests leaves every chest of the scene as authored.
    void Initialize(const SaveDocument& document);
    /// Puts the saved chests and then this scene's chests (in scene order) into the document's
    /// chests section, and returns it.
    std::vector<ChestContent>& SerializeChests(SaveDocument& document) const;

    /// Appends an item to a chest's content, in this scene or elsewhere (a chest not known yet
    /// starts empty). False, with an error logged, for an id that cannot be saved.
    bool AddItemToChest(std::string_view chestUniqueId, const SerializedItem& item);
    /// Whether that chest holds an item made from the template `itemId`.
    bool DoesChestContainItem(std::string_view chestUniqueId, std::string_view itemId) const;
    /// The chest of this scene with that id (case-sensitive), or null.
    ChestModel* GetChestById(std::string_view chestUniqueId) const;

    /// Answers the chest requests of the code below (items, story) with the scene's registry, once
    /// for the whole run.
    static void AnswerChestRequests();

    /// The saved contents of chests that are not in this scene.
    const std::vector<ChestContent>& SerializedChests() const { return serializedChests; }

private:
    const ChestContent* FindSerialized(std::string_view chestUniqueId) const;
    /// The chests of this scene, listed on first use and again after each load into the registry:
    /// a location opened without a save, or from the oldest layout (which keeps no chests), has its
    /// chests found all the same.
    const std::vector<dv::Handle<ChestModel>>& ChestsOnScene() const;

    std::vector<ChestContent> serializedChests;
    mutable std::vector<dv::Handle<ChestModel>> allChestsOnScene;
    mutable bool chestsListed = false;
};

} // namespace Duskvane
