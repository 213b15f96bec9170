#ifdef __EMSCRIPTEN__
#include "engine/audio/WebAudioOut.h"

#include <emscripten.h>

// The page side lives in Module.spellkeepAudioOut: the context, the node, and the play-out clock
// (`end`: the context time the last posted sample plays at). The processor keeps a queue of posted
// blocks and plays silence when it runs dry. Browsers start a context only after a press or a key,
// so the first of those resumes it.
EM_JS(int, spellkeep_audio_start, (int rate), {
  var Ctx = window.AudioContext || window.webkitAudioContext;
  if (!Ctx || typeof AudioWorkletNode === 'undefined') return 0;
  var ctx;
  try { ctx = new Ctx({ sampleRate: rate }); } catch (e) { return 0; }
  if (!ctx.audioWorklet) { ctx.close(); return 0; }
  var code = "class SpellkeepOut extends AudioWorkletProcessor {" +
    " constructor() { super(); this.blocks = []; this.at = 0;" +
    "  this.port.onmessage = (e) => { this.blocks.push(e.data); }; }" +
    " process(inputs, outputs) { var out = outputs[0][0], i = 0;" +
    "  while (i < out.length && this.blocks.length) { var b = this.blocks[0];" +
    "   var n = Math.min(out.length - i, b.length - this.at); out.set(b.subarray(this.at, this.at + n), i);" +
    "   i += n; this.at += n; if (this.at >= b.length) { this.blocks.shift(); this.at = 0; } }" +
    "  out.fill(0, i); return true; } }" +
    " registerProcessor('spellkeep-out', SpellkeepOut);";
  var out = { kind: 'worklet', context: ctx, node: null, end: 0, posted: 0, pending: [] };
  Module['spellkeepAudioOut'] = out;
  var url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
  ctx.audioWorklet.addModule(url).then(function () {
    out.node = new AudioWorkletNode(ctx, 'spellkeep-out', { numberOfInputs: 0, outputChannelCount: [1] });
    out.node.connect(ctx.destination);
  }, function (e) { console.warn('[warning] no AudioWorklet sound: ' + e); out.kind = 'failed'; });
  var resume = function () { if (ctx.state !== 'running') ctx.resume(); };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { window.addEventListener(t, resume, true); });
  return 1;
});

EM_JS(int, spellkeep_audio_queued, (void), {
  var out = Module['spellkeepAudioOut'];
  if (!out || !out.node || out.context.state !== 'running') return -1;  // nothing plays yet
  return Math.max(0, Math.round((out.end - out.context.currentTime) * out.context.sampleRate));
});

EM_JS(void, spellkeep_audio_push, (const float* samples, int count), {
  var out = Module['spellkeepAudioOut'];
  if (!out || !out.node) return;
  var block = HEAPF32.slice(samples >> 2, (samples >> 2) + count);
  out.node.port.postMessage(block, [block.buffer]);
  out.end = Math.max(out.end, out.context.currentTime) + count / out.context.sampleRate;
  out.posted += count;
});

EM_JS(void, spellkeep_audio_stop, (void), {
  var out = Module['spellkeepAudioOut'];
  if (out) { out.context.close(); Module['spellkeepAudioOut'] = null; }
});

namespace Engine::WebAudioOut {

bool Start(int sampleRate) { return spellkeep_audio_start(sampleRate) != 0; }
void Stop() { spellkeep_audio_stop(); }
int Queued() { return spellkeep_audio_queued(); }
void Push(const float* samples, int count) { spellkeep_audio_push(samples, count); }

}  // namespace Engine::WebAudioOut
#endif
