// The page's practice in headless Chromium, from the answers a child gave on earlier days and
// that the page kept in IndexedDB: with "the ones not yet known more often" chosen in the
// grown-ups' corner, KEY CHASE asks the letters still being learnt far more often than the known
// ones; with "at random" it asks what the headless driver asks, whatever the journal holds.
//
// Environment: TOLY_WEB_DIR (the built page, build/web), TOLY_BINARY (the native toly with the
// headless driver), CHROMIUM (the browser).
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  CLOCK, CLOCK_DATE, cleanUp, collectProblems, launchBrowser, openGrownUps, pageUrl, press,
  readAudioLog, runDriver, servePage, waitForKeyWait, workFolder,
} from './harness.mjs';

let server;
let browser;
let work;

before(async () => {
  work = workFolder('practice');
  server = await servePage();
  browser = await launchBrowser();
});

after(() => cleanUp({ browser, server, work }));

const DAY_MS = 24 * 60 * 60 * 1000;
const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
const LEARNING = 'KQ';
const ROUNDS = 36;
// How far apart the rounds' times are: a little over 7 s, so that their hundredths differ.
const ROUND_MS = 7310;

// A journal of two earlier days: every letter found at the first try twice on each (known), but
// K and Q missed at the first try (d for K, o for Q) and then found (learning).
function earlierAnswers(now) {
  const answers = [];
  for (const daysAgo of [3, 2]) {
    const offset = -new Date(now - daysAgo * DAY_MS).getTimezoneOffset();
    for (const letter of LETTERS) {
      const learning = LEARNING.includes(letter);
      for (let time = 0; time < 2; ++time) {
        const entry = (given, right, firstTry) => ({
          when_ms: now - daysAgo * DAY_MS + answers.length * 1000, utc_offset_minutes: offset,
          child: '', activity: 'key-chase', asked: letter, given, right, first_try: firstTry,
          milliseconds: 1200,
        });
        if (learning) answers.push(entry(letter === 'K' ? 'd' : 'o', false, true));
        answers.push(entry(letter.toLowerCase(), true, !learning));
      }
    }
  }
  return answers;
}

// Puts `answers` into the page's IndexedDB store, as the page keeps them, and counts the store.
function putAnswers(page, answers) {
  return page.evaluate((list) => new Promise((resolve, reject) => {
    const request = indexedDB.open('toly-journal', 1);
    request.onupgradeneeded = () => {
      request.result.createObjectStore('answers', { autoIncrement: true }).createIndex('child',
                                                                                     'child');
    };
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const database = request.result;
      const write = database.transaction('answers', 'readwrite');
      for (const entry of list) write.objectStore('answers').add(entry);
      write.oncomplete = () => {
        const count = database.transaction('answers').objectStore('answers').count();
        count.onsuccess = () => {
          database.close();
          resolve(count.result);
        };
      };
      write.onerror = () => reject(write.error);
    };
  }), answers);
}

// The letter the round on the screen asks, from what the game just said ("Find K.", after the
// praise of the round before).
async function askedLetter(page) {
  const said = await page.textContent('#said');
  const found = /Find ([A-Z])\.$/.exec(said);
  assert.ok(found, `a round's question: "${said}"`);
  return found[1];
}

// Opens the page with the earlier answers kept and the choice of letters made in the corner,
// then starts KEY CHASE (the menu's fifth item) and resolves once its first round waits.
async function chaseWith(context, practiceLabel) {
  const page = await context.newPage();
  const problems = collectProblems(page);
  await page.goto(`${pageUrl(server)}?quick=1`);
  await page.waitForFunction(() => window.tolyPage.test.moduleReady, null, { timeout: 30000 });
  const kept = await putAnswers(page, earlierAnswers(await page.evaluate(() => Date.now())));
  await openGrownUps(page);
  await page.getByLabel(practiceLabel, { exact: true }).check();
  await Promise.all([page.waitForEvent('load'), page.click('#start-again')]);
  // The page that comes after the reload stands at the test's time again.
  await context.clock.setFixedTime(CLOCK_DATE);
  await waitForKeyWait(page, 0, 30000);
  assert.equal(await page.evaluate(() => Date.now()), CLOCK_DATE.getTime());
  for (const key of [' ', ' ', ' ', ' ', 'Enter']) await press(page, key);
  return { page, problems, kept };
}

