// A finger on a phone: the browser's own touch input, on a 360 x 640 page at pixel ratio 3,
// taps Play, drags a tray piece onto the board, and the line it completes clears; the page
// neither scrolls nor zooms, and a second finger does not take the piece.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert');
const lib = require('./lib');

const PHONE = {width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
let server;
let chrome;

before(async () => {
  server = await lib.serve(lib.port(11), lib.site());
  chrome = await lib.launch();
});
after(async () => {
  await chrome.browser.close();
  await server.stop();
});

// Row 0 full but for its last cell; the tray's first piece is the single cell.
async function gameWithOneCellToGo(page) {
  await page.goto(server.url + 'blank');
  await lib.seedStore(page, 8, {rows: ['3333333.'], tray: [['.', true, 0], ['i', true, 5], ['-', true, 6]],
                                score: 40, best: 90});
  await page.goto(server.url + '?board-size=8');
  await lib.pressPlay(page);
}

test('a touch drag places the piece and clears the line it completes', async () => {
  const page = await lib.open(chrome.browser, 'about:blank', {viewport: PHONE});
  await gameWithOneCellToGo(page);
  assert.deepStrictEqual(await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]),
                         [360, 640, 3]);
  assert.deepStrictEqual(await page.evaluate(() => [document.getElementById('game').width,
                                                    document.getElementById('game').height]),
                         [1080, 1920], 'the canvas has a pixel per device pixel');
  let st = await lib.state(page);
  assert.strictEqual(st.board_view[0], '#######.');
  await page.screenshot({path: lib.shot('phone-before-drop.png')});

  const from = await lib.toClient(page, st.tray[0].at[0], st.tray[0].at[1]);
  const aim = lib.dropPoint(st, 0, 0, 7);
  await lib.touchDrag(page, from, await lib.toClient(page, aim.x, aim.y));
  await page.waitForFunction(() => window.plinkora.state().board_view[0] === '........',
                             {timeout: 5000, polling: 50});
  st = await lib.state(page);
  assert.ok(st.engine_score > 40, 'the drop and its line scored: ' + st.engine_score);
  assert.strictEqual(st.tray[0].active, false, 'the piece left the tray');
  assert.deepStrictEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1],
                         'no scroll and no zoom');
  await lib.untilSaved(page);
  const stored = await lib.readStore(page, 8);
  assert.strictEqual(stored.values.SCORE, st.engine_score, 'the score is in IndexedDB');
  assert.strictEqual(stored.values.NumberImageSquare_0_0, -1, 'the cleared row is in IndexedDB');
  const drops = stored.events.filter((e) => e[0] === 1);
  assert.deepStrictEqual(drops.map((e) => [e[2], e[3], e[4], e[6]]), [['.', 0, 7, 1]],
                         'the drop is recorded with its line');
  await page.screenshot({path: lib.shot('phone-after-drop.png')});
  await page.close();
});

test('a second finger does not take the piece, and a drag the browser cancels sends it back',
     async () => {
  const page = await lib.open(chrome.browser, 'about:blank', {viewport: PHONE});
  await gameWithOneCellToGo(page);
  const st = await lib.state(page);
  const from = await lib.toClient(page, st.tray[0].at[0], st.tray[0].at[1]);
  const aim = lib.dropPoint(st, 0, 0, 7);
  const to = await lib.toClient(page, aim.x, aim.y);
  const cdp = await page.target().createCDPSession();
  const finger = (id, p) => ({x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1});
  const elsewhere = await lib.toClient(page, 300, -700);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [finger(1, from)]});
  for (let i = 1; i <= 8; ++i) {
    const p = {x: from.x + (to.x - from.x) * i / 8, y: from.y + (to.y - from.y) * i / 8};
    const second = {x: elsewhere.x - i * 6, y: elsewhere.y};
    await cdp.send('Input.dispatchTouchEvent',
                   {type: i === 1 ? 'touchStart' : 'touchMove', touchPoints: [finger(1, p), finger(2, second)]});
    await lib.sleep(20);
  }
  // The second finger lifts far from the board; the first keeps the piece, then drops it.
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [finger(1, to)]});
  await lib.sleep(100);
  let now = await lib.state(page);
  assert.strictEqual(now.board_view[0], '#######.', 'the piece is still held');
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.waitForFunction(() => window.plinkora.state().board_view[0] === '........',
                             {timeout: 5000, polling: 50});

  // A drag cut short by the browser (a system gesture) ends as the desktop's lost focus does.
  now = await lib.state(page);
  const slot = now.tray.findIndex((t) => t.active);
  const start = await lib.toClient(page, now.tray[slot].at[0], now.tray[slot].at[1]);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [finger(3, start)]});
  for (let i = 1; i <= 6; ++i) {
    await cdp.send('Input.dispatchTouchEvent',
                   {type: 'touchMove', touchPoints: [finger(3, {x: start.x + i * 4, y: start.y - i * 40})]});
    await lib.sleep(20);
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
  await lib.sleep(600);
  const back = await lib.state(page);
  assert.deepStrictEqual(back.board_view, now.board_view, 'nothing was dropped');
  assert.deepStrictEqual(back.tray[slot].at, now.tray[slot].at, 'the piece is back in its slot');
  await cdp.detach();
  await page.close();
});
