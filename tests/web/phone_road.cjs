// The browser build on a phone: Debian's Chromium, headless, with a phone's landscape viewport and
// touch, loads the page from stallora-cloud on loopback, is tapped through the first start into
// level 1, serves one order, plays the level to its end and submits the score, which must reach
// the service. The game's state is read through the same dump the headless driver writes. On the
// way it types a character beyond the packed Chinese font (the whole font must be fetched then, and
// not before), it holds the play pack back until the main menu's Play (the level selection must wait
// for it), it checks that no scene showed a file before its pack was in, and it prints the bytes fetched before the first frame, the main menu and level 1's
// results (the browser's cold cache), for bench/README.md.
//
// node tests/web/phone_road.cjs SITE-DIR CLOUD-BINARY [SCREENSHOT-DIR]
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const {spawn, execFileSync} = require('child_process');
const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, '.deps/npm/node_modules/puppeteer-core'));

const [site, cloud, shots] = process.argv.slice(2);
const log = (...a) => console.log('phone:', ...a);
const sleep = ms => new Promise(r => setTimeout(r, ms));

function chromium() {
  if (process.env.STALLORA_CHROMIUM) return process.env.STALLORA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no chromium on PATH (set STALLORA_CHROMIUM)');
}

function nodes(n, out = []) {
  out.push(n);
  for (const c of n.children || []) nodes(c, out);
  return out;
}

