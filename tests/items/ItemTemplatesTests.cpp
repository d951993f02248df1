// The shipped item templates under assets/Items: each loads cleanly, is named by its ID, and the
// ids the game's story and saves ask for are all there with the right kind of item.
#include "engine/assets/LoadReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Templates.h"
#include "items/Ammo.h"
#include "items/ItemsManager.h"
#include "items/Melee.h"
#include "items/NoUse.h"
#include "items/Outfit.h"
#include "items/Provision.h"
#include "items/Ranged.h"
#include "items/SerializedItem.h"
#include "items/Sprout.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DuskvaneTest::LogCapture;
namespace Types = Duskvane::Behaviour::Inventory::Types;

namespace {

// Returns the template's own item, not an instance. The result is null both for an unknown path
// and for a template without an item, so callers can't tell the two apart.
const Types::Item* TemplateItem(const std::string& path) {
    const dv::GameObject* prototype = dv::Templates::Find(path);
    return prototype ? prototype->GetComponent<Types::Item>() : nullptr;
}

// Counts the paths whose item is a T or derived from it. A path without an item adds nothing,
// since a dynamic_cast of null is null.
template <class T> int CountOf(const std::vector<std::string>& paths) {
    int n = 0;
    for (const auto& path : paths)
        n += dynamic_cast<const T*>(TemplateItem(path)) != nullptr;
    return n;
}

TEST(ShippedItemTemplates, EachLoadsCleanlyAndCarriesAnItemNamedLikeItsFile) {
    const std::vector<std::string> paths = dv::Templates::List("Items");
    // Without this check an empty listing would skip the loop and the test would pass with nothing
    // looked at.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Types::Item* item = TemplateItem(path);
        // Stops at the first template without an item, because the lines below read through the
        // pointer. The trace gives its path.
        ASSERT_NE(item, nullptr);
        const dv::LoadReport* report = dv::Templates::ReportOf(path);
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(report->Ok()) << report->ToString();
        // Lookups build the path from the ID, so "weapon_pipe" has to live at "Items/weapon_pipe".
        // If the two drift apart, the item can't be found by its own ID.
        EXPECT_EQ("Items/" + item->ID, path);
        EXPECT_EQ(item->State(), 1.0f);
        EXPECT_GE(item->Cost, 0);
    }
}

// These are lower bounds, so new templates can be added freely while removing too many of a kind
// fails.
TEST(ShippedItemTemplates, GiveEnoughOfEachKindForATradingEconomy) {
    const std::vector<std::string> paths = dv::Templates::List("Items");
    EXPECT_GE(CountOf<Types::Melee>(paths), 6);
    EXPECT_GE(CountOf<Types::Ranged>(paths), 4);
    EXPECT_GE(CountOf<Types::Outfit>(paths), 4);
    EXPECT_GE(CountOf<Types::Provision>(paths), 6);
}

// The checks are independent rather than exclusive: an item goes through each block whose class it
// belongs to, and one that fits none of them passes.
TEST(ShippedItemTemplates, WeaponsOutfitsAndProvisionsHaveUsableValues) {
    for (const std::string& path : dv::Templates::List("Items")) {
        SCOPED_TRACE(path);
        const Types::Item* item = TemplateItem(path);
        if (const auto* weapon = dynamic_cast<const Types::Weapon*>(item)) {
            EXPECT_GT(weapon->Damage, 0);
            EXPECT_GT(weapon->Interval, 0.0f);
            EXPECT_GT(weapon->Cost, 0);
        }
        if (const auto* ranged = dynamic_cast<const Types::Ranged*>(item)) {
            EXPECT_GT(ranged->Accuracy, 0.0f);
            // The weapon names its ammunition by ID. The lookup gives null if that template is
            // missing, and the cast gives null if it is of another kind, so both mistakes end in
            // the message below.
            EXPECT_NE(dynamic_cast<const Types::Ammo*>(TemplateItem("Items/" + ranged->Ammo)), nullptr)
                << "fires '" << ranged->Ammo << "', which is no ammunition template";
        }
        if (const auto* outfit = dynamic_cast<const Types::Outfit*>(item)) {
            EXPECT_GT(outfit->Guard, 0.0f);
        }
        if (const auto* provision = dynamic_cast<const Types::Provision*>(item)) {
            EXPECT_GT(provision->HealthRecovery, 0);
        }
    }
}

