// Reports the lesson to a learning platform that plays the page as a SCORM 1.2 package: the
// platform puts its runtime, "API", on a window above the page (or on the one that opened it).
// Without one nothing here does anything. The platform's record is never worth the lesson: a
// call that fails or throws is written to the console, and the lesson goes on.

// How many windows up the search goes before it gives up.
const SEARCH_DEPTH = 10;

// The announcement that the last step is passed opens with the closing title.
const FINISHED_TITLE = "完成";

// The runtime on `win` or one of the windows framing it, else on the window that opened it.
export function findApi(win) {
  return findAbove(win) ?? findAbove(opener(win));
}

function findAbove(win) {
  for (let depth = 0; win && depth <= SEARCH_DEPTH; depth++) {
    const api = apiOf(win);
    if (api) return api;
    if (win.parent === win) break;
    win = win.parent;
  }
  return null;
}

// A window of another origin answers only with an exception.
function apiOf(win) {
  try {
    return win.API ?? null;
  } catch {
    return null;
  }
}

function opener(win) {
  try {
    return win.opener ?? null;
  } catch {
    return null;
  }
}

// SCORM 1.2's CMITimespan, HHHH:MM:SS.SS.
export function timespan(ms) {
  const hundredths = Math.min(Math.max(Math.round(ms / 10), 0), 9999 * 360000 + 359999);
  const pad = (n, width) => String(n).padStart(width, "0");
  return `${pad(Math.floor(hundredths / 360000), 4)}:${pad(Math.floor(hundredths / 6000) % 60, 2)}:` +
    `${pad(Math.floor(hundredths / 100) % 60, 2)}.${pad(hundredths % 100, 2)}`;
}

// One call into the runtime: its answer, or undefined when it failed or threw.
function call(api, name, ...args) {
  let result;
  try {
    result = api[name](...args);
  } catch (e) {
    console.warn(`SCORM: ${name}(${args.join(", ")}) threw: ${e}`);
    return undefined;
  }
  const failed = name === "LMSGetValue" ? errorCode(api) !== "0" : String(result) !== "true";
  if (!failed) return result;
  const code = errorCode(api);
  let text = "";
  try {
    text = String(api.LMSGetErrorString(code));
  } catch (e) {
    text = `(LMSGetErrorString threw: ${e})`;
  }
  console.warn(`SCORM: ${name}(${args.join(", ")}) failed: error ${code} ${text}`);
  return undefined;
}

function errorCode(api) {
  try {
    return String(api.LMSGetLastError());
  } catch (e) {
    return `(LMSGetLastError threw: ${e})`;
  }
}

// Opens the learner's session with the platform; `now` reads a clock in milliseconds. Returns
// what the page reports later: the last step passed, and the end of the lesson or of the page.
export function openSession(api, now = () => performance.now()) {
  if (call(api, "LMSInitialize", "") === undefined) return { finished() {}, ended() {} };
  const started = now();
  const status = call(api, "LMSGetValue", "cmi.core.lesson_status");
  const done = status === "completed" || status === "passed";
  if (!done) {
    call(api, "LMSSetValue", "cmi.core.lesson_status", "incomplete");
    call(api, "LMSCommit", "");
  }
  let finished = false;
  let ended = false;
  return {
    finished() {
      if (finished || ended) return;
      finished = true;
      // A pass already on record says more than a completion.
      if (status !== "passed") call(api, "LMSSetValue", "cmi.core.lesson_status", "completed");
      call(api, "LMSCommit", "");
    },
    ended() {
      if (ended) return;
      ended = true;
      call(api, "LMSSetValue", "cmi.core.session_time", timespan(now() - started));
      call(api, "LMSFinish", "");
    },
  };
}

// Tells `session` what the page shows: the status region announcing the closing step, and the
// page's state turning "ended" once the program has ended.
export function watchLesson(host, session) {
  const look = () => {
    if (host.dataset.state === "ended") {
      session.ended();
      return;
    }
    const said = host.querySelector('[role="status"]')?.textContent ?? "";
    if (said.split(" ", 1)[0] === FINISHED_TITLE) session.finished();
  };
  new MutationObserver(look).observe(host,
    { subtree: true, childList: true, characterData: true, attributeFilter: ["data-state"] });
  addEventListener("pagehide", () => session.ended());
}

const api = findApi(window);
if (api) watchLesson(document.getElementById("numira"), openSession(api));
