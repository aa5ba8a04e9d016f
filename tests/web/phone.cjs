// What the browser tests share: Debian's Chromium started headless, a page emulated as a phone
// (landscape viewport, touch, a phone's user agent), the cloud service on loopback, and touches
// and waits on what the game's dump shows.
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const {spawn} = require('child_process');
const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, '.deps/npm/node_modules/puppeteer-core'));

const sleep = ms => new Promise(r => setTimeout(r, ms));
const logger = name => (...a) => console.log(name + ':', ...a);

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

function tempFolder(name) { return fs.mkdtempSync(path.join(os.tmpdir(), `stallora-${name}-`)); }

function freePort() { return 20000 + Math.floor(Math.random() * 20000); }

// The cloud service serving the site beside the game's calls, on a fresh database.
async function startService(site, cloud, tmp) {
  const db = path.join(tmp, 'cloud.db');
  const config = path.join(root, 'config/stallora.json');
  const port = freePort();
  const service = spawn(cloud, ['--config', config, '--db', db, '--port', String(port), '--web', site],
                        {stdio: ['ignore', 'pipe', 'inherit']});
  let output = '';
  service.stdout.on('data', d => { output += d; });
  for (let i = 0; i < 50 && !output.includes('serving'); ++i) await sleep(100);
  return {port, db, config, url: `http://127.0.0.1:${port}/`, stop: () => service.kill('SIGTERM')};
}

async function launch(tmp, extraArgs = []) {
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
                '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${path.join(tmp, 'profile')}`,
                ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromium(), headless: true, args});
}

const phoneView = {width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 2};
const phoneAgent = 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                   'Chrome/120.0 Mobile Safari/537.36';

// A page of its own (a fresh context: a cold cache and empty storage unless `context` is given;
// or `page`, one already open), emulated as a phone, with the helpers that read and touch the game.
async function openPhone(browser, {shots, log = logger('phone'), context, page: given} = {}) {
  const ctx = context || (given ? given.browserContext() : await browser.createBrowserContext());
  const page = given || await ctx.newPage();
  page.on('pageerror', e => log('page error:', e.message));
  await page.emulate({viewport: phoneView, userAgent: phoneAgent});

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
  const started = () => page.waitForFunction(() => { try { return stalloraDump().scene; } catch (e) { return false; } },
                                             {timeout: 120000});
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
  // Script lines for the driver (taken only by a page opened with ?driver=1): '' or the refusal.
  const script = text => page.evaluate(t => Module.ccall('stallora_script', 'string', ['string'], [t]), text);
  const close = () => (context || given ? page.close() : ctx.close());
  return {page, context: ctx, dump, shot, toPage, touchAt, drag, waitFor, started, scene, node, tapNode, tapId, script,
          close};
}

// The first start by taps, from the splash to the main menu: the login (the Facebook sign-in is
// cancelled), the account screen closed, the main menu's one-time notice answered.
async function firstStartToMainMenu(phone, {onAccountScreen} = {}) {
  await phone.scene('splash');
  await phone.shot('phone_splash.png');
  const afterSplash = await phone.waitFor('the login', d => ['login', 'startlanguage'].includes(d.scene) ? d : null);
  if (afterSplash.scene === 'startlanguage') await phone.tapId('englishButton');
  await phone.scene('login');
  const facebook = await phone.waitFor('the login to end or ask', d =>
    phone.node(d, n => n.id === 'facebookCancel') || (d.scene !== 'login' ? {scene: d.scene} : null), 10000);
  if (facebook.id) await phone.touchAt(facebook.x, facebook.y);
  await phone.scene('setup');
  await phone.shot('phone_setup.png');
  if (onAccountScreen) await onAccountScreen();
  else await phone.tapId('close');
  await phone.scene('mainmenu');
  await sleep(400);
  const notice = phone.node(await phone.dump(), n => n.id === 'alertButton1');
  if (notice) await phone.touchAt(notice.x, notice.y);
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// One browser test (node tests/web/NAME.cjs SITE-DIR CLOUD-BINARY [SCREENSHOT-DIR]): the cloud
// service serving the site on a fresh database, Chromium, the body, then everything stopped and
// removed whatever happened; a failure is one line "NAME: why" and exit status 1.
function runPhoneTest(name, body) {
  const [site, cloud, shots] = process.argv.slice(2);
  const log = logger(name);
  (async () => {
    const tmp = tempFolder(name);
    const service = await startService(site, cloud, tmp);
    const browser = await launch(tmp);
    try {
      await body({site, cloud, shots, log, service, browser});
      log('ok');
    } finally {
      await browser.close();
      service.stop();
      fs.rmSync(tmp, {recursive: true, force: true});
    }
  })().catch(e => { console.error(name + ':', e.message); process.exit(1); });
}

module.exports = {root, sleep, logger, nodes, tempFolder, freePort, startService, launch, openPhone, firstStartToMainMenu,
                  check, runPhoneTest};
