// The web page in headless Chromium against the headless driver: the same keys typed into the
// page and run on the virtual clock (the intro, the title, the menu, KEY CHASE with a wrong and a
// right letter and the jet, the quit question) must show the same screens, pixel for pixel, and
// schedule the same tunes, tick for tick. Also: no console error, no request beyond the page's
// files, the keys' default actions, a held key counted once, the buttons, and the ending page
// with its start-again. On a phone upright and on its side the same game is played by the
// on-screen keyboard alone, with nothing over the picture. Keys pressed before the game has
// loaded are acted on; a game that cannot load says so on the page; once opened, the page plays
// offline, and a new build's cache replaces the old.
//
// Environment: TOLY_WEB_DIR (the built page, build/web), TOLY_WEB_CHECK_DIR (the folder with
// check.html and toly_check.js, the waits that the title and menu do not reach), TOLY_BINARY (the
// native toly with the headless driver), CHROMIUM (the browser, default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  clickInCorner, openGrownUps,
  BINARY, CLOCK, CLOCK_DATE, TICKS_PER_SECOND, WEB_DIR, cleanUp, collectProblems, decodePng,
  keyWaits, launchBrowser, mostNotes, pageUrl, press, readAudioLog, readCanvas, servePage,
  speakerHertz, waitForKeyWait, workFolder,
} from './harness.mjs';

const CHECK_DIR = path.resolve(process.env.TOLY_WEB_CHECK_DIR ?? 'build/web-cmake/src/platform/web');
// The page is served from a folder below the server's root, as a copied folder would be.
const PAGE_FOLDER = '/games/toly/';
// What the page itself loads, each once, and the files it may also ask for (its icon and
// manifest); the service worker keeps all of them.
const PAGE_FILES = ['', 'page.js', 'toly.js', 'toly.wasm'];
const PAGE_EXTRAS = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'manifest.webmanifest',
  'sw.js'];
const CHECK_FOLDER = '/check/';
const OTHER_HOST = 'toly.test';

// The game's 16 standard colours: the palette the title, the menu and the quit box show.
const STANDARD_COLOURS = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0],
  [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85],
  [255, 85, 255], [255, 255, 85], [255, 255, 255],
];

// The key script that the test types into the page, for the headless driver, up to KEY CHASE.
const TO_KEY_CHASE = `
clock ${CLOCK}
freeze on
idle
shot banner.png
key enter
idle
key enter
wait 1000
dump title.raw
idle
# the tune's last note and rest, which sound on as the menu waits
wait 1500
dump menu.raw
key space
idle
dump menu-moved.raw
key space space space enter
idle
dump chase.raw
`;

// Then a wrong letter, the right one, back to the menu and out through the quit question.
const keyScript = (wrong, right) => `${TO_KEY_CHASE}
type ${wrong}
idle
dump chase-wrong.raw
type ${right}
idle
# the last notes of the right-answer tune
wait 1500
dump chase-right.raw
key esc
idle
key esc
idle
dump quit.raw
type y
key enter
`;

let work;
let expected;
let server;
let served = [];
let browser;
// When set, the server gives the service worker this version, as a new build would.
let serviceWorkerVersion = null;

// The letter KEY CHASE asks for, found by the headless driver: the one key of a to z after
// which the game plays more than the retry tune.
function findChaseLetter() {
  const letters = 'abcdefghijklmnopqrstuvwxyz'.split('');
  const scripts = letters.map((letter) => `${TO_KEY_CHASE}\ntype ${letter}\nidle\nwait 3000\n`);
  return letters[mostNotes(work, scripts, 'letter')];
}

function runHeadlessDriver() {
  work = workFolder('test');
  const right = findChaseLetter();
  const wrong = right === 'a' ? 'b' : 'a';
  writeFileSync(path.join(work, 'script.txt'), keyScript(wrong, right));
  execFileSync(BINARY, ['--headless', '--script', 'script.txt', '--audio-log', 'audio.log'],
               { cwd: work, stdio: 'inherit' });
  const read = (name) => readFileSync(path.join(work, name));
  return {
    right,
    wrong,
    banner: read('banner.png'),
    title: read('title.raw'),
    menu: read('menu.raw'),
    menuMoved: read('menu-moved.raw'),
    chase: read('chase.raw'),
    chaseWrong: read('chase-wrong.raw'),
    chaseRight: read('chase-right.raw'),
    quit: read('quit.raw'),
    sound: readAudioLog(path.join(work, 'audio.log')),
  };
}

// A dump's colour numbers through the standard palette, as RGB.
function dumpRgb(dump) {
  const rgb = Buffer.alloc(dump.length * 3);
  for (let i = 0; i < dump.length; ++i) {
    const [red, green, blue] = STANDARD_COLOURS[dump[i] & 15];
    rgb[i * 3] = red;
    rgb[i * 3 + 1] = green;
    rgb[i * 3 + 2] = blue;
  }
  return rgb;
}