test('adaptive practice in the page asks K and Q, which the kept answers leave being learnt, ' +
     'far more often than any known letter', { timeout: 300000 }, async () => {
  // Each round's letter comes from the time of day it starts at: the page's clock stands still
  // at a new time for each round, so that the rounds are the same at every run.
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.clock.setFixedTime(CLOCK_DATE);
  const { page, problems, kept } = await chaseWith(context, 'the ones not yet known more often');
  assert.match(await page.evaluate(() => window.tolyPage.test.settingsText),
               /^practice = adaptive$/m);
  assert.equal(await page.evaluate(() => window.tolyPage.test.historyAnswers), kept,
               'the practice was handed every kept answer');

  const counts = {};
  const started = Date.now();
  for (let round = 0; round < ROUNDS; ++round) {
    const letter = await askedLetter(page);
    counts[letter] = (counts[letter] ?? 0) + 1;
    await context.clock.setFixedTime(new Date(CLOCK_DATE.getTime() + (round + 1) * ROUND_MS));
    await press(page, letter.toLowerCase(), 20000);
  }
  const learnt = counts.K + counts.Q;
  const known = Object.entries(counts).filter(([letter]) => !LEARNING.includes(letter));
  const mostKnown = Math.max(0, ...known.map(([, count]) => count));
  console.log(`adaptive practice in the page: K ${counts.K ?? 0} and Q ${counts.Q ?? 0} of ` +
              `${ROUNDS} rounds, the most of any known letter ${mostKnown} ` +
              `(${JSON.stringify(counts)}), ${((Date.now() - started) / ROUNDS).toFixed(0)} ms a ` +
              'round');
  // The weights give K and Q 12 / 36 of the rounds between them, and each known letter 1 / 36;
  // at random they would have 2 / 26.
  assert.ok(learnt >= ROUNDS / 3, `K and Q asked ${learnt} times in ${ROUNDS} rounds`);
  assert.ok(counts.K > mostKnown && counts.Q > mostKnown,
            `K ${counts.K} and Q ${counts.Q} times, a known letter up to ${mostKnown} times`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('with the letters at random the page asks the headless driver\'s letter, whatever the ' +
     'kept answers say', { timeout: 120000 }, async () => {
  // The letter the headless driver's KEY CHASE asks after a quick start: the one key after which
  // the game plays more notes than the retry tune.
  const letters = LETTERS.toLowerCase().split('');
  const notes = letters.map((letter) => {
    writeFileSync(path.join(work, 'probe.txt'), `clock ${CLOCK}\nfreeze on\nidle\n` +
      `key space space space space enter\nidle\ntype ${letter}\nidle\nwait 3000\n`);
    runDriver(work, ['--quick', '--script', 'probe.txt', '--audio-log', 'probe.log']);
    return readAudioLog(path.join(work, 'probe.log')).length;
  });
  const most = Math.max(...notes);
  assert.equal(notes.filter((count) => count === most).length, 1, 'one letter is the right one');
  const headless = letters[notes.indexOf(most)];

  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.clock.setFixedTime(CLOCK_DATE);
  const { page, problems } = await chaseWith(context, 'at random');
  assert.doesNotMatch(await page.evaluate(() => window.tolyPage.test.settingsText), /practice/,
                      'the game\'s own choice needs no line');
  assert.equal(await page.evaluate(() => window.tolyPage.test.historyAnswers), null,
               'no answers are read for it');
  assert.equal(await askedLetter(page), headless.toUpperCase());
  assert.deepEqual(problems, []);
  await context.close();
});
