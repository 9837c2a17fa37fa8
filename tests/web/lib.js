// What the browser tests share: the site's server, Debian's Chromium started headless with a
// fresh profile, and the page's own hooks (window.plinkora) read through the DevTools
// protocol. Every address is 127.0.0.1; no name resolves.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '../..');
const CHROMIUM = process.env.PLINKORA_CHROMIUM || '/usr/bin/chromium';

const FLAGS = [
  '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--enable-unsafe-swiftshader', '--disable-default-apps', '--mute-audio',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
];

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Each test file serves on a port of its own: PLINKORA_WEB_PORTS (default 18810) plus n.
function port(n) {
  return Number(process.env.PLINKORA_WEB_PORTS || 18810) + n;
}

// The site on 127.0.0.1:port, through web.sh serve; resolves once it answers.
async function serve(port, dir) {
  const server = spawn('bash', [path.join(ROOT, 'scripts/web.sh'), 'serve', String(port),
                              path.resolve(ROOT, dir)],
                       {stdio: ['ignore', 'pipe', 'pipe']});
  server.stderr.on('data', () => {});
  await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { if (String(d).includes('serving')) resolve(); });
    server.on('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.on('exit', resolve);
      server.kill('SIGTERM');
    }),
  };
}

async function launch({profile, args = []} = {}) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'plinkora-chromium-'));
  const all = [...FLAGS, `--user-data-dir=${userDataDir}`, ...args];
  if (process.getuid?.() === 0) all.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, ignoreDefaultArgs: true, pipe: true,
    args: [...all, 'about:blank'], protocolTimeout: 120000,
  });
  return {browser, profile: userDataDir};
}

// A page that logs its console into `log` and fails the test on a page error.
async function open(browser, url, {viewport, before} = {}) {
  const page = await browser.newPage();
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.log.push('pageerror: ' + e.message));
  if (viewport) await page.setViewport(viewport);
  if (before) await before(page);
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

// Waits until the game's active scene is `name` (and, for the main scene, the home screen or
// the game is up); returns the page's time stamps.
async function untilScene(page, name, timeout = 20000) {
  await page.waitForFunction((n) => window.plinkora && window.plinkora.state &&
                             window.plinkora.state().scene === n, {timeout, polling: 50}, name);
}

async function state(page) {
  return page.evaluate(() => window.plinkora.state());
}

// Waits until every change the game made has reached IndexedDB.
async function untilSaved(page, timeout = 10000) {
  await page.waitForFunction(() => window.plinkora.storeIdle(), {timeout, polling: 20});
}

// A canvas point (canvas units, y up) in the page's CSS pixels.
async function toClient(page, x, y) {
  return page.evaluate((a, b) => window.plinkora.canvasToClient(a, b), x, y);
}

// The site under test (web.sh build's folder) and where screenshots go.
function site() {
  return process.env.PLINKORA_SITE || path.join(ROOT, 'build/web');
}
function shot(name) {
  const dir = process.env.PLINKORA_SHOTS || path.join(ROOT, 'build/web-shots');
  fs.mkdirSync(dir, {recursive: true});
  return path.join(dir, name);
}

// Waits until the panel `name` is among the active ones; with null, until none is.
async function untilActive(page, name, timeout = 15000) {
  await page.waitForFunction((n) => {
    const active = window.plinkora.state().active || [];
    return n === null ? active.length === 0 : active.includes(n);
  }, {timeout, polling: 50}, name);
}

// Until the home screen is up, its buttons grown in.
async function untilHome(page) {
  await untilScene(page, 'Kestrel');
  await page.waitForFunction(() => {
    const st = window.plinkora.state();
    return (st.active || []).includes('HomePanel') &&
           (st.overlays || []).some((o) => o.name === 'btPlay');
  }, {timeout: 15000, polling: 50});
  await sleep(700);  // the home overlay grows in
}

// From the home screen into the game, with a tap on Play once it has grown in.
async function pressPlay(page) {
  await untilHome(page);
  for (let attempt = 0; attempt < 3; ++attempt) {
    const st = await state(page);
    const entry = st.overlays.find((o) => o.name === 'btPlay');
    const [x0, y0, x1, y1] = entry.rect;
    await module.exports.tap(page, await toClient(page, (x0 + x1) / 2, (y0 + y1) / 2));
    try {
      await untilActive(page, null, 3000);
      await sleep(800);  // the tray's pieces fly in before a finger can take them
      return;
    } catch (e) {
      if (attempt === 2) throw new Error('Play did not start the game: ' + JSON.stringify((await state(page)).active));
    }
  }
}

