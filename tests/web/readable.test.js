// What the browser drew, held to the desktop suite's text checks: every text's ink inside its
// box, as the page's own rasteriser lays it out, and every text at full strength 4.5:1 from
// the pixels the browser put behind it, on a phone and on a desktop, home screen and game.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert');
const lib = require('./lib');

let server;
let chrome;

before(async () => {
  server = await lib.serve(lib.port(18), lib.site());
  chrome = await lib.launch();
});
after(async () => {
  await chrome.browser.close();
  await server.stop();
});

const VIEWS = [
  {name: 'phone', viewport: {width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
  {name: 'desktop', viewport: {width: 1280, height: 800, deviceScaleFactor: 1}},
];

function linear(c) {
  const v = c / 255;
  return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
}
function luminance(rgb) {
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}
function contrast(a, b) {
  const la = luminance(a);
  const lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}
function over(text, behind) {
  const a = text[3] / 255;
  return [0, 1, 2].map((k) => Math.round(text[k] * a + behind[k] * (1 - a)));
}

// The screenshot's pixels, decoded in a page of the browser's own.
async function pixelsOf(png) {
  const judge = await chrome.browser.newPage();
  try {
    const {width, height, data} = await judge.evaluate(async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      c.getContext('2d').drawImage(image, 0, 0);
      return {width: c.width, height: c.height,
              data: Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data)};
    }, png);
    return {width, height, at: (x, y) => {
      const i = (Math.min(height - 1, Math.max(0, y)) * width + Math.min(width - 1, Math.max(0, x))) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    }};
  } finally {
    await judge.close();
  }
}

// Checks one screen; returns how many texts it held to the contrast.
async function checkScreen(page, view, screen) {
  const st = await lib.state(page);
  const png = await page.screenshot({encoding: 'base64'});
  require('fs').writeFileSync(lib.shot(`readable-${view.name}-${screen}.png`), Buffer.from(png, 'base64'));
  const shot = await pixelsOf(png);
  const ratio = view.viewport.deviceScaleFactor;
  const origin = await lib.toClient(page, 0, 0);
  const unit = await lib.toClient(page, 100, 0);
  const scale = (unit.x - origin.x) / 100 * ratio;  // device pixels per canvas unit
  const slack = 1 / scale + 0.5;
  const where = (t) => `${view.name} ${screen}: "${t.text}" ink ${JSON.stringify(t.ink)} box ${JSON.stringify(t.box)}`;
  let checked = 0;
  assert.ok(st.text_backdrops.length > 4, `${view.name} ${screen}: texts drawn`);
  for (const t of st.text_backdrops) {
    const [bx0, , bx1] = t.box;
    const [ix0, iy0, ix1, iy1] = t.ink;
    assert.ok(ix0 >= bx0 - slack && ix1 <= bx1 + slack, 'inside its box across: ' + where(t));
    if (t.lines > 1) assert.ok(iy1 - iy0 <= t.box[3] - t.box[1] + slack, 'inside its box down: ' + where(t));
    // At full strength only: fading in or out a text passes through every contrast.
    if (t.color[3] < 240) continue;
    // Only the texts the browser shows: the game's own under the home screen's backdrop are
    // drawn and covered, their ink rects one colour (the backdrop's, or a cloud's) throughout.
    const a = await lib.toClient(page, ix0, iy1);
    const b = await lib.toClient(page, ix1, iy0);
    let near = 0;
    let apart = 0;
    let all = 0;
    for (let y = Math.round(a.y * ratio); y <= Math.round(b.y * ratio); y += 1) {
      for (let x = Math.round(a.x * ratio); x <= Math.round(b.x * ratio); x += 1) {
        const c = shot.at(x, y);
        ++all;
        const d = Math.abs(c[0] - t.color[0]) + Math.abs(c[1] - t.color[1]) + Math.abs(c[2] - t.color[2]);
        if (d < 60) ++near;
        if (d > 150) ++apart;
      }
    }
    if (near < all * 0.02 || apart < all * 0.02) continue;
    // Behind its middle and both sides, as the desktop's check samples: the pixel nearby the
    // browser drew least like the text (between its strokes) is what stands behind it.
    const cy = (iy0 + iy1) / 2;
    let worst = Infinity;
    for (const dx of [-0.25, 0, 0.25]) {
      const cx = (ix0 + ix1) / 2 + dx * (ix1 - ix0);
      const p = await lib.toClient(page, cx, cy);
      const px = Math.round(p.x * ratio);
      const py = Math.round(p.y * ratio);
      const reach = Math.max(2, Math.round(t.size * scale * 0.35));
      let behind = null;
      let far = -1;
      for (let y = py - reach; y <= py + reach; ++y) {
        for (let x = px - reach; x <= px + reach; ++x) {
          const c = shot.at(x, y);
          const d = Math.abs(c[0] - t.color[0]) + Math.abs(c[1] - t.color[1]) + Math.abs(c[2] - t.color[2]);
          if (d > far) {
            far = d;
            behind = c;
          }
        }
      }
      worst = Math.min(worst, contrast(over(t.color, behind), behind));
    }
    if (t.outline) worst = Math.max(worst, contrast(t.color, t.outline));
    ++checked;
    assert.ok(worst >= 4.5, `${where(t)}: ${JSON.stringify(t.color)} stands ${worst.toFixed(2)}:1 ` +
                            'from what the browser drew behind it');
  }
  return checked;
}

for (const view of VIEWS) {
  test(`${view.name}: the texts the browser drew fit their boxes and stand out from what is behind them`,
       async () => {
    const page = await lib.open(chrome.browser, 'about:blank', {viewport: view.viewport});
    try {
      await page.goto(server.url + 'blank');
      await lib.seedStore(page, 10, {rows: ['3333.33333', '.5.5.5.5.5', '', '', '', '', '', '', '', '1111111111'],
                                     tray: [['.', true, 0], ['i', true, 5], ['-', true, 6]], score: 120, best: 480});
      await page.goto(server.url + '?board-size=10');
      await lib.untilHome(page);
      await lib.sleep(1500);
      let checked = await checkScreen(page, view, 'home');
      await lib.pressPlay(page);
      await lib.sleep(1000);
      checked += await checkScreen(page, view, 'game');
      console.log(`${view.name}: ${checked} texts held to the contrast`);
      assert.ok(checked >= 6, `${view.name}: ${checked} texts held to the contrast`);
    } finally {
      await page.close();
    }
  });
}
