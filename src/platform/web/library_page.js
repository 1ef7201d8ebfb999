// SPDX-License-Identifier: MIT
// Pieces of emscripten's runtime that SDL's Web Audio output calls without declaring them:
// a function that depends on them keeps them in the program.
mergeInto(LibraryManager.library, {
  cp_page_runtime__deps: ["$autoResumeAudioContext", "$dynCall"],
  cp_page_runtime: function () {},
});
