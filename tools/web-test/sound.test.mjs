// The page's speaker against the window's: the headless driver plays a tune into a WAV file and
// logs its notes; the same notes go through the page's own speaker (its Web Audio graph) in an
// offline audio context at the same sample rate, and the two recordings are compared: their
// level note for note, a legato run's joins, the sound button's change and the end of a game
// during a note.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  SAMPLE_RATE, TICKS_PER_SECOND, cleanUp, launchBrowser, pageUrl, readAudioLog, readWav, runDriver,
  servePage, speakerHertz, workFolder,
} from './harness.mjs';

// Every octave from the lowest note to the highest, in the three articulations.
const RANGE_TUNE = 'T120 L8 N1 N7 N13 N19 N25 N31 MS N37 N43 N49 N55 N61 ML N67 N73 N79 N84';
const LEGATO_TUNE = 'ML T150 L16 O2 C E G > C E G > C E G > C E G';
const LONG_NOTE = 'T120 L1 N37';  // a whole note of 523 Hz, about 1.8 s

let work;
let server;
let browser;
let page;

// The headless driver's notes and WAV recording of `tune`.
function nativeTune(name, tune) {
  runDriver(work, ['--audio-log', `${name}.log`, '--wav', `${name}.wav`, '--play', tune]);
  return {
    elements: readAudioLog(path.join(work, `${name}.log`)),
    samples: readWav(path.join(work, `${name}.wav`)),
  };
}

const toneOf = (e) => ({ tick: e.tick, hertz: speakerHertz(e.frequency), duration: e.duration });

// The page's speaker playing `elements` (heard from their ticks on) in an offline context; at
// each of `actions` ([seconds, what, element]) the page's own method for it is called as the
// render passes that time: 'mute', 'unmute' (the sound button), 'end' (the game ends), 'tone'
// (the element is scheduled).
async function renderOnPage(elements, seconds, actions = []) {
  const tones = elements.filter((e) => e.kind === 'tone').map(toneOf);
  actions = actions.map(([at, what, element]) => [at, what, element && toneOf(element)]);
  const base64 = await page.evaluate(async ({ tones, seconds, actions, rate }) => {
    const context = new OfflineAudioContext(1, Math.ceil(seconds * rate), rate);
    const speaker = new window.tolyPage.test.Speaker(context, context.destination);
    for (const t of tones) speaker.tone(t.tick, t.hertz, t.duration, 0);
    for (const [at, what, t] of actions) {
      context.suspend(at).then(() => {
        if (what === 'end') speaker.silence();
        else if (what === 'tone') speaker.tone(t.tick, t.hertz, t.duration, 0);
        else speaker.setMuted(what === 'mute');
        context.resume();
      });
    }
    const samples = (await context.startRendering()).getChannelData(0);
    const bytes = new Uint8Array(samples.buffer);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }, { tones, seconds, actions, rate: SAMPLE_RATE });
  const bytes = Buffer.from(base64, 'base64');
  return new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
}

const sampleOfTick = (tick) => Math.round(tick / TICKS_PER_SECOND * SAMPLE_RATE);
const sampleOfSecond = (seconds) => Math.round(seconds * SAMPLE_RATE);

function rms(samples, from, to) {
  let sum = 0;
  for (let i = from; i < to; ++i) sum += samples[i] * samples[i];
  return Math.sqrt(sum / (to - from));
}

// The largest magnitude within a millisecond from `from`: a square wave's level whatever its
// phase, since every millisecond of a note holds a stretch of its plateau.
function peak(samples, from, length = SAMPLE_RATE / 1000) {
  let most = 0;
  for (let i = from; i < from + length; ++i) most = Math.max(most, Math.abs(samples[i]));
  return most;
}

const decibels = (ratio) => 20 * Math.log10(ratio);

before(async () => {
  work = workFolder('sound');
  server = await servePage();
  browser = await launchBrowser();
  page = await browser.newPage();
  await page.goto(pageUrl(server));
});

after(() => cleanUp({ browser, server, work }));

test('the page\'s notes are as loud as the window\'s, from the lowest note to the highest',
     async () => {
  const native = nativeTune('range', RANGE_TUNE);
  const onPage = await renderOnPage(native.elements, native.samples.length / SAMPLE_RATE + 0.1);
  const tones = native.elements.filter((e) => e.kind === 'tone');
  assert.equal(tones.length, 15);
  // Each note without its fades.
  const margin = SAMPLE_RATE / 200;
  let worst = 0;
  for (const tone of tones) {
    const from = sampleOfTick(tone.tick) + margin;
    const to = sampleOfTick(tone.tick + tone.duration) - margin;
    const difference = decibels(rms(onPage, from, to) / rms(native.samples, from, to));
    assert.ok(Math.abs(difference) < 0.5, `${tone.frequency} Hz: the page is ${difference} dB off`);
    if (Math.abs(difference) > Math.abs(worst)) worst = difference;
  }
  const end = sampleOfTick(native.elements.at(-1).tick + native.elements.at(-1).duration);
  const whole = decibels(rms(onPage, 0, end) / rms(native.samples, 0, end));
  assert.ok(Math.abs(whole) < 0.5, `the whole tune is ${whole} dB off`);
  console.log(`page against window: ${whole.toFixed(3)} dB over the tune, ` +
              `${worst.toFixed(3)} dB at the note furthest off`);
});

