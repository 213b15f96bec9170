/*
 * Fills in and shows a one-time card naming the single element that hurts an enemy. Meet checks
 * the saved flag, finds a host among the scene roots, writes the card's texts and images, and asks
 * the host to show it. The flag is saved only once the host accepts, so a refused card gets
 * another chance with a later enemy.
 */
#include "game/battlefield/WeaknessCard.h"

#include <cctype>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedLink.h"
#include "game/services/ICardHost.h"
#include "game/services/SaveKeys.h"

namespace Client::Ui {

namespace {
std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "ImpCrown" reads "imp crown".
std::string Words(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Only a capital right after a lower-case letter starts a new word, so a run of capitals
        // stays together.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) out += ' ';
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// Searches root by root and takes the first host found; null when the scene has none.
Game::ICardHost* FindCardHost() {
    std::vector<Game::ICardHost*> found;
    for (auto& root : Engine::World::Current().roots()) {
        root->GetComponentsInChildren<Game::ICardHost>(found);
        if (!found.empty()) return found.front();
    }
    return nullptr;
}
}  // namespace

void WeaknessCard::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_card", _card);
    Engine::Field(r, "_label", _label);
    Engine::Field(r, "_badge", _badge);
    Engine::Field(r, "_icon", _icon);
    Engine::Field(r, "_letter", _letter);
}

void WeaknessCard::OnActivate() { SharedLink::AddLink(this); }
void WeaknessCard::OnDeactivate() { SharedLink::DelLink(this); }

std::string WeaknessCard::Explanation(const std::string& element, const std::string& enemyName) {
    // A copy's name may carry a suffix after a space or bracket ("Knight (2)"): the kind is the first word.
    std::string kind = enemyName.substr(0, enemyName.find_first_of(" (_"));
    // With "fire" and "ImpCrown (2)", the kind is cut to "ImpCrown" and the text reads "Only FIRE
    // hurts this imp crown".
    return "Only " + Upper(element) + " hurts this " + Words(kind);
}

void WeaknessCard::Meet(const std::string& element, const std::string& sprite, const std::string& enemyName) {
    auto& store = Engine::KeyValueStore::Current();
    if (store.GetInt(SaveKeys::kWeaknessCardShown, 0) != 0 || element.empty()) return;
    auto* card = _card.get();
    auto* host = FindCardHost();
    // Returning here leaves the flag unset, so the card is not used up where it cannot be shown.
    if (!card || !host) return;
    if (auto* label = _label.get()) label->text(Explanation(element, enemyName));
    if (auto* badge = _badge.get()) badge->sprite("icons/" + element + "_badge");
    if (auto* icon = _icon.get()) icon->sprite(sprite);
    if (auto* letter = _letter.get()) letter->text(Upper(element.substr(0, 1)));
    if (!host->ShowCard(card)) return;
    store.SetInt(SaveKeys::kWeaknessCardShown, 1);
    store.Flush();
}

}  // namespace Client::Ui
