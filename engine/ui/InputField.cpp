/*
 * Holds the entered text and a focus flag, and turns clicks, selection, typing and keys into
 * changes of the two. Typed characters and Backspace go through SetText, which filters the text
 * with Limited, refreshes the label and then tells listeners. Ways of leaving the field meet in
 * EndEdit, whose check of the focus flag gives one onEndEdit for each period of focus.
 */
#include "engine/ui/InputField.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace dv {

void InputField::Reflect(TypeBuilder<InputField, Component>& b) {
    b.Inherit<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder);
}

// The focus flag and the three events are not taken over, so a copy starts unfocused and with
// fresh events.
InputField::InputField(const InputField& other)
    : ComponentT<InputField, Selectable>(other), characterLimit(other.characterLimit),
      contentType(other.contentType), textComponent(other.textComponent), placeholder(other.placeholder),
      text_(other.text_) {}

std::string InputField::Limited(std::string text) const {
    if (contentType == ContentType::IntegerNumber) {
        std::string digits;
        for (char c : text)
            if ((c >= '0' && c <= '9') || (c == '-' && digits.empty())) digits.push_back(c);
        text = std::move(digits);
    }
    // Cutting comes after the digit filter, so dropped characters do not use up the limit: "1a2b3"
    // with limit 3 gives "123".
    if (characterLimit > 0) text = std::string(Utf8::Truncate(text, size_t(characterLimit)));
    return text;
}

void InputField::SetText(std::string text) {
    text = Limited(std::move(text));
    // The comparison uses the limited text, so typing into a full field raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    // Listeners run last and find the text and label already up to date.
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Limited(std::move(text));
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        label->supportRichText = false; // what the player typed is shown as typed
        // Stars are counted per character, not per byte, so a two-byte letter shows as one star.
        label->text = contentType == ContentType::Password ? std::string(Utf8::Length(text_), '*') : text_;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Editing ends before the selection is cleared, so an OnDeselect that follows finds the flag
    // down and cannot raise onEndEdit again. The selection is cleared only if it is still this
    // object, since a listener may have moved it.
    EndEdit();
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &GetGameObject())
        es->SetSelectedGameObject(nullptr);
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    EndEdit();
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_ || !IsInteractable()) return;
    std::string typed;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t c = Utf8::Next(utf8, pos);
        if (c >= 0x20 && c != 0x7F) Utf8::Append(typed, c); // control characters are keys, not text
    }
    SetText(text_ + typed);
}

void InputField::OnKeyInput(UiKey key) {
    if (!focused_ || !IsInteractable()) return;
    switch (key) {
    case UiKey::Backspace:
        // Removes all the bytes of the last character, so no broken UTF-8 sequence is left behind.
        if (!text_.empty()) SetText(text_.substr(0, text_.size() - Utf8::LastCharBytes(text_)));
        break;
    case UiKey::Return: {
        // Listeners get a copy because they may call SetText, which would change text_ under a
        // reference. The onEndEdit that follows then carries the changed text.
        const std::string submitted = text_;
        onSubmit.Invoke(submitted);
        DeactivateInputField();
        break;
    }
    case UiKey::Escape:
        DeactivateInputField();
        break;
    default:
        break; // the caret always stays at the end
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    text_ = Limited(std::move(text_)); // a text read from data obeys the limit too
    UpdateLabel();
}

void InputField::OnDisable() {
    // Disabling a focused field still reports onEndEdit, and does so before the base class handles
    // the disable.
    EndEdit();
    Selectable::OnDisable();
}

void InputField::RemapReferences(const HandleRemap& remap) {
    Selectable::RemapReferences(remap);
    textComponent = remap.Map(textComponent);
    placeholder = remap.Map(placeholder);
}

} // namespace dv
