#pragma once
// The mark at the centre of the battle view, whose form tells what the current weapon does. Each
// form is a child named after its kind ("stream", "bullet", "wave", "ground"); only the current
// one shows, none while there is no weapon to aim.
#include <array>
#include <string>

#include "engine/core/Component.h"

namespace Client::Ui {

class Reticle : public Engine::Component {
public:
    enum class Kind { None = 0, Stream = 1, Bullet = 2, Wave = 3, Ground = 4 };
    static constexpr std::array<Kind, 4> kForms{Kind::Stream, Kind::Bullet, Kind::Wave, Kind::Ground};

    // The form's child name and its name in state dumps; empty for None.
    static std::string KindName(Kind kind);

    Kind kind() const { return _kind; }
    void kind(Kind value);

    std::string ValidateContent() const override;

protected:
    void OnActivate() override { Show(); }

private:
    void Show();

    Kind _kind = Kind::None;
};

}  // namespace Client::Ui
