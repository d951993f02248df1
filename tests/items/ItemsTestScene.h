// A small game scene for the container tests: "ItemsCollection", the player's root with the game
// manager and the items manager, the weapon controller, the heads-up bars and the inventory help
// line - the parts the containers talk to. Items are made in code, lying on the ground.
#pragma once

#include "core/DateTime.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "player/WeaponController.h"
#include "ui/GameUIManager.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <string>

namespace DuskvaneTest {

namespace Types = Duskvane::Behaviour::Inventory::Types;

// GoogleTest builds a new fixture for each test, so nothing carries over from one to the next. The
// tests call the real components through the pointers below and read results with the small
// helpers.
class ItemsScene : public ::testing::Test {
protected:
    using Item = Types::Item;
    using SelectedType = Duskvane::SelectedType;

    void SetUp() override {
        dv::Scene& scene = engine.ActiveScene();
        // Items on the ground and the manager's own copies both live under this transform, so
        // tests count its children to see objects come and go.
        collection = &scene.CreateGameObject("ItemsCollection")->GetTransform();
        dv::GameObject* root = scene.CreateGameObject("Player");
        // Away from the origin, so an item placed without regard to the player shows up as a wrong
        // position.
        root->GetTransform().SetPosition({10, 5, 20});
        scene.CreateGameObject("GameManager", &root->GetTransform())->AddComponent<Duskvane::GameManager>();
        // The items manager has its own object under the root, and a test can turn it to choose
        // the direction of a drop.
        dv::GameObject* itemsObject = scene.CreateGameObject("ItemsManager", &root->GetTransform());
        items = itemsObject->AddComponent<Duskvane::ItemsManager>();
        stats = root->AddComponent<Duskvane::PlayerStats>();
        weapons = scene.CreateGameObject("WeaponController")->AddComponent<Duskvane::WeaponController>();

        dv::GameObject* hud = scene.CreateGameObject("HUD");
        ui = hud->AddComponent<Duskvane::GameUIManager>();
        // No scene file is loaded here, so the references to the bars, the counter and the button
        // are set by hand.
        ui->stateLine = scene.CreateGameObject("StateLine", &hud->GetTransform())->AddComponent<dv::Image>();
        ui->outfitStateLine =
            scene.CreateGameObject("OutfitLine", &hud->GetTransform())->AddComponent<dv::Image>();
        ui->countAmmo = scene.CreateGameObject("CountAmmo", &hud->GetTransform())->AddComponent<dv::Text>();
        ui->buttonChangeSlot = scene.CreateGameObject("ChangeSlot", &hud->GetTransform());

        dv::GameObject* panel = scene.CreateGameObject("Inventory");
        screen = panel->AddComponent<Duskvane::InventoryScreen>();
        dv::GameObject* message = scene.CreateGameObject("Message", &panel->GetTransform());
        screen->inventoryMessage = message->AddComponent<dv::Text>();
        // The help line starts switched off, so a test begins with no message up.
        message->SetActive(false);
    }

    /// An item of class T lying on the ground, with a collider and a renderer.
    template <class T = Item> T* Ground(const std::string& id, float state = 1.0f, int cost = 0) {
        dv::GameObject* object = engine.ActiveScene().CreateGameObject(id, collection);
        // These give Visible() and ColliderOn() something to look at. An object with no renderer
        // or collider would pass both checks.
        object->AddComponent<dv::BoxCollider>();
        object->AddComponent<dv::MeshRenderer>();
        T* item = object->AddComponent<T>();
        item->ID = id;
        item->Cost = cost;
        item->SetState(state);
        return item;
    }

    /// A game clock showing nothing, set to `now` (June 2026, day and hour).
    Duskvane::GameTimeManager* AddClock(int day, int hour, int minute = 0) {
        auto* clock =
            engine.ActiveScene().CreateGameObject("Clock")->AddComponent<Duskvane::GameTimeManager>();
        clock->isEnabledVisual = false;
        clock->SetGameTimeWithoutNotify(At(day, hour, minute));
        return clock;
    }
    static Duskvane::DateTime At(int day, int hour, int minute = 0) {
        // FromParts can come back without a date, and the result is dereferenced unchecked, so
        // callers must pass real June days, 1 to 30, and a valid time.
        return *Duskvane::DateTime::FromParts(2026, 6, day, hour, minute, 0);
    }

    /// Fills the bag with `stacks` stacks of distinct single items ("filler0", "filler1", ...).
    void FillBag(int stacks) {
        // Each filler has its own id and so opens its own stack. The numbering restarts at 0, so a
        // second call in the same test would join the earlier fillers instead of adding stacks. A
        // failed assertion ends only this helper, not the test that called it.
        for (int i = 0; i < stacks; ++i)
            ASSERT_TRUE(items->MoveToBag(*Ground("filler" + std::to_string(i))));
    }

    const Duskvane::InventoryContent& Content() const { return items->ItemsInInventory; }
    int StackCount() const { return int(Content().ItemsInBag.size()); }
    // Counts lie in a list parallel to ItemsInBag, with the same index for both. at() throws on a
    // stack that does not exist, so a wrong index fails the test.
    int CountAt(int stack) const { return Content().CountInBagSlot.at(size_t(stack)); }
    Item* StackItem(int stack) const { return Content().ItemsInBag.at(size_t(stack)).Get(); }
    bool NoRoomShown() const { return !screen->ShownHelp().empty(); }
    // Steps one sixtieth of a second. Objects marked for destruction go here, so checks for dead
    // handles come after it.
    void NextFrame() { engine.Step(1.0 / 60.0); }

    static bool Visible(const dv::GameObject& object) {
        // One disabled renderer is enough to count as not visible, so a half-hidden item fails a
        // check for true.
        for (auto* r : object.GetComponentsInChildren<dv::Renderer>(true))
            if (!r->Enabled()) return false;
        return true;
    }
    static bool ColliderOn(const dv::GameObject& object) {
        for (auto* c : object.GetComponentsInChildren<dv::Collider>(true))
            if (!c->Enabled()) return false;
        return true;
    }

    // Owns the scene, and with it everything the pointers below refer to. They are null until
    // SetUp has run and must not be deleted.
    dv::Engine engine;
    dv::Transform* collection = nullptr;
    Duskvane::ItemsManager* items = nullptr;
    Duskvane::PlayerStats* stats = nullptr;
    Duskvane::WeaponController* weapons = nullptr;
    Duskvane::GameUIManager* ui = nullptr;
    Duskvane::InventoryScreen* screen = nullptr;
};

} // namespace DuskvaneTest
