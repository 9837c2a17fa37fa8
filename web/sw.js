// The page's service worker: after one visit every file of the site is kept, so the game
// starts without a network and can be added to a phone's home screen. The site's files are
// served from the cache first; anything else (remote configuration, pictures of other sites)
// goes to the network untouched. Responses it serves are cross-origin isolated, so the
// threaded build runs even where the host cannot send the headers itself.
'use strict';

const CACHE = 'plinkora-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('plinkora-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response || response.type === 'opaque' || response.status === 0) return response;
  if (response.headers.get('Cross-Origin-Embedder-Policy') &&
      response.headers.get('Cross-Origin-Opener-Policy')) {
    return response;
  }
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const path = url.pathname.slice(scope.pathname.length);
  const page = request.mode === 'navigate' && (path === '' || path === 'index.html');
  if (!page && !FILES.includes(path)) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? 'index.html' : path).then((hit) => {
      if (hit) return isolated(hit);
      return fetch(request).then((response) => {
        if (response.ok && !page) cache.put(path, response.clone());
        return isolated(response);
      });
    })));
});

self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  event.waitUntil(self.clients.matchAll({type: 'window'}).then((windows) => {
    for (const client of windows) {
      if ('focus' in client) return client.focus();
    }
    return self.clients.openWindow('./');
  }));
});
