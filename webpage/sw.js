// The service worker that keeps the game (and the track editor's page) for offline use.
//
// webpage/make_site.mjs writes the build's version, the list of every file of the site and the
// pages beside the game's (editor.html) in place of the mark below. Installing fetches them all into a cache named after the version;
// from then on every request of the page is answered from the caches first, and the network
// serves only what they lack. A changed site brings a changed worker (its list names files by
// their content), which the browser installs in the background; it takes over at once, but only
// pages started after that use the new version: a page that runs keeps the files it started with,
// since the cache of the version before stays until the next change.
const SITE = /*VC_SITE*/ null || { version: "", files: [], pages: [] };
const CACHE = "velvetcrawl-" + SITE.version;
const PREFIX = "velvetcrawl-";

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(SITE.files))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  // Keeps this version's cache and the one made just before it (in creation order), for pages
  // still running on that version; older ones go.
  event.waitUntil(
    caches
      .keys()
      .then((keys) => {
        const ours = keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE);
        return Promise.all(ours.slice(0, -1).map((k) => caches.delete(k)));
      })
      .then(() => self.clients.claim())
  );
});

// The cached name of the page at `path`: "./" for the game's (the scope itself or index.html),
// the page's own name for one beside it; null for anything else.
function pageOf(path, scopePath) {
  if (path === scopePath || path === scopePath + "index.html") return "./";
  const rel = path.startsWith(scopePath) ? path.slice(scopePath.length) : null;
  return rel !== null && (SITE.pages || []).includes(rel) ? rel : null;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  // A page is this version's copy of it, whatever the query; it names this version's files.
  const page = request.mode === "navigate" ? pageOf(url.pathname, scope.pathname) : null;
  const isPage = page !== null;
  // This version's copy first (a file of the same name may have changed), then one that a page
  // still running on the version before may ask for, then the network.
  const mine = caches
    .open(CACHE)
    .then((cache) => cache.match(isPage ? page : request, { ignoreSearch: isPage, ignoreVary: true }));
  event.respondWith(
    mine
      .then((hit) => hit || (isPage ? undefined : caches.match(request, { ignoreVary: true })))
      .then((hit) => hit || fetch(request))
  );
});

// The version this worker keeps, for a page that asks (through a MessageChannel port).
self.addEventListener("message", (event) => {
  if (event.data === "version" && event.ports[0]) event.ports[0].postMessage(SITE.version);
});
