// The menu's help: seven articles, listed by their titles; picking one shows its text.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace dv {
class GameObject;
class Text;
} // namespace dv

namespace Duskvane {

class HelpPopup : public dv::ComponentT<HelpPopup, MyBehaviour> {
public:
    static constexpr int countHelpsArticles = 7;
    enum class TypeContent { SelectedArticle = 0, ArticlesList = 1 };

    dv::Handle<dv::Text> textSelectedArticle;
    dv::Handle<dv::GameObject> parentSelectedArticle;
    dv::Handle<dv::GameObject> parentArticlesList;

    /// The article to suggest next: 1 on a fresh install, then one more each time, 1 again after 7;
    /// kept in the preference "helpPopupNumber".
    static int nextArticleNumber();

    void ButtonArticle_Click(int article);
    void ButtonLearnMore_Click() { ShowContent(TypeContent::ArticlesList); }
    void ShowContent(TypeContent content);

    static void Reflect(dv::TypeBuilder<HelpPopup>& b);
};

} // namespace Duskvane
