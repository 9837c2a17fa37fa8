// The page's figures for the record (not a test): the site's sizes raw and gzip, the time to
// the loading scene and to the home screen in headless Chromium, memory, and the worst frame
// on the main thread while a piece is dragged and while a hint is worked out, for both
// builds. Usage: node tests/web/measure.js [DIR] (default build/web).
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const lib = require('./lib');

const dir = path.resolve(process.argv[2] || lib.site());
const PHONE = {width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

function sizes() {
  const rows = [];
  const walk = (d) => fs.readdirSync(d, {withFileTypes: true}).forEach((e) => {
    const p = path.join(d, e.name);
    if (e.isDirectory()) return walk(p);
    const bytes = fs.readFileSync(p);
    rows.push({file: path.relative(dir, p), raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length});
  });
  walk(dir);
  return rows.sort((a, b) => b.raw - a.raw);
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

async function startTimes(server, query) {
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const {browser} = await lib.launch();
    try {
      const page = await lib.open(browser, server.url + query, {viewport: {width: 1280, height: 800}});
      await page.waitForFunction(() => (window.plinkora.events || []).some((e) => e.name === 'first-frame'),
                                 {timeout: 30000, polling: 10});
      await page.waitForFunction(() => window.plinkora.state &&
                                 (window.plinkora.state().active || []).includes('HomePanel'),
                                 {timeout: 30000, polling: 10});
      const home = await page.evaluate(() => performance.now());
      const loading = await page.evaluate(() => window.plinkora.frameStats());
      const firstFrame = await page.evaluate(() => window.plinkora.times['first-frame']);
      const memory = await page.evaluate(async () => ({
        wasm: window.plinkora.module.HEAP8.length,
        jsHeap: performance.memory ? performance.memory.usedJSHeapSize : null,
        page: typeof performance.measureUserAgentSpecificMemory === 'function' && crossOriginIsolated
          ? (await performance.measureUserAgentSpecificMemory()).bytes : null,
      }));
      runs.push({firstFrame, home: Math.round(home), memory, loading,
                 variant: await page.evaluate(() => window.plinkora.variant)});
    } finally {
      await browser.close();
    }
  }
  return {variant: runs[0].variant, loadingSceneMs: median(runs.map((r) => r.firstFrame)),
          homeScreenMs: median(runs.map((r) => r.home)), memory: runs[runs.length - 1].memory,
          worstLoadingFrameMs: Math.max(...runs.map((r) => r.loading.worstMs)),
          loadingFramesOver8ms: runs.map((r) => r.loading.over8ms),
          runs: runs.map((r) => [r.firstFrame, r.home])};
}

async function frames(server, query) {
  const {browser} = await lib.launch();
  try {
    const page = await lib.open(browser, 'about:blank', {viewport: PHONE});
    await page.goto(server.url + 'blank');
    // A busy board, so the hint has work to do.
    await lib.seedStore(page, 10, {rows: ['3333.33.33', '.5.5.5.5.5', '11..11..11', '..2222....', '6.6.6.6.6.',
                                          '', '44..44..44', '', '7777777...', '1.1.1.1.1.'],
                                   tray: [['.', true, 0], ['L', true, 5], ['o', true, 6]], score: 120, best: 480});
    await page.goto(server.url + query);
    await lib.pressPlay(page);
    await lib.sleep(500);
    await page.evaluate(() => window.plinkora.frameStats());
    const st = await lib.state(page);
    const from = await lib.toClient(page, st.tray[1].at[0], st.tray[1].at[1]);
    const to = await lib.toClient(page, 0, 300);
    await lib.touchDrag(page, from, to, 60, 16);
    await lib.touchDrag(page, to, from, 60, 16);
    const drag = await page.evaluate(() => window.plinkora.frameStats());
    await lib.sleep(300);
    await page.evaluate(() => window.plinkora.frameStats());
    await page.keyboard.press('h');
    await page.waitForFunction(() => (window.plinkora.state().hint || []).length > 0, {timeout: 20000, polling: 10});
    await lib.sleep(200);
    const hint = await page.evaluate(() => window.plinkora.frameStats());
    const memory = await page.evaluate(() => window.plinkora.module.HEAP8.length);
    return {drag, hint, wasmAfterPlay: memory};
  } finally {
    await browser.close();
  }
}

// The same autoplay's frames in the page (stepped on the simulated clock, drawing held) and
// headless on the desktop: milliseconds per frame. The desktop's figure is the difference of
// a 300-drop and a 1-drop run over the difference of their frames, so the loading is left out.
async function autoplayCost(server, query) {
  const {browser} = await lib.launch();
  try {
    const page = await lib.open(browser, server.url + query, {viewport: PHONE});
    await page.waitForFunction(() => /^plinkora: (done|failed)/.test(document.title),
                               {timeout: 120000, polling: 50});
    const stats = await page.evaluate(() => window.plinkora.frameStats());
    return {frames: stats.runFrames, ms: Math.round(stats.runMs),
            msPerFrame: stats.runMs / stats.runFrames};
  } finally {
    await browser.close();
  }
}

function nativeCost() {
  const {execFileSync} = require('child_process');
  const os = require('os');
  const native = process.env.PLINKORA_NATIVE || path.join(lib.ROOT, 'build/release/app/plinkora');
  const run = (drops) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'plinkora-cost-'));
    const start = process.hrtime.bigint();
    const out = execFileSync(native, ['--headless', '--data-dir', data, '--autoplay', String(drops),
                                      '--seed', '5', '--dump-state'],
                             {encoding: 'utf8', maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'ignore']});
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    fs.rmSync(data, {recursive: true, force: true});
    return {ms, frame: JSON.parse(out.trim().split('\n')[1]).frame};
  };
  const best = (drops) => [0, 1, 2].map(() => run(drops)).sort((a, b) => a.ms - b.ms)[0];
  const long = best(300);
  const short = best(1);
  return {frames: long.frame - short.frame, ms: Math.round(long.ms - short.ms),
          msPerFrame: (long.ms - short.ms) / (long.frame - short.frame)};
}

(async () => {
  const server = await lib.serve(lib.port(15), dir);
  try {
    const out = {sizes: sizes()};
    out.start = {threads: await startTimes(server, ''), single: await startTimes(server, '?threads=off')};
    out.frames = {threads: await frames(server, ''), single: await frames(server, '?threads=off')};
    const query = 'autoplay=300&seed=5&dump-state';
    out.autoplay = {threads: await autoplayCost(server, '?' + query),
                    single: await autoplayCost(server, '?threads=off&' + query),
                    native: nativeCost()};
    console.log(JSON.stringify(out, null, 1));
  } finally {
    await server.stop();
  }
})().catch((e) => { console.error(e); process.exit(1); });
