// Installable and offline on a secure origin (this machine): the page names its web app manifest,
// and after one visit, with the service gone (no network at all), a reload starts the game from
// the service worker's cache, reaches the main menu and plays level 1.
//
// node tests/web/phone_offline.cjs SITE-DIR CLOUD-BINARY [SCREENSHOT-DIR]
'use strict';
const {sleep, openPhone, firstStartToMainMenu, check, runPhoneTest} = require('./phone.cjs');

runPhoneTest('offline', async ({shots, log, service, browser}) => {
  const phone = await openPhone(browser, {shots, log});
  const {page} = phone;
  const url = service.url.replace('127.0.0.1', 'localhost');
  await page.goto(url, {waitUntil: 'load'});
  await phone.started();
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  log('manifest:', JSON.stringify(manifest));
  check(manifest.display === 'fullscreen' && manifest.orientation === 'landscape' && manifest.icons.length,
        'the manifest does not make the game installable in landscape, full screen');
  await firstStartToMainMenu(phone);

  // The first visit ends with the game's files kept and the worker in charge of the page.
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const kept = await (await caches.open('stallora-files')).keys();
    return ['.js', '.wasm', '.data', '.pack'].every(ext => kept.some(r => r.url.endsWith(ext)));
  }, {timeout: 60000, polling: 500});
  log('kept for offline play');

  // No network: the service is gone.
  service.stop();
  await sleep(500);
  await page.reload({waitUntil: 'load'});
  await phone.started();
  log('reloaded offline:', (await phone.dump()).scene);
  await firstStartToMainMenu(phone);
  await phone.tapId('play');
  await phone.scene('new_levelselect');
  await phone.tapId('level1');
  await phone.scene('tutorial');
  await phone.tapId('exit');
  await phone.scene('playlevel');
  const clock = async () => Number(phone.node(await phone.dump(), n => n.id === 'timeValue' || n.name === 'timeValue').text);
  const first = await clock();
  await sleep(3000);
  const later = await clock();
  log('level 1 offline: time', first, '->', later);
  check(later < first, 'level 1 does not run offline');
  await phone.shot('phone_offline_level.png');
});
