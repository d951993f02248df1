/*
 * Shows the cache-added message when SavedCachesService reports a new cache, and hides it again
 * through a timed routine.
 */
#include "ui/MessagesBarService.h"

#include "engine/assets/ComponentRegistry.h"
#include "persistence/SavedCachesService.h"

namespace Duskvane::UI {

void MessagesBarService::Awake() {
    Level::SavedCachesService::OnCacheWasAdded.Add(this, &MessagesBarService::ShowCacheWasAddedMessage);
}

void MessagesBarService::Start() {
    if (dv::GameObject* message = cacheWasAddedMessage.Get()) message->SetActive(false);
}

void MessagesBarService::ShowCacheWasAddedMessage() {
    // The old timer must stop first: a message shown at 0 s and again at 3 s then hides at 8 s,
    // not at 5.
    StopRoutine(hideRoutine);
    dv::GameObject* message = cacheWasAddedMessage.Get();
    if (!message) return;
    message->SetActive(true);
    hideRoutine = StartRoutine(HideAfterMessageTime());
}

dv::Routine MessagesBarService::HideAfterMessageTime() {
    co_await dv::WaitForSeconds(messageTime);
    if (dv::GameObject* message = cacheWasAddedMessage.Get()) message->SetActive(false);
}

} // namespace Duskvane::UI
