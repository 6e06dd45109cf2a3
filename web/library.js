// JavaScript helpers of emscripten that SDL's audio and events call but a link leaves out
// unless something asks for them: this entry asks (its dependencies come with it).
mergeInto(LibraryManager.library, {
  marbles_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  marbles_sdl_helpers: function () {},
  // With asyncify, emscripten's fsync sleeps until a file system's sync ends, which unwinds
  // through SQLite's calls by pointer (not rewritten). The saved game is in memory, copied out
  // by web/pre.js after each frame, so there is nothing to wait for.
  fd_sync__sig: 'ii',
  fd_sync: function (fd) { return 0; },
});
