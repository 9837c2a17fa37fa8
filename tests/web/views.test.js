// The page on a phone and on a desktop, in both orientations, with the desktop's layouts;
// the 2D canvas draws what WebGL draws; the single-thread build plays (its work runs where
// the threaded build's workers would); keys play as on the desktop; sound starts with the
// first touch; a hidden page is a paused game.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const lib = require('./lib');

let server;
let chrome;

before(async () => {
  server = await lib.serve(lib.port(14), lib.site());
  chrome = await lib.launch();
});
after(async () => {
  await chrome.browser.close();
  await server.stop();
});

const VIEWS = [
  {name: 'phone-portrait', viewport: {width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
   orientation: 'portrait'},
  {name: 'phone-landscape', viewport: {width: 640, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
   orientation: 'landscape'},
  {name: 'desktop', viewport: {width: 1280, height: 800, deviceScaleFactor: 1}, orientation: 'landscape'},
  {name: 'desktop-portrait', viewport: {width: 600, height: 900, deviceScaleFactor: 2}, orientation: 'portrait'},
];

for (const view of VIEWS) {
  test(`${view.name}: the canvas fills the page at its pixel ratio, in the ${view.orientation} layout`,
       async () => {
    const page = await lib.open(chrome.browser, 'about:blank', {viewport: view.viewport});
    await page.goto(server.url + 'blank');
    await lib.seedStore(page, 10, {rows: ['3333.33333', '.5.5.5.5.5', '', '', '', '', '', '', '', '1111111111'],
                                   tray: [['.', true, 0], ['i', true, 5], ['-', true, 6]], score: 120, best: 480});
    await page.goto(server.url);
    await lib.untilScene(page, 'Kestrel');
    const {width, height, deviceScaleFactor} = view.viewport;
    assert.deepStrictEqual(
      await page.evaluate(() => { const c = document.getElementById('game'); return [c.width, c.height]; }),
      [width * deviceScaleFactor, height * deviceScaleFactor]);
    const st = await lib.state(page);
    assert.strictEqual(st.geometry.orientation, view.orientation);
    await lib.untilHome(page);
    await page.screenshot({path: lib.shot(`${view.name}-home.png`)});
    await lib.pressPlay(page);
    await lib.sleep(400);
    await page.screenshot({path: lib.shot(`${view.name}-game.png`)});
    await page.close();
  });
}

// The same seeded game drawn once each way; only the texture sampling at edges may differ.
test('the 2D canvas draws what WebGL draws', async () => {
  const shots = {};
  for (const renderer of ['webgl', '2d']) {
    const page = await lib.open(chrome.browser, 'about:blank', {viewport: {width: 400, height: 711, deviceScaleFactor: 1}});
    await page.goto(server.url + 'blank');
    await lib.seedStore(page, 8, {rows: ['33333...', '.5.5.5.5', '', '', '', '', '', '11111111'],
                                  tray: [['.', true, 0], ['i', true, 5], ['-', true, 6]], score: 7, best: 9});
    await page.goto(server.url + `?board-size=8&renderer=${renderer}`);
    await lib.pressPlay(page);
    await lib.sleep(1500);
    shots[renderer] = await page.screenshot({encoding: 'base64'});
    fs.writeFileSync(lib.shot(`renderer-${renderer}.png`), Buffer.from(shots[renderer], 'base64'));
    const wanted = renderer === '2d' ? 'the canvas draws in 2D' : 'the canvas draws with WebGL';
    assert.ok(page.log.some((l) => l.includes(wanted)) || renderer === 'webgl', wanted);
    await page.close();
  }
  const judge = await chrome.browser.newPage();
  const {mean, far} = await judge.evaluate(async (a, b) => {
    const pixels = async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      c.getContext('2d').drawImage(image, 0, 0);
      return c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    };
    const x = await pixels(a);
    const y = await pixels(b);
    let sum = 0;
    let farOnes = 0;
    for (let i = 0; i < x.length; i += 4) {
      const d = Math.max(Math.abs(x[i] - y[i]), Math.abs(x[i + 1] - y[i + 1]), Math.abs(x[i + 2] - y[i + 2]));
      sum += d;
      if (d > 48) ++farOnes;
    }
    return {mean: sum / (x.length / 4), far: farOnes / (x.length / 4)};
  }, shots.webgl, shots['2d']);
  await judge.close();
  assert.ok(mean < 4, 'mean difference ' + mean);
  assert.ok(far < 0.02, 'pixels far apart ' + far);
});

// Every row and column with two free cells, none next to another: only the single cell of
// slot 0 fits, and once it is down the game is over.
function twoHolesPerLine(n) {
  const rows = [];
  for (let r = 0; r < n; ++r) {
    const row = Array(n).fill('3');
    row[r] = '.';
    row[(r + n / 2) % n] = '.';
    rows.push(row.join(''));
  }
  return rows;
}

test('the single-thread build plays, hints and reviews without worker threads', async () => {
  const page = await lib.open(chrome.browser, 'about:blank',
                              {viewport: {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true}});
  await page.goto(server.url + 'blank');
  await lib.seedStore(page, 8, {rows: twoHolesPerLine(8), tray: [['.', true, 0], ['i', true, 5], ['-', true, 6]],
                                score: 500, best: 400});
  // No adverts: the interstitial after a game over would cover the review's button.
  await page.goto(server.url + '?board-size=8&threads=off&ads=off');
  await lib.pressPlay(page);
  assert.strictEqual(await page.evaluate(() => window.plinkora.variant), 'single');
  assert.strictEqual(await page.evaluate(() => typeof SharedArrayBuffer !== 'undefined' && crossOriginIsolated), true,
                     'the page could have had threads');
  await page.keyboard.press('h');
  await page.waitForFunction(() => (window.plinkora.state().hint || []).length > 0, {timeout: 10000, polling: 50});
  const st = await lib.state(page);
  const from = await lib.toClient(page, st.tray[0].at[0], st.tray[0].at[1]);
  const aim = lib.dropPoint(st, 0, 0, 0);
  await lib.touchDrag(page, from, await lib.toClient(page, aim.x, aim.y));
  await page.waitForFunction(() => !window.plinkora.state().tray[0].active, {timeout: 5000, polling: 50});
  await page.waitForFunction(() => (window.plinkora.state().overlays || []).some((o) => o.name === 'OnButtonReview'),
                             {timeout: 20000, polling: 50});
  await lib.sleep(700);
  const review = lib.buttonCentre(await lib.state(page), 'OnButtonReview');
  await lib.tap(page, await lib.toClient(page, review.x, review.y));
  await page.waitForFunction(() => window.plinkora.state().texts.ReviewStep === 'Drop 1 of 1',
                             {timeout: 10000, polling: 50});
  assert.ok(!page.log.some((l) => /abort|RuntimeError|system_error/i.test(l)), page.log.join('\n'));
  await page.close();
});

// A browser of its own, so that no other test's page is in front of this one.
async function alone(body, args = []) {
  const {browser} = await lib.launch({args});
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

test('keys play as on the desktop', () => alone(async (browser) => {
  const page = await lib.open(browser, 'about:blank', {viewport: {width: 1280, height: 800, deviceScaleFactor: 1}});
  await page.goto(server.url + '?board-size=10&seed=3');
  await lib.pressPlay(page);
  const before = await lib.state(page);
  await page.keyboard.press('1');
  await page.waitForFunction(() => window.plinkora.state().keys.held !== null, {timeout: 5000, polling: 50});
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => window.plinkora.state().board_view.join('') !== n, {timeout: 5000, polling: 50},
                             before.board_view.join(''));
  const after = await lib.state(page);
  assert.strictEqual(after.tray[0].active, false, 'the first tray piece was played');
  assert.deepStrictEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0], 'the keys did not scroll the page');
}));

