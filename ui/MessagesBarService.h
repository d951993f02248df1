// The short message bar of a game scene. Only the cache-added message so far, shown when the player
// finds a new cache; the bar's other messages come with the popups and messages screens.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

namespace Duskvane::UI {

class MessagesBarService : public dv::ComponentT<MessagesBarService, MyBehaviour> {
public:
    static constexpr float messageTime = 5.0f; ///< seconds of scaled time a message stays up

    static MessagesBarService* Instance() { return dv::Managers::Get<MessagesBarService>(); }

    /// Shows the cache-added message for messageTime, restarting the time if it is already shown.
    void ShowCacheWasAddedMessage();

    dv::Handle<dv::GameObject> cacheWasAddedMessage; ///< scene data: the message object

    void Awake() override;
    void Start() override;

    static void Reflect(dv::TypeBuilder<MessagesBarService>& b) {
        b.Field("cacheWasAddedMessage", &MessagesBarService::cacheWasAddedMessage);
    }

private:
    dv::Routine HideAfterMessageTime();

    dv::RoutineHandle hideRoutine;
};

} // namespace Duskvane::UI