enum class Kind { Melee, Provision, NoUse, Sprout };

// One expected item: the ID that must exist, its class, and the answer it must give when asked
// whether it may be dropped.
struct NamedItem {
    const char* id;
    Kind kind;
    bool droppable;
};

// Shows a failing case by its ID instead of the raw bytes of the struct.
void PrintTo(const NamedItem& c, std::ostream* os) {
    *os << c.id;
}

class StoryNamedItem : public ::testing::TestWithParam<NamedItem> {};

TEST_P(StoryNamedItem, HasATemplateOfTheRightKind) {
    const NamedItem& c = GetParam();
    const Types::Item* item = TemplateItem(std::string("Items/") + c.id);
    // Fatal, because the drop check at the end reads through the pointer.
    ASSERT_NE(item, nullptr) << c.id;
    switch (c.kind) {
    case Kind::Melee:
        EXPECT_NE(dynamic_cast<const Types::Melee*>(item), nullptr);
        break;
    case Kind::Provision:
        EXPECT_NE(dynamic_cast<const Types::Provision*>(item), nullptr);
        break;
    case Kind::NoUse:
        EXPECT_NE(dynamic_cast<const Types::NoUse*>(item), nullptr);
        break;
    case Kind::Sprout:
        EXPECT_NE(dynamic_cast<const Types::Sprout*>(item), nullptr);
        break;
    }
    // Asked through the base class, so weapons and provisions are covered by the same line as the
    // quest items and sprouts that can refuse.
    EXPECT_EQ(item->IsDroped(), c.droppable);
}

// The last argument names each test after its ID. GoogleTest accepts only letters, digits and
// underscores there and needs the names to be unique, so an ID listed here must keep to that and
// appear once.
INSTANTIATE_TEST_SUITE_P(StoryAndSaves, StoryNamedItem,
                         ::testing::Values(NamedItem{"weapon_pipe", Kind::Melee, true},
                                           NamedItem{"MeleeBacksword", Kind::Melee, true},
                                           NamedItem{"MeleeAxe", Kind::Melee, true},
                                           NamedItem{"bangage", Kind::Provision, true},
                                           NamedItem{"ProvisionFood", Kind::Provision, true},
                                           NamedItem{"nouse_case_kit", Kind::NoUse, false},
                                           NamedItem{"nouse_music_quest", Kind::NoUse, false},
                                           NamedItem{"nouse_photo_quest", Kind::NoUse, false},
                                           NamedItem{"nouse_sprouts_for_healer", Kind::NoUse, false},
                                           NamedItem{"nouse_sprouts_food_start_game", Kind::Sprout, false}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(ItemTemplateLookup, FindsAnItemByIdAndNamesThePathOfAMissingOne) {
    dv::Engine engine;
    EXPECT_EQ(Duskvane::ItemsManager::FindItemTemplate("weapon_pipe")->ID, "weapon_pipe");
    // A saved item finds its template through the same kind of ID, here with full condition.
    EXPECT_NE((Duskvane::SerializedItem{"bangage", 1.0f}.LoadTemplate()), nullptr);
    // Capturing starts only now, so the message found below comes from the failed lookup and not
    // from the two good ones.
    LogCapture log;
    EXPECT_EQ(Duskvane::ItemsManager::FindItemTemplate("weapon_nobody_made"), nullptr);
    // The log must give the whole path, not just the ID, so that the missing template can be
    // located.
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "Items/weapon_nobody_made"));
}

// Compares an instance with its template by address and by value: the objects must differ while
// the values agree.
TEST(ItemTemplateLookup, AnInstanceIsACopyThatKeepsTheTemplateValues) {
    dv::Engine engine;
    dv::GameObject* axe = dv::Templates::Instantiate("Items/MeleeAxe");
    ASSERT_NE(axe, nullptr);
    const auto* copy = axe->GetComponent<Types::Melee>();
    const auto* original = dynamic_cast<const Types::Melee*>(TemplateItem("Items/MeleeAxe"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->ID, "MeleeAxe");
    EXPECT_EQ(copy->Damage, original->Damage);
    EXPECT_EQ(copy->MinLevel, original->MinLevel);
    // The instance starts at full condition, so its price with condition equals the template's
    // plain cost; a lower condition would make it smaller.
    EXPECT_EQ(copy->GetCostWithState(), original->Cost);
}

} // namespace
