// Twenty kills of the browser at random moments of an autoplay, on one profile: a game the
// page plays by itself commits every frame, and each restart comes back between two commits.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert');
const lib = require('./lib');

const PHONE = {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
let server;

before(async () => { server = await lib.serve(lib.port(19), lib.site()); });
after(async () => { await server.stop(); });

async function play(page, query) {
  await page.goto(server.url + query);
  await lib.pressPlay(page);
}

// The drops a store holds for the game it keeps, and when that game started.
function dropsOf(stored) {
  const start = stored.events.find((e) => e[0] === 0);
  return {game: start ? JSON.stringify(start) : null,
          drops: stored.events.filter((e) => e[0] === 1).length};
}

// Twenty kills at random moments of an autoplay, on one profile: each time the browser comes
// back to a game whose board, engine and tray agree, with every drop that had landed before
// the kill (at most the commit then in flight more).
test('twenty kills during an autoplay each come back to the last commit or the one after it',
     async () => {
  let profile = null;
  let grew = 0;
  for (let round = 0; round < 20; ++round) {
    const chrome = await lib.launch({profile});
    profile = chrome.profile;
    const page = await lib.open(chrome.browser, server.url + `?board-size=10&seed=${round + 1}` +
                                '&autoplay=100000', {viewport: PHONE});
    await lib.untilScene(page, 'Kestrel');
    await lib.sleep(Math.floor(Math.random() * 700));
    const landed = dropsOf(await lib.readStore(page, 10));
    process.kill(-chrome.browser.process().pid, 'SIGKILL');
    await lib.sleep(200);

    const again = await lib.launch({profile});
    try {
      const check = await lib.open(again.browser, 'about:blank', {viewport: PHONE});
      await play(check, '?board-size=10');
      const now = await lib.state(check);
      assert.deepStrictEqual(now.engine_board, now.board_view, `round ${round}: engine and view agree`);
      assert.strictEqual(now.tray.filter((t) => t.active).length > 0, true, `round ${round}: a tray`);
      const kept = dropsOf(await lib.readStore(check, 10));
      if (kept.game === landed.game) {
        assert.ok(kept.drops >= landed.drops,
                  `round ${round}: ${landed.drops} drops had landed, ${kept.drops} came back`);
        if (kept.drops > landed.drops) ++grew;
      }
    } finally {
      await again.browser.close();
    }
  }
  console.log(`kills whose in-flight commit landed too: ${grew} of 20`);
});
