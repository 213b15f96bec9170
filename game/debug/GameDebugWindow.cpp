/*
 * Collects the player model, the player and the click event at creation, then splits its work
 * between two callbacks. OnUpdate only flips the _isShow flag on the key press, while OnDebugPass
 * reads that flag in the debug interface's own pass and draws through SampleGuiWindow. Each
 * pointer may be null, so later methods test it before use.
 */
#include "game/debug/GameDebugWindow.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "framework/SharedObject.h"
#include "game/player/Player.h"

namespace Client::Debugg {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
// Used by both Add and Del, so the handler is taken off under the same order it was put on with.
constexpr int kHandlerOrder = 100;
}  // namespace

void GameDebugWindow::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_showKey", _showKey, [](const std::string& k) { return Engine::IsKeyName(k); },
                  "a key name such as \"F4\"");
}

void GameDebugWindow::OnCreate() {
    auto* injector = sceneObject()->GetComponent<SharedObject>();
    // Returning here leaves both refs and _clickEvent null; the key still opens the window, but it
    // lists no weapons.
    if (!injector) {
        Engine::Log::Error("GameDebugWindow(notFound=SharedObject)");
        return;
    }
    _playerModel.reset(injector->GetExternalLink<Playerr::PlayerModel>());
    _player.reset(injector->GetExternalLink<Playerr::Player>());
    _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
}

void GameDebugWindow::OnActivate() {
    // Each activation starts hidden, even if the window was open when the component was last
    // switched off.
    _isShow = false;
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &GameDebugWindow::OnClick), kHandlerOrder);
    // The debug interface drops the window with this component; one registration is enough.
    if (!_debugPass) _debugPass = Engine::DebugUi::Get().AddWindow(this, [this] { OnDebugPass(); });
}

void GameDebugWindow::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &GameDebugWindow::OnClick), kHandlerOrder);
}

void GameDebugWindow::OnUpdate() {
    if (Engine::Input::Get().keyPressedThisFrame(_showKey)) _isShow = !_isShow;
}

void GameDebugWindow::OnClick(Tamsel::ClickEvent&, Tamsel::CustomEvent::EventOptions&) {}

void GameDebugWindow::OnDebugPass() {
    if (_isShow) _window.OnGui([this] { Draw(); });
}

void GameDebugWindow::Draw() {
    _window.Space(100);
    _window.Label("Add Skills:");
    auto* model = _playerModel.get();
    auto* player = _player.get();
    // The model is tested in the loop condition, so without one the loop is skipped and the
    // "Close" button below is still drawn.
    for (int i = 0; model && i < model->skillsCount(); ++i) {
        Playerr::Skills::SkillModel* skill = model->GetSkill(i);
        const auto& templates = skill->config()->playerWeaponTemplates;
        for (int weaponId = 0; weaponId < static_cast<int>(templates.size()); ++weaponId) {
            // The button shows the bare file name: a path ending in "weapons/Gun.prefab" gives
            // "Gun".
            std::string templateName = std::filesystem::path(templates[static_cast<std::size_t>(weaponId)].path()).stem().string();
            // True only in the pass of the click, so the swap below runs once per click. It
            // targets index count() - 1: with three weapons, slot 2 is replaced, and weaponId is
            // the template's index within this skill.
            if (!_window.Button(skill->name() + " " + templateName)) continue;
            // Before the battle the player carries nothing to swap.
            if (player && player->weaponContainer().count() > 0)
                player->weaponContainer().ReplaceWeapon(player->weaponContainer().count() - 1, skill, weaponId);
        }
    }
    _window.Space(20);
    _window.Space(50);
    if (_window.Button("Close")) _isShow = false;
}

}  // namespace Client::Debugg
