// The page's loading screen on bad links, each in a fresh browser context (a cold cache): a test
// server of its own serves the site and breaks its answers on purpose. The page must reach the
// game's first scene however the link breaks: answers cut off (resumed with Range where the server
// answers one, started again where it does not), a stalled answer, a server that refuses for a
// while (the message in the player's language and its button). The page keeps its driver to
// itself: script actions are refused unless it was opened with ?driver=1.
//
// node tests/web/phone_loading.cjs SITE-DIR [SCREENSHOT-DIR]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const {sleep, logger, tempFolder, freePort, launch, openPhone} = require('./phone.cjs');

const [site, shots] = process.argv.slice(2);
const log = logger('loading');

// The site, served the way a bad link would: `mode` says how, and every answer is counted.
function flakyServer() {
  const state = {mode: {}, requests: [], sentBytes: 0};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, name);
    const mode = state.mode;
    const entry = {name, range: req.headers.range || '', status: 0};
    state.requests.push(entry);
    if (name.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      entry.status = 404;
      res.writeHead(404).end();
      return;
    }
    const game = /\.(js|wasm|data)$/.test(name);
    if (game && mode.refuse) {
      entry.status = 503;
      res.writeHead(503).end();
      return;
    }
    const body = fs.readFileSync(file);
    let from = 0;
    const range = /^bytes=(\d+)-$/.exec(req.headers.range || '');
    const type = {html: 'text/html', js: 'text/javascript', wasm: 'application/wasm'}[name.split('.').pop()] ||
                 'application/octet-stream';
    if (range && mode.ranges) {
      from = Number(range[1]);
      entry.status = 206;
      res.writeHead(206, {'Content-Type': type, 'Content-Length': body.length - from,
                          'Content-Range': `bytes ${from}-${body.length - 1}/${body.length}`});
    } else {
      entry.status = 200;
      res.writeHead(200, {'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-store'});
    }
    // Each answer carries at most `cutAfter` bytes (the first `cutTimes` answers of each file),
    // then the connection is dropped, or held open without a byte more when `stall` is set.
    const cutsSoFar = state.requests.filter(r => r.name === name && r.cut).length;
    const cut = game && mode.cutAfter && (mode.cutTimes === undefined || cutsSoFar < mode.cutTimes) ?
      mode.cutAfter : Infinity;
    let at = from;
    const step = 256 * 1024;
    const send = () => {
      if (at >= body.length) return res.end();
      if (at - from >= cut) {
        entry.cut = true;
        // Dropped a moment later, so that the browser has handed the page what it received.
        if (!mode.stall) setTimeout(() => res.destroy(), 1000);
        return;
      }
      const end = Math.min(body.length, at + step, from + cut);
      state.sentBytes += end - at;
      // The next piece once this one is handed over, so that a cut drops nothing already counted.
      res.write(body.subarray(at, end), error => { if (!error) send(); });
      at = end;
    };
    send();
  });
  const port = freePort();
  return new Promise(resolve => server.listen(port, '127.0.0.1', () =>
    resolve({state, url: `http://127.0.0.1:${port}/`, close: () => server.close()})));
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function main() {
  const tmp = tempFolder('loading');
  const server = await flakyServer();
  const browser = await launch(tmp);
  const files = JSON.parse(fs.readFileSync(path.join(site, 'stallora.html'), 'utf8')
    .match(/var files = (\{.*\});/)[1]);
  const gameBytes = Object.values(files).reduce((sum, f) => sum + f.size, 0);
  const biggest = Math.max(...Object.values(files).map(f => f.size));
  const fresh = mode => { server.state.mode = mode; server.state.requests = []; server.state.sentBytes = 0; };
  const gameRequests = () => server.state.requests.filter(r => /\.(js|wasm|data)$/.test(r.name));
  try {
    // Every answer cut after a fifth of the biggest file, Range answered: the bytes are sent
    // about once, in pieces.
    {
      fresh({ranges: true, cutAfter: Math.ceil(biggest / 5)});
      const phone = await openPhone(browser, {shots, log});
      await phone.page.goto(server.url, {waitUntil: 'load'});
      await phone.started();
      const resumed = gameRequests().filter(r => r.status === 206).length;
      log(`cut every ${(biggest / 5e6).toFixed(1)} MB with Range:`, gameRequests().length, 'requests,', resumed, 'resumed,',
          server.state.sentBytes, 'bytes sent for', gameBytes);
      check(resumed >= 3, 'the cut downloads were not resumed with Range');
      const asked = JSON.stringify(gameRequests().map(r => [r.name.split('.').pop(), r.range, r.status]));
      check(gameRequests().filter(r => !r.range && r.name.endsWith('.data')).length === 1,
            `the packed files' cut download started again from its first byte: ${asked}`);
      // Starting again would send the packed files twice.
      check(server.state.sentBytes < gameBytes * 1.25, `resuming sent the files again: ${asked}`);
      // A player's page refuses the driver's script actions.
      const refusal = await phone.script('0 scene playlevel');
      check(/driver=1/.test(refusal), `a page without ?driver=1 took script actions (${JSON.stringify(refusal)})`);
      await sleep(300);
      check((await phone.dump()).scene !== 'playlevel', 'the refused script still changed the scene');
      await phone.close();
    }
    // No Range: the first answer of each file is cut, the next starts again and is whole.
    {
      fresh({ranges: false, cutAfter: Math.ceil(biggest / 2), cutTimes: 1});
      const phone = await openPhone(browser, {shots, log});
      await phone.page.goto(server.url, {waitUntil: 'load'});
      await phone.started();
      const asked = gameRequests().filter(r => r.range).length;
      log('cut once without Range:', gameRequests().length, 'requests,', asked, 'asked for a range');
      check(gameRequests().length >= 4, 'the cut download was not tried again');
      check(asked >= 1, 'a cut download did not ask for the rest');
      await phone.close();
    }
    // A stalled answer (the connection stays open, no byte comes) is given up and resumed.
    {
      fresh({ranges: true, cutAfter: Math.ceil(biggest / 3), cutTimes: 1, stall: true});
      const phone = await openPhone(browser, {shots, log});
      await phone.page.goto(server.url + '?driver=1&stallMs=1500', {waitUntil: 'load'});
      await phone.started();
      log('stalled once:', gameRequests().filter(r => r.status === 206).length, 'resumed');
      check(gameRequests().some(r => r.status === 206), 'the stalled downloads were not resumed');
      // The test's page takes script actions.
      check(await phone.script('0 scene mainmenu') === '', 'a page with ?driver=1 refused script actions');
      await phone.scene('mainmenu');
      await phone.close();
    }
    // The server refuses: after a few tries the message in the player's language (here the one
    // the game last used, traditional Chinese) and its button; once the server is back, the
    // button starts the game. The loading bar's picture is taken on a slow link first.
    {
      fresh({refuse: true});
      const phone = await openPhone(browser, {shots, log});
      await phone.page.evaluateOnNewDocument(() => localStorage.setItem('stallora.lang', 'zhtw'));
      await phone.page.goto(server.url, {waitUntil: 'load'});
      await phone.page.waitForSelector('#loading .failed:not([hidden])', {timeout: 30000});
      const shown = await phone.page.evaluate(() => ({
        message: document.querySelector('#loading .message').textContent,
        button: document.querySelector('#loading button').textContent,
        size: document.querySelector('#loading button').getBoundingClientRect().height}));
      log('refused:', JSON.stringify(shown));
      check(/無法下載遊戲/.test(shown.message) && shown.button === '再試一次', 'the message is not in the player\'s language');
      check(shown.size >= 44, 'the retry button is smaller than a finger');
      await phone.shot('phone_loading_failed.png');
      fresh({ranges: true});
      await phone.page.tap('#loading button');
      await phone.started();
      await phone.close();
    }
    {
      // A slow link (1.125 MB/s, as 4G), to see the bar part way.
      fresh({ranges: true});
      const phone = await openPhone(browser, {shots, log});
      const cdp = await phone.page.createCDPSession();
      await cdp.send('Network.emulateNetworkConditions',
                     {offline: false, latency: 150, downloadThroughput: 1.125e6, uploadThroughput: 0.75e6});
      await phone.page.goto(server.url, {waitUntil: 'load'});
      await phone.page.waitForFunction(() => parseFloat(document.querySelector('#loading .fill').style.width) > 30,
                                       {timeout: 60000});
      const line = await phone.page.evaluate(() => document.querySelector('#loading .line').textContent);
      log('part way:', line);
      check(/MB left$/.test(line), 'the loading line does not say what is left');
      await phone.shot('phone_loading.png');
      await phone.close();
    }
    log('ok');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(tmp, {recursive: true, force: true});
  }
}

main().catch(e => { console.error('loading:', e.message); process.exit(1); });
