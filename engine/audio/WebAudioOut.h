#pragma once
// The browser's sound output through an AudioWorklet, where the page has one (a secure page in a
// current browser): the game mixes a little ahead each frame and posts the samples to the worklet,
// which plays them on the browser's audio thread. Elsewhere the SDL device (a ScriptProcessor) stays.
#ifdef __EMSCRIPTEN__
namespace Engine::WebAudioOut {

// Starts the worklet at `sampleRate` (mono); false when the browser has no AudioWorklet.
bool Start(int sampleRate);
void Stop();
// Samples posted but not yet played; -1 while nothing plays (before the page's first press).
int Queued();
void Push(const float* samples, int count);

}  // namespace Engine::WebAudioOut
#endif
