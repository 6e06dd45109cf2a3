// JavaScript helpers of emscripten that SDL's audio and events call but a link leaves out
// unless something asks for them: this entry asks (its dependencies come with it).
mergeInto(LibraryManager.library, {
  marbles_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  marbles_sdl_helpers: function () {},
});
