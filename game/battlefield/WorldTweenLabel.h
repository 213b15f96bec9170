#pragma once
// A short-lived text in the world (a hit's damage number), kept parallel to the screen; it removes
// itself 1.5 s after it was made. Any motion belongs to its template's own animation. A label that
// is shown steps up above the labels already on screen, so numbers shown together stay readable.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace Client::Ui {

class WorldTweenLabel : public Engine::Component {
public:
    static constexpr float kLifetime = 1.5f;
    // Screen pixels kept free between two labels.
    static constexpr float kGap = 4;
    // A label is scaled so that a text of kShareFontSize is between these shares of the screen's
    // size (the mean of its sides, so portrait and landscape read alike) tall, other font sizes in
    // proportion: near numbers do not wall off the view, far ones stay readable.
    static constexpr float kFarShare = 0.03f;
    static constexpr float kNearShare = 0.055f;
    static constexpr int kShareFontSize = 50;
    // Never smaller than this many pixels, whatever the screen: the floor of every text the game shows.
    static constexpr float kMinPixels = 14;

    void SetText(const std::string& text);
    // Text, colour and size at once; scaled to a readable size, then moved up clear of every other label on
    // screen. Showing again (a hit added to the number) keeps the label where it is or higher.
    void Show(const std::string& text, Engine::Color color, int fontSize);
    // Where the text covers the screen at its resting size (pixels; empty behind the camera).
    Engine::Rect ScreenRect() const;

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLateUpdate() override;

private:
    void KeepReadableSize();
    void StepClearOfOthers();

    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Client::Ui
