// The menu's help: seven articles, listed by their titles; picking one shows its text.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace dv {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace dv

namespace Duskvane {

class HelpPopup : public dv::ComponentT<HelpPopup, MyBehaviour> {
public:
    static constexpr int countHelpsArticles = 7;
    enum class TypeContent { SelectedArticle = 0, ArticlesList = 1 };

    dv::Handle<dv::Transform> listParent;
    dv::Handle<dv::GameObject>
        rowTemplate; ///< inactive button with a child label "Text" carrying a LocalizationField
    dv::Handle<dv::Button> buttonLearnMore; ///< the article view's way back to the list
    dv::Handle<dv::Text> textSelectedArticle;
    dv::Handle<dv::GameObject> parentSelectedArticle;
    dv::Handle<dv::GameObject> parentArticlesList;

    /// The article to suggest next: 1 on a fresh install, then one more each time, 1 again after 7;
    /// kept in the preference "helpPopupNumber".
    static int nextArticleNumber();

    /// Replaces the rows by one per article, titled "mainMenuHelp{i}Head" in the current language
    /// (the titles follow language changes); a click shows that article.
    void FillList();
    /// Shows the article's text, "mainMenuHelp{article}Body", instead of the list.
    void ButtonArticle_Click(int article);
    void ButtonLearnMore_Click() { ShowContent(TypeContent::ArticlesList); }
    void ShowContent(TypeContent content);

    void Start() override;

    static void Reflect(dv::TypeBuilder<HelpPopup>& b);
};

} // namespace Duskvane
