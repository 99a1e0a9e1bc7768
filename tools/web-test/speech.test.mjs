// What the page says, against the headless driver's speech log of the same keys: the browser's
// speech synthesis is replaced by a recorder, the page plays KEY CHASE and a letter match game,
// and the texts it asked for, in order, must be the driver's. Also: the English voice it picks
// once the voices arrive, the speech button and its setting across a reload, and a browser
// without speech synthesis.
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

// What the headless driver asks to be said for `keys`: the texts in order.
function driverSays(keys) {
  writeFileSync(path.join(work, 'speech.txt'), scriptOf(keys));
  runDriver(work, ['--script', 'speech.txt', '--speech-log', 'speech.log']);
  return readFileSync(path.join(work, 'speech.log')).toString().split('\n').filter(Boolean)
      .map((line) => {
        const match = /^(\d+) (.+)$/.exec(line);
        assert.ok(match, `a line of the speech log: ${line}`);
        return match[2];
      });
}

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
      speak: (said) => window.speechEvents.push({
        kind: 'speak', text: said.text, voice: said.voice ? said.voice.name : null,
        rate: said.rate, pitch: said.pitch,
      }),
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

test('the page says what the headless driver says, in order, in a local English voice',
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
  const wanted = driverSays(keys);
  assert.ok(wanted.length > 10, `the driver asked for ${wanted.length} texts`);

  const { page, problems } = await openPage(recordSpeech);
  await page.evaluate(() => window.loadVoices());
  await play(page, keys);
  const events = await page.evaluate(() => window.speechEvents);
  const said = events.filter((event) => event.kind === 'speak');
  assert.deepEqual(said.map((event) => event.text), wanted);
  // Every text cuts off the one before it.
  events.forEach((event, n) => {
    if (event.kind === 'speak') assert.equal(events[n - 1]?.kind, 'cancel', `before "${event.text}"`);
  });
  for (const event of said) {
    assert.equal(event.voice, 'Local English', event.text);
    assert.ok(event.rate < 1 && event.pitch > 1, `a voice for children: ${JSON.stringify(event)}`);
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
