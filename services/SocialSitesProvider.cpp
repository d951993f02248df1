/*
 * Reads the social page address from the preferences, with a built-in default as fallback.
 */
#include "services/SocialSitesProvider.h"

#include "engine/platform/Preferences.h"

namespace Duskvane {

std::string SocialSitesProvider::GetInstagramUrlByLanguage() {
    return dv::Preferences::Instance().GetString(socialPageUrlKey, defaultSocialPageUrl);
}

} // namespace Duskvane