// Where two 320 x 200 RGB pictures differ, as a list of {x, y}.
function differences(actual, wanted, width) {
  const found = [];
  for (let i = 0; i < wanted.length; i += 3) {
    if (actual[i] !== wanted[i] || actual[i + 1] !== wanted[i + 1] ||
        actual[i + 2] !== wanted[i + 2]) {
      found.push({ x: (i / 3) % width, y: Math.floor(i / 3 / width) });
    }
  }
  return found;
}

function assertShowsDump(shot, dump, what) {
  assert.equal(shot.width, 320, `${what}: the canvas is in the graphics mode`);
  assert.equal(shot.height, 200);
  const wrong = differences(shot.rgb, dumpRgb(dump), 320);
  assert.equal(wrong.length, 0,
               `${what}: ${wrong.length} pixels differ from the headless dump, first at ` +
               JSON.stringify(wrong[0]));
}

// How many elements at the start of a sound log follow each other with no gap: the title tune.
function backToBack(log) {
  let n = 1;
  while (n < log.length && log[n].tick === log[n - 1].tick + log[n - 1].duration) ++n;
  return n;
}

// A scheduled element of the page is the headless driver's: a tone at the speaker's frequency
// or a rest, of the same length.
function assertSameElement(element, wanted, label) {
  assert.equal(element.duration, wanted.duration, `${label}: duration`);
  if (wanted.kind === 'tone') {
    assert.equal(element.hertz, speakerHertz(wanted.frequency),
                 `${label}: the speaker's frequency`);
  } else {
    assert.equal(element.hertz, 0, `${label}: a rest`);
  }
}

// Every control and on-screen key that is shown lies inside the viewport and off the picture.
async function assertPictureUncovered(page, label) {
  const layout = await page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const shown = [...document.querySelectorAll('#bar button, #corner button, #keyboard button')]
      .filter((button) => button.getClientRects().length > 0)
      .map((button) => ({ name: button.textContent.trim(), ...box(button) }));
    return {
      canvas: box(document.getElementById('screen')),
      shown,
      width: innerWidth,
      height: innerHeight,
    };
  });
  const { canvas } = layout;
  assert.ok(Math.abs((canvas.right - canvas.left) / (canvas.bottom - canvas.top) - 4 / 3) < 0.01,
            `${label}: the picture is 4:3`);
  for (const button of layout.shown) {
    const apart = button.right <= canvas.left || button.left >= canvas.right ||
                  button.bottom <= canvas.top || button.top >= canvas.bottom;
    assert.ok(apart, `${label}: "${button.name}" covers the picture`);
    assert.ok(button.left >= 0 && button.top >= 0 && button.right <= layout.width + 0.5 &&
              button.bottom <= layout.height + 0.5, `${label}: "${button.name}" is off the page`);
  }
  return layout;
}

// The on-screen keyboard's keys, by their accessible names.
const SCREEN_KEY_NAMES = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'Space', 'Enter', 'Escape'];
const screenKey = (page, name) => page.getByRole('button', { name, exact: true });

// Taps an on-screen key and waits until the game waits for the next key.
async function tap(page, name, timeout = 10000) {
  const before = await keyWaits(page);
  await screenKey(page, name).tap();
  await waitForKeyWait(page, before, timeout);
}

const gameUrl = () => pageUrl(server, PAGE_FOLDER);

before(async () => {
  expected = runHeadlessDriver();
  server = await servePage({
    folders: { [PAGE_FOLDER]: WEB_DIR, [CHECK_FOLDER]: CHECK_DIR },
    onRequest: (pathname) => served.push({ path: pathname, at: Date.now() }),
    rewrite: (name, body) => (name === 'sw.js' && serviceWorkerVersion !== null
      ? body.toString().replace(/VERSION = '[^']*'/, `VERSION = '${serviceWorkerVersion}'`)
      : body),
  });
  // toly.test is this machine under another name: a site on plain http that is not this
  // machine is no secure context, and browsers give it no service worker.
  browser = await launchBrowser([`--host-resolver-rules=MAP ${OTHER_HOST} 127.0.0.1`]);
});

after(() => cleanUp({ browser, server, work }));

