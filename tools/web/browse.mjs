// Plays the web build in headless Chromium through the DevTools protocol, in real time, as a player
// would meet it: the first visit on a 2 Mbit/s link, a finger's first tap that must start the sound
// (Chromium's own autoplay policy), the answer kept across a reload, a second visit offline from the
// service worker, a level's frames a second and its longest frame, and the turn-your-phone card.
//   node tools/web/browse.mjs URL OUT_DIR   (the WebSocket of node 20's --experimental-websocket, or
//                                            Debian's node-ws with NODE_PATH=/usr/share/nodejs)
// Prints one JSON line with the figures. Any console message of level warning or error (the page's,
// the game's log lines, the browser's own), a failed request and a stopped game fail the run.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, writeFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: browse.mjs URL OUT_DIR');
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const profile = mkdtempSync(join(tmpdir(), 'nilo-chromium-'));
const chromium = spawn('chromium', [
  '--headless', '--no-sandbox', '--enable-unsafe-swiftshader', '--no-first-run', '--mute-audio',
  '--window-size=1280,720', '--remote-debugging-port=0',
  `--user-data-dir=${profile}`, 'about:blank'], { stdio: 'ignore' });

let finished = false;
function finish(code, message) {
  if (finished) return;
  finished = true;
  if (message) console.error(`browse: ${message}`);
  chromium.kill();
  setTimeout(() => { rmSync(profile, { recursive: true, force: true }); process.exit(code); }, 500);
}
chromium.on('exit', () => finish(1, 'chromium stopped'));
setTimeout(() => finish(1, 'gave up after 180 s'), 180000);

// The browser writes its debugging port into the profile once it listens.
async function devtoolsAddress() {
  const file = join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 200; i++) {
    if (existsSync(file)) {
      const [port, path] = readFileSync(file, 'utf8').split('\n');
      if (port && path) return `ws://127.0.0.1:${port}${path}`;
    }
    await sleep(100);
  }
  throw new Error('chromium did not open its debugging port');
}

