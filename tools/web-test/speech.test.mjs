// What the page says, against the headless driver's speech log of the same keys: the browser's
// speech synthesis is replaced by a recorder, the page plays KEY CHASE and a letter match game,
// and the texts it asked for, in order, must be the driver's. Also: the voice it picks once the
// voices arrive, in the language, rate and pitch that the game hands over, the speech button and
// its setting across a reload, and a browser without speech synthesis.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  clickInCorner, openGrownUps,
  CLOCK, CLOCK_DATE, cleanUp, collectProblems, launchBrowser, mostNotes, pageUrl, press, runDriver,
  servePage, waitForKeyWait, workFolder,
} from './harness.mjs';

const TITLE_TIMEOUT = 40000;  // the title tune holds the game
const FLIGHT_TIMEOUT = 20000;  // a right answer's tune and jet

// Keys as the page gets them (KeyboardEvent.key), each followed by the game's next key wait.
const INTRO = ['Enter', 'Enter'];
const TO_KEY_CHASE = [' ', ' ', ' ', ' ', 'Enter'];
const TO_SMALL_BIG = [' ', 'Enter'];  // "down - UP": a small letter, three capitals

const SCRIPT_KEYS = { 'Enter': 'key enter', ' ': 'key space', 'Escape': 'key esc' };
const scriptOf = (keys) => [`clock ${CLOCK}`, 'freeze on', 'idle',
  ...keys.flatMap((key) => [SCRIPT_KEYS[key] ?? `type ${key}`, 'idle'])].join('\n') + '\n';

let work;
let server;
let browser;

// The key, among `choices`, after which the game plays the most notes: the right answer, whose
// tune is longer than the retry tune.
function rightAnswer(leadIn, choices) {
  const scripts = choices.map((keys) => `${scriptOf([...leadIn, ...keys])}wait 3000\n`);
  return choices[mostNotes(work, scripts, 'answer')];
}

// What the headless driver asks to be said for `keys`: the texts in order, with whether each
// waits for the one before (`queued`).
function driverLog(keys) {
  writeFileSync(path.join(work, 'speech.txt'), scriptOf(keys));
  runDriver(work, ['--script', 'speech.txt', '--speech-log', 'speech.log']);
  return readFileSync(path.join(work, 'speech.log')).toString().split('\n').filter(Boolean)
      .map((line) => {
        const match = /^(\d+) (queued )?(.+)$/.exec(line);
        assert.ok(match, `a line of the speech log: ${line}`);
        return { text: match[3], queued: match[2] !== undefined };
      });
}

const driverSays = (keys) => driverLog(keys).map((line) => line.text);

// Replaces the browser's speech synthesis with a recorder of what the page asks of it, whose
// voices (a German one, an English one over the network, an English one on the machine) arrive
// only when window.loadVoices() is called, as Chromium's come some time after the page loads.
function recordSpeech() {
  window.speechEvents = [];
  const voices = [
    { name: 'German', lang: 'de-DE', localService: true, default: true },
    { name: 'Network English', lang: 'en-US', localService: false, default: false },
    { name: 'Local English', lang: 'en-GB', localService: true, default: false },
  ];
  let loaded = false;
  const events = new EventTarget();
  Object.defineProperty(window, 'speechSynthesis', {
    configurable: true,
    value: {
      getVoices: () => (loaded ? voices : []),
      speak: (said) => {
        window.speechEvents.push({
          kind: 'speak', text: said.text, voice: said.voice ? said.voice.name : null,
          rate: said.rate, pitch: said.pitch,
        });
        window.lastUtterance = said;
      },
      cancel: () => window.speechEvents.push({ kind: 'cancel' }),
      addEventListener: (type, listener) => events.addEventListener(type, listener),
    },
  });
  window.SpeechSynthesisUtterance = class {
    constructor(text) {
      this.text = text;
      this.voice = null;
      this.rate = 1;
      this.pitch = 1;
    }
  };
  window.loadVoices = () => {
    loaded = true;
    events.dispatchEvent(new Event('voiceschanged'));
  };
}

const spoken = async (page) => (await page.evaluate(() => window.speechEvents))
    .filter((event) => event.kind === 'speak');

// A fresh page (its own storage), with the list its errors and warnings are gathered into.
async function openPage(initScript) {
  const context = await browser.newContext();
  await context.clock.setFixedTime(CLOCK_DATE);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const problems = collectProblems(page);
  await page.goto(pageUrl(server));
  await waitForKeyWait(page, 0);
  return { page, problems };
}

async function play(page, keys) {
  for (const key of keys) {
    const long = key === 'Enter' || key.length === 1;
    await press(page, key, long ? Math.max(TITLE_TIMEOUT, FLIGHT_TIMEOUT) : 10000);
  }
}

before(async () => {
  work = workFolder('speech');
  server = await servePage();
  browser = await launchBrowser();
});