// Phones keep a page silent until the player's gesture, and only a touch's release (or a
// click or a key) counts; headless Chromium lets every page sound, so the page's audio
// context is held suspended here until the game asks to resume it.
test('sound starts with the release of the first touch', () => alone(async (browser) => {
  const page = await lib.open(browser, 'about:blank', {
    viewport: {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
    before: (p) => p.evaluateOnNewDocument(() => {
      const Real = window.AudioContext;
      window.resumedOn = [];
      window.AudioContext = class extends Real {
        constructor(options) {
          super(options);
          this.suspend();
        }
        resume() {
          window.resumedOn.push(window.event ? window.event.type : 'no event');
          return super.resume();
        }
      };
    }),
  });
  await page.goto(server.url + '?board-size=8');
  await lib.untilScene(page, 'Kestrel');
  await lib.sleep(500);
  assert.strictEqual(await page.evaluate(() => window.plinkora.module.plinkoraAudio.state), 'suspended');
  await lib.pressPlay(page);
  await page.waitForFunction(() => window.plinkora.module.plinkoraAudio.state === 'running', {timeout: 5000});
  const resumedOn = await page.evaluate(() => window.resumedOn);
  assert.ok(resumedOn.length > 0 && !resumedOn.includes('pointerdown') && !resumedOn.includes('touchstart'),
            JSON.stringify(resumedOn));
  assert.ok((await lib.state(page)).sounds_played > 0, 'the tap played its sound');
}));

test('a hidden page is a paused game', () => alone(async (browser) => {
  const page = await lib.open(browser, 'about:blank', {viewport: {width: 540, height: 960, deviceScaleFactor: 1}});
  await page.goto(server.url + '?board-size=8');
  await lib.pressPlay(page);
  const frames = (await lib.state(page)).frame;
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, {timeout: 5000});
  await lib.sleep(1000);
  const hidden = await lib.state(page);
  assert.ok(hidden.frame - frames < 10, 'no frames while hidden: ' + (hidden.frame - frames));
  await page.bringToFront();
  await page.waitForFunction(() => (window.plinkora.state().active || []).includes('PausePanel'),
                             {timeout: 5000, polling: 50});
}));

