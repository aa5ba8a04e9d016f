// One game per browser: two tabs of the game would each write back their own copy of the saved
// records, and one would lose the other's progress. The first tab holds a lock for as long as it
// is open (and answers on a broadcast channel where the browser offers no locks, on a plain http
// origin); a second tab starts nothing, says in the player's language that the game is open in
// another tab, and offers to reload, which takes over once the first is closed.
(function () {
  var S = window.Stallora = window.Stallora || {};
  var name = 'stallora-game';

  function elsewhere() {
    var screen = document.getElementById('elsewhere');
    screen.querySelector('p').textContent = S.text('elsewhere');
    var reload = screen.querySelector('button');
    reload.textContent = S.text('reload');
    reload.onclick = function () { location.reload(); };
    screen.hidden = false;
    document.getElementById('loading').hidden = true;
  }

  // The channel answers every tab that asks whether the game is open here.
  function answerOthers(channel) {
    channel.onmessage = function (e) {
      if (e.data === 'open?') channel.postMessage('open');
    };
  }

  // Calls start() when this tab may run the game, else shows the message.
  S.oneGame = function (start) {
    var channel = window.BroadcastChannel ? new BroadcastChannel(name) : null;
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(name, {ifAvailable: true}, function (lock) {
        if (!lock) {
          elsewhere();
          return undefined;
        }
        if (channel) answerOthers(channel);
        start();
        return new Promise(function () {});  // held until the tab is closed
      });
      return;
    }
    if (!channel) {
      start();
      return;
    }
    var answered = false;
    channel.onmessage = function (e) { if (e.data === 'open') answered = true; };
    channel.postMessage('open?');
    setTimeout(function () {
      if (answered) return elsewhere();
      answerOthers(channel);
      start();
    }, 250);
  };
})();