test('the page plays the game as the headless driver does, screen for screen and tick for tick',
     { timeout: 120000 }, async () => {
  // Without a service worker, so that every file the page asks for reaches the server.
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 },
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  const problems = collectProblems(page);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));

  // The time of day stands still at the headless driver's, so KEY CHASE asks for its letter.
  await page.clock.setFixedTime(CLOCK_DATE);
  const base = gameUrl();
  await page.goto(base, { waitUntil: 'load' });
  // What became of each key's default action (scrolling, going back, moving the focus).
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (event) => {
      window.keysSeen.push({ key: event.key, prevented: event.defaultPrevented });
    });
  });

  // The banner, in the text mode: the page shows what the headless driver's picture shows.
  await waitForKeyWait(page, 0);
  const firstFrame = await page.evaluate(() => window.tolyPage.test.firstFrameAt);
  const banner = await readCanvas(page);
  assert.equal(banner.width, 640, 'the text mode is 80 x 8 pixels across');
  // On a desktop the on-screen keyboard waits to be asked for, and the buttons keep off the
  // picture (at this size they once covered the caption of the letter match games).
  assert.equal(await page.isVisible('#keyboard'), false, 'no on-screen keyboard on a desktop');
  const desktop = await assertPictureUncovered(page, 'desktop');
  assert.ok(desktop.canvas.bottom - desktop.canvas.top > 700, 'the picture stays large');
  const bannerWrong = differences(banner.rgb, await decodePng(page, expected.banner), 640);
  assert.equal(bannerWrong.length, 0, `banner: ${bannerWrong.length} pixels differ`);

  // The intro keys; the title comes with its tune.
  await press(page, 'Enter');
  const beforeTitle = await keyWaits(page);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.tolyPage.test.scheduled.length > 0, null,
                             { timeout: 10000, polling: 10 });
  assertShowsDump(await readCanvas(page), expected.title, 'title');
  assert.equal(await page.evaluate(() => window.tolyPage.test.audioState()), 'running',
               'the first key started the audio context');

  // The menu after the tune.
  await waitForKeyWait(page, beforeTitle, 40000);
  assertShowsDump(await readCanvas(page), expected.menu, 'menu');

  // Idle at the menu: the page costs next to nothing while it waits.
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const metric = async (name) =>
    (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const busyBefore = await metric('TaskDuration');
  const framesBefore = await page.evaluate(() => window.tolyPage.test.frames);
  const wallBefore = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const idleShare = (await metric('TaskDuration') - busyBefore) / ((Date.now() - wallBefore) / 1000);
  assert.equal(await page.evaluate(() => window.tolyPage.test.frames), framesBefore,
               'an unchanged screen is not drawn again');

  // The title tune as the page scheduled it: the headless driver's elements in order, starting
  // tick for tick where the headless driver's do, each at its tick on the audio clock.
  // Read once the tune's last note and rest have started too, as on the headless clock.
  const title = await page.evaluate(() => window.tolyPage.test.scheduled);
  const wantedTitle = expected.sound.slice(0, backToBack(expected.sound));
  assert.equal(title.length, wantedTitle.length, 'as many elements as the headless run');
  title.forEach((element, n) => {
    const wanted = wantedTitle[n];
    const label = `title tune element ${n}`;
    assertSameElement(element, wanted, label);
    assert.equal(element.tick - title[0].tick, wanted.tick - wantedTitle[0].tick, `${label}: tick`);
    if (wanted.kind === 'tone') {
      const at = title[0].when + (element.tick - title[0].tick) / TICKS_PER_SECOND;
      assert.ok(element.when !== null && Math.abs(element.when - at) < 1e-9,
                `${label}: scheduled on the audio clock at its tick`);
    }
  });

  // KEY CHASE: a wrong letter, then the right one, with the jet's flight. Space is held down
  // first, with five repeats: it moves the cursor once.
  const beforeHeld = await keyWaits(page);
  await page.keyboard.down(' ');
  for (let repeat = 0; repeat < 5; ++repeat) await page.keyboard.down(' ');
  await page.keyboard.up(' ');
  await waitForKeyWait(page, beforeHeld);
  assertShowsDump(await readCanvas(page), expected.menuMoved, 'menu, cursor moved once');
  for (const key of [' ', ' ', ' ', 'Enter']) await press(page, key);
  assertShowsDump(await readCanvas(page), expected.chase, 'KEY CHASE');
  await press(page, expected.wrong);
  assertShowsDump(await readCanvas(page), expected.chaseWrong, 'KEY CHASE after a wrong key');
  const paintsBefore = await page.evaluate(() => window.tolyPage.test.paints.length);
  await press(page, expected.right, 20000);
  // Every step of the jet is painted in an animation frame of its own: over a hundred of them.
  const flight = (await page.evaluate(() => window.tolyPage.test.paints)).slice(paintsBefore);
  assert.ok(new Set(flight).size >= 100, `the jet flew in ${new Set(flight).size} frames`);
  await page.waitForFunction((count) => window.tolyPage.test.scheduled.length >= count,
                             expected.sound.length, { timeout: 5000 });
  assertShowsDump(await readCanvas(page), expected.chaseRight, 'KEY CHASE, the next round');
  // Every element of the retry and right-answer tunes as well, in order, and back to back
  // wherever the headless driver's are.
  const sound = await page.evaluate(() => window.tolyPage.test.scheduled);
  assert.equal(sound.length, expected.sound.length, 'as many elements as the headless run');
  sound.forEach((element, n) => {
    assertSameElement(element, expected.sound[n], `element ${n}`);
    if (n === 0) return;
    const follows = (list) => list[n].tick === list[n - 1].tick + list[n - 1].duration;
    assert.equal(follows(sound), follows(expected.sound), `element ${n} follows the one before`);
  });
  await press(page, 'Escape');

  // Escape on the menu opens the quit question.
  await press(page, 'Escape');
  // The typing cursor blinks over the quit box: the box itself is the dump, and the cursor is
  // one 8-pixel underscore at the foot of a text cell.
  let shot;
  for (;;) {
    shot = await readCanvas(page);
    if (!shot.cursorShown) break;
  }
  assertShowsDump(shot, expected.quit, 'quit question');
  for (;;) {
    shot = await readCanvas(page);
    if (shot.cursorShown) break;
  }
  const cursor = differences(shot.rgb, dumpRgb(expected.quit), 320);
  assert.equal(cursor.length, 8, 'the typing cursor is 8 pixels');
  assert.ok(cursor.every((p) => p.y === cursor[0].y && p.y % 8 === 7), 'on a cell\'s last row');
  assert.equal(cursor[0].x % 8, 0);
  assert.deepEqual(cursor.map((p) => p.x - cursor[0].x), [0, 1, 2, 3, 4, 5, 6, 7]);

  // The buttons: sound off and on again, full screen and back; the game goes on unbothered.
  const volume = () => page.evaluate(() => window.tolyPage.test.volume());
  const playing = await volume();
  assert.ok(playing > 0);
  await clickInCorner(page, '#mute');
  assert.equal(await volume(), 0, 'muted');
  assert.equal(await page.textContent('#mute'), 'Sound: off');
  await clickInCorner(page, '#mute');
  assert.equal(await volume(), playing, 'sound again');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
  // The keyboard button shows the on-screen keyboard beside the picture, and hides it again.
  await clickInCorner(page, '#keyboard-button');
  for (const name of SCREEN_KEY_NAMES) assert.ok(await screenKey(page, name).isVisible(), name);
  await assertPictureUncovered(page, 'desktop with the on-screen keyboard');
  await clickInCorner(page, '#keyboard-button');
  assert.equal(await page.isVisible('#keyboard'), false, 'hidden again');

  // Shift and F12 are not the game's: the browser keeps them.
  await page.keyboard.press('Shift');
  await page.keyboard.press('F12');

  // Backspace on the empty line and an arrow the line input ignores: neither goes back in the
  // browser's history nor scrolls.
  await press(page, 'Backspace');
  await press(page, 'ArrowDown');

  // "y": the game ends, the page says so and starts again on request.
  await page.keyboard.type('y');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.tolyPage.test.ended !== null, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.tolyPage.test.ended), 0, 'the game ended well');
  assert.equal(await page.isVisible('#ended'), true, 'the ending is shown');
  const beforeAgain = await keyWaits(page);
  await page.click('#again');
  await waitForKeyWait(page, beforeAgain);
  assert.equal(await page.isVisible('#ended'), false);
  const again = await readCanvas(page);
  assert.equal(differences(again.rgb, banner.rgb, 640).length, 0, 'the banner again');

  const seen = await page.evaluate(() => window.keysSeen);
  assert.deepEqual(seen.map((k) => k.key),
                   ['Enter', 'Enter', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'Enter',
                    expected.wrong, expected.right,
                    'Escape', 'Escape', 'F11', 'Shift', 'F12', 'Backspace', 'ArrowDown', 'y',
                    'Enter']);
  seen.forEach((k) => assert.equal(k.prevented, k.key !== 'Shift' && k.key !== 'F12', k.key));

  // The page asked for its own files only, and for each of the four it loads, once.
  const fetched = requests.filter((url) => !url.startsWith('data:'));
  for (const name of PAGE_FILES) {
    assert.equal(fetched.filter((url) => url === base + name).length, 1, `${name} asked for once`);
  }
  const allowed = [...PAGE_FILES, ...PAGE_EXTRAS].map((name) => base + name);
  fetched.forEach((url) => assert.ok(allowed.includes(url), `asked for ${url}`));
  const origin = base.slice(0, base.indexOf(PAGE_FOLDER));
  const servedPaths = served.map((request) => request.path);
  servedPaths.forEach((name) => assert.ok(allowed.includes(origin + name), `served ${name}`));
  for (const name of PAGE_FILES) {
    assert.equal(servedPaths.filter((p) => p === PAGE_FOLDER + name).length, 1, `${name} served once`);
  }
  assert.deepEqual(problems, [], 'nothing was logged as an error or a warning');

  console.log(`first canvas frame ${firstFrame.toFixed(0)} ms after navigation`);
  console.log(`busy share at the idle menu ${(idleShare * 100).toFixed(2)} %`);
  await context.close();
});

