// The browser build's figures, in headless Chromium on this machine: the page's download size
// (gzip), the time from the page's load to its first frame, and the busiest kitchen's frame time
// (a step of the game and its drawing, as the frame callback spends it).
//
// node bench/web_bench.cjs SITE-DIR CLOUD-BINARY
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const {spawn} = require('child_process');
const root = path.resolve(__dirname, '..');
const puppeteer = require(path.join(root, '.deps/npm/node_modules/puppeteer-core'));
const [site, cloud] = process.argv.slice(2);
const sleep = ms => new Promise(r => setTimeout(r, ms));

function chromium() {
  for (const dir of (process.env.PATH || '').split(':'))
    if (fs.existsSync(path.join(dir, 'chromium'))) return path.join(dir, 'chromium');
  throw new Error('no chromium on PATH');
}

// The files a first visit downloads, as sent to a browser that takes gzip.
function downloadBytes() {
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const names = ['index.html', ...[...page.matchAll(/"(stallora\.[0-9a-f]{16}\.(?:js|wasm|data))"/g)].map(m => m[1])];
  let total = 0;
  for (const name of new Set(names)) {
    const gz = path.join(site, name + '.gz');
    total += fs.statSync(fs.existsSync(gz) ? gz : path.join(site, name)).size;
  }
  return total;
}

async function main() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'stallora-webbench-'));
  const port = 20000 + Math.floor(Math.random() * 20000);
  const service = spawn(cloud, ['--config', path.join(root, 'config/stallora.json'), '--db', path.join(tmp, 'cloud.db'),
                                '--port', String(port), '--web', site], {stdio: 'ignore'});
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${path.join(tmp, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium(), headless: true, args});
  try {
    await sleep(500);
    const page = await browser.newPage();
    await page.setViewport({width: 960, height: 640});
    const firstFrames = [];
    for (let i = 0; i < 3; ++i) {
      await page.goto(`http://127.0.0.1:${port}/?device=iphone&driver=1`, {waitUntil: 'load'});
      await page.waitForFunction(() => window.Module && Module.stalloraFirstFrameAt, {timeout: 60000});
      firstFrames.push(await page.evaluate(() => Module.stalloraFirstFrameAt));
    }
    // The busiest kitchen: level 13 (the script's flag), both woks frying, a crab on the board,
    // the beer open and every customer animating.
    const now = await page.evaluate(() => stalloraDump().time);
    const t = ms => now + 200 + ms;
    const lines = [
      `${t(0)} set level 13`, `${t(0)} scene playlevel`,
      `${t(500)} touch-begin 117 78`, `${t(516)} touch-move 60 80`, `${t(532)} touch-end 4 82`,
      `${t(600)} touch-begin 194 77`, `${t(616)} touch-move 100 50`, `${t(632)} touch-end 26 26`,
      `${t(700)} touch-begin -189 50`, `${t(716)} touch-move -200 20`, `${t(732)} touch-end -220 -6`,
    ].join('\n') + '\n';
    const error = await page.evaluate(text => Module.UTF8ToString(Module.ccall('stallora_script', 'number',
                                                                                 ['string'], [text])), lines);
    if (error) throw new Error(error);
    await sleep(4000);
    const stats = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._stallora_frame_stats())));
    await stats();
    await sleep(5000);
    const kitchen = await stats();
    const scene = await page.evaluate(() => stalloraDump().scene);
    const mb = b => (b / 1048576).toFixed(1) + ' MB';
    console.log(`download (gzip): ${mb(downloadBytes())}`);
    console.log(`page load to first frame: ${firstFrames.map(Math.round).join(', ')} ms`);
    console.log(`busiest kitchen (${scene}, 960 x 640), frame: mean ${kitchen.mean.toFixed(2)} ms, ` +
                `p50 ${kitchen.p50.toFixed(2)} ms, p95 ${kitchen.p95.toFixed(2)} ms over ${kitchen.frames} frames`);
  } finally {
    await browser.close();
    service.kill('SIGTERM');
    fs.rmSync(tmp, {recursive: true, force: true});
  }
}
main().catch(e => { console.error('web bench:', e.message); process.exit(1); });