test('a legato run keeps its full level through every join of its notes', async () => {
  const native = nativeTune('legato', LEGATO_TUNE);
  assert.ok(native.elements.every((e) => e.kind === 'tone'), 'no rest between legato notes');
  const onPage = await renderOnPage(native.elements, native.samples.length / SAMPLE_RATE + 0.1);
  const level = rms(native.samples, 0, native.samples.length);
  const last = native.elements.at(-1);
  // From the end of the first note's fade-in to the start of the last one's fade-out.
  const from = sampleOfSecond(0.003);
  const to = sampleOfTick(last.tick + last.duration) - sampleOfSecond(0.004);
  let lowest = Infinity;
  let at = 0;
  for (let i = from; i < to; i += 8) {
    const here = peak(onPage, i);
    if (here < lowest) [lowest, at] = [here, i];
  }
  console.log(`legato run: the lowest millisecond peaks at ${(lowest / level).toFixed(3)} of ` +
              'the tune\'s RMS level');
  assert.ok(lowest > 0.9 * level,
            `the level falls to ${(lowest / level).toFixed(2)} of the tune's at ${at / SAMPLE_RATE} s`);
});

test('the sound button glides to silence and back instead of stepping', async () => {
  const native = nativeTune('long', LONG_NOTE);
  const [mute, unmute] = [0.5, 1.0];
  const onPage = await renderOnPage(native.elements, 1.5, [[mute, 'mute'], [unmute, 'unmute']]);
  const level = peak(onPage, sampleOfSecond(0.4));
  assert.ok(level > 0.1, 'the note sounds');
  // The change takes effect at the first block the render passes after the time asked for.
  const block = 128;
  const muted = Math.ceil(sampleOfSecond(mute) / block) * block;
  const unmuted = Math.ceil(sampleOfSecond(unmute) / block) * block;
  const ms = SAMPLE_RATE / 1000;
  console.log(`sound button: ${(peak(onPage, muted) / level).toFixed(3)} of the level in the ` +
              `millisecond after muting, ${(peak(onPage, unmuted) / level).toFixed(3)} after unmuting`);
  assert.ok(peak(onPage, muted - ms) > 0.99 * level, 'full level before the button');
  assert.ok(peak(onPage, muted) > 0.5 * level, 'still over half the level a millisecond on');
  assert.ok(peak(onPage, muted + 40 * ms, 10 * ms) < 0.01 * level, 'silent after 40 ms');
  assert.ok(peak(onPage, unmuted) < 0.5 * level, 'under half the level a millisecond on');
  assert.ok(peak(onPage, unmuted + 40 * ms, 10 * ms) > 0.98 * level, 'full level after 40 ms');
});

test('a game that ends during a note fades out within a few milliseconds, and the next one sounds',
     async () => {
  const native = nativeTune('long', LONG_NOTE);
  const note = native.elements[0];
  const at = (seconds) => ({ ...note, tick: Math.round(seconds * TICKS_PER_SECOND), duration: 50 });
  // A note still to come when the game ends, as the page schedules them ahead of the clock, and
  // the first note of the next game.
  const [end, again] = [0.5, 0.8];
  const onPage = await renderOnPage([note, at(0.7)], 1.0, [[end, 'end'], [0.75, 'tone', at(again)]]);
  const level = peak(onPage, sampleOfSecond(0.4));
  assert.ok(level > 0.1, 'the note sounds');
  let last = -1;
  for (let i = 0; i < sampleOfSecond(again - 0.01); ++i) if (onPage[i] !== 0) last = i;
  const ended = sampleOfSecond(end);
  assert.ok(last > ended && last < ended + sampleOfSecond(0.01),
            `the sound ends ${(last - ended) / SAMPLE_RATE} s after the game`);
  const fading = peak(onPage, last - 24, 25);
  console.log(`end of a game: silent ${((last - ended) / SAMPLE_RATE * 1000).toFixed(1)} ms ` +
              `later, its last half millisecond peaking at ${(fading / level).toFixed(3)} of the note`);
  assert.ok(fading < 0.15 * level,
            `the last half millisecond peaks at ${(fading / level).toFixed(2)} of the note's level`);
  assert.ok(peak(onPage, sampleOfSecond(again + 0.01)) > 0.99 * level, 'the next game is heard');
});
