// A phone's manners: while the page is hidden (another tab, the home screen, the screen off) its
// sound stops and comes back with it, and the game hears it as the window's focus, so a level in
// play pauses.
(function () {
  function visibility() {
    var visible = document.visibilityState === 'visible';
    var sound = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (sound) {
      if (visible) sound.resume(); else sound.suspend();
    }
    if (window.Module && Module._stallora_visible) Module._stallora_visible(visible ? 1 : 0);
  }
  document.addEventListener('visibilitychange', visibility);
})();
