// The same seed plays the same game in the page as on the desktop: the page's query hooks
// (autoplay, seed, board-size, dump-state) run on the simulated clock as a headless run does,
// and print the same lines to the console; the golden seeded runs hold in the page too.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const lib = require('./lib');

const NATIVE = process.env.PLINKORA_NATIVE || path.join(lib.ROOT, 'build/release/app/plinkora');
let server;
let chrome;

before(async () => {
  server = await lib.serve(lib.port(17), lib.site());
  chrome = await lib.launch();
});
after(async () => {
  await chrome.browser.close();
  await server.stop();
});

// The page's run for a query, in a context of its own (a store of its own): the JSON lines it
// logged, and how it ended.
async function pageRun(query, timeout = 240000) {
  const context = await chrome.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('plinkora: ')) lines.push(text.slice('plinkora: '.length));
    });
    await page.goto(server.url + '?' + query, {waitUntil: 'load'});
    await page.waitForFunction(() => /^plinkora: (done|failed)/.test(document.title),
                               {timeout, polling: 200});
    const title = await page.title();
    return {title, json: lines.filter((l) => l.startsWith('{')).map((l) => JSON.parse(l)), lines};
  } finally {
    await context.close();
  }
}

function nativeRun(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plinkora-native-'));
  try {
    const out = execFileSync(NATIVE, ['--headless', '--data-dir', dir, ...args],
                             {encoding: 'utf8', maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'pipe']});
    return out.trim().split('\n').map((l) => JSON.parse(l));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

function gameOf(state) {
  return {board_view: state.board_view, engine_board: state.engine_board,
          engine_score: state.engine_score, tray: state.tray.map((slot) => slot.letter)};
}

for (const size of [8, 10]) {
  test(`autoplay 300, seed 5, ${size} x ${size}: the page ends as the desktop's headless run`,
       async () => {
    const desktop = nativeRun(['--autoplay', '300', '--seed', '5', '--dump-state',
                               '--board-size', String(size)]);
    const page = await pageRun(`autoplay=300&seed=5&dump-state&board-size=${size}`);
    assert.strictEqual(page.title, 'plinkora: done', page.lines.join('\n'));
    assert.strictEqual(page.lines[page.lines.length - 1], 'done');
    assert.strictEqual(page.json.length, 2, page.lines.join('\n'));
    assert.deepStrictEqual(page.json[0], desktop[0], 'the autoplay summary');
    assert.strictEqual(page.json[1].engine_board.length, size);
    assert.deepStrictEqual(gameOf(page.json[1]), gameOf(desktop[1]));
  });
}

// The saved game's own keys, as the golden files pin them.
function savedGame(prefs) {
  const out = {};
  for (const [key, value] of Object.entries(prefs)) {
    if (/^(NumberImageSquare_|PieceActive_|PieceSprite_|numberPiece)/.test(key) ||
        ['SCORE', 'BestScore', 'GameOver', 'firstTimePlay', 'TheFirstTimeScore'].includes(key)) {
      out[key] = value;
    }
  }
  return out;
}

test('the golden seeded runs end in the page as recorded', async () => {
  const dir = path.join(lib.ROOT, 'tests/e2e/golden');
  const files = fs.readdirSync(dir).filter((f) => /^autoplay_\d+_seed\d+\.json$/.test(f)).sort();
  assert.ok(files.length >= 6, files.join(' '));
  for (const file of files) {
    const [, size, seed] = file.match(/^autoplay_(\d+)_seed(\d+)\.json$/);
    const want = JSON.parse(fs.readFileSync(path.join(dir, file), 'utf8'));
    const page = await pageRun(`autoplay=${want.summary.drops}&seed=${seed}&dump-state` +
                               `&board-size=${size}`);
    assert.strictEqual(page.title, 'plinkora: done', file + '\n' + page.lines.join('\n'));
    assert.deepStrictEqual(page.json[0], want.summary, file);
    const state = page.json[1];
    const got = {
      board_view: state.board_view, engine_board: state.engine_board,
      board_pictures: state.board_pictures, engine_score: state.engine_score,
      tray: state.tray.map((slot) => ({letter: slot.letter, picture: slot.picture})),
      prefs: savedGame(state.prefs),
    };
    for (const key of Object.keys(want.state)) {
      assert.deepStrictEqual(got[key], want.state[key], `${file}: ${key}`);
    }
  }
});

test('a script from the page\'s site plays as on the desktop; a missing one fails with its reason',
     async () => {
  const steps = [{frames: 30}, {dump: 'state'}];
  const name = `script-${process.pid}.json`;
  const file = path.join(lib.site(), name);
  fs.writeFileSync(file, JSON.stringify(steps));
  const local = path.join(os.tmpdir(), name);
  fs.writeFileSync(local, JSON.stringify(steps));
  try {
    const desktop = nativeRun(['--script', local, '--seed', '5', '--board-size', '8']);
    const page = await pageRun(`script=${name}&seed=5&board-size=8`);
    assert.strictEqual(page.title, 'plinkora: done', page.lines.join('\n'));
    assert.strictEqual(page.json.length, desktop.length, page.lines.join('\n'));
    assert.strictEqual(page.json[0].scene, 'Kestrel');
    assert.deepStrictEqual(gameOf(page.json[0]), gameOf(desktop[0]));
  } finally {
    fs.rmSync(file, {force: true});
    fs.rmSync(local, {force: true});
  }
  const missing = await pageRun('script=missing-script.json');
  assert.match(missing.title, /^plinkora: failed: .*missing-script\.json/);
  assert.ok(missing.lines.some((l) => /^failed: /.test(l)), missing.lines.join('\n'));
});
