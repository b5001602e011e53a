// Keeps the page's files so the lesson opens without a network once it has been loaded; every
// build names its own cache, so a new build replaces the old files as a whole.
const CACHE = "numira-@BUILD@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  // The folder's own address is the page, though not every server (a learning platform's) says so.
  const folder = event.request.url.split(/[?#]/)[0] === self.registration.scope;
  event.respondWith(caches.match(folder ? "index.html" : event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request)));
});