// Presses a tray key until the piece is held: right after Play the tray takes no key for a
// moment, in the window too.
async function untilHeld(page, key, attempts = 5) {
  for (let i = 0; i < attempts; ++i) {
    await page.keyboard.press(key);
    const held = await page.waitForFunction(() => window.plinkora.state().keys.held !== null,
                                            {timeout: 1000, polling: 20}).then(() => true, () => false);
    if (held) return;
  }
  throw new Error(`key ${key} lifted no piece`);
}

module.exports = {ROOT, FLAGS, port, pressPlay, untilHome, untilHeld, sleep, serve, launch, open, untilScene, state, untilSaved, toClient,
                  site, shot, untilActive};

// A saved game written into the page's store before the game starts, as the desktop tests
// write one into the SQLite file: rows of the board ('.' free, a digit the cell's picture),
// the tray's three slots [letter, active, picture], the score and the best score. The page
// at `origin` must be of the site (any path does), and the game must not be running there.
async function seedStore(page, size, {rows, tray, score = 0, best = 0, extra = {}}) {
  const values = {TheFirstTimeScore: 1, firstTimePlay: 1, GameOver: 0, SCORE: score,
                  BestScore: best, ...extra};
  for (let r = 0; r < 10; ++r) {
    for (let c = 0; c < 10; ++c) {
      const ch = rows[r] && rows[r][c] ? rows[r][c] : '.';
      values[`NumberImageSquare_${r}_${c}`] = ch === '.' ? -1 : Number(ch);
    }
  }
  tray.forEach(([letter, active, picture], i) => {
    values[`numberPiece${i}`] = letter;
    values[`PieceActive_${i}`] = active ? 1 : 0;
    values[`PieceSprite_${i}`] = picture;
  });
  await page.evaluate((n, entries) => new Promise((resolve, reject) => {
    const request = indexedDB.open('plinkora-' + n, 1);
    request.onupgradeneeded = () => {
      const db = request.result;
      db.createObjectStore('values', {keyPath: 'k'});
      db.createObjectStore('games', {autoIncrement: true});
      db.createObjectStore('events', {autoIncrement: true});
    };
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction('values', 'readwrite');
      for (const [k, v] of Object.entries(entries)) {
        tx.objectStore('values').put({k, t: typeof v === 'string' ? 'string' : 'int', v});
      }
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), size, values);
}

// Everything in one of the page's stores, read beside the game (IndexedDB allows it).
async function readStore(page, size) {
  return page.evaluate((n) => new Promise((resolve, reject) => {
    const request = indexedDB.open('plinkora-' + n);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const names = ['values', 'games', 'events'].filter((s) => db.objectStoreNames.contains(s));
      const out = {values: {}, games: [], events: []};
      if (!names.length) { db.close(); resolve(out); return; }
      const tx = db.transaction(names, 'readonly');
      names.forEach((s) => {
        tx.objectStore(s).getAll().onsuccess = (e) => {
          if (s === 'values') e.target.result.forEach((r) => { out.values[r.k] = r.v; });
          else out[s] = e.target.result;
        };
      });
      tx.oncomplete = () => { db.close(); resolve(out); };
    };
  }), size);
}

// The centre of an overlay's button (or any overlay entry) by name, in canvas units.
function buttonCentre(st, name) {
  const entry = (st.overlays || []).find((o) => o.name === name && o.kind === 'button');
  if (!entry) return null;
  const [x0, y0, x1, y1] = entry.rect;
  return {x: (x0 + x1) / 2, y: (y0 + y1) / 2};
}

// Where a drag must end for tray slot `slot` to land with its matrix centre on view cell
// (row, column): as the desktop's script tests aim, from the state's geometry.
function dropPoint(st, slot, row, column) {
  const g = st.geometry;
  const piece = st.tray[slot];
  return {x: g.cell00[0] + column * g.pitch + piece.center_x, y: g.cell00[1] - row * g.pitch - g.lift};
}

// A finger on the glass through the browser's own touch input: down at `from`, `steps`
// moves, up at `to` (CSS pixels).
async function touchDrag(page, from, to, steps = 12, stepMs = 16) {
  const cdp = await page.target().createCDPSession();
  const point = (p) => [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(from)});
  for (let i = 1; i <= steps; ++i) {
    const p = {x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps};
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point(p)});
    await sleep(stepMs);
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

async function tap(page, at) {
  await touchDrag(page, at, at, 1, 30);
}

module.exports.seedStore = seedStore;
module.exports.readStore = readStore;
module.exports.buttonCentre = buttonCentre;
module.exports.dropPoint = dropPoint;
module.exports.touchDrag = touchDrag;
module.exports.tap = tap;
