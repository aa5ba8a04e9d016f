// A phone's manners in the browser: a still screen is not drawn again frame after frame (what the
// desktop loop does too); a hidden page stops its sound and pauses the level in play, and its
// sound comes back when it shows again; a button drawn smaller than a finger takes a touch beside
// it.
//
// node tests/web/phone_manners.cjs SITE-DIR CLOUD-BINARY [SCREENSHOT-DIR]
'use strict';
const {sleep, openPhone, check, runPhoneTest} = require('./phone.cjs');

runPhoneTest('manners', async ({shots, log, service, browser}) => {
  const phone = await openPhone(browser, {shots, log});
  const {page} = phone;
  await page.goto(service.url + '?driver=1', {waitUntil: 'load'});
  await phone.started();
  await phone.scene('splash');
  const stats = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._stallora_frame_stats())));

  // Still screens: frames keep coming, hardly any is drawn; a moving one draws every frame.
  for (const [scene, still] of [['tutorial', true], ['setup', true], ['mainmenu', false]]) {
    check(await phone.script(`0 set level 1\n0 scene ${scene}`) === '', 'the test page refused its script');
    await phone.scene(scene);
    await sleep(2000);  // its fades and first pictures
    await stats();
    await sleep(1500);
    const s = await stats();
    log(scene, 'drew', s.drawn, 'of', s.frames, 'frames');
    check(s.frames > 30, `${scene}: the frames stopped`);
    if (still) check(s.drawn <= 2, `${scene}: a still screen was drawn ${s.drawn} times in ${s.frames} frames`);
    else check(s.drawn > s.frames / 2, `${scene}: a moving screen was not drawn`);
  }

  // Hidden (another tab in front): the sound stops and the level pauses; shown, the sound comes back.
  check(await phone.script('0 set level 1\n0 scene playlevel') === '', 'the test page refused its script');
  await phone.scene('playlevel');
  await sleep(1500);
  const sound = () => page.evaluate(() => ({
    visibility: document.visibilityState,
    sound: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'}));
  const playing = await sound();
  log('playing:', JSON.stringify(playing));
  check(playing.sound === 'running', 'the level has no sound to stop');
  const other = await phone.context.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', {timeout: 5000});
  await sleep(300);
  const hidden = await sound();
  log('hidden:', JSON.stringify(hidden));
  check(hidden.sound === 'suspended', 'the sound plays on while the page is hidden');
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible', {timeout: 5000});
  await phone.waitFor('the level paused', d => phone.node(d, n => n.name === 'pauseScreen'));
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', {timeout: 5000});
  log('shown again: the level paused, the sound back');
  await other.close();

  // A finger's touch area: the pause button, drawn 28 CSS px wide, takes a touch 18 CSS px
  // below its centre.
  const fresh = await openPhone(browser, {shots, log});
  await fresh.page.goto(service.url + '?driver=1', {waitUntil: 'load'});
  await fresh.started();
  await fresh.scene('splash');
  check(await fresh.script('0 set level 1\n0 scene playlevel') === '', 'the test page refused its script');
  await fresh.scene('playlevel');
  await sleep(1500);
  const pause = fresh.node(await fresh.dump(), n => n.name === 'pause');
  const centre = await fresh.toPage(pause.x, pause.y);
  const edge = await fresh.toPage(pause.x, pause.y + pause.height / 2);
  log('pause button:', Math.round(2 * (edge.y - centre.y)), 'CSS px high; touched 18 CSS px below its centre');
  check(edge.y - centre.y < 18, 'the pause button is no longer drawn small');
  await fresh.page.touchscreen.tap(centre.x, centre.y + 18);
  await fresh.waitFor('the pause screen from a touch beside the button', d => fresh.node(d, n => n.name === 'pauseScreen'));
  log('the touch beside it paused the level');
  await fresh.close();

});