after(() => cleanUp({ browser, server, work }));

test('the page says what the headless driver says, in order, in the voice the game handed over',
     { timeout: 180000 }, async () => {
  // KEY CHASE: a wrong letter, then the right one; back to the menu.
  const toChase = [...INTRO, ...TO_KEY_CHASE];
  const letters = 'abcdefghijklmnopqrstuvwxyz'.split('');
  const [right] = rightAnswer(toChase, letters.map((letter) => [letter]));
  const chase = [...toChase, right === 'a' ? 'b' : 'a', right, 'Escape'];
  // "down - UP": Enter on a wrong box, then on the right one; back to the menu, then the quit
  // question.
  const boxes = [[], [' '], [' ', ' ']].map((spaces) => [...spaces, 'Enter']);
  const rightBox = rightAnswer([...chase, ...TO_SMALL_BIG], boxes).length - 1;
  const wrongBox = (rightBox + 1) % 3;
  const keys = [...chase, ...TO_SMALL_BIG, ...Array(wrongBox).fill(' '), 'Enter',
    ...Array(2).fill(' '), 'Enter', 'Escape', 'Escape'];
  const log = driverLog(keys);
  const wanted = log.map((line) => line.text);
  assert.ok(wanted.length > 10, `the driver asked for ${wanted.length} texts`);
  assert.ok(log.some((line) => line.queued), 'some words wait for the one before');

  const { page, problems } = await openPage(recordSpeech);
  await page.evaluate(() => window.loadVoices());
  await play(page, keys);
  const events = await page.evaluate(() => window.speechEvents);
  const said = events.filter((event) => event.kind === 'speak');
  assert.deepEqual(said.map((event) => event.text), wanted);
  // A word the child's key asked for cuts off the one before it; one the game queued waits.
  let spokenCount = 0;
  events.forEach((event, n) => {
    if (event.kind !== 'speak') return;
    const { queued } = log[spokenCount++];
    assert.equal(events[n - 1]?.kind === 'cancel', !queued,
                 `"${event.text}" ${queued ? 'waits' : 'cuts'}`);
  });
  // The voice's language, rate and pitch are the ones the game handed over as it started.
  const handed = await page.evaluate(() => window.tolyPage.test.language);
  assert.equal(handed.code, 'en');
  assert.ok(handed.rate < 1 && handed.pitch > 1, `a voice for children: ${JSON.stringify(handed)}`);
  for (const event of said) {
    assert.equal(event.voice, 'Local English', event.text);
    assert.deepEqual([event.rate, event.pitch], [handed.rate, handed.pitch], event.text);
  }
  assert.deepEqual(problems, []);
  console.log(`the page said ${said.length} texts, from "${said[0].text}" to "${said.at(-1).text}"`);
  await page.context().close();
});

test('the speech button silences the page, and the page remembers it across a reload',
     { timeout: 180000 }, async () => {
  const { page, problems } = await openPage(recordSpeech);
  const button = async () => [await page.textContent('#speech'),
    await page.getAttribute('#speech', 'aria-pressed')];
  assert.deepEqual(await button(), ['Speech: on', 'true'], 'on at the first visit');
  await play(page, INTRO);
  const atMenu = (await spoken(page)).length;
  assert.ok(atMenu > 0, 'the menu is said');

  await clickInCorner(page, '#speech');
  assert.deepEqual(await button(), ['Speech: off', 'false']);
  assert.equal((await page.evaluate(() => window.speechEvents)).at(-1).kind, 'cancel',
               'what is being said stops');
  await play(page, [' ', ' ']);
  assert.equal((await spoken(page)).length, atMenu, 'nothing more is said');

  await page.reload();
  await waitForKeyWait(page, 0);
  assert.deepEqual(await button(), ['Speech: off', 'false'], 'still off after a reload');
  await play(page, [...INTRO, ' ']);
  assert.equal((await spoken(page)).length, 0, 'nothing is said after the reload');
  await clickInCorner(page, '#speech');
  assert.deepEqual(await button(), ['Speech: on', 'true']);
  await play(page, [' ']);
  assert.equal((await spoken(page)).length, 1, 'the next cursor step is said');

  await page.reload();
  await waitForKeyWait(page, 0);
  assert.deepEqual(await button(), ['Speech: on', 'true'], 'on again after a reload');
  assert.deepEqual(problems, []);
  await page.context().close();
});

test('a browser without speech synthesis plays the game all the same', { timeout: 120000 },
     async () => {
  const { page, problems } = await openPage(() => {
    delete window.speechSynthesis;
    delete window.SpeechSynthesisUtterance;
  });
  assert.equal(await page.evaluate(() => typeof window.speechSynthesis), 'undefined');
  await play(page, [...INTRO, ...TO_KEY_CHASE, 'Escape', ' ']);
  await clickInCorner(page, '#speech');
  await clickInCorner(page, '#speech');
  await play(page, [' ']);
  assert.deepEqual(problems, []);
  await page.context().close();
});

