/*
 * Turns the object under the middle of the view into an offer on GameUIManager. Update casts the
 * ray and passes the hit to Offer, which picks the action by layer and reports whether the target
 * counts as focused; that result drives endFocus and the hiding of the help. The action callbacks
 * keep handles, because the target can disappear between the offer and the press.
 */
#include "ui/RayCastManager.h"

#include "characters/NPCController.h"
#include "characters/PeopleController.h"
#include "core/GameLayers.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "items/ChestModel.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/LandedPlant.h"
#include "items/PlantingArea.h"
#include "text/IDialog.h"
#include "text/TextFormat.h"
#include "text/UIText.h"
#include "ui/CorpseItemsPanel.h"
#include "ui/DialogScreen.h"
#include "ui/GameUIManager.h"

namespace Duskvane {

namespace {

using Action = GameUIManager::ActionType;

/// The talking side of the object or of one of its parents (a peaceful character's collider sits
/// on a child of the object carrying its controller).
dv::Component* TalkerOf(dv::GameObject& object) {
    // Climbs from the hit object to the root and returns the first component that also implements
    // IDialog, so the nearest talker wins. It is returned as a component so that a handle can be
    // kept to it.
    for (dv::Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (dynamic_cast<IDialog*>(c.get())) return c.get();
    return nullptr;
}

std::function<void()> StartDialogWith(dv::Component& talker) {
    return [who = dv::Handle<dv::Component>(&talker)] {
        // The handle knows only the component, so the dialog side is found again by a cast, which
        // also gives null for an empty handle.
        auto* dialog = dynamic_cast<IDialog*>(who.Get());
        if (!dialog) return; // gone since the offer
        if (DialogScreen* screen = DialogScreen::Instance()) screen->StartDialog(*dialog);
    };
}

} // namespace

uint32_t RayCastManager::InteractionMask() {
    // A new usable layer needs both a name here and a case in Offer: without the name the ray
    // ignores it, without the case the hit is never focused.
    return dv::Layers::GetMask({"Plant", "Items", "NPC", "EnemyRagdoll", "NonCombatant", "Corpse"});
}

void RayCastManager::Awake() {
    layerMask = InteractionMask();
}

void RayCastManager::Update() {
    // Cleared first, so a frame with no camera or no hit leaves no stale object.
    HitObject = {};
    bool focused = false;
    if (const dv::Camera* camera = dv::Camera::Main()) {
        dv::RaycastHit hit;
        // Viewport coordinates run from 0 to 1, so 0.5, 0.5 is the centre. Collide makes the ray
        // hit trigger colliders as well as solid ones.
        if (dv::Physics::Raycast(camera->ViewportPointToRay({0.5f, 0.5f, 0}), hit, rayLength, layerMask,
                                 dv::QueryTriggerInteraction::Collide) &&
            hit.gameObject) {
            // Set before the offer is judged, so HitObject can name an object that allows no
            // action.
            HitObject = hit.gameObject;
            focused = Offer(*hit.gameObject, hit.gameObject->Layer());
        }
    }
    // The second test asks whether endFocus holds a value, not whether it is true. Looking away
    // turns false into true, the block below hides the help and empties it, and later frames
    // without focus do nothing.
    if (focused)
        endFocus = false;
    else if (endFocus)
        endFocus = true;
    // An empty optional compares unequal to true, so this runs only on the frame the focus is
    // lost.
    if (endFocus == true) {
        if (GameUIManager* ui = GameUIManager::Instance()) ui->HideHelpFocused();
        endFocus.reset();
    }
}

bool RayCastManager::Offer(dv::GameObject& target, int layer) {
    GameUIManager* ui = GameUIManager::Instance();
    // Without the display nothing can be offered, so nothing counts as focused.
    if (!ui) return false;
    switch (layer) {
    case GameLayers::Plant: {
        LandedPlant* crop = target.GetComponentInParent<LandedPlant>();
        if (!crop) return false;
        // An unripe crop gives only a text with its remaining time, yet it counts as focused so
        // that the text is hidden on looking away.
        if (!crop->IsMatured()) {
            const UIText* texts = UIText::Instance();
            const std::string format = texts ? texts->GetTextFromDict("notMatured") : UIText::missingText;
            ui->ShowHelpFocused(FormatText(format, {crop->TimeToMatured()}, GameSettings::LanguageAlias()));
            return true;
        }
        ui->ShowActionButton(Action::CollectHarvest, [ripe = dv::Handle<LandedPlant>(crop)] {
            LandedPlant* plant = ripe.Get();
            if (!plant) return; // harvested since the offer
            // The planting area handles the harvest when there is one; otherwise the plant
            // collects itself.
            if (PlantingArea* area = PlantingArea::Instance())
                area->CollectPlant(*plant);
            else
                plant->Collect();
        });
        return true;
    }
    case GameLayers::Items: {
        if (target.GetComponent<ChestModel>()) return true; // the chest has its own button
        // The item must sit on the hit object itself, while crops and characters are also looked
        // up among its parents.
        auto* item = target.GetComponent<Behaviour::Inventory::Types::Item>();
        if (!item) return false;
        ui->ShowActionButton(Action::PickItem,
                             [looked = dv::Handle<Behaviour::Inventory::Types::Item>(item)] {
                                 Behaviour::Inventory::Types::Item* it = looked.Get();
                                 ItemsManager* items = ItemsManager::Instance();
                                 if (it && items) items->PickItem(*it);
                             });
        return true;
    }
    case GameLayers::NPC:
    case GameLayers::EnemyRagdoll: {
        // Casting a null pointer gives null, so the check below covers both a missing controller
        // and one that is not a PeopleController.
        auto* person = dynamic_cast<PeopleController*>(target.GetComponentInParent<NPCController>());
        if (!person || !person->CapableDialog()) return false;
        ui->ShowActionButton(Action::Dialog, StartDialogWith(*person));
        return true;
    }
    case GameLayers::Corpse: {
        // Any NPCController will do for a body, unlike the dialog case above.
        NPCController* corpse = target.GetComponentInParent<NPCController>();
        if (!corpse) return false;
        ui->ShowActionButton(Action::SearchCorpse, [body = dv::Handle<NPCController>(corpse)] {
            NPCController* searched = body.Get();
            if (!searched) return; // gone since the offer
            if (CorpseItemsPanel* panel = dv::Managers::Find<CorpseItemsPanel>())
                panel->ShowCorpseContent(*searched);
            else
                dv::Log::Error("Searching the body of '", searched->Id(),
                               "' needs the corpse panel in the scene");
        });
        return true;
    }
    case GameLayers::NonCombatant: {
        dv::Component* talker = TalkerOf(target);
        // The second cast cannot fail, since TalkerOf chose the component by the same test.
        if (!talker || !dynamic_cast<IDialog*>(talker)->CapableDialog()) return false;
        ui->ShowActionButton(Action::Dialog, StartDialogWith(*talker));
        return true;
    }
    default:
        return false;
    }
}

} // namespace Duskvane
