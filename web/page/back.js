// The browser's back (the gesture, the button, Android's back key) is the game's back key: the
// page keeps a history entry of its own in front, so going back stays on the page and the game
// hears "back" (its EXIT alert; a level in play pauses first). When the game ends itself ("Yes"
// there), the page leaves the way a tab goes back: to where the player came from; with nowhere
// to go back to, it closes the tab where the browser lets it, else it says the game has ended
// and offers to play again, never leaving a still canvas.
(function () {
  var S = window.Stallora = window.Stallora || {};
  var leaving = false;

  // The game's own entry sits behind the one it keeps in front.
  history.replaceState({stallora: 'game'}, '');
  history.pushState({stallora: 'front'}, '');
  window.addEventListener('popstate', function () {
    if (leaving) {
      history.back();  // past the game's own entry, to the page before
      return;
    }
    history.pushState({stallora: 'front'}, '');
    if (window.Module && Module._stallora_back) Module._stallora_back();
  });

  function ended() {
    var screen = document.getElementById('ended');
    screen.querySelector('p').textContent = S.text('ended');
    var again = screen.querySelector('button');
    again.textContent = S.text('playAgain');
    again.onclick = function () { location.reload(); };
    screen.hidden = false;
  }

  // Called by the game when it has ended (its saved records are written by then).
  S.leave = function () {
    if (leaving) return;
    leaving = true;
    var before = location.href;
    history.go(-2);
    setTimeout(function () {
      if (location.href !== before || document.visibilityState === 'hidden') return;
      window.close();
      setTimeout(ended, 300);
    }, 600);
  };
})();
