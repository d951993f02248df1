/*
 * Draws a text console over the game and feeds it from the keyboard. Install puts a window in the
 * active scene and in those loaded later; Awake builds its canvas, and Update watches for the
 * opening key and edits the line while the console is open. A finished line goes to Submit, which
 * records it, runs it through ConsoleCommands and prints the reply. Open takes the game's input
 * and freezes the game through Block, while Close leaves both in force until a later frame, so
 * open and blocked are separate states.
 */
#include "ui/ConsoleWindow.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Duskvane {

namespace {

dv::RectTransform* UiObject(const char* name, dv::Transform* parent, dv::Vector2 anchorMin,
                            dv::Vector2 anchorMax, dv::Vector2 position, dv::Vector2 size) {
    dv::Scene& scene = dv::Engine::Current().ActiveScene();
    dv::GameObject* go = scene.CreateGameObject(name, parent, std::make_unique<dv::RectTransform>());
    go->SetLayer(5);
    // The cast holds because the object was created just above with a RectTransform as its
    // transform.
    auto* rect = static_cast<dv::RectTransform*>(&go->GetTransform());
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

/// Drops the last UTF-8 character.
void EraseLast(std::string& text) {
    // Continuation bytes have the form 10xxxxxx, so the loop removes them together with the byte
    // that starts the character: for C3 A9 it takes A9, then C3, and stops.
    while (!text.empty()) {
        const unsigned char c = (unsigned char)text.back();
        text.pop_back();
        if ((c & 0xC0) != 0x80) break; // a lead byte or plain ASCII ends the character
    }
}

} // namespace

void ConsoleWindow::Install(dv::Engine& engine) {
    auto place = [](dv::Scene& scene) {
        if (scene.Find(objectName)) return;
        scene.CreateGameObject(objectName)->AddComponent<ConsoleWindow>();
    };
    // The event covers scenes loaded from now on; the scene that is already active needs its own
    // call.
    engine.SceneLoaded.Add([place](dv::Scene& scene) { place(scene); });
    place(engine.ActiveScene());
}

void ConsoleWindow::Awake() {
    Build();
    Show();
}

void ConsoleWindow::OnDestroy() {
    // Also covers a window destroyed between Close and the frame that lifts the block; otherwise
    // the input would stay blocked and the game frozen with no window left to undo it.
    if (blocked) Block(false);
}

void ConsoleWindow::Build() {
    dv::GameObject& self = GetGameObject();
    // Its own canvas above every screen of the game.
    dv::GameObject* canvasObject = GetGameObject().GetScene().CreateGameObject(
        "ConsoleCanvas", &self.GetTransform(), std::make_unique<dv::RectTransform>());
    canvasObject->SetLayer(5);
    auto* rootRect = static_cast<dv::RectTransform*>(&canvasObject->GetTransform());
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    canvasObject->AddComponent<dv::Canvas>()->sortingOrder = 1000;
    auto* scaler = canvasObject->AddComponent<dv::CanvasScaler>();
    scaler->uiScaleMode = dv::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1;

    // The top 45% of the screen: the output above, the input line at its foot.
    dv::RectTransform* box = UiObject("Panel", rootRect, {0, 0.55f}, {1, 1}, {0, 0}, {0, 0});
    auto* backdrop = box->GetGameObject().AddComponent<dv::Image>();
    backdrop->color = {0.02f, 0.03f, 0.05f, 0.86f};
    panel = dv::Handle<dv::GameObject>(&box->GetGameObject());

    auto label = [&](const char* name, dv::Vector2 anchorMin, dv::Vector2 anchorMax, dv::Vector2 position,
                     dv::Vector2 size, dv::TextAnchor alignment, dv::Color color) {
        dv::RectTransform* rect = UiObject(name, box, anchorMin, anchorMax, position, size);
        auto* text = rect->GetGameObject().AddComponent<dv::Text>();
        text->fontSize = 17;
        text->alignment = alignment;
        text->color = color;
        text->supportRichText = false; // what is typed is shown as typed, "<b>" and all
        text->raycastTarget = false;
        text->verticalOverflow = dv::VerticalWrapMode::Truncate;
        return text;
    };
    // The anchors stretch, so the size is an inset: -56 takes 28 from top and bottom, and the
    // shift of 22 turns that into 6 above and 50 below, clear of the input line, which spans 4 to
    // 36.
    outputText = dv::Handle<dv::Text>(label("Output", {0, 0}, {1, 1}, {0, 22}, {-32, -56},
                                            dv::TextAnchor::LowerLeft, {0.85f, 0.9f, 0.85f, 1}));
    dv::RectTransform* line = UiObject("InputLine", box, {0, 0}, {1, 0}, {0, 20}, {-16, 32});
    line->GetGameObject().AddComponent<dv::Image>()->color = {1, 1, 1, 0.08f};
    inputText = dv::Handle<dv::Text>(
        label("Input", {0, 0}, {1, 0}, {0, 20}, {-32, 28}, dv::TextAnchor::MiddleLeft, {1, 0.92f, 0.6f, 1}));
    // Only the panel is hidden. The component's own object stays active, so Update can still see
    // the opening key.
    box->GetGameObject().SetActive(false);
}

void ConsoleWindow::Show() {
    if (dv::GameObject* p = panel.Get()) p->SetActive(open);
    if (dv::Text* text = outputText.Get()) {
        std::string joined;
        for (const std::string& l : output)
            joined += (joined.empty() ? "" : "\n") + l;
        text->text = joined;
    }
    // The underscore marks where typing goes, which is always the end of the line.
    if (dv::Text* text = inputText.Get()) text->text = "> " + input + "_";
}

void ConsoleWindow::Block(bool on) {
    blocked = on;
    closing = false;
    dv::InputSystem::Of(dv::Engine::Current()).gameInputBlocked = on;
    if (on) {
        // Remembers whether the console itself froze the game. Opened over a game that is already
        // frozen, it leaves the freeze in place when it closes.
        frozeGame = !GameManager::FreezeGame();
        if (frozeGame) GameManager::SetFreezeGame(true);
    } else if (frozeGame) {
        frozeGame = false;
        if (GameManager::FreezeGame()) GameManager::SetFreezeGame(false);
    }
}

void ConsoleWindow::Open() {
    if (open) return;
    open = true;
    // Reopened before the block is lifted, the window still holds it. A second Block(true) would
    // take the console's own freeze for the game's and leave it on after closing.
    if (!blocked) Block(true);
    closing = false;
    if (output.empty()) Print("Console: help lists the commands; Escape or the key under it closes it.");
    Show();
}

void ConsoleWindow::Close() {
    if (!open) return;
    open = false;
    // The game gets its input back next frame: the Escape that closed the console must not also
    // open the pause panel.
    closing = true;
    closedFrame = dv::Time::FrameCount();
    Show();
}

void ConsoleWindow::Print(const std::string& text) {
    size_t at = 0;
    // The test is <= so that an empty text still gives one empty line. For "a\nb", at goes from 0
    // to 2 and then to 4, past the size of 3, after two lines.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        output.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    while (output.size() > size_t(maxOutputLines))
        output.pop_front();
    Show();
}

ConsoleReply ConsoleWindow::Submit(const std::string& line) {
    // Only a direct repeat is left out: a, b, a is kept as three entries.
    if (!line.empty() && (history.empty() || history.back() != line)) history.push_back(line);
    if (history.size() > size_t(maxHistory)) history.erase(history.begin());
    historyAt = history.size();
    typing.clear();
    Print("> " + line);
    dv::Log::Info("console: ", line);
    // A load changes the scene at the end of a later frame, so the console outlives the command.
    ConsoleReply reply = ConsoleCommands::Run(line);
    if (!reply.text.empty()) Print(reply.text);
    return reply;
}

void ConsoleWindow::Recall(int step) {
    if (history.empty()) return;
    // An index equal to the history's size stands for the line being typed, which is kept here
    // before leaving it. With history a, b and "x" typed, Up gives b, then a, and stays there;
    // Down gives b, then x again.
    if (historyAt == history.size()) typing = input;
    if (step < 0 && historyAt > 0) --historyAt;
    if (step > 0 && historyAt < history.size()) ++historyAt;
    input = historyAt == history.size() ? typing : history[historyAt];
}

void ConsoleWindow::Update() {
    const dv::InputSystem& keys = dv::InputSystem::Of(dv::Engine::Current());
    const bool toggle = keys.GetKeyDown(dv::KeyCode::BackQuote);
    // Runs before the keys are handled, so an old block is lifted before Open can take a new one.
    if (closing && dv::Time::FrameCount() > closedFrame) Block(false);
    if (!open) {
        if (toggle) Open();
        return;
    }
    if (toggle || keys.GetKeyDown(dv::KeyCode::Escape)) return Close();
    bool changed = false;
    for (const char c : keys.InputString()) {
        // Bytes from 0x80 up pass, so UTF-8 characters arrive byte by byte. Without the cast they
        // could be negative and be dropped as control characters.
        if ((unsigned char)c < 0x20 || c == 0x7F) continue; // editing keys come as keys
        input += c;
        changed = true;
    }
    if (keys.GetKeyDown(dv::KeyCode::Backspace) && !input.empty()) {
        EraseLast(input);
        changed = true;
    }
    if (keys.GetKeyDown(dv::KeyCode::UpArrow)) Recall(-1), changed = true;
    if (keys.GetKeyDown(dv::KeyCode::DownArrow)) Recall(+1), changed = true;
    if (keys.GetKeyDown(dv::KeyCode::Return)) {
        // Submit does not touch input, so a script's command leaves a half-typed line alone; the
        // typed line therefore has to be copied and cleared here.
        const std::string line = input;
        input.clear();
        Show();
        Submit(line);
        return;
    }
    if (changed) Show();
}

} // namespace Duskvane
