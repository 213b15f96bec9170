#pragma once
// What the platform the game runs on allows.
namespace Engine::Platform {

// A desktop program may end itself; a web page cannot close its tab (a quit would only freeze it).
#ifdef __EMSCRIPTEN__
inline constexpr bool kCanQuit = false;
#else
inline constexpr bool kCanQuit = true;
#endif

}  // namespace Engine::Platform
