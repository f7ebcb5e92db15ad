"use strict";
// The page's service worker: it keeps the site's files, exactly those and all of one version, in
// one cache named for that version, and answers the page's requests for them from there, so a
// page seen once plays offline and never runs one version's script with another's game. A new
// version (any changed file changes the version below) is cached whole beside the old, and takes
// over only once no page of the old one is open; then the old cache goes. Anything else the page
// asks for (a ?script= beside it) goes to the network as it would without a worker.
const kVersion = "@ORVANTA_SITE_VERSION@";
const kCache = "orvanta-" + kVersion;
// "./" is the page, whatever its query: the folder's address, index.html and "./?script=..." alike.
const kFiles = ["./", @ORVANTA_SITE_FILES@];

self.addEventListener("install", (event) => {
  // Past the browser's HTTP cache, which may hold an older version of a file.
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles.map((name) => new Request(name, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("orvanta-") && name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's name of a request: "./" for the page, a file's name for the rest, null for anything
// that is not one of the site's files.
function siteName(url) {
  const scope = new URL("./", self.location.href);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (name === "" || name === "index.html") return "./";
  return kFiles.includes(name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const name = siteName(new URL(event.request.url));
  if (name === null) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(event.request)));
});
