/*
 * Turns the player's entering and leaving of a trigger volume into requests to show or hide a help
 * text.
 */
#include "world/BoundaryMessage.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Managers.h"
#include "text/HelpText.h"
#include "world/LocationRequests.h"

namespace Duskvane {

void BoundaryMessage::OnTriggerEnter(dv::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    const HelpText* help = dv::Managers::Find<HelpText>();
    // Without a HelpText in the scene the request still goes out, with an empty string.
    LocationRequests::OnHelpTextRequested().Invoke(help ? help->GetTextFromDict(messageKey) : std::string());
}

void BoundaryMessage::OnTriggerExit(dv::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    LocationRequests::OnHideHelpTextRequested().Invoke();
}

} // namespace Duskvane
