/*
 * Keeps the labels of the settings buttons in step with the settings and turns clicks into
 * changes. `kRows` ties each setting to its button: OnUpdate walks it to refresh the texts, and
 * OnClick walks it to find the setting to cycle. The tutorial and the difficulty are handled apart
 * because they do not go through GameSettings. Each handled click ends in OnUpdate, so the new
 * text shows at once.
 */
#include "game/flow/SettingsScreen.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/SharedObject.h"
#include "game/services/Difficulty.h"
#include "game/flow/FindInScene.h"
#include "game/services/GameSettings.h"
#include "game/flow/Run.h"
#include "game/flow/Tutorial.h"

namespace Client::Game {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
using Key = GameSettings::Key;

// The button of each setting on the screen, in screen order.
struct Row {
    Key key;
    // The name of the button's object under this screen, used to find its label. Clicks are
    // matched by the setting's store key instead.
    const char* button;
};
// A setting missing from this table gets neither a label nor a reaction to its click.
constexpr Row kRows[] = {
    {Key::MusicVolume, "MusicVolumeButton"},     {Key::EffectsVolume, "EffectsVolumeButton"},
    {Key::AimSensitivityX, "AimSensitivityXButton"}, {Key::AimSensitivityY, "AimSensitivityYButton"},
    {Key::InvertY, "InvertYButton"},             {Key::LeftHanded, "LeftHandedButton"},
    {Key::ScreenShake, "ScreenShakeButton"},     {Key::FrameCap, "FrameCapButton"},
    {Key::ShowFrameTime, "ShowFrameTimeButton"},   {Key::AimAssist, "AimAssistButton"},
    {Key::RenderScale, "RenderScaleButton"},
};
// Not a setting: it clears the saved tutorial steps, so the next battle teaches again.
constexpr const char* kTutorialButton = "ReplayTutorialButton";
// Stored as a name rather than a number, and held while a battle runs: it applies between battles.
constexpr const char* kDifficultyButton = "DifficultyButton";

// Does nothing when the button, its "Label" child or the text component is missing, and sets the
// text only when it differs.
void ShowLabel(Engine::SceneObject& screen, const char* button, std::string shown) {
    auto* row = screen.FindChild(button);
    auto* label = row ? row->FindChild("Label") : nullptr;
    auto* text = label ? label->GetComponent<Engine::Text>() : nullptr;
    if (text && shown != text->text()) text->text(std::move(shown));
}
}  // namespace

// A paused battle still counts as running, since pausing stops time but leaves Run's object
// active. Difficulty therefore stays locked when settings are opened from the pause screen.
bool SettingsScreen::BattleRunning() const {
    auto* run = _run.get();
    return run && run->sceneObject()->activeInHierarchy();
}

void SettingsScreen::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    else
        Engine::Log::Error("SettingsScreen(notFound=SharedObject)");
    _run.reset(FindInScene<Run>());
}

void SettingsScreen::OnActivate() {
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &SettingsScreen::OnClick), 100);
    // Fills the labels immediately, so the screen does not open with old texts.
    OnUpdate();
}

void SettingsScreen::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &SettingsScreen::OnClick), 100);
}

void SettingsScreen::OnUpdate() {
    auto* settings = GameSettings::Current();
    // Without settings the whole refresh is skipped, including the tutorial and difficulty labels
    // below.
    if (!settings) return;
    for (const Row& row : kRows) {
        auto* button = sceneObject()->FindChild(row.button);
        auto* label = button ? button->FindChild("Label") : nullptr;
        auto* text = label ? label->GetComponent<Engine::Text>() : nullptr;
        // A button absent from the scene skips only its own row.
        if (!text) continue;
        std::string shown = settings->Label(row.key);
        if (shown != text->text()) text->text(std::move(shown));
    }
    if (auto* button = sceneObject()->FindChild(kTutorialButton))
        if (auto* label = button->FindChild("Label"))
            if (auto* text = label->GetComponent<Engine::Text>()) {
                std::string shown = Tutorial::Done() ? "Tutorial: done, tap to replay" : "Tutorial: on";
                if (shown != text->text()) text->text(std::move(shown));
            }
    ShowLabel(*sceneObject(), kDifficultyButton,
              Difficulty::Label() + (BattleRunning() ? " (locked in battle)" : ""));
}

void SettingsScreen::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    auto* settings = GameSettings::Current();
    if (click.name == Tutorial::kReplayClick) {
        Tutorial::Replay();
        OnUpdate();
        return;
    }
    if (click.name == Difficulty::kStoreKey) {
        // The lock is enforced here, not just shown in the label: during a battle the click leaves
        // the difficulty as it is.
        if (!BattleRunning()) Difficulty::Cycle();
        OnUpdate();
        return;
    }
    // Tested only now because the two branches above work without a settings object.
    if (!settings) return;
    // The first matching key ends the search. Clicks meant for other listeners, such as
    // "pause.resume", match no row and fall through without effect.
    for (const Row& row : kRows)
        if (click.name == GameSettings::StoreKey(row.key)) {
            settings->Cycle(row.key);
            OnUpdate();
            return;
        }
}

}  // namespace Client::Game
