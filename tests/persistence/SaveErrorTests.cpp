// The kinds of save failure as a player and a log read them: each names itself once, and each has
// a sentence in every language the game speaks.
#include "engine/assets/AssetDatabase.h"
#include "persistence/SaveError.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Duskvane::SaveError;

TEST(SaveErrorKinds, EachHasItsOwnNameAndASentenceInEveryLanguage) {
    std::set<std::string> names;
    for (int i = int(SaveError::Failure::FileNotFound); i <= int(SaveError::Failure::WriteFailed); ++i) {
        const auto failure = SaveError::Failure(i);
        const std::string name = SaveError::FailureName(failure);
        SCOPED_TRACE(name);
        EXPECT_NE(name, "Unknown");
        EXPECT_TRUE(names.insert(name).second) << "named twice";
        const std::string entry = "<" + std::string(SaveError::TextKey(failure)) + " value=\"";
        for (const char* language : {"En", "De", "Ru", "Ua"}) {
            const auto table = dv::AssetDatabase::FindText(std::string("Localization/UI") + language);
            ASSERT_TRUE(table) << language;
            EXPECT_NE(table->find(entry), std::string::npos) << language << " has no " << entry;
        }
    }
}

} // namespace