test('animation steps are one display frame each, and pauses and tunes keep the player\'s time',
     { timeout: 60000 }, async () => {
  const page = await browser.newPage();
  const problems = collectProblems(page);
  await page.goto(`${pageUrl(server, CHECK_FOLDER)}check.html`);
  // The sound starts on a gesture, as on the real page.
  await page.mouse.click(5, 5);
  await page.waitForFunction(() => window.checkReport !== undefined, null, { timeout: 30000 });
  const report = await page.evaluate(() => window.checkReport);
  const { paints, scheduled } = await page.evaluate(() => window.tolyPage.test);

  // Every step was painted in a display frame of its own, and no faster than one a frame.
  const stepPaints = paints.slice(0, report.steps.length);
  assert.equal(stepPaints.length, 30);
  stepPaints.slice(1).forEach((paint, n) =>
    assert.ok(paint > stepPaints[n], `step ${n + 1} painted after step ${n}: ${stepPaints}`));
  // Measured against the display's own frame (the median gap), not a fixed figure: on a busy
  // machine a late frame is followed by one on time, a little under a frame's length after it,
  // while two steps in one frame would come a fraction of a millisecond apart.
  const gaps = report.steps.slice(1).map((at, n) => at - report.steps[n]).sort((a, b) => a - b);
  const frame = gaps[Math.floor(gaps.length / 2)];
  assert.ok(frame < 40, `paced by display frames: ${gaps}`);
  assert.ok(gaps[0] >= frame / 2, `no two steps within half a frame: ${gaps}`);
  console.log(`animation steps ${gaps[0].toFixed(1)}–${gaps.at(-1).toFixed(1)} ms apart ` +
              `(median ${frame.toFixed(1)}); pause ${report.pauseMs.toFixed(0)} ms; ` +
              `tune ${report.tuneMs.toFixed(0)} ms`);

  // The counted pause lets exactly its ticks pass, in about their time.
  assert.equal(report.pauseTicks, 583);
  assert.ok(report.pauseMs > 950 && report.pauseMs < 1300, `pause of ${report.pauseMs} ms`);

  // The background tune: the game waited for room in the queue, and every note followed the one
  // before it tick for tick (T240, sixteenths: 48 notes of 63 + 9 ticks, normal music).
  assert.ok(report.queuedMs > 50, 'the full queue held the game up');
  assert.equal(scheduled.length, 96);
  scheduled.slice(1).forEach((element, n) => {
    const previous = scheduled[n];
    assert.equal(element.tick, previous.tick + previous.duration, `element ${n + 1} back to back`);
  });
  const tuneTicks = scheduled.at(-1).tick + scheduled.at(-1).duration - scheduled[0].tick;
  assert.ok(Math.abs(report.tuneMs - tuneTicks / TICKS_PER_SECOND * 1000) < 100,
            `the tune took ${report.tuneMs} ms for ${tuneTicks} ticks`);
  assert.deepEqual(problems, []);
  await page.close();
});

