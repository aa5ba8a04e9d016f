// The page's own texts (shown before the game runs, or beside it) in the game's three languages,
// and the player's language: the one the game last used, else the browser's.
(function () {
  var S = window.Stallora = window.Stallora || {};
  var TEXTS = {
    downloading: {en: 'Downloading… {left} left', zhtw: '下載中… 尚餘 {left}', zhcn: '下载中… 还剩 {left}'},
    retrying: {en: 'The connection broke, trying again… {left} left', zhtw: '連線中斷，正在重試… 尚餘 {left}',
               zhcn: '连接中断，正在重试… 还剩 {left}'},
    left: {en: '{left} left', zhtw: '尚餘 {left}', zhcn: '还剩 {left}'},
    starting: {en: 'Starting…', zhtw: '啟動中…', zhcn: '启动中…'},
    failed: {en: 'The game could not be downloaded. Check the connection, then try again.',
             zhtw: '無法下載遊戲，請檢查網絡連線後再試一次。', zhcn: '无法下载游戏，请检查网络连接后再试一次。'},
    retry: {en: 'Try again', zhtw: '再試一次', zhcn: '再试一次'},
    ended: {en: 'The game has ended. You can close this tab.', zhtw: '遊戲已結束，可以關閉這個分頁。',
            zhcn: '游戏已结束，可以关闭这个标签页。'},
    playAgain: {en: 'Play again', zhtw: '再玩一次', zhcn: '再玩一次'},
    elsewhere: {en: 'Stallora is already open in another tab. Play there, or close that tab and reload this page.',
                zhtw: 'Stallora 已在另一個分頁開啟。請在那裡玩，或關閉那個分頁後重新載入此頁。',
                zhcn: 'Stallora 已在另一个标签页打开。请在那里玩，或关闭那个标签页后重新加载此页。'},
    reload: {en: 'Reload', zhtw: '重新載入', zhcn: '重新加载'},
    turn: {en: 'Turn your phone to play', zhtw: '請橫放手機來玩', zhcn: '请横放手机来玩'}
  };

  S.language = function () {
    try {
      var saved = localStorage.getItem('stallora.lang');
      if (saved === 'zhtw' || saved === 'zhcn' || saved === 'en') return saved;
    } catch (e) {}
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    for (var i = 0; i < list.length; ++i) {
      var l = String(list[i]).toLowerCase();
      if (/^zh-(tw|hk|mo|hant)/.test(l)) return 'zhtw';
      if (/^zh/.test(l)) return 'zhcn';
      if (/^en/.test(l)) return 'en';
    }
    return 'en';
  };

  // A text in the player's language, its {NAME} places filled from values.
  S.text = function (key, values) {
    var entry = TEXTS[key];
    var t = entry[S.language()] || entry.en;
    return t.replace(/\{(\w+)\}/g, function (all, name) { return values && name in values ? values[name] : all; });
  };
})();
