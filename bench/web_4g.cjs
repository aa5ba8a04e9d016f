// The first visit over a phone's 4G link, as Chromium's developer tools slow one (1.125 MB/s down,
// 150 ms round trip, the CPU four times slower), with a cold cache: when the page's loading bar
// first shows, when the splash's first frame shows, and when the login's prompt (the Facebook
// sign-in) can be touched; the bytes fetched by then.
//
// node bench/web_4g.cjs SITE-DIR CLOUD-BINARY [RUNS]
'use strict';
const path = require('path');
const fs = require('fs');
const {tempFolder, startService, launch, openPhone} = require(path.join(__dirname, '../tests/web/phone.cjs'));

const [site, cloud, runsText] = process.argv.slice(2);
const runs = Number(runsText) || 3;

async function main() {
  const tmp = tempFolder('4g');
  const service = await startService(site, cloud, tmp);
  const browser = await launch(tmp);
  try {
    for (let run = 1; run <= runs; ++run) {
      const phone = await openPhone(browser, {});
      const {page} = phone;
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
                     {offline: false, latency: 150, downloadThroughput: 1.125e6, uploadThroughput: 0.75e6});
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
      let bytes = 0;
      cdp.on('Network.loadingFinished', e => { bytes += e.encodedDataLength; });
      await page.goto(service.url, {waitUntil: 'domcontentloaded'});
      const barAt = await page.evaluate(() => performance.now());
      await page.waitForFunction(() => window.Module && Module.stalloraFirstFrameAt, {timeout: 120000, polling: 50});
      const firstFrame = await page.evaluate(() => Module.stalloraFirstFrameAt);
      const bytesFirstFrame = bytes;
      await page.waitForFunction(() => {
        const all = [];
        const walk = n => { all.push(n); (n.children || []).forEach(walk); };
        walk(stalloraDump().root);
        return all.some(n => n.id === 'facebookCancel' && n.visible !== false);
      }, {timeout: 120000, polling: 100});
      const prompt = await page.evaluate(() => performance.now());
      console.log(`4G run ${run}: loading bar ${Math.round(barAt)} ms, splash's first frame ${Math.round(firstFrame)} ms ` +
                  `(${(bytesFirstFrame / 1e6).toFixed(2)} MB), login prompt ${Math.round(prompt)} ms ` +
                  `(${(bytes / 1e6).toFixed(2)} MB)`);
      await phone.close();
    }
  } finally {
    await browser.close();
    service.stop();
    fs.rmSync(tmp, {recursive: true, force: true});
  }
}

main().catch(e => { console.error('4G bench:', e.message); process.exit(1); });