async function main() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'stallora-phone-'));
  const db = path.join(tmp, 'cloud.db');
  const config = path.join(root, 'config/stallora.json');
  const port = 20000 + Math.floor(Math.random() * 20000);
  const service = spawn(cloud, ['--config', config, '--db', db, '--port', String(port), '--web', site],
                        {stdio: ['ignore', 'pipe', 'inherit']});
  let serviceLog = '';
  service.stdout.on('data', d => { serviceLog += d; });
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
                '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${path.join(tmp, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium(), headless: true, args});
  try {
    for (let i = 0; i < 50 && !serviceLog.includes('serving'); ++i) await sleep(100);
    const page = await browser.newPage();
    page.on('pageerror', e => log('page error:', e.message));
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
    await page.emulate({
      viewport: {width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 2},
      userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                 'Chrome/120.0 Mobile Safari/537.36'});
    const started = Date.now();
    await page.goto(`http://127.0.0.1:${port}/`, {waitUntil: 'load'});
    await page.waitForFunction(() => { try { return stalloraDump().scene; } catch (e) { return false; } }, {timeout: 60000});
    log('first scene after', Date.now() - started, 'ms');
    noteBytes('before the first frame');

    const dump = () => page.evaluate(() => stalloraDump());
    const shot = async name => { if (shots) await page.screenshot({path: path.join(shots, name)}); };
    // A stage point (units from the stage centre) as a point of the page.
    const toPage = async (x, y) => {
      const [rect, d] = await Promise.all([page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
      }), dump()]);
      // The stage is letterboxed into the canvas: scaled to fit, centred.
      const scale = Math.min(rect.width / d.content.width, rect.height / d.content.height);
      return {x: rect.left + rect.width / 2 + x * scale, y: rect.top + rect.height / 2 + y * scale};
    };
    const touchAt = async (x, y) => { const p = await toPage(x, y); await page.touchscreen.tap(p.x, p.y); };
    const drag = async (from, to) => {
      const a = await toPage(from[0], from[1]);
      const b = await toPage(to[0], to[1]);
      await page.touchscreen.touchStart(a.x, a.y);
      for (let i = 1; i <= 6; ++i) {
        await page.touchscreen.touchMove(a.x + (b.x - a.x) * i / 6, a.y + (b.y - a.y) * i / 6);
        await sleep(20);
      }
      await page.touchscreen.touchEnd();
      await sleep(120);
    };
    const waitFor = async (what, test, timeoutMs = 20000) => {
      const end = Date.now() + timeoutMs;
      for (;;) {
        const d = await dump();
        const found = test(d);
        if (found) return found;
        if (Date.now() > end) {
          await shot('phone_failure.png');
          if (shots) fs.writeFileSync(path.join(shots, 'phone_failure.json'), JSON.stringify(d, null, 1));
          throw new Error(`waited ${timeoutMs} ms for ${what}; at scene ${d.scene}`);
        }
        await sleep(100);
      }
    };
    const scene = name => waitFor(`scene ${name}`, d => d.scene === name ? d : null, 30000);
    const node = (d, pred) => nodes(d.root).find(n => n.visible !== false && pred(n));
    const tapNode = async (what, pred) => {
      await waitFor(what, d => node(d, pred));
      await sleep(400);  // the screen's fades and the button's own show end first
      const n = await waitFor(what, d => node(d, pred));
      await touchAt(n.x, n.y);
      await sleep(150);
      return n;
    };
    const tapId = id => tapNode(`"${id}"`, n => n.id === id);

    // The first start: the splash, the login (the Facebook sign-in is cancelled), the account
    // screen, the main menu (its one-time notice on an Android phone), the level selection.
    await scene('splash');
    await shot('phone_splash.png');
    const afterSplash = await waitFor('the login', d => ['login', 'startlanguage'].includes(d.scene) ? d : null);
    if (afterSplash.scene === 'startlanguage') await tapId('englishButton');
    await scene('login');
    const facebook = await waitFor('the login to end or ask', d =>
      node(d, n => n.id === 'facebookCancel') || (d.scene !== 'login' ? {scene: d.scene} : null), 10000);
    if (facebook.id) await touchAt(facebook.x, facebook.y);
    await scene('setup');
    await shot('phone_setup.png');
    // A character the game's own texts never use (a player's name may hold any): the packed cut of
    // the Chinese font lacks it, so the whole font is fetched, and the field draws it.
    const wholeFont = () => requests.filter(u => /wqy-microhei\.[0-9a-f]{16}\.ttc$/.test(u));
    if (wholeFont().length) throw new Error('the whole Chinese font was fetched before any text needed it');
    await tapId('email');
    const bytesBeforeFont = wireBytes;
    const typedAt = (await dump()).time;
    const refused = await page.evaluate(t => Module.ccall('stallora_script', 'string', ['string'], [t]),
                                        `${typedAt} text \u{20000}\n`);
    if (refused) throw new Error('the script was refused: ' + refused);
    await waitFor('the whole Chinese font', () => consoleLines.some(l => /whole Chinese font is in/.test(l)), 20000);
    fontBytes = wireBytes - bytesBeforeFont;
    if (wholeFont().length !== 1) throw new Error(`the whole font was fetched ${wholeFont().length} times`);
    const typed = await dump();
    const script = `${typed.time} key backspace\n`;
    await page.evaluate(t => Module.ccall('stallora_script', 'string', ['string'], [t]), script);
    log('a character beyond the packed font fetched the whole font');
    await tapId('close');
    await scene('mainmenu');
    await sleep(400);
    const notice = node(await dump(), n => n.id === 'alertButton1');
    if (notice) await touchAt(notice.x, notice.y);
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
    const board10 = execFileSync(cloud, ['leaderboard', 'show', '--config', config, '--db', db]).toString();
    log('leaderboard:', board10.trim().split('\n').slice(0, 3).join(' | '));
    if (!/player/.test(board10)) throw new Error('the submission did not reach the service');
    // The game's files come in packs after the first screen; no scene may start before its own.
    const missing = consoleLines.filter(l => /^(picture: missing|picture: cannot read|sound: missing file)/.test(l));
    if (missing.length) throw new Error('files missing when shown: ' + missing.join('; '));
    log('packs in:', consoleLines.filter(l => /^packs: /.test(l)).length);
    log('ok');
  } finally {
    await browser.close();
    service.kill('SIGTERM');
    fs.rmSync(tmp, {recursive: true, force: true});
  }
}

main().catch(e => { console.error('phone:', e.message); process.exit(1); });
