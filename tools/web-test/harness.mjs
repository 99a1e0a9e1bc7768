// What the browser tests of the page's sound and speech share: the built page on a local server,
// headless Chromium, and the headless driver's recordings to compare the page with.
//
// Environment: TOLY_WEB_DIR (the built page, build/web), TOLY_BINARY (the native toly with the
// headless driver), CHROMIUM (the browser, default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const WEB_DIR = path.resolve(process.env.TOLY_WEB_DIR ?? 'build/web');
export const BINARY = path.resolve(process.env.TOLY_BINARY ?? 'build/release/toly');
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
export const TICKS_PER_SECOND = 1193180 / 2048;
export const SAMPLE_RATE = 48000;

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Serves the page's three files at the server's root; resolves to the server.
export function servePage() {
  return new Promise((resolve) => {
    const server = createServer((request, response) => {
      const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
      if (name.includes('/') || name.startsWith('.')) {
        response.writeHead(404).end();
        return;
      }
      try {
        const body = readFileSync(path.join(WEB_DIR, name));
        response.writeHead(200, {
          'Content-Type': CONTENT_TYPES[path.extname(name)] ?? 'application/octet-stream',
          'Cache-Control': 'no-store',
        });
        response.end(body);
      } catch {
        response.writeHead(404).end();
      }
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

export const pageUrl = (server) => `http://127.0.0.1:${server.address().port}/`;

export function launchBrowser() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--mute-audio'],
  });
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

// Presses `key` and waits until the game waits for the next one.
export async function press(page, key, timeout = 10000) {
  const before = await page.evaluate(() => window.tolyPage.test.keyWaits);
  await page.keyboard.press(key);
  await waitForKeyWait(page, before, timeout);
}
