// The language choice, opened from the settings of the main menu and of the stats panel: one row
// per offered language, the current one highlighted. Choosing another language reloads the text
// tables at once (every label follows) and then tells the opener.
#pragma once

#include "engine/math/Color.h"
#include "ui/Popup.h"

#include <functional>
#include <vector>

namespace dv {
class GameObject;
class Image;
class Transform;
} // namespace dv

namespace Duskvane::UI {

class SelectLanguagePopup : public dv::ComponentT<SelectLanguagePopup, Popup> {
public:
    /// Makes the rows and remembers what to run after each change of language.
    void Initialize(std::function<void()> onLanguageUpdated);
    /// What a click on the row of `language` does.
    void SelectLanguage(int language);

    /// The rows in screen order, with the language each stands for.
    struct Row {
        int language = 0;
        dv::Handle<dv::GameObject> object;
    };
    const std::vector<Row>& Rows() const { return rows; }
    int SelectedLanguage() const { return selectedLanguage; }

    static void Reflect(dv::TypeBuilder<SelectLanguagePopup>& b);

    // Scene data.
    dv::Handle<dv::Transform> rowsParent;   ///< the rows go here
    dv::Handle<dv::GameObject> languageRow; ///< row template: a button with an image and a child label
    dv::Color activeLanguageBackground = dv::Color(0.75f, 0.54f, 0.24f);
    dv::Color notActiveLanguageBackground = dv::Color(0.17f, 0.21f, 0.25f);

private:
    void Paint(const Row& row, const dv::Color& color) const;

    std::function<void()> onLanguageUpdated;
    std::vector<Row> rows;
    int selectedLanguage = -1;
};

} // namespace Duskvane::UI
