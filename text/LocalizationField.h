// A label that shows the interface text of its key and follows language changes: the label on the
// same object gets the new text when the interface table reloads, without reopening its screen.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"

#include <string>
#include <string_view>

namespace Duskvane {

class LocalizationField : public MyBehaviour {
public:
    std::string key; ///< interface text key; empty leaves the label as it is

    /// Sets the label to the interface text of `key` (the missing-text marker without a table).
    void FillByKey();
    void SetCustomKey(std::string_view newKey);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(dv::TypeBuilder<LocalizationField>& b) { b.Field("key", &LocalizationField::key); }

private:
    bool Subscribe();

    dv::EventToken languageToken;
};

} // namespace Duskvane
