// The station's web view: polls /api/status about once a second and fetches
// the screen, the stations and the messages again only when their versions
// change. Everything the station heard is shown as text, never as markup.
"use strict";

const view = {
  token: sessionStorage.getItem("tavro-token") || "",
  status: null,
  screenVersion: -1,
  stationsVersion: -1,
  messagesVersion: -1,
  stations: [],
  sortKey: "call",
  sortUp: true,
  pictureUrl: null,
  pendingKeys: "",
  keyTimer: null,
};

const $ = (id) => document.getElementById(id);

function headers(extra) {
  const h = Object.assign({}, extra || {});
  if (view.token) h["Authorization"] = "Bearer " + view.token;
  return h;
}

async function getJson(path) {
  const r = await fetch(path, { headers: headers(), cache: "no-store" });
  if (!r.ok) throw new Error(await errorText(r));
  return r.json();
}

async function errorText(r) {
  try {
    const body = await r.json();
    if (body && body.error) return body.error;
  } catch (e) { /* not JSON */ }
  return r.status + " " + r.statusText;
}

async function post(path, body) {
  const r = await fetch(path, {
    method: "POST",
    headers: headers({ "Content-Type": "application/json" }),
    body: JSON.stringify(body),
  });
  let reply = {};
  try { reply = await r.json(); } catch (e) { /* empty */ }
  return { ok: r.ok, status: r.status, reply };
}

function setState(element, text, bad) {
  element.textContent = text;
  element.classList.toggle("error", !!bad);
}

function cell(row, text, cls) {
  const td = document.createElement("td");
  td.textContent = text === null || text === undefined ? "" : String(text);
  if (cls) td.className = cls;
  row.appendChild(td);
  return td;
}

// --- status -------------------------------------------------------------

function showStatus(s) {
  $("call").textContent = s.call ? "TAVRO " + s.call : "TAVRO";
  document.title = s.call ? s.call + " - TAVRO" : "TAVRO";
  $("packets").textContent = s.packets ?? "-";
  $("station-count").textContent = s.stations !== undefined ? s.stations + " / " + s.capacity : "-";
  const m = s.messages;
  $("message-count").textContent = m ? m.received + " in, " + m.outgoing + " out (" + m.waiting + " waiting)" : "-";
  $("utc").textContent = s.utc || "-";
  const ports = $("ports");
  ports.replaceChildren();
  for (const p of s.ports || []) {
    if (p.link === "unset") continue;
    const li = document.createElement("li");
    li.className = p.link.replace(" ", "-");
    li.textContent = p.port + (p.use ? " " + p.use : "") + ": " + p.link + (p.retry_s ? " (retry in " + p.retry_s + " s)" : "");
    li.title = (p.describe || "") + (p.why ? " - " + p.why : "");
    ports.appendChild(li);
  }
  const age = s.age_s > 3 ? " (tables " + Math.round(s.age_s) + " s old: the station is busy)" : "";
  setState($("link"), "connected" + age, false);
  const control = s.control;
  for (const el of document.querySelectorAll(".control button, .control input")) el.disabled = !control;
  $("screen-hint").textContent = control
    ? "Click the screen to type on the station's keyboard."
    : "View only: the station was started without TAVRO_HTTP_TOKEN.";
  $("control-state").textContent = control ? (view.token ? "token set for this tab" : "keys and messages need the token") : "";
}

// --- screen -------------------------------------------------------------

async function refreshPicture(version) {
  const r = await fetch("/api/screen.png?v=" + version, { headers: headers() });
  if (!r.ok) return;
  const url = URL.createObjectURL(await r.blob());
  $("screen").src = url;
  if (view.pictureUrl) URL.revokeObjectURL(view.pictureUrl);
  view.pictureUrl = url;
  view.screenVersion = version;
}

// --- stations -----------------------------------------------------------

