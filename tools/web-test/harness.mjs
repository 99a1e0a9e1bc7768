// What the browser tests share: the built page on a local server, headless Chromium, the game's
// key waits on the page, its canvas as pixels, and the headless driver's pictures and recordings
// to compare the page with.
//
// Environment: TOLY_WEB_DIR (the built page, build/web), TOLY_BINARY (the native toly with the
// headless driver), CHROMIUM (the browser, default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const WEB_DIR = path.resolve(process.env.TOLY_WEB_DIR ?? 'build/web');
export const BINARY = path.resolve(process.env.TOLY_BINARY ?? 'build/release/toly');
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
export const TICKS_PER_SECOND = 1193180 / 2048;
export const SAMPLE_RATE = 48000;
// The game's time of day held still, for the headless driver's `clock` and for the page's clock:
// the random letters are then the same on both.
export const CLOCK = '09:30:00.00';
export const CLOCK_DATE = new Date(2026, 11, 24, 9, 30, 0);

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files of each folder of `folders` (the path below which they are served: the folder
// they are in; by default the page at the server's root), the files themselves and no folder
// below them; resolves to the server. `onRequest(pathname)` hears of every request, and
// `rewrite(name, body)` may change a file as it goes out.
export function servePage({ folders = { '/': WEB_DIR }, onRequest = () => {},
                            rewrite = (name, body) => body } = {}) {
  return new Promise((resolve) => {
    const server = createServer((request, response) => {
      const url = new URL(request.url, 'http://127.0.0.1');
      onRequest(url.pathname);
      const folder = Object.keys(folders).find((f) => url.pathname.startsWith(f));
      const name = folder === undefined ? '' : url.pathname.slice(folder.length) || 'index.html';
      if (folder === undefined || name.includes('/') || name.startsWith('.')) {
        response.writeHead(404).end('not found');
        return;
      }
      try {
        const body = rewrite(name, readFileSync(path.join(folders[folder], name)));
        response.writeHead(200, {
          'Content-Type': CONTENT_TYPES[path.extname(name)] ?? 'application/octet-stream',
          'Cache-Control': 'no-store',
        });
        response.end(body);
      } catch {
        response.writeHead(404).end('not found');
      }
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

export const pageUrl = (server, folder = '/') =>
  `http://127.0.0.1:${server.address().port}${folder}`;

export function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--mute-audio', ...extraArgs],
  });
}

// A fresh folder for the headless driver's files, named for the test file.
export const workFolder = (name) => mkdtempSync(path.join(tmpdir(), `toly-web-${name}-`));

// What the test files' `after` ends and removes, of what their `before` got to start.
export async function cleanUp({ browser, server, work }) {
  if (browser) await browser.close();
  if (server) await new Promise((resolve) => server.close(resolve));
  if (work) rmSync(work, { recursive: true, force: true });
}

// Gathers what the page logs as an error (and, unless `warnings` is false, as a warning) and its
// uncaught errors.
export function collectProblems(page, { warnings = true } = {}) {
  const problems = [];
  page.on('console', (message) => {
    // The test's own doing, where it keeps the page from its service worker.
    if (message.text() === 'Service Worker registration blocked by Playwright') return;
    if (message.type() === 'error' || (warnings && message.type() === 'warning')) {
      problems.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  return problems;
}

// Runs the headless driver in `cwd`; a script that ends while the game waits for a key (status 3)
// is a normal end for a test that only looks at what happened before.
export function runDriver(cwd, args) {
  try {
    execFileSync(BINARY, ['--headless', ...args], { cwd, stdio: 'pipe' });
  } catch (error) {
    assert.equal(error.status, 3, `toly ${args.join(' ')} ended with ${error.status}: ${error.stderr}`);
  }
}

// Of `scripts` (whole key scripts for the headless driver), the index of the one after which the
// game plays the most notes: the one that ends on the right answer, whose tune is longer than the
// retry tune. Exactly one may; `what` names what was tried, for the message.
export function mostNotes(work, scripts, what) {
  const counts = scripts.map((script) => {
    writeFileSync(path.join(work, 'probe.txt'), script);
    runDriver(work, ['--script', 'probe.txt', '--audio-log', 'probe.log']);
    return readAudioLog(path.join(work, 'probe.log')).length;
  });
  const most = Math.max(...counts);
  assert.equal(counts.filter((count) => count === most).length, 1, `one ${what} is the right one`);
  return counts.indexOf(most);
}

// The audio log: one element per line, "TICK tone|rest FREQUENCY DURATION".
export function readAudioLog(file) {
  return readFileSync(file).toString().trim().split('\n').map((line) => {
    const [tick, kind, frequency, duration] = line.split(' ');
    return { tick: Number(tick), kind, frequency: Number(frequency), duration: Number(duration) };
  });
}

// A 16-bit mono WAV file's samples, as -1..1.
export function readWav(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.toString('ascii', 8, 12), 'WAVE');
  let chunk = 12;
  while (bytes.toString('ascii', chunk, chunk + 4) !== 'data') chunk += 8 + bytes.readUInt32LE(chunk + 4);
  const count = Math.floor((bytes.length - chunk - 8) / 2);
  const samples = new Float32Array(count);
  for (let i = 0; i < count; ++i) samples[i] = bytes.readInt16LE(chunk + 8 + 2 * i) / 32768;
  return samples;
}

// The frequency the speaker really sounds for a note: 1193180 Hz divided by a whole number.
export const speakerHertz = (frequency) => 1193180 / Math.floor(1193180 / frequency);

// Resolves once the game waits for a key with every typed key taken and more than `since` key
// waits passed: what it shows and says then is what the headless driver has at its idle point.
export async function waitForKeyWait(page, since, timeout = 10000) {
  await page.waitForFunction((count) => {
    const t = window.tolyPage.test;
    return t.waitingForKey && t.keysQueued() === 0 && t.keyWaits > count;
  }, since, { timeout, polling: 10 });
}

export const keyWaits = (page) => page.evaluate(() => window.tolyPage.test.keyWaits);

// Presses `key` and waits until the game waits for the next one.
export async function press(page, key, timeout = 10000) {
  const before = await keyWaits(page);
  await page.keyboard.press(key);
  await waitForKeyWait(page, before, timeout);
}

// The canvas as it is now, as RGB, with what the page last said about the typing cursor.
export async function readCanvas(page) {
  const shot = await page.evaluate(() => {
    // Read through a copy, so the page's own canvas never serves a readback.
    const canvas = document.getElementById('screen');
    const copy = new OffscreenCanvas(canvas.width, canvas.height);
    const drawing = copy.getContext('2d', { willReadFrequently: true });
    drawing.drawImage(canvas, 0, 0);
    const data = drawing.getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 4) {
      binary += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    }
    return {
      width: canvas.width,
      height: canvas.height,
      rgb: btoa(binary),
      cursorShown: window.tolyPage.test.cursorShown,
    };
  });
  return { ...shot, rgb: Buffer.from(shot.rgb, 'base64') };
}

// The headless driver's PNG decoded by the browser itself, as RGB.
export async function decodePng(page, png) {
  const rgb = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const drawing = canvas.getContext('2d');
    drawing.drawImage(bitmap, 0, 0);
    const data = drawing.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 4) {
      binary += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    }
    return btoa(binary);
  }, png.toString('base64'));
  return Buffer.from(rgb, 'base64');
}

// Opens the grown-ups' corner as a grown-up does, by holding its button for over a second.
export async function openGrownUps(page) {
  if (await page.evaluate(() => document.getElementById('parents').open)) return;
  const box = await page.locator('#grown-ups').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.waitForTimeout(1200);
  await page.mouse.up();
  await page.waitForFunction(() => document.getElementById('parents').open, null, { timeout: 2000 });
}

// Clicks `selector` in the grown-ups' corner, and closes the corner again so that the game has
// the keys.
export async function clickInCorner(page, selector) {
  await openGrownUps(page);
  await page.click(selector);
  if (await page.evaluate(() => document.getElementById('parents').open)) {
    await page.click('#parents-close');
  }
}