const Socket = globalThis.WebSocket ?? createRequire(import.meta.url)('ws');
const socket = new Socket(await devtoolsAddress());
await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
let nextId = 1;
const waiting = new Map();
const problems = [];
// Warnings we know and cannot mend here, each counted and printed in the summary rather than
// failing the run: Debian 12's SDL 2.26 plays Web Audio through a ScriptProcessorNode (an
// AudioWorklet output is SDL 2.30's); headless Chromium without a GPU hands each WebGL frame to its
// software compositor by reading it back (SwiftShader's "GPU stall due to ReadPixels"; the game
// itself reads pixels only for --screenshot).
const known = [/ScriptProcessorNode is deprecated/, /GL Driver Message .*GPU stall due to ReadPixels/];
const knownSeen = {};
const responses = new Map();
let transferred = [];
socket.onmessage = (event) => {
  const message = JSON.parse(event.data);
  if (message.id && waiting.has(message.id)) {
    const { resolve, reject } = waiting.get(message.id);
    waiting.delete(message.id);
    if (message.error) reject(new Error(message.error.message));
    else resolve(message.result);
  } else if (message.method === 'Runtime.consoleAPICalled') {
    const text = message.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    console.error(`page ${message.params.type}: ${text}`);
    // The page's own failures and warnings, and the game's logged ones (a scene or sound it could
    // not read, a save that failed).
    if (['error', 'warning', 'assert'].includes(message.params.type) || /^(error|warning): /.test(text))
      problems.push(`console ${message.params.type}: ${text}`);
  } else if (message.method === 'Log.entryAdded') {
    // The browser's own: a blocked AudioContext, a failed request, a deprecation, an intervention.
    const e = message.params.entry;
    console.error(`browser ${e.level}: ${e.text} ${e.url ?? ''}`);
    const k = known.find((re) => re.test(e.text));
    if (k) knownSeen[e.text] = (knownSeen[e.text] ?? 0) + 1;
    else if (e.level === 'error' || e.level === 'warning') problems.push(`browser ${e.level}: ${e.text} ${e.url ?? ''}`);
  } else if (message.method === 'Network.responseReceived') {
    const r = message.params.response;
    responses.set(message.params.requestId, r);
    if (r.status >= 400) problems.push(`${r.url}: ${r.status}`);
  } else if (message.method === 'Network.loadingFinished') {
    const r = responses.get(message.params.requestId);
    if (r && !r.fromServiceWorker) transferred.push({ url: r.url, bytes: message.params.encodedDataLength,
      encoding: r.headers['Content-Encoding'] ?? r.headers['content-encoding'] ?? '' });
  } else if (message.method === 'Runtime.exceptionThrown') {
    const d = message.params.exceptionDetails;
    const text = d.exception?.description ?? d.text;
    console.error(`page exception: ${text}`);
    problems.push(text);
  }
};
function send(method, params = {}, sessionId) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
await page('Runtime.enable');
await page('Page.enable');
await page('Log.enable');
await page('Network.enable');
// The whole 1280x720 view is the tab, as a desktop browser window's page area would be.
await page('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });

async function evaluate(expression) {
  const r = await page('Runtime.evaluate', { expression, returnByValue: true });
  return r.result.value;
}
const frameNumber = () =>
  evaluate('typeof Browser === "object" && Browser.mainLoop.func ? Browser.mainLoop.currentFrameNumber : -1');

async function open(address) {
  await page('Page.navigate', { url: address });
  const start = Date.now();
  while ((await frameNumber()) < 1) {
    if (problems.length) throw new Error(`the page reported: ${problems[0]}`);
    if (Date.now() - start > 60000) throw new Error(`${address}: the game did not start within 60 s`);
    await sleep(200);
  }
  return (Date.now() - start) / 1000;
}
async function waitFrames(count) {
  const start = Date.now();
  while ((await frameNumber()) < count) {
    if (problems.length) throw new Error(`the page reported: ${problems[0]}`);
    if (Date.now() - start > 120000) throw new Error(`frame ${count} not reached within 120 s`);
    await sleep(200);
  }
}
// A finger's tap at a point given as a fraction of the canvas, as a phone's player would tap.
async function tap(fx, fy) {
  const r = await evaluate('(() => { const b = document.getElementById("canvas").getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; })()');
  const point = { x: r[0] + fx * r[2], y: r[1] + fy * r[3] };
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(100);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
// From now on, how long each of the game's frames takes inside the browser's frame callback; those
// over 50 ms are kept with their frame number, to tell where in a scene change they fall.
const timeFrames = () => evaluate(`(() => {
  const loop = Browser.mainLoop, run = loop.runIter;
  window.niloFrameMs = [];
  window.niloLongFrames = [];
  loop.runIter = function (f) {
    const t = performance.now();
    run.call(this, f);
    const ms = performance.now() - t;
    niloFrameMs.push(ms);
    if (ms > 50) niloLongFrames.push([loop.currentFrameNumber, Number(ms.toFixed(1))]);
  };
})()`);
async function frameTimes() {
  const ms = (await evaluate('niloFrameMs')).slice().sort((a, b) => a - b);
  const at = (q) => Number(ms[Math.min(ms.length - 1, Math.floor(q * ms.length))].toFixed(2));
  return { frames: ms.length, long_frames_at: await evaluate('niloLongFrames'), median_ms: at(0.5), p95_ms: at(0.95), over_50_ms: ms.filter((v) => v > 50).length, longest_ms: ms.slice(-3).reverse().map((v) => Number(v.toFixed(1))) };
}
// A mouse click at a point given as a fraction of the canvas.
async function click(fx, fy) {
  const r = await evaluate('(() => { const b = document.getElementById("canvas").getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; })()');
  const at = { x: r[0] + fx * r[2], y: r[1] + fy * r[3], button: 'left', clickCount: 1 };
  await page('Input.dispatchMouseEvent', { type: 'mouseMoved', ...at });
  await page('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
  await sleep(100);
  await page('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
}
async function screenshot(file) {
  console.error(`browse: screenshot ${file}`);
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(outDir, file), Buffer.from(data, 'base64'));
}
// Frames the game ran per second of real time, over `seconds`.
async function framesPerSecond(seconds) {
  const before = await evaluate('[Browser.mainLoop.currentFrameNumber, performance.now()]');
  await sleep(seconds * 1000);
  const after = await evaluate('[Browser.mainLoop.currentFrameNumber, performance.now()]');
  return (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
}

// The network as a phone's on a 2 Mbit/s link (with 40 ms of latency), or as it is, or none at all.
const link = (how) => page('Network.emulateNetworkConditions', {
  offline: how === 'offline', latency: how === 'slow' ? 40 : 0,
  downloadThroughput: how === 'slow' ? 2e6 / 8 : -1, uploadThroughput: how === 'slow' ? 2e6 / 8 : -1 });
const audioState = () => evaluate('(() => { const c = window.Module && Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : "none"; })()');

try {
  const base = url.replace(/[?#].*$/, '');
  // First visit, nothing kept yet, on a slow link: what a new player waits for.
  await link('slow');
  transferred = [];
  const firstFrameSlow = await open(base);
  const download = transferred.slice();
  await link('fast');
  for (const f of download.filter((d) => /nilo\.(wasm|data|js)$/.test(d.url)))
    if (!f.encoding) problems.push(`${f.url} came uncompressed (no Content-Encoding)`);
  await waitFrames(90);
  await screenshot('first-scene.png');
  const audioBeforeTap = await audioState();

  // The consent question's OK, tapped with a finger: the sound must run after this first tap, and
  // the answer is saved and must still be there after a reload.
  await tap(0.616, 0.763);
  let audioAfterTap = await audioState();
  for (let i = 0; i < 10 && audioAfterTap !== 'running'; i++) { await sleep(100); audioAfterTap = await audioState(); }
  if (audioAfterTap !== 'running') throw new Error(`the sound did not start at the first tap (audio context: ${audioAfterTap})`);
  await sleep(2000);
  await open(base);
  await timeFrames();
  await waitFrames(90);
  const kept = await evaluate('(() => { try { return FS.readdir("/data/nilo").filter((n) => n[0] !== "."); } catch (e) { return []; } })()');
  await screenshot('first-scene-reloaded.png');
  if (kept.length === 0) throw new Error('nothing was kept in the browser storage across a reload');
  // Answered once, the start screen waits for a tap (a mouse click here) and goes on through the
  // loading scene, whose background load of the last opened level runs between the browser's frames.
  const clickedAtFrame = await frameNumber();
  await click(0.5, 0.5);
  await waitFrames(90 + 300);
  await screenshot('level-from-start.png');
  const throughLoader = await frameTimes();

  // A second visit with no network at all: the service worker's copy loads and plays.
  const worker = await evaluate('navigator.serviceWorker ? navigator.serviceWorker.ready.then(() => true) : false');
  await link('offline');
  let offline = null;
  try {
    offline = await open(base);
    await waitFrames(60);
  } catch (error) {
    problems.push(`the second visit did not load offline: ${error.message}`);
  }
  await link('fast');

  // A level played by the autoplayer from its start, through the same taps as a player's.
  const level = 'Level 1';
  await open(`${base}?scene=${encodeURIComponent(level)}&autoplay`);
  await waitFrames(60);
  await timeFrames();
  const fps = await framesPerSecond(6);
  const levelFrames = await frameTimes();
  await screenshot('level.png');
  // A phone held sideways: the game refits to the smaller tab at once.
  await page('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 1, mobile: true });
  await waitFrames((await frameNumber()) + 30);
  await screenshot('level-phone.png');
  // Held upright: the card asks to turn it instead of a thin strip of game.
  await page('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 1, mobile: true,
    screenOrientation: { type: 'portraitPrimary', angle: 0 } });
  await sleep(500);
  await screenshot('portrait-phone.png');
  const card = await evaluate('getComputedStyle(document.getElementById("turn")).display');
  if (card === 'none') problems.push('a phone held upright shows no turn-your-phone card');
  const fullscreenButton = await evaluate('!!document.getElementById("fullscreen") && document.fullscreenEnabled');
  console.log(JSON.stringify({
    download_bytes: download.reduce((n, d) => n + d.bytes, 0),
    download: download.map((d) => ({ file: d.url.replace(/^.*\//, '') || 'index', bytes: d.bytes, encoding: d.encoding })),
    first_frame_s_at_2mbit: firstFrameSlow, audio_before_tap: audioBeforeTap, audio_after_first_tap: audioAfterTap,
    kept_files: kept, progress_survives_reload: kept.length > 0, service_worker: worker, offline_second_visit_s: offline,
    start_to_level_frames: { ...throughLoader, clicked_at_frame: clickedAtFrame }, level, level_fps: Number(fps.toFixed(1)), level_frames: levelFrames,
    portrait_card: card !== 'none', fullscreen_button: fullscreenButton, known_warnings: knownSeen }));
  finish(problems.length ? 1 : 0, problems.length ? `the page reported: ${problems.join(' | ')}` : '');
} catch (error) {
  finish(1, error.message + (problems.length ? ` (and: ${problems.join(' | ')})` : ''));
}