// The track is fetched with the token (a plain link cannot carry it) and
// handed to the browser as a download under the name the station gives.
async function downloadTrack(link) {
  const r = await fetch(link, { headers: headers(), cache: "no-store" });
  if (!r.ok) {
    setState($("link"), "track not fetched: " + (await errorText(r)), true);
    return;
  }
  const disposition = r.headers.get("Content-Disposition") || "";
  const named = /filename="([^"]+)"/.exec(disposition);
  const a = document.createElement("a");
  a.href = URL.createObjectURL(await r.blob());
  a.download = named ? named[1] : "track.gpx";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

function trackCell(row, link) {
  const td = cell(row, "", "mono");
  if (!link) return;
  const a = document.createElement("a");
  a.href = link;
  a.className = "track";
  a.textContent = "GPX";
  a.title = "this station's track as GPX";
  a.addEventListener("click", (e) => {
    e.preventDefault();
    downloadTrack(link);
  });
  td.appendChild(a);
}

function compare(a, b) {
  const x = a[view.sortKey], y = b[view.sortKey];
  if (x === y) return a.slot - b.slot;
  if (x === null || x === undefined || x === "") return 1;
  if (y === null || y === undefined || y === "") return -1;
  const order = typeof x === "number" && typeof y === "number" ? x - y : String(x).localeCompare(String(y));
  return view.sortUp ? order : -order;
}

function distanceText(miles) {
  if (miles === null) return "";
  if (view.status && view.status.metric) return (miles * 1.609344).toFixed(1) + " km";
  return miles.toFixed(1) + " mi";
}

function showStations() {
  const rows = view.stations.slice().sort(compare);
  const body = document.createElement("tbody");
  for (const s of rows) {
    const tr = document.createElement("tr");
    if (s.slot === 0) tr.className = "own";
    cell(tr, s.call, "mono");
    cell(tr, s.symbol, "mono");
    cell(tr, s.heard, "mono");
    cell(tr, s.position, "mono");
    cell(tr, s.course, "num");
    cell(tr, s.speed, "num");
    cell(tr, distanceText(s.distance_mi), "num");
    cell(tr, s.bearing === null ? "" : s.bearing + "\u00b0", "num");
    cell(tr, s.comment, "text");
    trackCell(tr, s.track);
    body.appendChild(tr);
  }
  $("stations").tBodies[0].replaceWith(body);
  $("listed").textContent = "(" + rows.length + ")";
  for (const th of document.querySelectorAll("#stations th[data-sort]")) {
    th.classList.toggle("sorted-up", th.dataset.sort === view.sortKey && view.sortUp);
    th.classList.toggle("sorted-down", th.dataset.sort === view.sortKey && !view.sortUp);
  }
}

// --- messages -----------------------------------------------------------

function showMessages(m) {
  const received = document.createElement("tbody");
  for (const r of m.received) {
    const tr = document.createElement("tr");
    cell(tr, r.n, "num");
    cell(tr, r.from, "mono");
    cell(tr, r.text, "text");
    cell(tr, r.number, "mono");
    received.appendChild(tr);
  }
  $("received").tBodies[0].replaceWith(received);
  const outgoing = document.createElement("tbody");
  for (const o of m.outgoing) {
    const tr = document.createElement("tr");
    cell(tr, o.line, "num");
    cell(tr, o.to, "mono");
    cell(tr, o.text, "text");
    cell(tr, o.number, "mono");
    const retry = o.state === "waiting" && o.next_try_s !== undefined ? " (next try in " + Math.round(o.next_try_s) + " s)" : "";
    cell(tr, o.state + retry, o.state);
    outgoing.appendChild(tr);
  }
  $("outgoing").tBodies[0].replaceWith(outgoing);
}

// --- the refresh loop ---------------------------------------------------

async function refresh() {
  try {
    const s = await getJson("/api/status");
    view.status = s;
    showStatus(s);
    const jobs = [];
    if (s.screen && s.screen.version !== view.screenVersion) jobs.push(refreshPicture(s.screen.version));
    if (s.stations_version && s.stations_version !== view.stationsVersion) {
      jobs.push(getJson("/api/stations").then((d) => {
        view.stations = d.stations;
        view.stationsVersion = s.stations_version;
        showStations();
      }));
    }
    if (s.messages_version && s.messages_version !== view.messagesVersion) {
      jobs.push(getJson("/api/messages").then((d) => {
        showMessages(d);
        view.messagesVersion = s.messages_version;
      }));
    }
    await Promise.all(jobs);
  } catch (e) {
    setState($("link"), "no answer from the station: " + e.message, true);
  }
  setTimeout(refresh, 1000);
}

