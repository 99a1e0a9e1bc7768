// The page's journal of answers in headless Chromium: the answers handed to the page reach its
// IndexedDB store with the window's fields and the child chosen in the grown-ups' corner, survive
// a reload, and show in the parent's picture, which the game's own code draws (the letters'
// squares in the colours of their states, the mix-ups in words); "Forget this child", inside the
// corner that opens only on a held press, clears that child's answers and no other's.
//
// Environment: TOLY_WEB_DIR (the built page, build/web), CHROMIUM (the browser).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  CLOCK_DATE, cleanUp, collectProblems, launchBrowser, openGrownUps, pageUrl, press, servePage,
  waitForKeyWait,
} from './harness.mjs';

let server;
let browser;

before(async () => {
  server = await servePage();
  browser = await launchBrowser();
});

after(async () => {
  await cleanUp({ browser, server });
});

const DAY_MS = 24 * 60 * 60 * 1000;
// The colours of the picture's squares: known light green, learning yellow, not yet seen dark
// grey, as the game's palette gives them.
const KNOWN = [85, 255, 85];
const LEARNING = [255, 255, 85];
const NOT_YET_SEEN = [85, 85, 85];

async function waitForModule(page) {
  await page.waitForFunction(() => window.tolyPage.test.moduleReady, null, { timeout: 30000 });
}

// Every kept answer, straight from IndexedDB, without the page's own code.
function storedAnswers(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('toly-journal');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const all = request.result.transaction('answers').objectStore('answers').getAll();
      all.onsuccess = () => {
        request.result.close();
        resolve(all.result);
      };
    };
  }));
}

// The colour of the middle of a letter's square's top-left corner on the parent's picture: the
// squares are 32 x 36 screen pixels, nine a row, 3 apart, from (4, 14).
async function squareColours(page, letters) {
  return page.evaluate((wanted) => {
    // Read through a copy, so the page's own canvas never serves a readback.
    const canvas = document.getElementById('progress');
    const copy = new OffscreenCanvas(canvas.width, canvas.height);
    const drawing = copy.getContext('2d', { willReadFrequently: true });
    drawing.drawImage(canvas, 0, 0);
    return [...wanted].map((letter) => {
      const index = letter.charCodeAt(0) - 65;
      const x = 4 + (index % 9) * 35 + 2;
      const y = 14 + Math.floor(index / 9) * 39 + 2;
      return [...drawing.getImageData(x, y, 1, 1).data.slice(0, 3)];
    });
  }, letters);
}

// Chooses a child in the open corner and waits for the picture of that child.
async function choose(page, name) {
  const shown = await page.evaluate(() => window.tolyPage.test.progressShown);
  await page.selectOption('#child', name);
  await page.waitForFunction((count) => window.tolyPage.test.progressShown > count, shown,
                             { timeout: 5000 });
}

