#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context. Its events feed the running
// world: mouse and first touch to the primary pointer, keys by name, focus (and going to the
// background) to NotifyFocus, the drawable size to the screen size.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PixelImage.h"

namespace Engine {

class World;

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens a resizable window of that many points with a current context. False with one clear
    // `error` when there is no display or no OpenGL 3.3.
    bool Open(int width, int height, const std::string& title, std::string& error);
    void Close();
    bool isOpen() const;

    // Handles every pending event; input is queued for the next frame.
    void PollEvents(World& world);
    // The user asked to close the window (or the system to quit).
    bool closeRequested() const;
    // Pixels of the back buffer (the screen size the game sees).
    Vec2 drawableSize() const;
    void SwapBuffers();

    // What the back buffer shows now, before swapping.
    void ReadPixels(PixelImage& out) const;
    static bool WritePng(const PixelImage& image, const std::filesystem::path& file, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