// --- keys ---------------------------------------------------------------

const namedKeys = {
  Enter: "{ENTER}", Escape: "{ESC}", Tab: "{TAB}", Backspace: "{BKSP}",
  ArrowUp: "{UP}", ArrowDown: "{DOWN}", ArrowLeft: "{LEFT}", ArrowRight: "{RIGHT}",
  PageUp: "{PGUP}", PageDown: "{PGDN}", Home: "{HOME}", End: "{END}",
};

// The key in the notation of --keys; "" for one the station has no key for.
function keyText(e) {
  if (e.ctrlKey && (e.key === "PageUp" || e.key === "PageDown")) return e.key === "PageUp" ? "{CTRL-PGUP}" : "{CTRL-PGDN}";
  if (namedKeys[e.key]) return namedKeys[e.key];
  if (/^F([1-9]|10)$/.test(e.key)) return "{" + e.key + "}";
  if (e.key.length !== 1) return "";
  const letter = e.key.toUpperCase();
  if (e.altKey && /^[A-Z]$/.test(letter)) return "{ALT-" + letter + "}";
  if (e.ctrlKey && /^[A-Z]$/.test(letter)) return "{CTRL-" + letter + "}";
  if (e.ctrlKey || e.altKey || e.metaKey || e.key === "{") return "";
  return e.key;
}

async function sendKeys(keys) {
  const r = await post("/api/keys", { keys });
  if (!r.ok) setState($("link"), "keys not taken: " + (r.reply.error || r.status), true);
}

// Keys typed quickly go together, a tenth of a second at a time.
function queueKey(key) {
  view.pendingKeys += key;
  if (view.keyTimer) return;
  view.keyTimer = setTimeout(() => {
    const keys = view.pendingKeys;
    view.pendingKeys = "";
    view.keyTimer = null;
    if (keys) sendKeys(keys);
  }, 100);
}

function setUp() {
  const screen = $("screen");
  screen.addEventListener("keydown", (e) => {
    if (!view.status || !view.status.control) return;
    const key = keyText(e);
    if (!key) return;
    e.preventDefault();
    queueKey(key);
  });
  screen.addEventListener("click", () => screen.focus());
  for (const b of document.querySelectorAll("#keys button[data-key]")) {
    b.addEventListener("click", () => sendKeys(b.dataset.key));
  }
  $("typed").addEventListener("submit", (e) => {
    e.preventDefault();
    const keys = $("typed-keys").value;
    if (keys) sendKeys(keys);
    $("typed-keys").value = "";
  });
  $("send").addEventListener("submit", async (e) => {
    e.preventDefault();
    const to = $("send-to").value.trim().toUpperCase();
    const text = $("send-text").value;
    const r = await post("/api/messages", { to, text });
    if (r.status === 201) {
      setState($("send-result"), "sent as line " + r.reply.line, false);
      $("send-text").value = "";
    } else if (r.status === 202) {
      setState($("send-result"), "queued: the station is busy and will send it shortly", false);
      $("send-text").value = "";
    } else {
      setState($("send-result"), "not sent: " + (r.reply.error || r.status), true);
    }
    view.messagesVersion = -1;
  });
  $("token-form").addEventListener("submit", (e) => {
    e.preventDefault();
    view.token = $("token").value;
    $("token").value = "";
    if (view.token) sessionStorage.setItem("tavro-token", view.token);
    else sessionStorage.removeItem("tavro-token");
    view.screenVersion = view.stationsVersion = view.messagesVersion = -1;
  });
  for (const th of document.querySelectorAll("#stations th[data-sort]")) {
    th.addEventListener("click", () => {
      if (view.sortKey === th.dataset.sort) view.sortUp = !view.sortUp;
      else view.sortKey = th.dataset.sort, view.sortUp = true;
      showStations();
    });
  }
  refresh();
}

document.addEventListener("DOMContentLoaded", setUp);
