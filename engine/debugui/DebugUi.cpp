/*
 * Runs one Dear ImGui pass for each Draw: it makes its own context current, copies screen size,
 * unscaled time and input into ImGui's IO, calls the registered window callbacks, then recovers
 * unbalanced calls and renders. Afterwards Input receives the rectangles the windows cover, and
 * the renderer, if set, is called. The context is created on the first MakeCurrent, so windows and
 * a renderer can be registered before it exists.
 */
#include "engine/debugui/DebugUi.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {
// ImGui's own key slots (1.86 reads io.KeysDown through io.KeyMap), by our key names.
constexpr std::array<std::pair<ImGuiKey, const char*>, 21> kKeys{{
    {ImGuiKey_Tab, "Tab"},         {ImGuiKey_LeftArrow, "Left"}, {ImGuiKey_RightArrow, "Right"},
    {ImGuiKey_UpArrow, "Up"},      {ImGuiKey_DownArrow, "Down"}, {ImGuiKey_PageUp, "PageUp"},
    {ImGuiKey_PageDown, "PageDown"}, {ImGuiKey_Home, "Home"},    {ImGuiKey_End, "End"},
    {ImGuiKey_Insert, "Insert"},   {ImGuiKey_Delete, "Delete"},  {ImGuiKey_Backspace, "Backspace"},
    {ImGuiKey_Space, "Space"},     {ImGuiKey_Enter, "Enter"},    {ImGuiKey_Escape, "Escape"},
    {ImGuiKey_A, "A"},             {ImGuiKey_C, "C"},            {ImGuiKey_V, "V"},
    {ImGuiKey_X, "X"},             {ImGuiKey_Y, "Y"},            {ImGuiKey_Z, "Z"},
}};

// Keys that type a character into text fields when pressed.
constexpr std::array<std::pair<const char*, char>, 6> kTyped{
    {{"Space", ' '}, {"Minus", '-'}, {"Period", '.'}, {"Comma", ','}, {"Slash", '/'}, {"Equals", '='}}};
// The first character of each name is also the character typed, so an entry here has to be a
// single capital letter or digit.
constexpr std::array<const char*, 36> kCharacterKeys{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Has the signature of ImGui's error log callback. Messages over 511 characters are cut off to fit
// the buffer.
void LogImGuiError(void*, const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    Log::Error(std::string("debug interface: ") + buf);
}
}  // namespace

struct DebugUi::Impl {
    struct Window {
        WindowId id;
        Ref<Component> owner;
        std::function<void()> draw;
        bool removed = false;
    };
    ImGuiContext* context = nullptr;
    std::deque<Window> windows;  // stays put while a callback adds windows
    WindowId nextId = 1;
    std::function<void()> render;
    std::uint64_t passes = 0;

    void FeedInput(World& world, ImGuiIO& io);
};

DebugUi::DebugUi() : _impl(std::make_unique<Impl>()) {}

// The check matters: DestroyContext with null destroys whichever context is current, which may not
// be this one.
DebugUi::~DebugUi() {
    if (_impl->context) ImGui::DestroyContext(_impl->context);
}

DebugUi& DebugUi::Get() { return World::Current().System<DebugUi>(); }

DebugUi::WindowId DebugUi::AddWindow(Component* owner, std::function<void()> draw) {
    // Ids count up from 1 and are not handed out again, so 0 names no window and an old id cannot
    // hit a newer one.
    WindowId id = _impl->nextId++;
    _impl->windows.push_back({id, Ref<Component>(owner), std::move(draw)});
    return id;
}

// Only marks the entry. Erasing here could destroy the callback that is running or shift the
// indices Draw is walking. An unknown id changes nothing.
void DebugUi::RemoveWindow(WindowId id) {
    for (auto& w : _impl->windows)
        if (w.id == id) w.removed = true;
}

void DebugUi::SetRenderer(std::function<void()> render) { _impl->render = std::move(render); }

