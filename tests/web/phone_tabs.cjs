// One game per browser: a second tab of the game (same browser, same storage) starts nothing, so
// it never writes the saved records, and says so in the player's language; once the first tab is
// closed, its reload button starts the game there.
//
// node tests/web/phone_tabs.cjs SITE-DIR CLOUD-BINARY [SCREENSHOT-DIR]
'use strict';
const {sleep, openPhone, check, runPhoneTest} = require('./phone.cjs');

runPhoneTest('tabs', async ({shots, log, service, browser}) => {
  const first = await openPhone(browser, {shots, log});
  await first.page.goto(service.url, {waitUntil: 'load'});
  await first.started();
  await first.scene('splash');

  // The second tab of the same browser, in simplified Chinese.
  const second = await openPhone(browser, {shots, log, context: first.context});
  const fetched = [];
  second.page.on('request', r => fetched.push(r.url()));
  await second.page.evaluateOnNewDocument(() => localStorage.setItem('stallora.lang', 'zhcn'));
  await second.page.goto(service.url, {waitUntil: 'load'});
  await second.page.waitForSelector('#elsewhere:not([hidden])', {timeout: 10000});
  await sleep(1000);
  const said = await second.page.evaluate(() => ({
    text: document.querySelector('#elsewhere p').textContent,
    started: typeof Module._main === 'function',
    loading: !document.getElementById('loading').hidden}));
  log('second tab:', JSON.stringify(said));
  check(/另一个标签页/.test(said.text), 'the second tab does not say so in the player\'s language');
  check(!said.started && !said.loading, 'the second tab started the game');
  check(!fetched.some(u => /\.(wasm|data)$/.test(u)), 'the second tab downloaded the game');
  await second.shot('phone_second_tab.png');
  // The first tab plays on, untouched.
  check((await first.dump()).scene, 'the first tab stopped');

  // Closed, the first tab lets the second take over on its reload.
  await first.page.close();
  await second.page.tap('#elsewhere button');
  await second.page.waitForNavigation({waitUntil: 'load'}).catch(() => {});
  await second.started();
  log('after the first closed, the second runs the game:', (await second.dump()).scene);
});
