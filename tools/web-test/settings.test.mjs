// The page's settings in headless Chromium: the choices of its panel are kept in the browser and
// survive a reload, a link's query sets them for one visit without keeping them, and with quick
// start the menu is shown within a second of the first frame, as the headless driver shows it
// (with bright letters, pixel for pixel its bright picture). The panel sits among the controls,
// off the picture.
//
// Environment: TOLY_WEB_DIR (the built page, build/web), TOLY_BINARY (the native toly with the
// headless driver), CHROMIUM (the browser, default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  clickInCorner, openGrownUps,
  cleanUp, collectProblems, decodePng, launchBrowser, pageUrl, readCanvas, runDriver, servePage,
  workFolder,
} from './harness.mjs';

let work;
let server;
let browser;
const pictures = {};

// The headless driver's pictures of the first screen the game waits on.
function headlessPicture(name, options) {
  writeFileSync(path.join(work, `${name}.txt`), `idle\nshot ${name}.png\n`);
  runDriver(work, [...options, '--script', `${name}.txt`]);
  return readFileSync(path.join(work, `${name}.png`));
}

const url = (query = '') => pageUrl(server) + query;

// Opens the page and waits for the first screen the game waits on; says which screen that is
// (by the headless pictures), how long after the first frame it came, and what the game was
// told of its settings.
async function firstScreen(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.tolyPage.test.firstKeyWaitAt !== null, null,
                             { timeout: 30000, polling: 10 });
  const seen = await page.evaluate(() => {
    const t = window.tolyPage.test;
    return { firstFrameAt: t.firstFrameAt, firstKeyWaitAt: t.firstKeyWaitAt,
             settingsText: t.settingsText };
  });
  const canvas = await readCanvas(page);
  let shows = 'something else';
  for (const [name, png] of Object.entries(pictures)) {
    const wanted = await decodePng(page, png);
    if (canvas.rgb.equals(wanted)) shows = name;
  }
  return { ...seen, shows, afterFirstFrame: seen.firstKeyWaitAt - seen.firstFrameAt };
}

const ticked = (page) => page.evaluate(() => Object.fromEntries(
  [...document.querySelectorAll('#settings input[data-setting]')]
    .map((box) => [box.getAttribute('data-setting'), box.checked])));

before(async () => {
  work = workFolder('settings');
  pictures.banner = headlessPicture('banner', []);
  pictures.menu = headlessPicture('menu', ['--quick']);
  pictures['bright menu'] = headlessPicture('bright-menu', ['--quick', '--bright']);
  pictures['bright banner'] = headlessPicture('bright-banner', ['--bright']);
  server = await servePage();
  browser = await launchBrowser();
});

after(() => cleanUp({ browser, server, work }));

test('the panel\'s choices survive a reload, and quick start shows the menu at once',
     { timeout: 120000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 },
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  const problems = collectProblems(page, { warnings: false });

  const fresh = await firstScreen(page, url());
  assert.equal(fresh.shows, 'banner', 'without settings the game starts with its banner');
  assert.equal(fresh.settingsText,
               'quick-start = no\nbright = no\nspeech = yes\nsound = yes\n');

  // The panel opens in the grown-ups' corner, behind a held press, and holds the keys while open.
  assert.equal(await page.isVisible('#settings'), false);
  await openGrownUps(page);
  assert.equal(await page.isVisible('#settings'), true);
  assert.equal(await page.evaluate(() => document.querySelector('#parents:modal') !== null), true);
  await page.getByLabel('Quick start', { exact: true }).check();
  await page.getByLabel('Bright letters', { exact: true }).check();
  await page.getByLabel('Sound', { exact: true }).uncheck();
  assert.equal(await page.textContent('#mute'), 'Sound: off', 'the sound button follows');
  await page.getByLabel('Speech', { exact: true }).uncheck();
  assert.equal(await page.textContent('#speech'), 'Speech: off', 'the speech button follows');
  // ...and the boxes follow the buttons.
  await clickInCorner(page, '#speech');
  assert.equal((await ticked(page)).speech, true);
  await clickInCorner(page, '#speech');
  // The game's keys still reach the game, not the ticked box.
  const waits = await page.evaluate(() => window.tolyPage.test.keyWaits);
  await page.keyboard.press('Space');
  await page.waitForFunction((n) => window.tolyPage.test.keyWaits > n, waits, { timeout: 10000 });
  assert.equal((await ticked(page))['quick-start'], true);

  const reloaded = await firstScreen(page, url());
  assert.deepEqual(await ticked(page),
                   { 'quick-start': true, bright: true, speech: false, sound: false });
  assert.equal(await page.textContent('#mute'), 'Sound: off');
  assert.equal(await page.textContent('#speech'), 'Speech: off');
  assert.equal(reloaded.shows, 'bright menu', 'the kept quick start and bright letters');
  assert.ok(reloaded.afterFirstFrame < 1000,
            `the menu came ${reloaded.afterFirstFrame} ms after the first frame`);
  console.log(`quick start: the menu ${reloaded.afterFirstFrame.toFixed(0)} ms after the first ` +
              `frame, ${reloaded.firstKeyWaitAt.toFixed(0)} ms after the page began to load`);

  // "Start again" starts the game anew with the panel's choices.
  await openGrownUps(page);
  await page.getByLabel('Bright letters', { exact: true }).uncheck();
  await Promise.all([page.waitForEvent('load'), page.click('#start-again')]);
  await page.waitForFunction(() => window.tolyPage.test.firstKeyWaitAt !== null, null,
                             { timeout: 30000 });
  assert.equal((await readCanvas(page)).rgb.equals(await decodePng(page, pictures.menu)), true,
               'the menu without bright letters');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a link\'s query sets the settings for one visit and keeps none of them',
     { timeout: 120000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 },
                                             serviceWorkers: 'block' });
  const page = await context.newPage();

  const linked = await firstScreen(page, url('?quick=1&bright=1&speech=0&sound=0'));
  assert.equal(linked.shows, 'bright menu');
  assert.equal(linked.settingsText,
               'quick-start = yes\nbright = yes\nspeech = no\nsound = no\n');
  assert.equal(await page.textContent('#mute'), 'Sound: off');
  assert.equal(await page.textContent('#speech'), 'Speech: off');
  const kept = await page.evaluate(() => Object.keys(localStorage).length);
  assert.equal(kept, 0, 'nothing of the link is kept');

  const next = await firstScreen(page, url());
  assert.equal(next.shows, 'banner', 'the next visit has the kept settings, here none');
  assert.equal(await page.textContent('#mute'), 'Sound: on');

  // A link wins over what is kept, for its visit; unknown values are passed over.
  await openGrownUps(page);
  await page.getByLabel('Quick start', { exact: true }).check();
  const undone = await firstScreen(page, url('?quick=0&bright=maybe'));
  assert.equal(undone.shows, 'banner');
  const again = await firstScreen(page, url());
  assert.equal(again.shows, 'menu', 'the kept quick start is still kept');
  await context.close();
});
