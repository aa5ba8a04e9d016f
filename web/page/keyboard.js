// The page's input elements that a phone's keyboard types into: while a game's text field has the
// keyboard focus, one of them lies over it (an e-mail or text input, or the password input, in one
// form so that password managers see the pair), and its state after every edit is handed to the
// game's field, which draws beneath it. Return reaches the field as the return key; leaving the
// input dismisses the keyboard in the game too. The page neither scrolls nor zooms meanwhile.
(function () {
  var S = window.Stallora = window.Stallora || {};
  var canvas = document.getElementById('canvas');
  var form = document.getElementById('keyboard');
  var textInput = form.querySelector('input[name=username]');
  var passwordInput = form.querySelector('input[name=password]');
  var active = null;      // the input over the focused field
  var composing = null;   // what the input method is composing, while it does
  var ours = false;       // the page itself is moving the focus: no "left the input" for the game

  // What each kind of field asks of the phone's keyboard and of password managers.
  var kinds = {
    email: {type: 'email', autocomplete: 'username', inputmode: 'email', plain: true},
    username: {type: 'text', autocomplete: 'username', inputmode: 'text', plain: true},
    name: {type: 'text', autocomplete: 'nickname', inputmode: 'text', plain: false},
    text: {type: 'text', autocomplete: 'off', inputmode: 'text', plain: false},
    password: {type: 'password', autocomplete: 'current-password', inputmode: 'text', plain: true}
  };

  // Characters (code points, as the game counts them) before a place in a JavaScript string.
  function characters(text, units) { return Array.from(text.slice(0, units)).length; }

  function withFocusMoving(action) {
    ours = true;
    try { action(); } finally { ours = false; }
  }

  // The input's state to the game's field; the field's answer (cut to its limit) comes back.
  function report() {
    if (!active || !window.Module || !Module._stallora_keyboard_edit) return;
    var value = active.value;
    // type=email offers no selection: the caret is taken to be at the end.
    var start = active.selectionStart === null ? value.length : active.selectionStart;
    var end = active.selectionEnd === null ? value.length : active.selectionEnd;
    var composition = '';
    if (composing && end >= composing.length && value.slice(end - composing.length, end) === composing) {
      // The composition sits before the caret: the field shows it apart, not yet typed.
      composition = composing;
      value = value.slice(0, end - composing.length) + value.slice(end);
      start = end = end - composing.length;
    }
    var kept = Module.ccall('stallora_keyboard_edit', 'string', ['string', 'number', 'number', 'string'],
                            [value, characters(value, start), characters(value, end), composition]);
    if (!composition && kept !== value) {
      active.value = kept;
    }
  }

  [textInput, passwordInput].forEach(function (input) {
    input.addEventListener('input', report);
    input.addEventListener('select', report);
    input.addEventListener('compositionstart', function () { composing = ''; });
    input.addEventListener('compositionupdate', function (e) { composing = e.data || ''; report(); });
    input.addEventListener('compositionend', function () { composing = null; report(); });
    input.addEventListener('keydown', function (e) {
      if (e.key === 'Enter' && !e.isComposing) {
        e.preventDefault();
        Module.ccall('stallora_keyboard_key', null, ['string'], ['return']);
      } else if (e.key === 'Escape') {
        e.preventDefault();
        Module.ccall('stallora_keyboard_key', null, ['string'], ['back']);
      }
    });
    input.addEventListener('blur', function () {
      if (ours || input !== active) return;
      active = null;
      form.hidden = true;
      if (window.Module && Module._stallora_keyboard_closed) Module._stallora_keyboard_closed();
    });
  });
  document.addEventListener('selectionchange', function () {
    if (active && document.activeElement === active) report();
  });
  // Enter submits nothing: the game's field hears it as the return key.
  form.addEventListener('submit', function (e) { e.preventDefault(); });
  // A focused input must not scroll the page (a browser scrolls to show it).
  window.addEventListener('scroll', function () { if (window.scrollX || window.scrollY) window.scrollTo(0, 0); });

  S.keyboard = {
    // Over the field: its top-left corner (x, y) and size in stage units from the stage's centre
    // (the content area contentWidth × contentHeight is letterboxed into the canvas), its kind,
    // its look, and its text when the game has set it (null: the input keeps its own).
    place: function (f) {
      var kind = kinds[f.kind] || kinds.text;
      var input = f.kind === 'password' ? passwordInput : textInput;
      var rect = canvas.getBoundingClientRect();
      var scale = Math.min(rect.width / f.contentWidth, rect.height / f.contentHeight);
      var left = rect.left + rect.width / 2 + f.x * scale;
      var top = rect.top + rect.height / 2 + f.y * scale;
      form.style.left = left + 'px';
      form.style.top = top + 'px';
      [textInput, passwordInput].forEach(function (i) { i.hidden = i !== input; });
      input.style.width = f.width * scale + 'px';
      input.style.height = f.height * scale + 'px';
      // At least 16 px: a smaller font makes some phones zoom in on focus.
      input.style.fontSize = Math.max(16, f.fontSize * scale * 0.9) + 'px';
      input.style.fontWeight = f.bold ? 'bold' : 'normal';
      if (input === textInput) {
        input.type = kind.type;
        input.setAttribute('inputmode', kind.inputmode);
      }
      input.autocomplete = kind.autocomplete;
      input.setAttribute('autocapitalize', kind.plain ? 'none' : 'sentences');
      input.setAttribute('autocorrect', kind.plain ? 'off' : 'on');
      input.spellcheck = !kind.plain;
      if (f.text !== null && input.value !== f.text) input.value = f.text;
      form.hidden = false;
      if (active !== input || document.activeElement !== input) {
        withFocusMoving(function () {
          active = input;
          input.focus({preventScroll: true});
          if (input.type !== 'email') {
            try { input.setSelectionRange(input.value.length, input.value.length); } catch (e) {}
          }
        });
      }
    },
    hide: function () {
      if (!active) return;
      withFocusMoving(function () {
        active.blur();
        active = null;
        composing = null;
        form.hidden = true;
        canvas.focus({preventScroll: true});
      });
    }
  };
})();
