// The page's side of the browser backend: the canvas, the keyboard queue, the clock, the speaker
// on Web Audio, the waits and the buttons. The game itself runs in the WebAssembly module and
// calls in here through the one-line EM_JS functions of web_platform.cpp; nothing here knows the
// game's screens. Emscripten places this file at the top of toly.js.
var tolyPage = (function () {
  'use strict';
  var TICKS_PER_SECOND = 1193180 / 2048;
  // Every note is heard this long after the player's clock starts it, so that it is always
  // scheduled ahead of the audio clock even when a wait wakes a little late.
  var SOUND_LAG_SECONDS = 0.05;
  var VOLUME = 0.18;  // the window's default volume, 60 of 100, as a share of full scale
  var RAMP_SECONDS = 0.002;  // fade-in and fade-out of each note, so notes never click
  var KEY_QUEUE_LIMIT = 64;
  var LOG_LIMIT = 4096;

  var canvas = document.getElementById('screen');
  var drawing = canvas.getContext('2d', { alpha: false });
  var muteButton = document.getElementById('mute');
  var fullScreenButton = document.getElementById('full-screen');
  var endedPanel = document.getElementById('ended');
  var againButton = document.getElementById('again');

  var gameKeyNames = new Set();
  var keys = [];
  var wakeFromKey = null;
  var restart = null;
  var insideAnimationFrame = false;
  var animationFrames = 0;  // animation frames this page has waited for
  var lastShowInAnimationFrame = false;
  var audio = null;
  var master = null;
  var muted = false;
  var sounding = new Set();
  // The page's clock in seconds: the audio clock once the audio context runs, the performance
  // clock until then; `base` carries it on without a jump when it changes source.
  var clock = { started: false, onAudio: false, base: 0, last: 0 };

  // What the browser test reads; nothing in the page depends on it.
  var test = {
    scheduled: [],
    frames: 0,
    firstFrameAt: null,
    keyWaits: 0,
    waitingForKey: false,
    cursorShown: false,
    ended: null,
    // For each picture shown, the animation frame after which it is painted.
    paints: [],
    audioState: function () { return audio ? audio.state : 'none'; },
    volume: function () { return master ? master.gain.value : null; },
    keysQueued: function () { return keys.length; }
  };

  function now() {
    var onAudio = audio !== null && audio.state === 'running';
    var source = onAudio ? audio.currentTime : performance.now() / 1000;
    if (!clock.started || onAudio !== clock.onAudio) {
      clock.base = clock.last - source;
      clock.onAudio = onAudio;
      clock.started = true;
    }
    clock.last = Math.max(clock.last, source + clock.base);
    return clock.last;
  }

  // The audio context may only start from a user's gesture: the first key or click.
  function startAudio() {
    if (audio !== null) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    master = audio.createGain();
    master.gain.value = muted ? 0 : VOLUME;
    master.connect(audio.destination);
  }

  function silence() {
    sounding.forEach(function (oscillator) { oscillator.stop(); });
    sounding.clear();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  function onKeyDown(event) {
    startAudio();
    if (restart !== null) {
      if (event.key === 'Enter') {
        event.preventDefault();
        againButton.click();
      }
      return;
    }
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    var character = Array.from(event.key).length === 1;
    var command = (event.ctrlKey || event.metaKey || event.altKey) &&
        !event.getModifierState('AltGraph');
    if (!(gameKeyNames.has(event.key) || (character && !command))) return;
    event.preventDefault();
    if (keys.length < KEY_QUEUE_LIMIT) keys.push(event.key);
    if (wakeFromKey !== null) wakeFromKey();
  }

  function setMuted(value) {
    muted = value;
    if (master !== null) master.gain.value = muted ? 0 : VOLUME;
    muteButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
  }

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('pointerdown', startAudio, true);
  canvas.addEventListener('dblclick', toggleFullScreen);
  muteButton.addEventListener('click', function () {
    setMuted(!muted);
    muteButton.blur();
  });
  fullScreenButton.addEventListener('click', function () {
    toggleFullScreen();
    fullScreenButton.blur();
  });
  againButton.addEventListener('click', function () {
    endedPanel.hidden = true;
    againButton.blur();
    var go = restart;
    restart = null;
    test.ended = null;
    if (go !== null) go();
  });

  return {
    test: test,

    addGameKey: function (name) { gameKeyNames.add(name); },

    // The next queued key's KeyboardEvent.key into `out` as UTF-8; -1 when none is queued.
    nextKey: function (out, room) {
      if (keys.length === 0) return -1;
      return stringToUTF8(keys.shift(), out, room);
    },

    ticksDue: function () { return Math.floor(now() * TICKS_PER_SECOND); },

    // A note queue element, started by the player at `tick`: a tone of `hertz`, or a rest.
    sound: function (tick, hertz, duration) {
      var start = tick / TICKS_PER_SECOND + SOUND_LAG_SECONDS;
      var end = (tick + Math.max(duration, 1)) / TICKS_PER_SECOND + SOUND_LAG_SECONDS;
      var entry = { tick: tick, hertz: hertz, duration: duration, when: null };
      if (test.scheduled.length >= LOG_LIMIT) test.scheduled.shift();
      test.scheduled.push(entry);
      now();
      if (hertz <= 0 || !clock.onAudio) return;
      var when = start - clock.base;
      var stop = end - clock.base;
      var from = Math.max(when, audio.currentTime);
      if (stop <= from) return;  // long past: the page was held up
      var oscillator = audio.createOscillator();
      var envelope = audio.createGain();
      var ramp = Math.min(RAMP_SECONDS, (stop - from) / 2);
      oscillator.type = 'square';
      oscillator.frequency.value = hertz;
      envelope.gain.setValueAtTime(0, from);
      envelope.gain.linearRampToValueAtTime(1, from + ramp);
      envelope.gain.setValueAtTime(1, stop - ramp);
      envelope.gain.linearRampToValueAtTime(0, stop);
      oscillator.connect(envelope);
      envelope.connect(master);
      oscillator.onended = function () {
        sounding.delete(oscillator);
        envelope.disconnect();
      };
      sounding.add(oscillator);
      oscillator.start(from);
      oscillator.stop(stop);
      entry.when = when;
    },

    // Shows width x 200 RGBA pixels from the module's memory.
    show: function (pixels, width, height, cursor) {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      drawing.putImageData(new ImageData(data, width, height), 0, 0);
      lastShowInAnimationFrame = insideAnimationFrame;
      if (test.paints.length >= LOG_LIMIT) test.paints.shift();
      test.paints.push(insideAnimationFrame ? animationFrames : animationFrames + 1);
      test.cursorShown = cursor !== 0;
      test.frames++;
      if (test.firstFrameAt === null) test.firstFrameAt = performance.now();
    },

    // Yields to the page until `milliseconds` pass (none when negative), a key comes (when
    // `keysWake`), or, with `frame`, the picture shown last has been on the display for a frame.
    wait: function (milliseconds, frame, keysWake, wakeUp) {
      var done = false;
      var timer = 0;
      var request = 0;
      function finish() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        cancelAnimationFrame(request);
        wakeFromKey = null;
        wakeUp();
      }
      // A picture shown during an animation frame is painted right after it, so the next frame
      // may draw again; one shown from any other task is only painted after the next frame.
      var frames = lastShowInAnimationFrame ? 1 : 2;
      function onFrame() {
        animationFrames++;
        if (--frames > 0) {
          request = requestAnimationFrame(onFrame);
          return;
        }
        insideAnimationFrame = true;
        try {
          finish();
        } finally {
          insideAnimationFrame = false;
        }
      }
      if (keysWake) wakeFromKey = finish;
      if (frame) request = requestAnimationFrame(onFrame);
      if (milliseconds >= 0) timer = setTimeout(finish, milliseconds);
    },

    keyWait: function (waiting) {
      test.waitingForKey = waiting !== 0;
      if (waiting) test.keyWaits++;
    },

    // The game is over: stop the sound and offer to start again; `wakeUp` starts the next game.
    ended: function (status, wakeUp) {
      silence();
      test.ended = status;
      restart = wakeUp;
      keys.length = 0;
      endedPanel.hidden = false;
    }
  };
})();
window.tolyPage = tolyPage;
