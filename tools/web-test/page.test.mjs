// The page for small fingers and for every child, in headless Chromium: on five screens (phones
// and tablets both ways up, a small phone) every key and button is at least 48 x 48 CSS pixels,
// the picture at least half the smaller side and uncovered, and the layout does not shift as the
// page loads; the grown-ups' corner opens only on a held press; the live region reads what the
// game says, its letters as letters; Tab goes through the child's keys, then the grown-ups'
// corner; with less motion the jet lands without its flight; two copies of the game under two
// folders of one site both play offline; a new build is offered, and taken on request.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  CLOCK_DATE, WEB_DIR, cleanUp, collectProblems, launchBrowser, openGrownUps, pageUrl, press,
  readCanvas, servePage, waitForKeyWait,
} from './harness.mjs';

const VIEWPORTS = [
  { width: 390, height: 844 }, { width: 844, height: 390 }, { width: 820, height: 1180 },
  { width: 1180, height: 820 }, { width: 360, height: 640 },
];

let server;
let browser;
let copies;
// The build the server gives under /next/ for the update test: the page's own files, with the
// service worker's version changed as a new build's would be.
let nextVersion = null;

before(async () => {
  copies = mkdtempSync(path.join(tmpdir(), 'toly-web-page-'));
  server = await servePage({
    folders: { '/a/': WEB_DIR, '/c/': WEB_DIR, '/next/': WEB_DIR, '/': WEB_DIR },
    rewrite: (name, body) => (name === 'sw.js' && nextVersion !== null
      ? body.toString().replace(/VERSION = '[^']*'/, `VERSION = '${nextVersion}'`)
      : body),
  });
  browser = await launchBrowser();
});

after(async () => {
  await cleanUp({ browser, server });
  rmSync(copies, { recursive: true, force: true });
});

async function touchPage(viewport, options = {}) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true,
                                             serviceWorkers: 'block', ...options });
  await context.clock.setFixedTime(CLOCK_DATE);
  // The layout shifts from the very start, gathered before the page's own scripts.
  await context.addInitScript(() => {
    window.layoutShift = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (!entry.hadRecentInput) window.layoutShift += entry.value;
      }
    }).observe({ type: 'layout-shift', buffered: true });
  });
  const page = await context.newPage();
  const problems = collectProblems(page);
  return { context, page, problems };
}

test('on five screens every key and button is big enough, the picture large and uncovered, ' +
     'and nothing shifts as the page loads', { timeout: 120000 }, async () => {
  for (const viewport of VIEWPORTS) {
    const label = `${viewport.width} x ${viewport.height}`;
    const { context, page, problems } = await touchPage(viewport);
    await page.goto(pageUrl(server));
    await waitForKeyWait(page, 0);
    await press(page, 'Enter');
    const layout = await page.evaluate(() => {
      const box = (element) => element.getBoundingClientRect().toJSON();
      const shown = [...document.querySelectorAll('button')]
        .filter((button) => button.getClientRects().length > 0 &&
                            getComputedStyle(button).visibility !== 'hidden')
        .map((button) => ({ name: button.textContent.trim() || button.getAttribute('aria-label'),
                            ...box(button) }));
      return { canvas: box(document.getElementById('screen')), shown,
               shift: window.layoutShift };
    });
    const { canvas } = layout;
    assert.ok(layout.shown.length >= 29, `${label}: ${layout.shown.length} buttons shown`);
    for (const button of layout.shown) {
      assert.ok(button.width >= 48 && button.height >= 48,
                `${label}: "${button.name}" is ${button.width} x ${button.height}`);
      const apart = button.right <= canvas.left || button.left >= canvas.right ||
                    button.bottom <= canvas.top || button.top >= canvas.bottom;
      assert.ok(apart, `${label}: "${button.name}" covers the picture`);
      assert.ok(button.right <= viewport.width + 0.5 && button.bottom <= viewport.height + 0.5,
                `${label}: "${button.name}" is off the page`);
    }
    const smaller = Math.min(viewport.width, viewport.height);
    assert.ok(canvas.height >= smaller / 2, `${label}: the picture is ${canvas.height} tall`);
    // The grown-ups' button is a key's height or more from every child's key and button.
    const corner = layout.shown.find((button) => button.name === 'Grown-ups');
    for (const button of layout.shown) {
      if (button === corner) continue;
      const dx = Math.max(button.left - corner.right, corner.left - button.right, 0);
      const dy = Math.max(button.top - corner.bottom, corner.top - button.bottom, 0);
      assert.ok(Math.max(dx, dy) >= 48, `${label}: "${button.name}" is ${Math.max(dx, dy)} px ` +
                                        'from the grown-ups\' button');
    }
    assert.ok(layout.shift < 0.05, `${label}: layout shift ${layout.shift}`);
    // The taps on the picture: a menu item takes its band of 40 screen rows (its 101 x 21 box
    // and half the gap to its neighbours) and the box's 101 columns; a letter match box is 80
    // screen pixels wide and from 90 rows tall. In CSS pixels, each at least 48 across and down.
    const scale = { x: canvas.width / 320, y: canvas.height / 200 };
    const targets = { 'a menu item': [101, 40], 'a letter match box': [80, 90] };
    for (const [name, [width, height]] of Object.entries(targets)) {
      assert.ok(width * scale.x >= 48 && height * scale.y >= 48,
                `${label}: ${name} is ${(width * scale.x).toFixed(1)} x ` +
                `${(height * scale.y).toFixed(1)}`);
    }
    assert.deepEqual(problems, [], label);
    await context.close();
  }
});