// The game played by taps alone on a phone: the keyboard shows by itself, nothing covers the
// picture, and every screen is the headless driver's.
async function playByTaps(viewport, label) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true,
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  const problems = collectProblems(page);
  await page.clock.setFixedTime(CLOCK_DATE);
  await page.goto(gameUrl());
  await waitForKeyWait(page, 0);
  const firstFrame = await page.evaluate(() => window.tolyPage.test.firstFrameAt);

  assert.equal(await page.isVisible('#keyboard'), true, `${label}: the keyboard shows by itself`);
  for (const name of SCREEN_KEY_NAMES) {
    assert.ok(await screenKey(page, name).isVisible(), `${label}: the key ${name}`);
  }
  const { canvas } = await assertPictureUncovered(page, label);
  if (viewport.width < viewport.height) {
    assert.ok(canvas.left === 0 && canvas.right === viewport.width,
              `${label}: the picture at full width`);
  } else {
    assert.ok(canvas.bottom - canvas.top >= viewport.height * 0.9,
              `${label}: the picture nearly full height`);
  }
  // Big enough for a small finger, and in the order of the alphabet, seven a row.
  const box = async (name) => screenKey(page, name).boundingBox();
  const [a, b, g, h, v, z, space] = await Promise.all(['A', 'B', 'G', 'H', 'V', 'Z', 'Space'].map(box));
  assert.ok(a.width >= 48 && a.height >= 48, `${label}: a letter key is ${a.width} x ${a.height}`);
  assert.ok(a.y === b.y && a.y === g.y && b.x > a.x && g.x > b.x, `${label}: A B ... G in a row`);
  assert.ok(h.y > a.y && v.y > h.y && z.y === v.y && space.y > z.y, `${label}: the rows in order`);

  const banner = await readCanvas(page);
  const bannerWrong = differences(banner.rgb, await decodePng(page, expected.banner), 640);
  assert.equal(bannerWrong.length, 0, `${label} banner: ${bannerWrong.length} pixels differ`);
  await tap(page, 'Enter');
  const beforeTitle = await keyWaits(page);
  await screenKey(page, 'Enter').tap();
  await waitForKeyWait(page, beforeTitle, 40000);
  assertShowsDump(await readCanvas(page), expected.menu, `${label} menu`);
  await tap(page, 'Space');
  const tapToShown = await page.evaluate(() =>
    window.tolyPage.test.lastShownAt - window.tolyPage.test.screenKeyTouchedAt);
  assertShowsDump(await readCanvas(page), expected.menuMoved, `${label} menu, cursor moved`);
  for (const name of ['Space', 'Space', 'Space', 'Enter']) await tap(page, name);
  assertShowsDump(await readCanvas(page), expected.chase, `${label} KEY CHASE`);
  await tap(page, expected.wrong.toUpperCase());
  assertShowsDump(await readCanvas(page), expected.chaseWrong, `${label} KEY CHASE, a wrong key`);
  await tap(page, expected.right.toUpperCase(), 20000);
  await page.waitForFunction((count) => window.tolyPage.test.scheduled.length >= count,
                             expected.sound.length, { timeout: 5000 });
  assertShowsDump(await readCanvas(page), expected.chaseRight, `${label} KEY CHASE, the next round`);
  await tap(page, 'Escape');
  await tap(page, 'Escape');
  let shot;
  do shot = await readCanvas(page); while (shot.cursorShown);
  assertShowsDump(shot, expected.quit, `${label} quit question`);
  await tap(page, 'Y');
  await screenKey(page, 'Enter').tap();
  await page.waitForFunction(() => window.tolyPage.test.ended !== null, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.tolyPage.test.ended), 0, `${label}: ended well`);
  assert.deepEqual(problems, [], `${label}: nothing was logged as an error or a warning`);
  await context.close();
  return { firstFrame, tapToShown };
}

