// The browser build on a phone: Debian's Chromium, headless, with a phone's landscape viewport and
// touch, loads the page from stallora-cloud on loopback, is tapped through the first start into
// level 1, serves one order, plays the level to its end and submits the score, which must reach
// the service. The game's state is read through the same dump the headless driver writes. On the
// way it types a character beyond the packed Chinese font (the whole font must be fetched then, and
// not before), it holds the play pack back until the main menu's Play (the level selection must
// wait for it), it checks that no scene showed a file before its pack was in, and it prints the
// bytes fetched before the first frame, the main menu and level 1's results (the browser's cold
// cache), for bench/README.md.
//
// node tests/web/phone_road.cjs SITE-DIR CLOUD-BINARY [SCREENSHOT-DIR]
'use strict';
const fs = require('fs');
const {execFileSync} = require('child_process');
const {sleep, logger, tempFolder, startService, launch, openPhone, firstStartToMainMenu} = require('./phone.cjs');

const [site, cloud, shots] = process.argv.slice(2);
const log = logger('phone');

async function main() {
  const tmp = tempFolder('phone');
  const service = await startService(site, cloud, tmp);
  const browser = await launch(tmp);
  try {
    const phone = await openPhone(browser, {shots, log});
    const {page, dump, shot, touchAt, drag, waitFor, scene, node, tapId} = phone;
    const consoleLines = [];
    page.on('console', m => { consoleLines.push(m.text()); if (process.env.STALLORA_DEBUG) log('console:', m.text()); });
    // Bytes on the wire (compressed as sent), every answer counted once it is whole.
    const requests = [];
    page.on('request', r => requests.push(r.url()));
    // The play pack is held back until the main menu has asked for the level selection, which must
    // wait for it (a slow link).
    const isPlayPack = url => /\.play\.[0-9a-f]{16}\.pack$/.test(url);
    let releasePlayPack;
    const playPackReleased = new Promise(resolve => { releasePlayPack = resolve; });
    await page.setRequestInterception(true);
    // No service worker (as on a plain http origin): every file comes from the network once, as
    // the game asks for it (phone_offline.cjs plays from the worker's cache).
    await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'serviceWorker', {value: undefined}));
    page.on('request', r => { if (isPlayPack(r.url())) playPackReleased.then(() => r.continue()); else r.continue(); });
    const network = await page.target().createCDPSession();
    await network.send('Network.enable');
    let wireBytes = 0;
    const urls = {}, fetched = {};
    network.on('Network.requestWillBeSent', e => { urls[e.requestId] = e.request.url; });
    network.on('Network.loadingFinished', e => {
      wireBytes += e.encodedDataLength;
      fetched[urls[e.requestId]] = (fetched[urls[e.requestId]] || 0) + e.encodedDataLength;
    });
    const bytesAt = {};
    let fontBytes = 0;  // the whole font this test makes the page fetch, which a road never needs
    // What had come by then, and what of it the screen waited for: the packs fetched ahead of
    // need in the background (here on loopback, at once) are left out of the second figure.
    const noteBytes = (what, aheadOfNeed) => {
      const ahead = Object.entries(fetched).filter(([url]) => aheadOfNeed && aheadOfNeed.test(url))
                                          .reduce((sum, [, bytes]) => sum + bytes, 0);
      bytesAt[what] = [wireBytes - fontBytes, wireBytes - fontBytes - ahead];
    };
    const started = Date.now();
    // Opened for the test's driver: the script below types what no phone's keyboard here can.
    await page.goto(service.url + '?driver=1', {waitUntil: 'load'});
    await phone.started();
    log('first scene after', Date.now() - started, 'ms');
    noteBytes('before the first frame');

    // The first start to the main menu, then the level selection and level 1's tutorial.
    await firstStartToMainMenu(phone, {onAccountScreen: async () => {
      // A character the game's own texts never use (a player's name may hold any): the packed cut
      // of the Chinese font lacks it, so the whole font is fetched, and the field draws it.
      const wholeFont = () => requests.filter(u => /wqy-microhei\.[0-9a-f]{16}\.ttc$/.test(u));
      if (wholeFont().length) throw new Error('the whole Chinese font was fetched before any text needed it');
      await tapId('email');
      const bytesBeforeFont = wireBytes;
      const refused = await phone.script(`${(await dump()).time} text \u{20000}\n`);
      if (refused) throw new Error('the script was refused: ' + refused);
      await waitFor('the whole Chinese font', () => consoleLines.some(l => /whole Chinese font is in/.test(l)), 20000);
      fontBytes = wireBytes - bytesBeforeFont;
      if (wholeFont().length !== 1) throw new Error(`the whole font was fetched ${wholeFont().length} times`);
      await phone.script(`${(await dump()).time} key backspace\n`);
      log('a character beyond the packed font fetched the whole font');
      await tapId('close');
    }});
    await shot('phone_mainmenu.png');
    noteBytes('before the main menu', /\.play\.[0-9a-f]{16}\.pack$/);
    await tapId('play');
    await sleep(1500);
    const waiting = await dump();
    if (waiting.scene !== 'mainmenu') throw new Error(`${waiting.scene} started before the play pack was in`);
    releasePlayPack();
    await scene('new_levelselect');
    log('the level selection waited for its pack');
    await tapId('level1');
    await scene('tutorial');
    await tapId('exit');
    const levelStart = Date.now();
    await scene('playlevel');
    log('level 1 entered');

    // One order served: beer is opened and carried; the seafood is fried (cut on the board
    // first where it needs it), taken off the fire, plated and carried.
    const zones = [[-135, -51], [10, -2], [162, -53]];
    const board = {crab: [194, 77], lobster: [118, 139]};  // cut on the board first
    const straight = {clam: [117, 78], shrimp: [200, 136]};  // straight into the wok
    // A table's bubble shows the dish ordered (a clam order shows the raw clam).
    const ordered = image => (/(?:order|raw)_(\w+)\.png$/.exec(image || '') || [])[1];
    const order = await waitFor('an order', d => {
      for (let t = 0; t < 3; ++t) {
        const n = node(d, m => m.name === `table${t}` && ordered(m.image));
        if (n) return {table: t, food: ordered(n.image)};
      }
      return null;
    }, 30000);
    log('table', order.table, 'orders', order.food);
    const isScore = n => n.id === 'scoreValue' || n.name === 'scoreValue';
    const scoreBefore = node(await dump(), isScore).text;
    if (order.food === 'beer') {
      await drag([-189, 50], [-220, -6]);
      await drag([-216, 23], zones[order.table]);
    } else {
      if (board[order.food]) {
        await drag(board[order.food], [26, 26]);
        for (let i = 0; i < 3; ++i) { await touchAt(26, 26); await sleep(450); }
        await drag([26, 26], [4, 82]);
      } else {
        await drag(straight[order.food], [4, 82]);
      }
      await sleep(2600);
      await touchAt(4, 82);   // stirred
      await sleep(3000);
      await touchAt(4, 82);
      await sleep(2200);
      await touchAt(6, 145);  // the fire off
      await drag([4, 82], [-132, 37]);
      await drag([-132, 35], zones[order.table]);
    }
    await shot('phone_kitchen.png');
    // Met, the order's bubble goes from its table (a refused dish glides back and the bubble stays).
    const served = await waitFor('the order served', d => {
      const bubble = node(d, m => m.name === `table${order.table}` && ordered(m.image));
      return bubble ? null : node(d, isScore).text;
    }, 5000);
    log('served; score', served);

    // The level runs to its end; the results offer the submission of the new best.
    await waitFor('the results', d => node(d, n => n.id === 'submit'), 150000);
    log('results after', Math.round((Date.now() - levelStart) / 1000), 's');
    await shot('phone_results.png');
    noteBytes("through level 1's results");
    for (const [what, [all, needed]] of Object.entries(bytesAt))
      log(`bytes ${what}: ${(needed / 1e6).toFixed(2)} MB needed, ${(all / 1e6).toFixed(2)} MB fetched`);
    await tapId('submit');
    await sleep(3000);
    const board10 = execFileSync(cloud, ['leaderboard', 'show', '--config', service.config, '--db', service.db]).toString();
    log('leaderboard:', board10.trim().split('\n').slice(0, 3).join(' | '));
    if (!/player/.test(board10)) throw new Error('the submission did not reach the service');
    // The game's files come in packs after the first screen; no scene may start before its own.
    const missing = consoleLines.filter(l => /^(picture: missing|picture: cannot read|sound: missing file)/.test(l));
    if (missing.length) throw new Error('files missing when shown: ' + missing.join('; '));
    log('packs in:', consoleLines.filter(l => /^packs: /.test(l)).length);
    log('ok');
  } finally {
    await browser.close();
    service.stop();
    fs.rmSync(tmp, {recursive: true, force: true});
  }
}

main().catch(e => { console.error('phone:', e.message); process.exit(1); });