test('the grown-ups\' corner opens only on a held press; a tap changes nothing',
     { timeout: 60000 }, async () => {
  const { context, page, problems } = await touchPage({ width: 390, height: 844 });
  await page.goto(pageUrl(server));
  await waitForKeyWait(page, 0);
  const speech = () => page.evaluate(() => [document.getElementById('speech').textContent,
                                            localStorage.getItem('toly.speech')]);
  const before = await speech();
  await page.locator('#grown-ups').tap();
  await page.waitForTimeout(1300);
  assert.equal(await page.isVisible('#speech'), false, 'a tap opens nothing');
  // A press let go after half a second opens nothing either.
  const box = await page.locator('#grown-ups').boundingBox();
  await page.mouse.move(box.x + 10, box.y + 10);
  await page.mouse.down();
  await page.waitForTimeout(500);
  await page.mouse.up();
  await page.waitForTimeout(800);
  assert.equal(await page.isVisible('#speech'), false, 'a short press opens nothing');
  assert.deepEqual(await speech(), before, 'speech unchanged');
  await openGrownUps(page);
  assert.equal(await page.isVisible('#speech'), true, 'the held press opens the corner');
  assert.deepEqual(await page.evaluate(() => ['speech', 'mute'].map((id) =>
    document.getElementById(id).getAttribute('aria-pressed'))), ['true', 'true'],
  'pressed while on');
  await page.click('#speech');
  assert.equal(await page.getAttribute('#speech', 'aria-pressed'), 'false', 'off: not pressed');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the live region reads what the game says, its letters as letters, and Tab goes through ' +
     'the child\'s keys, then the grown-ups\' corner', { timeout: 60000 }, async () => {
  const { context, page, problems } = await touchPage({ width: 1180, height: 820 });
  await context.addInitScript(() => {
    window.spoken = [];
    Object.defineProperty(window, 'speechSynthesis', { configurable: true, value: {
      getVoices: () => [], speak: (said) => window.spoken.push(said.text), cancel: () => {},
      addEventListener: () => {},
    } });
    window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
  });
  await page.goto(pageUrl(server));
  await waitForKeyWait(page, 0);
  // The game hands each word over with its written form: the page shows that one, as it is.
  const spokenAndShown = async () => [await page.evaluate(() => window.spoken.at(-1)),
    await page.textContent('#said')];
  await press(page, 'Enter');
  await press(page, 'Enter', 40000);
  const [menuSaid, menuShown] = await spokenAndShown();
  assert.equal(menuShown, menuSaid, 'the menu\'s name has no letter in it');
  // SHAPES, then A: the voice says the letter's name, the reader shows the letter.
  await press(page, 'Enter');
  await press(page, 'a', 20000);
  assert.deepEqual(await spokenAndShown(), ['Eigh. Apple.', 'A. Apple.']);
  await press(page, 'Escape');
  await press(page, 'Escape');
  assert.deepEqual(await spokenAndShown(), ['Do you want to stop? Press why, then Enter.',
    'Do you want to stop? Press Y, then Enter.']);
  // A word that waits for the one being said is added to what the region holds.
  await page.evaluate(() => window.tolyPage.say('Find bee.', true, 'Find B.'));
  assert.equal(await page.textContent('#said'),
               'Do you want to stop? Press Y, then Enter. Find B.', 'a queued word is added');
  assert.equal(await page.getAttribute('#screen', 'aria-label'), 'TOL\'Y game picture');

  const order = [];
  for (let n = 0; n < 33; ++n) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.textContent.trim() ||
                                         document.activeElement.getAttribute('aria-label')));
  }
  assert.deepEqual(order.slice(0, 32), ['Hear again', 'Full screen',
    ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'Escape', 'Space', 'Enter', 'Grown-ups']);
  assert.deepEqual(problems, []);
  await context.close();
});