test('answers reach IndexedDB for the child chosen, survive a reload, show in the parent\'s ' +
     'picture, and "Forget this child" clears that child\'s alone', { timeout: 120000 },
async () => {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.clock.setFixedTime(CLOCK_DATE);
  const page = await context.newPage();
  const problems = collectProblems(page);
  await page.goto(pageUrl(server));
  await waitForModule(page);

  // The corner, the child picker and the forgetting are behind the held press.
  assert.equal(await page.isVisible('#forget-child'), false, 'hidden until the hold');
  await openGrownUps(page);
  await page.fill('#new-child', 'Ann');
  await page.click('#add-child');
  assert.equal(await page.inputValue('#child'), 'Ann');
  await page.click('#parents-close');

  const record = (answers) => page.evaluate((list) => Promise.all(
    list.map((answer) => window.tolyPage.recordAnswer(answer))), answers);
  const answer = (asked, given, right, firstTry) => ({
    activity: 'key-chase', asked, given, right, firstTry, milliseconds: 1500,
  });
  // A found at the first try three times on two days: known. B given as D twice at the first try,
  // then found: learning, and the mix-up D for B.
  assert.deepEqual(await record([answer(1, 'a', true, true), answer(1, 'a', true, true),
                                 answer(2, 'd', false, true), answer(2, 'b', true, false)]),
                   [true, true, true, true]);
  await context.clock.setFixedTime(new Date(CLOCK_DATE.getTime() + DAY_MS));
  await record([answer(1, 'A', true, true), answer(2, 'd', false, true)]);
  // The family's own journal (no name), in the same store.
  await openGrownUps(page);
  await choose(page, '');
  await page.click('#parents-close');
  await record([{ activity: 'down-up', asked: 11, given: 'K', right: true, firstTry: true,
                  milliseconds: 900 }]);

  const stored = await storedAnswers(page);
  assert.equal(stored.length, 7);
  assert.deepEqual(stored[0], {
    when_ms: CLOCK_DATE.getTime(), utc_offset_minutes: -CLOCK_DATE.getTimezoneOffset(),
    child: 'Ann', activity: 'key-chase', asked: 'A', given: 'a', right: true, first_try: true,
    milliseconds: 1500,
  });
  assert.deepEqual(stored.map((entry) => entry.child),
                   ['Ann', 'Ann', 'Ann', 'Ann', 'Ann', 'Ann', '']);

  // After a reload the answers are still there, and the picture shows them.
  await page.reload();
  await waitForModule(page);
  assert.equal((await storedAnswers(page)).length, 7, 'kept over the reload');
  await openGrownUps(page);
  await choose(page, 'Ann');
  assert.deepEqual(await squareColours(page, 'ABCK'), [KNOWN, LEARNING, NOT_YET_SEEN,
                                                       NOT_YET_SEEN]);
  const words = await page.textContent('#progress-words');
  assert.match(words, /Known: A\. Learning: B\. Not yet seen: C, D,/);
  assert.match(words, /Mix-up: D for B, 2 times\./);
  await choose(page, '');
  assert.deepEqual(await squareColours(page, 'ABK'), [NOT_YET_SEEN, NOT_YET_SEEN, LEARNING]);

  // Forgetting asks once more; only its second button forgets, and only the child chosen.
  await choose(page, 'Ann');
  await page.click('#forget-child');
  assert.equal((await storedAnswers(page)).length, 7, 'the first button alone forgets nothing');
  await page.click('#forget-yes');
  await page.waitForFunction(() => window.tolyPage.test.forgotten === 1, null, { timeout: 5000 });
  assert.deepEqual((await storedAnswers(page)).map((entry) => entry.child), ['']);
  assert.equal(await page.inputValue('#child'), '', 'the family again');
  assert.deepEqual(await page.$$eval('#child option', (options) => options.map((o) => o.value)),
                   [''], 'Ann is no longer offered');
  await page.reload();
  await waitForModule(page);
  assert.deepEqual((await storedAnswers(page)).map((entry) => entry.child), ['']);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a key in the page\'s KEY CHASE reaches IndexedDB as an answer, with the game\'s fields',
     { timeout: 120000 }, async () => {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.clock.setFixedTime(CLOCK_DATE);
  const page = await context.newPage();
  const problems = collectProblems(page);
  await page.goto(`${pageUrl(server)}?quick=1`);
  await waitForModule(page);
  await waitForKeyWait(page, 0, 30000);
  // KEY CHASE is the fifth item in the menu's order; a digit is a wrong answer there, kept.
  for (const key of [' ', ' ', ' ', ' ', 'Enter']) await press(page, key);
  // (The page opens its store with the first answer: nothing may open it before.)
  await press(page, '7');
  await page.waitForFunction(() => new Promise((resolve) => {
    const request = indexedDB.open('toly-journal');
    request.onsuccess = () => {
      const count = request.result.transaction('answers').objectStore('answers').count();
      count.onsuccess = () => {
        request.result.close();
        resolve(count.result > 0);
      };
    };
  }), null, { timeout: 5000 });
  const stored = await storedAnswers(page);
  assert.equal(stored.length, 1);
  const [answer] = stored;
  assert.match(answer.asked, /^[A-Z]$/);
  assert.deepEqual({ ...answer, asked: 'any', milliseconds: 'any' }, {
    when_ms: CLOCK_DATE.getTime(), utc_offset_minutes: -CLOCK_DATE.getTimezoneOffset(),
    child: '', activity: 'key-chase', asked: 'any', given: '7', right: false, first_try: true,
    milliseconds: 'any',
  });
  assert.ok(Number.isInteger(answer.milliseconds) && answer.milliseconds >= 0);
  assert.deepEqual(problems, []);
  await context.close();
});
