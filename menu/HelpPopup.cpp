/*
 * Builds the list of help articles and switches between that list and the text of one article.
 * Start wires the way back, fills the rows and opens on the list; a row's click carries its
 * article number to the text view, and each switch goes through ShowContent. The suggestion
 * counter stands apart from this and lives in the preferences.
 */
#include "menu/HelpPopup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "text/LocalizationField.h"
#include "text/UIText.h"

#include <string>

namespace Duskvane {

namespace {
constexpr const char* helpPopupNumberKey = "helpPopupNumber";
}

void HelpPopup::Reflect(dv::TypeBuilder<HelpPopup>& b) {
    b.Field("listParent", &HelpPopup::listParent)
        .Field("rowTemplate", &HelpPopup::rowTemplate)
        .Field("buttonLearnMore", &HelpPopup::buttonLearnMore)
        .Field("textSelectedArticle", &HelpPopup::textSelectedArticle)
        .Field("parentSelectedArticle", &HelpPopup::parentSelectedArticle)
        .Field("parentArticlesList", &HelpPopup::parentArticlesList);
}

void HelpPopup::Start() {
    if (dv::Button* back = buttonLearnMore.Get())
        back->onClick.AddListener([this] { ButtonLearnMore_Click(); });
    FillList();
    ShowContent(TypeContent::ArticlesList);
}

void HelpPopup::FillList() {
    dv::Transform* parent = listParent.Get();
    const dv::GameObject* original = rowTemplate.Get();
    if (!parent || !original) {
        dv::Log::Error("[HelpPopup] the scene gives no listParent or rowTemplate");
        return;
    }
    // Runs backwards because each destroyed child shifts the ones after it. The template must not
    // be a child of this parent, or it would be destroyed before it is copied.
    for (int i = parent->ChildCount() - 1; i >= 0; --i)
        dv::GameObject::DestroyImmediate(&parent->GetChild(i)->GetGameObject());
    for (int article = 1; article <= countHelpsArticles; ++article) {
        dv::GameObject* row = dv::GameObject::Instantiate(*original, parent);
        row->SetName("Article" + std::to_string(article));
        row->SetActive(true);
        if (auto* title = row->GetComponentInChildren<LocalizationField>(true))
            title->SetCustomKey("mainMenuHelp" + std::to_string(article) + "Head");
        // The number is captured by value, so each row keeps its own after the loop has moved on.
        if (dv::Button* button = row->GetComponent<dv::Button>())
            button->onClick.AddListener([this, article] { ButtonArticle_Click(article); });
    }
}

int HelpPopup::nextArticleNumber() {
    dv::Preferences& prefs = dv::Preferences::Instance();
    // A stored 3 gives 4; a stored 7 gives 8, which the range check turns into 1.
    int next = prefs.HasKey(helpPopupNumberKey) ? prefs.GetInt(helpPopupNumberKey) + 1 : 1;
    // a stored number out of range (an old or edited file) starts the round again
    if (next < 1 || next > countHelpsArticles) next = 1;
    // Saved before returning, so every call moves on; calling twice for one display skips an
    // article.
    prefs.SetInt(helpPopupNumberKey, next);
    return next;
}

void HelpPopup::ButtonArticle_Click(int article) {
    ShowContent(TypeContent::SelectedArticle);
    if (dv::Text* text = textSelectedArticle.Get()) {
        const std::string key = "mainMenuHelp" + std::to_string(article) + "Body";
        // Without a UIText the key itself is shown.
        text->text = UIText::Instance() ? UIText::Instance()->GetTextFromDict(key) : key;
    }
}

void HelpPopup::ShowContent(TypeContent content) {
    // Both panels follow the same value, so showing one hides the other.
    if (dv::GameObject* article = parentSelectedArticle.Get())
        article->SetActive(content == TypeContent::SelectedArticle);
    if (dv::GameObject* list = parentArticlesList.Get())
        list->SetActive(content == TypeContent::ArticlesList);
}

} // namespace Duskvane
