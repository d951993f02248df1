/*
 * Keeps chest contents in two places: a chest of the running scene holds its own in its
 * ChestModel, and the rest sit in serializedChests. Initialize splits a read save between the two,
 * SerializeChests joins them again, and the look-ups by id ask the scene first. The scene's chests
 * are listed once, on first need, and Initialize drops that list so that the next look-up makes a
 * new one. The list holds handles, so a chest that has since been destroyed is passed over.
 */
#include "persistence/ChestsManager.h"

#include "items/ChestRequests.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "persistence/SavedCachesService.h"
#include "persistence/XmlNames.h"

#include <algorithm>

namespace Duskvane {

void ChestsManager::Initialize(const SaveDocument& document) {
    serializedChests.clear();
    // Has to come before the loop, whose first GetChestById then lists the chests now in the
    // scene.
    chestsListed = false;
    for (const ChestContent& saved : document.chests) {
        if (ChestModel* chest = GetChestById(saved.UniqueId)) {
            chest->LastRefillDate = saved.LastRefillDate;
            chest->CurrentContent = saved.ChestSavedContent;
        } else {
            // No such chest here, so the record is kept as it was read and goes back into the next
            // save.
            serializedChests.push_back(saved);
        }
    }
}

std::vector<ChestContent>& ChestsManager::SerializeChests(SaveDocument& document) const {
    // The assignment replaces whatever the document held, so serializing twice does not double the
    // chests: five elsewhere and three in the scene give eight each time.
    document.chests = serializedChests;
    for (const dv::Handle<ChestModel>& chest : ChestsOnScene())
        if (const ChestModel* model = chest.Get()) document.chests.emplace_back(*model);
    return document.chests;
}

void ChestsManager::AnswerChestRequests() {
    // The handlers stay for the whole run; adding them a second time would put each requested item
    // into its chest twice. They look the manager up at each request, as it changes with the
    // scene.
    static bool answering = false;
    if (answering) return;
    answering = true;
    ChestRequests::OnContainsAsked().Add([](const std::string& chest, const std::string& item, bool& holds) {
        if (ChestsManager* chests = Instance()) holds = chests->DoesChestContainItem(chest, item);
    });
    ChestRequests::OnAddRequested().Add([](const std::string& chest, const SerializedItem& item) {
        if (ChestsManager* chests = Instance()) chests->AddItemToChest(chest, item);
    });
    ChestModel::OnDiscovered().Add([](const std::string& chest) {
        if (Level::SavedCachesService* caches = dv::Managers::Find<Level::SavedCachesService>())
            caches->AddChestToSaved(chest);
    });
}

bool ChestsManager::AddItemToChest(std::string_view chestUniqueId, const SerializedItem& item) {
    if (ChestModel* chest = GetChestById(chestUniqueId)) {
        chest->CurrentContent.push_back(item);
        return true;
    }
    std::string why;
    // The id becomes an element name in the save, so a bad one is refused now, before an entry is
    // made that could not be written.
    if (!XmlNames::IsValidElementName(chestUniqueId, &why)) {
        dv::Log::Error("[ChestsManager] no item added: the chest id \"", chestUniqueId,
                       "\" cannot be saved (", why, ")");
        return false;
    }
    auto saved = std::find_if(serializedChests.begin(), serializedChests.end(),
                              [&](const ChestContent& c) { return c.UniqueId == chestUniqueId; });
    if (saved == serializedChests.end()) {
        serializedChests.emplace_back(std::string(chestUniqueId), std::nullopt,
                                      std::vector<SerializedItem>{});
        // emplace_back may move the whole vector, which makes the old iterator invalid, so it is
        // taken anew from the end.
        saved = serializedChests.end() - 1;
    }
    saved->ChestSavedContent.push_back(item);
    return true;
}

bool ChestsManager::DoesChestContainItem(std::string_view chestUniqueId, std::string_view itemId) const {
    const std::vector<SerializedItem>* content = nullptr;
    if (const ChestModel* chest = GetChestById(chestUniqueId))
        content = &chest->CurrentContent;
    else if (const ChestContent* saved = FindSerialized(chestUniqueId))
        content = &saved->ChestSavedContent;
    // A chest known neither in the scene nor among the saved ones counts as not holding the item.
    if (!content) return false;
    return std::any_of(content->begin(), content->end(),
                       [&](const SerializedItem& i) { return i.ItemNameInResources == itemId; });
}

const std::vector<dv::Handle<ChestModel>>& ChestsManager::ChestsOnScene() const {
    // A flag and not a test for an empty list: a scene without chests would otherwise be searched
    // again on every call.
    if (!chestsListed) {
        allChestsOnScene.clear();
        for (ChestModel* chest : GetGameObject().GetScene().FindObjectsOfType<ChestModel>())
            allChestsOnScene.emplace_back(chest);
        chestsListed = true;
    }
    return allChestsOnScene;
}

ChestModel* ChestsManager::GetChestById(std::string_view chestUniqueId) const {
    for (const dv::Handle<ChestModel>& chest : ChestsOnScene())
        if (ChestModel* model = chest.Get(); model && model->UniqueId == chestUniqueId) return model;
    return nullptr;
}

const ChestContent* ChestsManager::FindSerialized(std::string_view chestUniqueId) const {
    for (const ChestContent& saved : serializedChests)
        if (saved.UniqueId == chestUniqueId) return &saved;
    return nullptr;
}

} // namespace Duskvane
