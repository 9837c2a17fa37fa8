// Remote configuration through the browser's fetch, with the fetcher's limits: a document
// from another origin arrives and is kept in the page's storage; one past the size cap,
// a file URL and a redirect to one are refused with the reason in the log.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert');
const http = require('http');
const lib = require('./lib');

let site;
let other;
const OTHER = 'http://127.0.0.1:18817';

before(async () => {
  site = await lib.serve(lib.port(16), lib.site());
  // Another origin, as a configuration service would be: it allows the page to read it.
  other = http.createServer((req, res) => {
    const headers = {'Access-Control-Allow-Origin': '*', 'Cross-Origin-Resource-Policy': 'cross-origin',
                     'Content-Type': 'application/json'};
    if (req.url === '/config.json') {
      res.writeHead(200, headers).end(JSON.stringify({greeting: 'from afar', NumberRevive: 3}));
    } else if (req.url === '/big.json') {
      res.writeHead(200, headers);
      res.end('{"pad": "' + 'x'.repeat(2 << 20) + '"}');
    } else if (req.url === '/to-file') {
      res.writeHead(302, {...headers, Location: 'file:///etc/passwd'}).end();
    } else {
      res.writeHead(404, headers).end();
    }
  });
  await new Promise((resolve) => other.listen(18817, '127.0.0.1', resolve));
});
after(async () => {
  await site.stop();
  await new Promise((resolve) => other.close(resolve));
});

async function fetched(config) {
  const {browser} = await lib.launch();
  try {
    const page = await lib.open(browser, site.url + '?board-size=8&remote-config=' + encodeURIComponent(config));
    await lib.untilScene(page, 'Kestrel');
    await page.waitForFunction(() => {
      try {
        const text = window.plinkora.module.FS.readFile('/plinkora/config/remote-config-state.json',
                                                        {encoding: 'utf8'});
        return JSON.parse(text).last_fetch_ms > 0;
      } catch (e) {
        return false;
      }
    }, {timeout: 15000, polling: 100});
    const state = await page.evaluate(() => JSON.parse(window.plinkora.module.FS.readFile(
      '/plinkora/config/remote-config-state.json', {encoding: 'utf8'})));
    return {state, log: page.log.join('\n')};
  } finally {
    await browser.close();
  }
}

test('a configuration from another origin arrives', async () => {
  const {state, log} = await fetched(OTHER + '/config.json');
  assert.deepStrictEqual(state.fetched, {greeting: 'from afar', NumberRevive: 3}, log);
});

test('what the fetcher may not take is refused with its reason', async () => {
  const cases = [
    [OTHER + '/big.json', /remote configuration fetch failed: larger than 1048576 bytes/],
    ['file:///etc/passwd', /remote configuration fetch failed: not an http or https URL/],
    [OTHER + '/to-file', /remote configuration fetch failed: the request failed/],
  ];
  for (const [url, reason] of cases) {
    const {state, log} = await fetched(url);
    assert.match(log, reason, url);
    assert.deepStrictEqual(state.fetched || {}, {}, url);
  }
});
