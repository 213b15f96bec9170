#include "game/ui/ThreatIndicators.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/CastleAttackerAiBehaviour.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/FlyerAiBehaviour.h"
#include "game/player/Player.h"
#include "game/progression/SkillModel.h"

namespace Client::Ui {

using namespace Engine;

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void ThreatIndicators::Reflect(Reflector& r) {
    Field(r, "_indicatorTemplate", _indicatorTemplate);
    Field(r, "_edgeMargins", _edgeMargins);
    Field(r, "_hurtsColor", _hurtsColor);
    Field(r, "_immuneColor", _immuneColor);
}

std::string ThreatIndicators::ValidateContent() const {
    if (!_indicatorTemplate) return "an _indicatorTemplate (one mark, an Image with an Arrow child)";
    for (float m : {_edgeMargins.left, _edgeMargins.right, _edgeMargins.top, _edgeMargins.bottom})
        if (!(m >= 0 && std::isfinite(m))) return "_edgeMargins of 0 or more";
    return {};
}

void ThreatIndicators::OnDeactivate() {
    HideFrom(0);
    _shown.clear();
    _seenBlows = -1;
    _pulseLeft = 0;
}

void ThreatIndicators::HideFrom(std::size_t first) {
    for (std::size_t i = first; i < _marks.size(); ++i)
        if (auto* mark = _marks[i].get(); mark && mark->activeSelf()) mark->SetActive(false);
}

void ThreatIndicators::OnLateUpdate() {
    _shown.swap(_lent);  // last frame's marks lend their strings' room to this frame's: no allocation
    _shown.clear();
    const Camera* camera = Camera::main();
    if (!camera) {
        HideFrom(0);
        return;
    }
    const Object* source = nullptr;
    if (auto* player = SharedLink::GetLink<Playerr::Player>()) source = player->weaponContainer().GetCurrentWeaponSkill();
    if (auto* castle = SharedLink::GetLink<Game::Castle>()) {
        if (_seenBlows >= 0 && castle->blows() != _seenBlows) _pulseLeft = kPulseSeconds;
        _seenBlows = castle->blows();
    }
    _pulseLeft = std::max(_pulseLeft - Time::deltaTime(), 0.0f);
    const float strikeScale = 1 + (kPulseScale - 1) * _pulseLeft / kPulseSeconds;

    // The box the marks' centres stand on, in screen pixels.
    const Vec2 screen = camera->pixelSize();
    const Canvas* canvas = sceneObject()->GetComponentInParent<Canvas>();
    _scale = canvas ? canvas->scaleFactor() : 1.0f;
    _left = _edgeMargins.left * _scale;
    _right = std::max(screen.x - _edgeMargins.right * _scale, _left);
    _bottom = _edgeMargins.bottom * _scale;
    _top = std::max(screen.y - _edgeMargins.top * _scale, _bottom);

    _view = camera->worldToCameraMatrix();
    _projection = camera->projectionMatrix();
    // Enemies are scene roots while they live; the world keeps the active ones, in spawn order.
    for (Game::Enemy* enemy : World::Current().ActiveComponents<Game::Enemy>())
        if (!enemy->sceneObject()->parent() && enemy->state() == Game::Enemy::State::Default)
            Show(*enemy, *camera, source, strikeScale);
    HideFrom(_shown.size());
    Spread();
    for (std::size_t i = 0; i < _shown.size(); ++i)
        if (auto* rect = _marks[i] ? _marks[i]->GetComponent<RectTransform>() : nullptr)
            rect->anchoredPosition({_shown[i].edge.x / _scale, _shown[i].edge.y / _scale});
}

void ThreatIndicators::Spread() {
    if (_shown.size() < 2 || !_marks[0]) return;
    const RectTransform* rect = _marks[0]->GetComponent<RectTransform>();
    const float gap = rect ? rect->sizeDelta().x * _scale * kSpacing : 0;
    // Each mark stands on one edge of the box; along each edge, in order, every mark keeps a gap
    // from the one before, and a row that runs past the edge's end is pushed back from there.
    enum Edge { Bottom, Top, Left, Right };
    auto edgeOf = [&](Vec2 p) {
        if (std::fabs(p.y - _bottom) < 0.5f) return Bottom;
        if (std::fabs(p.y - _top) < 0.5f) return Top;
        return std::fabs(p.x - _left) < 0.5f ? Left : Right;
    };
    for (Edge edge : {Bottom, Top, Left, Right}) {
        const bool horizontal = edge == Bottom || edge == Top;
        auto along = [&](std::size_t i) -> float& { return horizontal ? _shown[i].edge.x : _shown[i].edge.y; };
        _order.clear();
        for (std::size_t i = 0; i < _shown.size(); ++i)
            if (edgeOf(_shown[i].edge) == edge) _order.push_back(i);
        if (_order.size() < 2) continue;
        // Ties by index, as a stable sort would keep them (std::stable_sort takes a heap buffer each call).
        std::sort(_order.begin(), _order.end(),
                  [&](std::size_t a, std::size_t b) { return along(a) < along(b) || (along(a) == along(b) && a < b); });
        const float lo = horizontal ? _left : _bottom, hi = horizontal ? _right : _top;
        for (std::size_t k = 1; k < _order.size(); ++k) along(_order[k]) = std::max(along(_order[k]), along(_order[k - 1]) + gap);
        if (along(_order.back()) > hi) {
            along(_order.back()) = hi;
            for (std::size_t k = _order.size() - 1; k-- > 0;)
                along(_order[k]) = std::max(std::min(along(_order[k]), along(_order[k + 1]) - gap), lo);
        }
    }
}

void ThreatIndicators::Show(Game::Enemy& enemy, const Camera& camera, const Object* source, float strikeScale) {
    // The middle of its body: what the player has to see of it.
    Vec3 body = enemy.transform()->position() + Vec3::up();
    if (auto* collider = enemy.sceneObject()->GetComponent<Collider>())
        body = enemy.transform()->TransformPoint(collider->center());
    const Vec3 view = _view.MultiplyPoint3x4(body);
    const Mat4& projection = _projection;
    // Towards the enemy on the screen, in normalised device units before the division by depth, so
    // that an enemy behind the camera points the right way too.
    Vec2 toward{projection.at(0, 0) * view.x, projection.at(1, 1) * view.y};
    if (view.z > camera.nearClipPlane() && std::fabs(toward.x) <= view.z && std::fabs(toward.y) <= view.z) return;

    const Vec2 screen = camera.pixelSize();
    Vec2 d{toward.x * screen.x * 0.5f, toward.y * screen.y * 0.5f};
    if (d.x == 0 && d.y == 0) d = {0, -1};  // straight behind: point down, where the door is
    // The line from the centre of the margin box towards the enemy, cut where it leaves that box.
    const Vec2 centre{(_left + _right) * 0.5f, (_bottom + _top) * 0.5f};
    const float halfW = (_right - _left) * 0.5f, halfH = (_top - _bottom) * 0.5f;
    const float reach = std::min(d.x != 0 ? halfW / std::fabs(d.x) : INFINITY, d.y != 0 ? halfH / std::fabs(d.y) : INFINITY);
    const Vec2 edge{centre.x + d.x * reach, centre.y + d.y * reach};

    const bool hurts = !enemy.blockDamageSourceAbility().NeedIgnoreDamage(source);
    using Attacker = EnemyBehaviours::CastleAttackerAiBehaviour;
    auto* ai = dynamic_cast<const Attacker*>(enemy.aiBehaviour());
    using Flyer = EnemyBehaviours::FlyerAiBehaviour;
    auto* flyer = dynamic_cast<const Flyer*>(enemy.aiBehaviour());
    const bool striking = (ai && ai->state() == Attacker::State::AttackDoor) || (flyer && flyer->state() == Flyer::State::AttackWall);
    const std::size_t i = _shown.size();
    if (i == _marks.size()) _marks.emplace_back();
    SceneObject* mark = _marks[i].get();
    if (!mark) {
        mark = Instantiate(_indicatorTemplate, transform());
        if (!mark) return;
        _marks[i].reset(mark);
        if (auto* rect = mark->GetComponent<RectTransform>()) {
            rect->anchorMin({0, 0});
            rect->anchorMax({0, 0});
        }
    }
    if (!mark->activeSelf()) mark->SetActive(true);
    const float size = striking ? strikeScale : 1.0f;
    mark->transform()->localScale({size, size, 1});
    const Color color = hurts ? _hurtsColor : _immuneColor;
    if (auto* image = mark->GetComponent<Image>()) image->color(color);
    // The arrow's sprite points right; it turns about the mark's centre to point at the enemy.
    if (SceneObject* arrow = mark->Find("Arrow")) {
        arrow->transform()->localRotation(Quat::Euler(0, 0, std::atan2(d.y, d.x) * kRadToDeg));
        if (auto* image = arrow->GetComponent<Image>()) image->color(color);
    }
    Shown shown = i < _lent.size() ? std::move(_lent[i]) : Shown{};
    if (shown.enemy.get() != &enemy) shown.enemy.reset(&enemy);
    shown.templatePath.assign(enemy.templatePath().empty() ? enemy.sceneObject()->name() : enemy.templatePath());
    shown.edge = edge;
    shown.hurts = hurts;
    shown.striking = striking;
    _shown.push_back(std::move(shown));
}

}  // namespace Client::Ui
