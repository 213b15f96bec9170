/*
 * Wraps Dear ImGui calls in one full-screen window whose widgets pick their own text size. OnGui
 * opens the window, runs the caller's callback and closes it; the widget methods draw into
 * whichever window is current, so they depend on that bracket. Number fields turn the value into
 * text, let BaseField edit it and parse the result, and the caller keeps the value between passes.
 */
#include "game/debug/SampleGuiWindow.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace Client {

namespace {
constexpr float kFontSize = 30;
constexpr float kFieldMinWidth = 150;
constexpr float kLabelGap = 20;

// Succeeds only if the whole text is a number: "12" passes, while "", "12a" and "+5" fail. On
// "12a" `out` may already hold 12, so callers must use it only after a true result.
template <class T>
bool Parse(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

void SampleGuiWindow::StylesInit() {
    _labelStyle.fontSize = kFontSize;
    _buttonStyle.fontSize = kFontSize;
    _textFieldStyle.fontSize = kFontSize;
}

// The scale is relative to the loaded font: at a base size of 15, a style of 30 gives 2. It stays
// set on the window until changed, so each widget calls this before drawing text.
void SampleGuiWindow::Use(const TextStyle& style) { ImGui::SetWindowFontScale(style.fontSize / ImGui::GetFont()->FontSize); }

void SampleGuiWindow::OnGui(const std::function<void()>& drawCallback) {
    if (!_isStylesInit) {
        StylesInit();
        _isStylesInit = true;
    }
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // The backdrop: two boxes over the whole screen darken the game behind the window.
    ImDrawList* backdrop = ImGui::GetBackgroundDrawList();
    // Two layers cover more than one: with a background alpha of 0.5 they hide 75% of the game.
    for (int i = 0; i < 2; ++i) backdrop->AddRectFilled(ImVec2(0, 0), screen, ImGui::GetColorU32(ImGuiCol_WindowBg));
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(screen);
    // The window's own background is transparent because the backdrop has already been painted.
    ImGui::SetNextWindowBgAlpha(0);
    ImGui::Begin("GameDebugWindow", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    if (drawCallback) drawCallback();
    // ImGui requires End for every Begin, whatever Begin returned, so the callback must not skip
    // it by throwing.
    ImGui::End();
}

bool SampleGuiWindow::Button(const std::string& name) {
    Use(_buttonStyle);
    // A width of -FLT_MIN stretches the button to the right edge; a height of 0 fits the text.
    return ImGui::Button(name.c_str(), ImVec2(-FLT_MIN, 0));
}

void SampleGuiWindow::Label(const std::string& text) {
    Use(_labelStyle);
    ImGui::TextUnformatted(text.c_str());
}

bool SampleGuiWindow::Toggle(const std::string& name, bool value) {
    // ImGui identifies a button by its label, and every toggle reads "True" or "False"; the pushed
    // name keeps rows with different names apart.
    ImGui::PushID(name.c_str());
    Label(name);
    ImGui::SameLine(0, kLabelGap);
    Use(_buttonStyle);
    bool clicked = ImGui::Button(value ? "True" : "False");
    ImGui::PopID();
    return clicked ? !value : value;
}

void SampleGuiWindow::Space(float pixels) { ImGui::Dummy(ImVec2(0, pixels)); }

bool SampleGuiWindow::BaseField(const std::string& name, std::string& value) {
    ImGui::PushID(name.c_str());
    if (!name.empty()) {
        Label(name);
        ImGui::SameLine(0, kLabelGap);
    }
    Use(_textFieldStyle);
    char buffer[64];
    // Copies at most 63 characters and terminates by hand, since strncpy adds no terminator when
    // the text fills the limit.
    std::strncpy(buffer, value.c_str(), sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    ImGui::SetNextItemWidth(std::max(kFieldMinWidth, ImGui::GetContentRegionAvail().x));
    bool changed = ImGui::InputText("##field", buffer, sizeof buffer);
    if (changed) value = buffer;
    ImGui::PopID();
    return changed;
}

int SampleGuiWindow::IntField(const std::string& name, int value) {
    std::string text = std::to_string(value);
    int parsed = 0;
    // Parsing runs only in a pass with an edit; half-typed text such as "-" leaves the old value
    // in place.
    return BaseField(name, text) && Parse(text, parsed) ? parsed : value;
}

float SampleGuiWindow::FloatField(const std::string& name, float value) {
    char text[32];
    // %g shows six significant digits, so 1234567 appears as 1.23457e+06; without an edit the
    // exact value is returned, not the rounded text.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    std::string edited = text;
    float parsed = 0;
    return BaseField(name, edited) && Parse(edited, parsed) ? parsed : value;
}

}  // namespace Client