test('on a touch screen the on-screen keyboard plays the game, upright and on its side',
     { timeout: 180000 }, async () => {
  const [portrait, landscape] = await Promise.all([
    playByTaps({ width: 390, height: 844 }, 'portrait'),
    playByTaps({ width: 844, height: 390 }, 'landscape'),
  ]);
  for (const [label, figures] of [['390 x 844', portrait], ['844 x 390', landscape]]) {
    console.log(`${label}: first canvas frame ${figures.firstFrame.toFixed(0)} ms after ` +
                `navigation, on-screen Space touched to the new picture on the canvas ` +
                `${figures.tapToShown.toFixed(1)} ms`);
  }
});

// The play by taps, as the headless driver plays it by keys alone: the intro screens, KEY CHASE
// chosen on the menu (a wrong letter, the right one and the jet), "down - UP" (a wrong box, the
// right box, the praise) and the quit question. `box` is the right answer box of the puzzle.
// A wrong box for the right box `box`: box 2 or 3, so that a tap on it moves the cursor first.
const wrongBoxFor = (box) => (box === 2 ? 3 : 2);

const tapPlayScript = (wrong, right, box) => {
  const wrongBox = wrongBoxFor(box);
  const spaces = (count) => 'key space\n'.repeat(count);
  return `
clock ${CLOCK}
freeze on
idle
shot banner.png
key enter
idle
shot instructions.png
key enter
idle
wait 1500
dump menu.raw
key space space space space enter
idle
dump chase.raw
type ${wrong}
idle
dump chase-wrong.raw
type ${right}
idle
wait 1500
dump chase-right.raw
key esc
idle
dump menu-again.raw
key space enter
idle
dump match.raw
${spaces(wrongBox - 1)}key enter
idle
dump match-wrong.raw
${spaces((box - wrongBox + 3) % 3)}key enter
# the jet's last step: 118 steps of 10 ticks, the last put at 1170 ticks
wait 2017
dump praise.raw
idle
dump match-next.raw
key esc
idle
key esc
idle
dump quit.raw
type y
key enter
`;
};

// The right box of the first "down - UP" puzzle after the KEY CHASE rounds: the one box after
// which the game plays more than the retry tune.
function findRightBox() {
  const script = tapPlayScript(expected.wrong, expected.right, 1);
  const toPuzzle = script.slice(0, script.indexOf('dump match.raw'));
  const scripts = [1, 2, 3].map((box) =>
    `${toPuzzle}${'key space\n'.repeat(box - 1)}key enter\nidle\nwait 3000\n`);
  return mostNotes(work, scripts, 'box') + 1;
}

// Taps the middle of screen pixel (x, y) on the picture and waits until the game waits for the
// next key; resolves to the time from the touch to the picture it brought on the canvas. The two
// clocks read whole milliseconds here, so a quick answer can read 0: that the tap brought a new
// picture is told by the count of pictures shown.
async function tapPicture(page, x, y, timeout = 10000) {
  const before = await keyWaits(page);
  const framesBefore = await page.evaluate(() => window.tolyPage.test.frames);
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + (x + 0.5) * box.width / 320,
                             box.y + (y + 0.5) * box.height / 200);
  await waitForKeyWait(page, before, timeout);
  const { frames, toShown } = await page.evaluate(() => ({
    frames: window.tolyPage.test.frames,
    toShown: window.tolyPage.test.lastShownAt - window.tolyPage.test.pictureTouchedAt,
  }));
  assert.ok(frames > framesBefore, `a new picture after the tap at ${x}, ${y}`);
  return toShown;
}

