// The address of the maker's social page, opened by the main menu's social button and by the
// sequel promotion. It is a setting ("socialPageUrl") whose default is the shipped address, so it
// can be changed without a new build; every language gets the same page.
#pragma once

#include <string>

namespace Duskvane {

class SocialSitesProvider {
public:
    static constexpr const char* socialPageUrlKey = "socialPageUrl";
    static constexpr const char* defaultSocialPageUrl = "https://www.instagram.com/duskvane.game/";

    SocialSitesProvider() = delete;

    static std::string GetInstagramUrlByLanguage();
};

} // namespace Duskvane