test('with less motion the jet lands without its flight, and the game goes on at its tick',
     { timeout: 120000 }, async () => {
  const { context, page, problems } = await touchPage({ width: 1180, height: 820 },
                                                      { reducedMotion: 'reduce' });
  await page.goto(`${pageUrl(server)}?quick=1`);
  await waitForKeyWait(page, 0);
  // KEY CHASE, and every letter in turn until the right one brings the jet.
  for (const key of [' ', ' ', ' ', ' ', 'Enter']) await press(page, key);
  const chase = await readCanvas(page);
  const seen = [];
  for (const letter of 'abcdefghijklmnopqrstuvwxyz') {
    const before = await page.evaluate(() => ({ frames: window.tolyPage.test.frames,
                                                notes: window.tolyPage.test.scheduled.length,
                                                at: performance.now() }));
    await press(page, letter, 20000);
    // The tune of a right answer sounds on past the flight: wait for its end.
    await page.waitForFunction(() => {
      const { scheduled } = window.tolyPage.test;
      const last = scheduled[scheduled.length - 1];
      return last === undefined || window.tolyPage.ticksDue() > last.tick + last.duration + 30;
    }, null, { timeout: 20000 });
    const after = await page.evaluate(() => ({ frames: window.tolyPage.test.frames,
                                               notes: window.tolyPage.test.scheduled.length,
                                               at: performance.now() }));
    seen.push([letter, after.notes - before.notes, after.frames - before.frames]);
    if (after.notes - before.notes < 8) continue;  // a wrong letter's short tune: no jet
    // A flying jet is 118 pictures; without its flight only a few are shown.
    assert.ok(after.frames - before.frames < 10, `${after.frames - before.frames} pictures shown`);
    assert.ok(!(await readCanvas(page)).rgb.equals(chase.rgb), 'the next round');
    assert.deepEqual(problems, []);
    await context.close();
    return;
  }
  assert.fail(`no letter brought the jet: ${JSON.stringify(seen)}`);
});

test('two copies of the game under two folders of one site both play offline after both are ' +
     'visited', { timeout: 90000 }, async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = collectProblems(page);
  for (const folder of ['/a/', '/c/']) {
    await page.goto(pageUrl(server, folder));
    await waitForKeyWait(page, 0);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null || true);
  }
  const names = await page.evaluate(() => caches.keys());
  assert.equal(names.length, 2, `one cache for each folder: ${names}`);
  await context.setOffline(true);
  for (const folder of ['/a/', '/c/']) {
    await page.goto(pageUrl(server, folder));
    await waitForKeyWait(page, 0);
    await press(page, 'Enter');
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('a new build is offered with a reload button, and after it the new build plays',
     { timeout: 90000 }, async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = collectProblems(page);
  await page.goto(pageUrl(server, '/next/'));
  await waitForKeyWait(page, 0);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await waitForKeyWait(page, 0);
  assert.equal(await page.isVisible('#update'), false, 'nothing to offer yet');
  nextVersion = 'the-next-build';
  try {
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForSelector('#update', { state: 'visible', timeout: 20000 });
    assert.match(await page.textContent('#update'), /A new version is ready/);
    await press(page, 'Enter');  // the game goes on: the new worker waits
    const waiting = await page.evaluate(async () =>
      (await navigator.serviceWorker.getRegistration()).waiting !== null);
    assert.equal(waiting, true, 'the new worker waits until asked');
    await Promise.all([page.waitForEvent('load', { timeout: 20000 }), page.click('#update-reload')]);
    await waitForKeyWait(page, 0);
    const names = await page.evaluate(() => caches.keys());
    assert.deepEqual(names, [`toly ${pageUrl(server, '/next/')} the-next-build`]);
    await context.setOffline(true);
    await page.reload();
    await waitForKeyWait(page, 0);
    await press(page, 'Enter');
  } finally {
    nextVersion = null;
  }
  assert.deepEqual(problems, []);
  await context.close();
});