test('on a phone, taps on the picture and the on-screen keys play the game', { timeout: 120000 },
     async () => {
  const box = findRightBox();
  writeFileSync(path.join(work, 'taps.txt'), tapPlayScript(expected.wrong, expected.right, box));
  execFileSync(BINARY, ['--headless', '--script', 'taps.txt'], { cwd: work, stdio: 'inherit' });
  const dump = (name) => readFileSync(path.join(work, name));
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             hasTouch: true, isMobile: true,
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  const problems = collectProblems(page);
  await page.clock.setFixedTime(CLOCK_DATE);
  await page.goto(gameUrl());
  await waitForKeyWait(page, 0);
  // Every picture the page hands to the canvas, the last two kept: the one before the next
  // puzzle is the praise with the jet at the end of its flight.
  await page.evaluate(() => {
    const shown = { previous: null, current: null };
    const show = window.tolyPage.show;
    window.tolyPage.show = function (pixels, width, height, cursor) {
      show.call(this, pixels, width, height, cursor);
      shown.previous = shown.current;
      shown.current = { width, pixels: pixels.slice() };
    };
    window.shownBefore = () => {
      const { width, pixels } = shown.previous;
      let binary = '';
      for (let i = 0; i < pixels.length; i += 4) {
        binary += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
      }
      return { width, height: 200, rgb: btoa(binary), cursorShown: false };
    };
  });

  const banner = await readCanvas(page);
  assert.equal(differences(banner.rgb, await decodePng(page, dump('banner.png')), 640).length, 0,
               'banner');
  // The text screens are 640 pixels across; a tap is in the game's 320 x 200 all the same.
  await tapPicture(page, 319, 199);
  const instructions = await readCanvas(page);
  assert.equal(instructions.width, 640);
  assert.equal(differences(instructions.rgb, await decodePng(page, dump('instructions.png')), 640)
    .length, 0, 'instructions after a tap on the banner');
  await tapPicture(page, 0, 0, 40000);
  assertShowsDump(await readCanvas(page), dump('menu.raw'), 'menu after a tap on the instructions');

  const itemToShown = await tapPicture(page, 210, 35);  // KEY CHASE
  assertShowsDump(await readCanvas(page), dump('chase.raw'), 'KEY CHASE, tapped on the menu');
  await tap(page, expected.wrong.toUpperCase());
  assertShowsDump(await readCanvas(page), dump('chase-wrong.raw'), 'KEY CHASE, a wrong key');
  await tap(page, expected.right.toUpperCase(), 20000);
  assertShowsDump(await readCanvas(page), dump('chase-right.raw'), 'KEY CHASE, the next round');
  // A tap on KEY CHASE's picture does nothing: no new picture, no sound (once the right-answer
  // tune has played out).
  await page.waitForFunction(() => {
    const { scheduled } = window.tolyPage.test;
    const last = scheduled[scheduled.length - 1];
    return window.tolyPage.ticksDue() > last.tick + last.duration + 60;
  }, null, { timeout: 10000 });
  const quiet = () => page.evaluate(() => [window.tolyPage.test.frames,
                                           window.tolyPage.test.scheduled.length]);
  const beforeTap = await quiet();
  const canvasBox = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(canvasBox.x + canvasBox.width / 2, canvasBox.y + canvasBox.height / 2);
  await page.waitForTimeout(300);
  assert.deepEqual(await quiet(), beforeTap, 'a tap on KEY CHASE changes nothing');
  await tap(page, 'Escape');
  assertShowsDump(await readCanvas(page), dump('menu-again.raw'), 'the menu again');

  await tapPicture(page, 80, 75);  // "  down - UP "
  assertShowsDump(await readCanvas(page), dump('match.raw'), 'down - UP, tapped on the menu');
  const wrongBox = wrongBoxFor(box);
  const boxToShown = await tapPicture(page, (wrongBox - 1) * 113 + 40, 150);
  assertShowsDump(await readCanvas(page), dump('match-wrong.raw'), 'a tap on a wrong box');
  await tapPicture(page, (box - 1) * 113 + 40, 150, 20000);
  const praise = await page.evaluate(() => window.shownBefore());
  assertShowsDump({ ...praise, rgb: Buffer.from(praise.rgb, 'base64') }, dump('praise.raw'),
                  'the praise after a tap on the right box');
  assertShowsDump(await readCanvas(page), dump('match-next.raw'), 'the next puzzle');

  await tap(page, 'Escape');
  await tap(page, 'Escape');
  let shot;
  do shot = await readCanvas(page); while (shot.cursorShown);
  assertShowsDump(shot, dump('quit.raw'), 'quit question');
  await tap(page, 'Y');
  await screenKey(page, 'Enter').tap();
  await page.waitForFunction(() => window.tolyPage.test.ended !== null, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.tolyPage.test.ended), 0, 'ended well');
  assert.deepEqual(problems, [], 'nothing was logged as an error or a warning');
  await context.close();
  console.log(`390 x 844: a tap on the picture to the new picture on the canvas: on a menu ` +
              `item ${itemToShown.toFixed(1)} ms (KEY CHASE drawn), on a letter match box ` +
              `${boxToShown.toFixed(1)} ms`);
});

