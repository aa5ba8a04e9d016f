// What the page does for a phone around the game: the canvas fitted to the screen at the game's
// aspect ratio, the full screen in landscape on the first touch, and the motion sensor's tilt.
(function () {
  var S = window.Stallora = window.Stallora || {};
  var canvas = document.getElementById('canvas');

  // Plain http carries the account's password in the clear: allowed only on this machine or a
  // private network; anything beyond needs https in front of the service.
  S.privateHost = function (h) {
    h = h.replace(/^\[|\]$/g, '');
    return h === 'localhost' || /^127\./.test(h) || h === '::1' || /^10\./.test(h) || /^192\.168\./.test(h) ||
           /^172\.(1[6-9]|2[0-9]|3[01])\./.test(h) || /^169\.254\./.test(h) || /^f[cd][0-9a-f]{2}:/i.test(h) ||
           /\.local$/i.test(h);
  };

  // The canvas fills the screen at the game's aspect ratio (its pixel size is the game's), or
  // touches would land off.
  S.fit = function () {
    if (!canvas.width || !canvas.height) return;
    var scale = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    var width = Math.floor(canvas.width * scale), height = Math.floor(canvas.height * scale);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    // Touch areas are a finger's size on the page, however small the game is drawn.
    if (window.Module && Module._stallora_touch_size) Module._stallora_touch_size(width, height);
  };
  window.addEventListener('resize', S.fit);
  new MutationObserver(S.fit).observe(canvas, {attributes: true, attributeFilter: ['width', 'height']});

  // The first touch asks for the full screen in landscape and, where the browser wants a
  // gesture for it, for the motion sensor; the browser's sound is unlocked by the same touch.
  function firstTouch() {
    var el = document.documentElement;
    var full = el.requestFullscreen || el.webkitRequestFullscreen;
    if (full && !document.fullscreenElement) {
      try {
        var p = full.call(el, {navigationUI: 'hide'});
        if (p && p.then) p.then(lockLandscape, function () {}); else lockLandscape();
      } catch (e) {}
    }
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function')
      DeviceMotionEvent.requestPermission().catch(function () {});
  }
  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
  }
  window.addEventListener('pointerdown', firstTouch, {once: true, capture: true});
  window.addEventListener('touchend', firstTouch, {once: true, capture: true});

  // Tilt: the gravity the phone feels, in g along its own portrait axes (the reaction the sensor
  // reports, turned round). The game expects the phone turned to the left; turned to the right,
  // both axes point the other way.
  window.addEventListener('devicemotion', function (e) {
    var a = e.accelerationIncludingGravity;
    if (!a || a.x === null || !window.Module || !Module._stallora_tilt) return;
    var angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    var flip = (angle === 270 || angle === -90) ? -1 : 1;
    Module._stallora_tilt(-flip * a.x / 9.81, -flip * a.y / 9.81);
  });

  document.querySelector('#turn .text').textContent = S.text('turn');
})();
