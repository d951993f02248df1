#include "menu/HelpPopup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "text/UIText.h"

#include <string>

namespace Duskvane {

namespace {
constexpr const char* helpPopupNumberKey = "helpPopupNumber";
}

void HelpPopup::Reflect(dv::TypeBuilder<HelpPopup>& b) {
    b.Field("textSelectedArticle", &HelpPopup::textSelectedArticle)
        .Field("parentSelectedArticle", &HelpPopup::parentSelectedArticle)
        .Field("parentArticlesList", &HelpPopup::parentArticlesList);
}

int HelpPopup::nextArticleNumber() {
    dv::Preferences& prefs = dv::Preferences::Instance();
    int next = prefs.HasKey(helpPopupNumberKey) ? prefs.GetInt(helpPopupNumberKey) + 1 : 1;
    // a stored number out of range (an old or edited file) starts the round again
    if (next < 1 || next > countHelpsArticles) next = 1;
    prefs.SetInt(helpPopupNumberKey, next);
    return next;
}

void HelpPopup::ButtonArticle_Click(int article) {
    ShowContent(TypeContent::SelectedArticle);
    if (dv::Text* text = textSelectedArticle.Get()) {
        const std::string key = "mainMenuHelp" + std::to_string(article) + "Body";
        text->text = UIText::Instance() ? UIText::Instance()->GetTextFromDict(key) : key;
    }
}

void HelpPopup::ShowContent(TypeContent content) {
    if (dv::GameObject* article = parentSelectedArticle.Get())
        article->SetActive(content == TypeContent::SelectedArticle);
    if (dv::GameObject* list = parentArticlesList.Get())
        list->SetActive(content == TypeContent::ArticlesList);
}

} // namespace Duskvane
