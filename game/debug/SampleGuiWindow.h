#pragma once
// A small toolkit for full-screen debug windows on the immediate-mode debug interface: labels,
// buttons, toggles and number fields in a text size that can be tapped on a phone. Every call but
// OnGui is valid only inside OnGui's callback, during a pass of the debug interface.
#include <functional>
#include <string>

namespace Client {

class SampleGuiWindow {
public:
    // Draws the window over the whole screen and calls `drawCallback` inside it.
    void OnGui(const std::function<void()>& drawCallback);

    // True in the pass in which it is clicked.
    bool Button(const std::string& name);
    void Label(const std::string& text);
    // A row with `name` and a button reading "True" or "False"; returns `value`, inverted in the pass
    // in which the button is clicked.
    bool Toggle(const std::string& name, bool value);
    // A row with an editable number; the edited number once the text parses, else `value`.
    int IntField(const std::string& name, int value);
    float FloatField(const std::string& name, float value);
    // Empty vertical room, in screen pixels.
    void Space(float pixels);

private:
    // The debug interface keeps one font; a style is the size its text is drawn at.
    struct TextStyle {
        float fontSize = 0;
    };

    void StylesInit();
    void Use(const TextStyle& style);
    // The row both fields share; true when the text was edited in this pass.
    bool BaseField(const std::string& name, std::string& value);

    TextStyle _labelStyle;
    TextStyle _buttonStyle;
    TextStyle _textFieldStyle;
    bool _isStylesInit = false;
};

}  // namespace Client
