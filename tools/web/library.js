// Page functions that SDL 2.26's sound output calls from its inline JavaScript without declaring
// them to this Emscripten (linked with --js-library; listed in DEFAULT_LIBRARY_FUNCS_TO_INCLUDE).
mergeInto(LibraryManager.library, {
  spellkeep_sdl_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  spellkeep_sdl_audio_deps: function () {},
});
