// The store in the browser keeps the desktop's promises: a game reloaded, or its browser
// killed, comes back as it was after its last drop; a second tab on the same store says so
// and does not play; a browser that refuses storage, or whose storage is full, shows the
// notice and the game plays on, and saving resumes once there is room again.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert');
const lib = require('./lib');

const PHONE = {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
let server;

before(async () => { server = await lib.serve(lib.port(12), lib.site()); });
after(async () => { await server.stop(); });

async function play(page, query = '?board-size=8') {
  await page.goto(server.url + query);
  await lib.pressPlay(page);
}

function filled(st) {
  return st.board_view.join('').split('#').length - 1;
}

// Drops tray slot `slot` with its centre on (row, column) and waits for the board to change.
async function drop(page, slot, row, column) {
  const st = await lib.state(page);
  const from = await lib.toClient(page, st.tray[slot].at[0], st.tray[slot].at[1]);
  const aim = lib.dropPoint(st, slot, row, column);
  await lib.touchDrag(page, from, await lib.toClient(page, aim.x, aim.y));
  await page.waitForFunction((n) => {
    const now = window.plinkora.state();
    return now.board_view.join('').split('#').length - 1 !== n;
  }, {timeout: 5000, polling: 50}, filled(st));
}

// What a saved game is: the board as seen and as the engine has it, the score, the tray.
function game(st) {
  const keys = Object.keys(st.prefs).filter((k) => /^(NumberImageSquare_|numberPiece|PieceActive_|PieceSprite_|SCORE$|BestScore$|GameOver$)/.test(k));
  return {
    board: st.board_view, pictures: st.board_pictures, engine: st.engine_board,
    score: st.engine_score,
    // An empty slot's letter and picture are nobody's.
    tray: st.tray.map((t) => (t.active ? [t.letter, t.picture] : null)),
    keys: Object.fromEntries(keys.sort().map((k) => [k, st.prefs[k]])),
  };
}

test('a reload in the middle of a game comes back exactly, its drops recorded', async () => {
  const {browser} = await lib.launch();
  try {
    const page = await lib.open(browser, 'about:blank', {viewport: PHONE});
    await play(page, '?board-size=8&seed=7');
    await drop(page, 0, 2, 2);
    await drop(page, 1, 5, 5);
    await lib.untilSaved(page);
    const before = game(await lib.state(page));
    assert.ok(filled(await lib.state(page)) > 0);
    await page.reload();
    await lib.pressPlay(page);
    assert.deepStrictEqual(game(await lib.state(page)), before);
    const stored = await lib.readStore(page, 8);
    assert.strictEqual(stored.events.filter((e) => e[0] === 1).length, 2, 'both drops recorded');
  } finally {
    await browser.close();
  }
});

test('a drop whose commit completed survives the browser being killed', async () => {
  const first = await lib.launch();
  const page = await lib.open(first.browser, 'about:blank', {viewport: PHONE});
  await play(page);
  await drop(page, 0, 3, 3);
  await lib.untilSaved(page);
  const before = game(await lib.state(page));
  process.kill(-first.browser.process().pid, 'SIGKILL');
  await lib.sleep(500);
  const second = await lib.launch({profile: first.profile});
  try {
    const again = await lib.open(second.browser, server.url + '?board-size=8', {viewport: PHONE});
    await lib.pressPlay(again);
    assert.deepStrictEqual(game(await lib.state(again)), before);
  } finally {
    await second.browser.close();
  }
});

// Killed at a random moment within 120 ms of a drop (its commit lands about 50 ms after the
// key), the browser comes back to a game it was in: the one before the drop (its piece
// still in the tray) or the one after it (the piece on the board, the score counted), never
// a mixture.
test('a browser killed around a drop comes back before it or after it, never between', async () => {
  let profile = null;
  let seen = {before: 0, after: 0};
  for (let round = 0; round < 5; ++round) {
    const chrome = await lib.launch({profile});
    profile = chrome.profile;
    const page = await lib.open(chrome.browser, 'about:blank', {viewport: PHONE});
    await play(page);
    const before = await lib.state(page);
    const slot = before.tray.findIndex((t) => t.active);
    // The key lifts the piece where the engine's search would put it: always a drop that fits.
    // Right after Play the tray takes no key for a moment (as on the desktop): keys may repeat.
    await lib.untilHeld(page, String(slot + 1));
    await page.keyboard.press('Enter');
    await lib.sleep(Math.floor(Math.random() * 120));
    process.kill(-chrome.browser.process().pid, 'SIGKILL');
    await lib.sleep(300);

    const again = await lib.launch({profile});
    const check = await lib.open(again.browser, 'about:blank', {viewport: PHONE});
    await play(check);
    const now = await lib.state(check);
    assert.deepStrictEqual(now.engine_board, now.board_view, 'the engine and the view agree');
    if (JSON.stringify(now.board_view) === JSON.stringify(before.board_view)) {
      ++seen.before;
      assert.strictEqual(now.tray[slot].active, true, 'before the drop: the piece is in the tray');
      assert.strictEqual(now.tray[slot].letter, before.tray[slot].letter);
      assert.strictEqual(now.engine_score, before.engine_score);
    } else {
      ++seen.after;
      // The last piece of a tray brings the next three.
      const last = before.tray.filter((t) => t.active).length === 1;
      assert.strictEqual(now.tray[slot].active, last, 'after the drop: the piece has left the tray');
      if (last) assert.ok(now.tray.every((t) => t.active), 'after the last drop: a new tray');
      assert.ok(now.engine_score > before.engine_score, 'after the drop: it scored');
    }
    await again.browser.close();
  }
  console.log('restored before the drop ' + seen.before + ' times, after it ' + seen.after);
});

test('a second tab on the same store says so and does not play', async () => {
  const {browser} = await lib.launch();
  try {
    const first = await lib.open(browser, server.url + '?board-size=8');
    await lib.untilScene(first, 'Kestrel');
    const second = await lib.open(browser, server.url + '?board-size=8');
    await second.waitForFunction(() => !document.getElementById('notice').hidden, {timeout: 15000});
    assert.match(await second.$eval('#notice', (n) => n.textContent), /already open in another tab/);
    assert.strictEqual(await second.title(), 'Plinkora is open in another tab');
    await lib.sleep(1500);
    assert.strictEqual(await second.evaluate(() => window.plinkora.module), undefined,
                       'the game never started');
    await second.screenshot({path: lib.shot('second-tab.png')});
    // The other board size has a store of its own.
    const other = await lib.open(browser, server.url + '?board-size=10');
    await lib.untilScene(other, 'Kestrel');
    // Once the first tab has gone, the store is free.
    await first.close();
    await second.waitForFunction(() => navigator.locks.query().then(
      (q) => !q.held.some((l) => l.name === 'plinkora-store-8')), {timeout: 10000, polling: 100});
    await second.bringToFront();  // a tab behind others gets no frames
    await second.reload();
    await lib.untilScene(second, 'Kestrel');
  } finally {
    await browser.close();
  }
});

function notice(st) {
  return st.texts.SaveNotice || null;
}

test('storage refused: the notice shows and the game plays on', async () => {
  const {browser} = await lib.launch();
  try {
    const page = await lib.open(browser, 'about:blank', {
      viewport: PHONE,
      before: (p) => p.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = function () {
          throw new DOMException('The user denied permission to access the database.', 'SecurityError');
        };
      }),
    });
    await play(page);
    assert.strictEqual(notice(await lib.state(page)),
                       'Not being saved: the browser keeps no storage for this page');
    await drop(page, 0, 3, 3);
    assert.ok(filled(await lib.state(page)) > 0, 'the drop went down');
    await page.screenshot({path: lib.shot('storage-refused.png')});
  } finally {
    await browser.close();
  }
});

test('storage full: the notice shows until saving resumes, and nothing is lost', async () => {
  const {browser} = await lib.launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    const cdp = await page.target().createCDPSession();
    const origin = server.url.replace(/\/$/, '');
    // The quota must be small before the page's first write, or the browser keeps its own.
    await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 2000});
    await play(page);
    await page.waitForFunction(() => window.plinkora.state().texts.SaveNotice, {timeout: 10000});
    assert.strictEqual(notice(await lib.state(page)), "Not being saved: the browser's storage is full");
    await drop(page, 0, 3, 3);
    const played = game(await lib.state(page));
    assert.strictEqual(await page.evaluate(() => window.plinkora.storeIdle()), false);
    await cdp.send('Storage.overrideQuotaForOrigin', {origin});
    await page.waitForFunction(() => !window.plinkora.state().texts.SaveNotice, {timeout: 10000});
    await lib.untilSaved(page);
    await page.reload();
    await lib.pressPlay(page);
    assert.deepStrictEqual(game(await lib.state(page)), played, 'the game saved late is whole');
    await cdp.detach();
  } finally {
    await browser.close();
  }
});