test('keys pressed before the game has loaded are kept and acted on, on a site with no service worker',
     { timeout: 60000 }, async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = collectProblems(page);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/toly.js', async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(gameUrl().replace('127.0.0.1', OTHER_HOST), { waitUntil: 'commit' });
  await page.waitForFunction(() => window.tolyPage !== undefined, null, { timeout: 10000 });
  assert.equal(await page.evaluate(() => window.isSecureContext), false, 'not a secure context');
  // Shift is none of the game's keys: it must not reach the game as the letters of its name.
  await page.keyboard.press('Shift');
  await page.keyboard.press('Enter');
  await clickInCorner(page, '#keyboard-button');
  await screenKey(page, 'Enter').click();
  await clickInCorner(page, '#keyboard-button');
  assert.equal(await page.evaluate(() => window.tolyPage.test.moduleReady ||
                                         window.tolyPage.test.frames > 0), false,
               'the keys came before the module');
  release();
  // Both Enters are taken: the intro screens and the title go by, up to the menu.
  await waitForKeyWait(page, 0, 40000);
  assertShowsDump(await readCanvas(page), expected.menu, 'menu after the early keys');
  assert.equal(await page.evaluate(async () => navigator.serviceWorker === undefined ||
                                               (await navigator.serviceWorker.getRegistrations())
                                                 .length === 0), true, 'no service worker');
  assert.deepEqual(problems, []);
  await context.close();
});

test('when the game cannot load, the page says so in words and what to try', { timeout: 60000 },
     async () => {
  const wasm = readFileSync(path.join(WEB_DIR, 'toly.wasm'));
  const cases = [
    { label: 'toly.wasm is missing', file: 'toly.wasm',
      answer: (route) => route.fulfill({ status: 404, body: 'not found' }) },
    { label: 'toly.wasm is cut short', file: 'toly.wasm',
      answer: (route) => route.fulfill({ status: 200, contentType: 'application/wasm',
                                         body: wasm.subarray(0, wasm.length >> 1) }) },
    { label: 'toly.wasm is aborted', file: 'toly.wasm',
      answer: (route) => route.abort('connectionreset') },
    { label: 'toly.js is missing', file: 'toly.js',
      answer: (route) => route.fulfill({ status: 404, body: 'not found' }) },
  ];
  for (const { label, file, answer } of cases) {
    console.log(label);
    const context = await browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.route(`**/${file}`, answer);
    await page.goto(gameUrl(), { waitUntil: 'commit' });
    await page.waitForSelector('#message', { state: 'visible', timeout: 10000 });
    const words = await page.textContent('#message');
    assert.ok(words.includes(file), `${label}: the message names ${file}: ${words}`);
    assert.match(words, /reload the page/i, `${label}: the message says what to try`);
    assert.equal(await page.isVisible('#message button'), true, `${label}: a button to reload`);
    await context.close();
  }
});

test('once opened, the page plays with no network, and a new build replaces its cache',
     { timeout: 60000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             hasTouch: true, isMobile: true });
  const cacheNames = async (page) => page.evaluate(() => caches.keys());
  const version = /VERSION = '([^']+)'/.exec(readFileSync(path.join(WEB_DIR, 'sw.js')))[1];
  let page = await context.newPage();
  const problems = collectProblems(page);
  await page.goto(gameUrl());
  await waitForKeyWait(page, 0);
  const banner = await readCanvas(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The cache is named after the page's folder as well as after its build.
  const cacheName = (build) => `toly ${gameUrl()} ${build}`;
  assert.deepEqual(await cacheNames(page), [cacheName(version)]);
  const cached = await page.evaluate(async (name) =>
    (await (await caches.open(name)).keys()).map((request) => request.url), cacheName(version));
  const wanted = [...PAGE_FILES, ...PAGE_EXTRAS.filter((name) => name !== 'sw.js')];
  assert.deepEqual(cached.sort(), wanted.map((name) => gameUrl() + name).sort());

  // No network: the reload comes from the cache and plays.
  const servedBefore = served.length;
  await context.setOffline(true);
  await page.reload();
  await waitForKeyWait(page, 0);
  assert.equal(differences((await readCanvas(page)).rgb, banner.rgb, 640).length, 0,
               'the banner, offline');
  await tap(page, 'Enter');
  assert.ok(differences((await readCanvas(page)).rgb, banner.rgb, 640).length > 0,
            'Enter goes on, offline');
  assert.equal(served.length, servedBefore, 'nothing reached the server');
  assert.deepEqual(problems, []);

  // A new build: its service worker takes over once the old page is closed, and its cache
  // replaces the old one.
  await context.setOffline(false);
  serviceWorkerVersion = 'next-build';
  try {
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const next = registration.installing ?? registration.waiting;
      if (next === null || next.state === 'installed') return;
      await new Promise((resolve) => next.addEventListener('statechange', () => {
        if (next.state === 'installed') resolve();
      }));
    });
    await page.close();
    // Looked at from a page of the same site outside the game's folder, which the service
    // worker does not serve, so it does not hold the new one back.
    page = await context.newPage();
    await page.goto(gameUrl().replace(PAGE_FOLDER, '/outside'));
    let names = [];
    for (let tries = 0; tries < 100; ++tries) {
      names = await cacheNames(page);
      if (names.length === 1 && names[0] === cacheName('next-build')) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.deepEqual(names, [cacheName('next-build')]);
  } finally {
    serviceWorkerVersion = null;
  }
  await context.close();
});