void DebugUi::MakeCurrent() {
    if (!_impl->context) {
        _impl->context = ImGui::CreateContext();
        // CreateContext puts back a context that was current before it, so GetIO would otherwise
        // reach the wrong one.
        ImGui::SetCurrentContext(_impl->context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no files written next to the game
        io.LogFilename = nullptr;
        // Maps each key to its own enum value, which lets FeedInput write KeysDown[key] without a
        // lookup.
        for (auto& [key, name] : kKeys) io.KeyMap[key] = key;
        // A pass needs a built font atlas even when nothing draws it.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ImGui::SetCurrentContext(_impl->context);
}

// Can be called at any point, so it puts back the context it found. NewFrame computes the flag, so
// the answer dates from the latest pass.
bool DebugUi::wantsPointer() const {
    if (!_impl->context) return false;
    ImGuiContext* saved = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(_impl->context);
    bool wants = ImGui::GetIO().WantCaptureMouse;
    ImGui::SetCurrentContext(saved);
    return wants;
}

std::uint64_t DebugUi::passCount() const { return _impl->passes; }

void DebugUi::Impl::FeedInput(World& world, ImGuiIO& io) {
    // Looks Input up without creating it; in a world that has none, the pass runs without fresh
    // input.
    Input* input = world.FindSystem<Input>();
    if (!input) return;
    input->Update(world);
    // ImGui counts y down from the top.
    Vec2 p = input->pointerPosition();
    // On a screen 1920 high, a pointer at y 1900 becomes 20.
    io.MousePos = ImVec2(p.x, io.DisplaySize.y - p.y);
    io.MouseDown[0] = input->debugPointerHeld();
    for (auto& [key, name] : kKeys) io.KeysDown[key] = input->keyHeld(name);
    io.KeyCtrl = input->keyHeld("LeftControl") || input->keyHeld("RightControl");
    io.KeyShift = input->keyHeld("LeftShift") || input->keyHeld("RightShift");
    io.KeyAlt = input->keyHeld("LeftAlt") || input->keyHeld("RightAlt");
    for (const char* name : kCharacterKeys)
        if (input->keyPressedThisFrame(name)) {
            char c = name[0];
            // Relies on KeyShift having been set above: the A key types 'a', or 'A' with Shift.
            // Digits stay digits either way.
            if (c >= 'A' && c <= 'Z' && !io.KeyShift) c = static_cast<char>(c - 'A' + 'a');
            io.AddInputCharacter(static_cast<unsigned>(c));
        }
    for (auto& [name, c] : kTyped)
        if (input->keyPressedThisFrame(name)) io.AddInputCharacter(static_cast<unsigned>(c));
}

void DebugUi::Draw(World& world) {
    MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    Vec2 screen = world.screenSize();
    // NewFrame asserts on a negative display size and, after the first frame, on a time step that
    // is not positive, hence the lower limits.
    io.DisplaySize = ImVec2(std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
    io.DeltaTime = std::max(world.unscaledDeltaTime(), 1e-4f);  // the debug windows work in a pause too
    _impl->FeedInput(world, io);

    ImGui::NewFrame();
    auto& windows = _impl->windows;
    // Windows added by a callback join this pass; removed ones are dropped after it.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // A dead owner retires the window for good, while an inactive one only skips this pass.
        // Testing `removed` first keeps isActive from being called on a null owner.
        Component* owner = windows[i].owner.get();
        if (!owner) windows[i].removed = true;
        if (windows[i].removed || !owner->isActive()) continue;
        try {
            windows[i].draw();
        } catch (const std::exception& e) {
            Log::Error(std::string("debug window: ") + e.what());
        }
    }
    std::erase_if(windows, [](const Impl::Window& w) { return w.removed; });
    // Closes whatever a callback left open by returning early or throwing. It has to come before
    // Render, which ends the frame and checks that the stacks balance.
    ImGui::ErrorCheckEndFrameRecover(LogImGuiError);
    ImGui::Render();
    ++_impl->passes;
    // Where the pass's windows lie, so that a press on one of them stays out of the game.
    if (Input* input = world.FindSystem<Input>()) {
        // The y axis is flipped back to count up from the bottom: on a screen 1920 high, a window
        // at y 100 with height 300 covers 1520 to 1820.
        std::vector<Input::ScreenArea> areas;
        for (ImGuiWindow* w : _impl->context->Windows)
            if (w->Active && !w->Hidden && !w->ParentWindow && !(w->Flags & ImGuiWindowFlags_NoMouseInputs))
                areas.push_back({{w->Pos.x, io.DisplaySize.y - w->Pos.y - w->Size.y}, {w->Pos.x + w->Size.x, io.DisplaySize.y - w->Pos.y}});
        input->debugAreas(std::move(areas));
    }
    if (_impl->render) _impl->render();
}

}  // namespace Engine
