// After one visit the page starts with no network at all, from the service worker's copy of
// every file, in the same tab and in a browser started afresh on the same profile; and the
// browser finds it installable (a phone can put it on its home screen).
'use strict';

const {test} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const lib = require('./lib');

test('the page starts offline after one visit and is installable', async () => {
  const server = await lib.serve(lib.port(13), lib.site());
  const first = await lib.launch();
  let second = null;
  try {
    const page = await lib.open(first.browser, server.url);
    await lib.untilScene(page, 'Kestrel');
    assert.strictEqual(await page.evaluate(() => window.plinkora.offlineReady()), true);
    const files = fs.readFileSync(path.join(lib.site(), 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1];
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('plinkora-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    });
    assert.deepStrictEqual(kept, JSON.parse(files).sort(), 'every file of the site is kept');

    const cdp = await page.target().createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepStrictEqual(manifest.errors, []);
    const installable = await cdp.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installable.installabilityErrors, [], 'the browser can install it');
    const icons = await page.evaluate(() => Promise.all([192, 512].map((n) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
      image.onerror = () => resolve(null);
      image.src = `icons/icon-${n}.png`;
    }))));
    assert.deepStrictEqual(icons, [[192, 192], [512, 512]]);
    await cdp.detach();

    await server.stop();
    await page.reload();
    await lib.untilScene(page, 'Kestrel');
    assert.strictEqual(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    await first.browser.close();

    second = await lib.launch({profile: first.profile});
    const again = await lib.open(second.browser, server.url + '?board-size=8');
    await lib.untilScene(again, 'Kestrel');
    await again.screenshot({path: lib.shot('offline-start.png')});
  } finally {
    if (second) await second.browser.close();
    await first.browser.close().catch(() => {});
    await server.stop();
  }
});