test('"Hear again" says the screen\'s question again, and the tune dips under a word',
     { timeout: 120000 }, async () => {
  const { page, problems } = await openPage(recordSpeech);
  await page.evaluate(() => window.loadVoices());
  await play(page, [...INTRO, ...TO_KEY_CHASE]);
  const question = (await spoken(page)).at(-1).text;
  assert.match(question, /^Find /);
  const framesBefore = await page.evaluate(() => window.tolyPage.test.frames);
  // Counted before the click: the page may speak before the click's promise settles.
  const saidBefore = (await spoken(page)).length;
  await page.click('#hear-again');
  await page.waitForFunction((count) => window.speechEvents.filter((e) => e.kind === 'speak')
    .length > count, saidBefore, { timeout: 5000 });
  assert.equal((await spoken(page)).at(-1).text, question, 'the question again');
  assert.equal((await spoken(page)).at(-1).voice, 'Local English');
  assert.equal(await page.evaluate(() => window.tolyPage.test.frames), framesBefore,
               'the screen is unchanged');
  // The tune is ducked while the word is said, and comes back as it ends.
  assert.equal(await page.evaluate(() => window.tolyPage.test.ducked()), true, 'ducked');
  await page.evaluate(() => window.lastUtterance.onend());
  assert.equal(await page.evaluate(() => window.tolyPage.test.ducked()), false, 'back');
  // The page keeps no voice of its own: handed another language, it speaks in that one.
  await page.evaluate(() => window.tolyPage.language({ code: 'de', rate: 0.5, pitch: 1.5 }));
  await page.click('#hear-again');
  await page.waitForFunction(() => window.speechEvents.filter((e) => e.kind === 'speak')
    .at(-1).voice === 'German', null, { timeout: 5000 });
  const german = (await spoken(page)).at(-1);
  assert.deepEqual([german.text, german.rate, german.pitch], [question, 0.5, 1.5]);
  assert.deepEqual(problems, []);
  await page.context().close();
});

test('the page\'s tune is 17.1 dB lower while a word is said, as the window\'s', async () => {
  const page = await browser.newPage();
  await page.goto(pageUrl(server));
  const levels = await page.evaluate(async () => {
    const rate = 48000;
    const context = new OfflineAudioContext(1, rate, rate);
    const speaker = new window.tolyPage.test.Speaker(context, context.destination);
    speaker.tone(0, 440, Math.round(1193180 / 2048 * 0.9), 0);
    speaker.duck(true, 0.4);
    const samples = (await context.startRendering()).getChannelData(0);
    const peak = (from, to) => {
      let most = 0;
      for (let i = Math.floor(from * rate); i < to * rate; ++i) most = Math.max(most, Math.abs(samples[i]));
      return most;
    };
    return { before: peak(0.1, 0.35), under: peak(0.5, 0.8) };
  });
  const db = 20 * Math.log10(levels.under / levels.before);
  // The window's duck: 1.25 * 0.6^2 / (1.15 / 0.355), 20 log10 of it -17.14 dB.
  assert.ok(Math.abs(db + 17.14) < 0.3, `the tune under a word: ${db.toFixed(2)} dB`);
  await page.close();
});

test('taps during the title do not start an activity', { timeout: 120000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             hasTouch: true, isMobile: true,
                                             serviceWorkers: 'block' });
  await context.clock.setFixedTime(CLOCK_DATE);
  await context.addInitScript(recordSpeech);
  const page = await context.newPage();
  const problems = collectProblems(page);
  await page.goto(pageUrl(server));
  await waitForKeyWait(page, 0);
  const box = await page.locator('#screen').boundingBox();
  const tapAt = (x, y) => page.touchscreen.tap(box.x + (x + 0.5) * box.width / 320,
                                               box.y + (y + 0.5) * box.height / 200);
  // Two taps pass the text screens; during the title, taps where KEY CHASE will be on the menu.
  await tapAt(10, 10);
  await waitForKeyWait(page, 0);
  await tapAt(10, 10);
  await page.waitForFunction(() => window.tolyPage.test.scheduled.length > 0, null, { timeout: 10000 });
  for (let n = 0; n < 5; ++n) await tapAt(210, 35);
  const menuWait = await page.evaluate(() => window.tolyPage.test.keyWaits);
  await waitForKeyWait(page, menuWait, TITLE_TIMEOUT);
  await page.waitForTimeout(500);
  const texts = (await spoken(page)).map((event) => event.text);
  assert.ok(!texts.some((text) => /^Find |Try again/.test(text)), `no activity: ${texts}`);
  assert.deepEqual(problems, []);
  await context.close();
});