// Links leave the game in a new tab that cannot reach back into it; the store's links open
// as its web pages, as on the desktop. window.open is recorded, not followed: no page of
// another site is ever loaded.
test('links open in a new tab without an opener', () => alone(async (browser) => {
  const page = await lib.open(browser, 'about:blank', {
    viewport: {width: 540, height: 960, deviceScaleFactor: 1},
    before: (p) => p.evaluateOnNewDocument(() => {
      window.opened = [];
      window.open = (url, target, features) => {
        window.opened.push([url, target, features]);
        return null;
      };
    }),
  });
  await page.goto(server.url + '?board-size=8&ads=off');
  await lib.untilScene(page, 'Kestrel');
  await lib.untilActive(page, 'HomePanel');
  await lib.sleep(700);
  const press = async (name) => {
    await page.waitForFunction((n) => (window.plinkora.state().overlays || []).some((o) => o.name === n),
                               {timeout: 10000, polling: 50}, name);
    await lib.sleep(500);
    const at = lib.buttonCentre(await lib.state(page), name);
    await page.mouse.click(...Object.values(await lib.toClient(page, at.x, at.y)));
  };
  await press('btSetting');
  await press('PP');
  await press('Rating');
  await page.waitForFunction(() => window.opened.length === 2, {timeout: 5000, polling: 50});
  assert.deepStrictEqual(await page.evaluate(() => window.opened), [
    ['https://orvia.games/plinkora/privacy', '_blank', 'noopener,noreferrer'],
    ['https://play.google.com/store/apps/details?id=com.orvia.plinkora', '_blank', 'noopener,noreferrer'],
  ]);
}));
