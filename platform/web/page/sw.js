// Keeps the page's files so the lesson opens without a network once it has been loaded; every
// build names its own cache, so a new build replaces the old files as a whole.
const CACHE = "numira-@BUILD@";
const FILES = @FILES@;

// The page has just loaded these files, so each is asked for again only as a question whether it
// changed, answered from the browser's cache; the page itself may have come as the folder's address.
const fresh = { cache: "no-cache" };

async function keep(cache, name) {
  let response;
  const scope = self.registration.scope;
  if (name === "index.html" &&
      await fetch(scope, { cache: "only-if-cached", mode: "same-origin" }).then((r) => r.ok, () => false)) {
    response = await fetch(scope, fresh);
    // Only if what the folder gave is this page, not a server's listing of the folder.
    if (!(response.ok && (await response.clone().text()).includes('<main id="numira"'))) response = undefined;
  }
  if (!response) response = await fetch(name, fresh);
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  await cache.put(name, response);
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((name) => keep(cache, name))))
    .then(() => self.skipWaiting()));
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
