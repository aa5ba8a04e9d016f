// The browser's back on a phone: it reaches the game as its back key (the EXIT alert) instead of
// leaving; a level in play pauses first; "No" stays; "Yes" goes back to the page the player came
// from, or, with nowhere to go back to, says the game has ended instead of leaving a still canvas.
//
// node tests/web/phone_back.cjs SITE-DIR CLOUD-BINARY [SCREENSHOT-DIR]
'use strict';
const {sleep, nodes, openPhone, check, runPhoneTest} = require('./phone.cjs');

runPhoneTest('back', async ({shots, log, service, browser}) => {
const exitAlert = d => {
  const alert = nodes(d.root).find(n => n.kind === 'alert');
  return alert && nodes(alert).some(n => n.text === 'EXIT') ? alert : null;
};
  // From a page before the game: back in a level pauses it and asks; No stays; Yes goes back.
  {
    const phone = await openPhone(browser, {shots, log});
    const {page} = phone;
    const before = service.url + 'health';
    await page.goto(before, {waitUntil: 'load'});
    await page.goto(service.url + '?driver=1', {waitUntil: 'load'});
    await phone.started();
    await phone.scene('splash');
    check(await phone.script('0 set level 1\n0 scene playlevel') === '', 'the test page refused its script');
    await phone.scene('playlevel');
    await sleep(1500);
    await page.evaluate(() => history.back());
    const paused = await phone.waitFor('the EXIT alert over the paused level', d =>
      exitAlert(d) && phone.node(d, n => n.name === 'pauseScreen') ? d : null);
    log('back in a level: paused and asked');
    await phone.shot('phone_back.png');
    const time = paused.time;
    await phone.tapId('alertButton2');  // No
    await sleep(1000);
    const after = await phone.dump();
    check(!exitAlert(after) && page.url().startsWith(service.url + '?'), 'No did not stay on the game');
    check(phone.node(after, n => n.name === 'pauseScreen'), 'the level did not stay paused');
    log('No stays, paused; game time', time, '->', after.time);
    // Back again asks again (the page keeps its entry in front).
    await page.evaluate(() => history.back());
    await phone.waitFor('the EXIT alert again', d => exitAlert(d));
    await phone.tapId('alertButton1');  // Yes
    await page.waitForFunction(u => location.href === u, {timeout: 10000}, before);
    log('Yes went back to', page.url());
    await phone.close();
  }
  // Opened straight into a new tab (the game its first page): Yes has nowhere to go back to,
  // and the browser does not let the page close a tab it did not open.
  {
    const context = await browser.createBrowserContext();
    const url = service.url + '?tab';
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Target.createTarget', {url, browserContextId: context.id});
    const target = await browser.waitForTarget(t => t.url() === url);
    const phone = await openPhone(browser, {shots, log, page: await target.page()});
    const {page} = phone;
    await phone.started();
    await phone.scene('splash');
    await page.evaluate(() => history.back());
    await phone.waitFor('the EXIT alert', d => exitAlert(d));
    await phone.tapId('alertButton1');
    await page.waitForSelector('#ended:not([hidden])', {timeout: 10000});
    const text = await page.evaluate(() => document.querySelector('#ended p').textContent);
    check(/ended/.test(text) && page.url() === url, 'the page left or froze instead of saying the game ended');
    log('Yes with nowhere to go back to:', text);
    await phone.shot('phone_ended.png');
    await context.close();
  }
});
