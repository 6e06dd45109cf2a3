// The page around the game: one tab at a time, the canvas filling the screen, sound from the
// first tap, a lost WebGL context reported and the page reloaded once it is back, offline use.
'use strict';
const status = document.getElementById('status');
const canvas = document.getElementById('canvas');

function show(text) {
  status.textContent = text;
  status.hidden = !text;
}

// Fullscreen where the browser allows it (not on every phone).
document.getElementById('fullscreen').addEventListener('click', () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
});

// Browsers start sound only after a gesture: the first tap, click or key resumes it.
function resumeSound() {
  const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state === 'suspended') context.resume();
}
for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, resumeSound, true);

// A lost context is reported, not a black page; once the browser gives it back, the page
// reloads and the saved game continues from its last frame.
canvas.addEventListener('webglcontextlost', (e) => {
  e.preventDefault();
  show('The graphics were lost; waiting for the browser to give them back…');
}, false);
canvas.addEventListener('webglcontextrestored', () => location.reload(), false);

// WebGL names its renderer only through an extension: a software one (SwiftShader, llvmpipe)
// gets no multisampling, as on a desktop, where it would cost more than the picture gains.
function softwareRenderer() {
  const gl = document.createElement('canvas').getContext('webgl2');
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '';
  return /swiftshader|llvmpipe|softpipe|software/i.test(name);
}

function start() {
  const args = ['--size', window.innerWidth + 'x' + window.innerHeight];
  if (softwareRenderer()) args.push('--msaa', '0');
  if (new URLSearchParams(location.search).has('report')) args.push('--report');  // the tests read it
  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => show(''),
    onAbort: (what) => show('The game stopped: ' + what),
  };
  const script = document.createElement('script');
  script.src = 'marbles.js';
  script.onerror = () => show('The game could not be loaded.');
  document.body.appendChild(script);
}

// One tab plays: a second would overwrite the first's saved game.
if (!self.crossOriginIsolated) {
  show('This page needs to be served with its own headers (tools/web.sh serve): threads are not available.');
} else if (navigator.locks) {
  navigator.locks.request('marbles-game', { ifAvailable: true }, (lock) => {
    if (!lock) {
      show('Marbles is already open in another tab or window. Close it, then reload this one.');
      return undefined;
    }
    start();
    return new Promise(() => {});  // held while this tab lives
  });
} else {
  start();
}

if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
