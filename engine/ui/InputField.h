// A one-line text entry: a click focuses it (it becomes the selected object); typed text is
// appended up to characterLimit characters (0 = no limit); Backspace deletes the last character;
// Return submits (onSubmit, then onEndEdit) and leaves the field; Escape or a press elsewhere
// ends editing (onEndEdit). Its label shows the text, or the placeholder while empty.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace dv {

class Text;

class InputField : public ComponentT<InputField, Selectable>,
                   public IPointerClickHandler,
                   public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Password };

    InputField() = default;
    InputField(const InputField& other);

    static void Reflect(TypeBuilder<InputField, Component>& b);

    int characterLimit = 0; ///< in characters, 0 = no limit
    ContentType contentType = ContentType::Standard;
    Handle<Text> textComponent;  ///< shows the text
    Handle<Graphic> placeholder; ///< shown while the text is empty
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& GetText() const { return text_; }
    /// Cut to characterLimit; tells onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKeyInput(UiKey key) override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const HandleRemap& remap) override;

private:
    std::string Limited(std::string text) const;
    void UpdateLabel();
    void EndEdit();

    std::string text_;
    bool focused_ = false;
};

DV_ENUM_NAMES(InputField::ContentType, {"Standard", InputField::ContentType::Standard},
              {"IntegerNumber", InputField::ContentType::IntegerNumber},
              {"Password", InputField::ContentType::Password})

} // namespace dv
