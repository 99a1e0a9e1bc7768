// The page's side of the browser backend: the canvas, the keyboard queue with the on-screen
// keyboard, the clock, the speaker on Web Audio, the waits, the buttons, the settings panel and
// the message when the game cannot load. The game itself runs in the WebAssembly module (toly.js and toly.wasm) and
// calls in here through the one-line EM_JS functions of web_platform.cpp; nothing here knows the
// game's screens. The page loads this file before toly.js, so keys pressed while the module is
// still on its way are kept, and a module that never starts is told on the page.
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
  var SCREEN_WIDTH = 320;
  var SCREEN_HEIGHT = 200;

  // The on-screen keyboard: the letters in the rows of a real keyboard, so that a child learns
  // where they are, and the three keys the game moves on with, set apart, each with a picture.
  // A letter shows its capital and sends the small letter, as the hardware key does.
  var LETTER_ROWS = ['QWERTYUIOP', 'ASDFGHJKL', 'ZXCVBNM'];
  var SVG_OPEN = '<svg viewBox="0 0 24 24" aria-hidden="true" focusable="false">';
  var SPECIAL_KEYS = [
    { name: 'Escape', key: 'Escape', picture: '<path d="M10 5 3 12l7 7M3 12h13a5 5 0 0 0 0-10"/>' },
    { name: 'Space', key: ' ', picture: '<path d="M3 10v5h18v-5"/>' },
    { name: 'Enter', key: 'Enter', picture: '<path d="M20 4v8H5M10 7l-5 5 5 5"/>' }
  ];

  // The settings a family keeps in this browser (its local storage, one key each, "on" or
  // "off"), and the names a link's query gives them for one visit (?quick=1&bright=1). The game
  // takes them once as it starts, in the lines of its settings file.
  var SETTINGS = [
    { name: 'quick-start', query: 'quick', fallback: false },
    { name: 'bright', query: 'bright', fallback: false },
    { name: 'speech', query: 'speech', fallback: true },
    { name: 'sound', query: 'sound', fallback: true }
  ];
  var QUERY_VALUES = { '1': true, yes: true, on: true, '0': false, no: false, off: false };

  var canvas = document.getElementById('screen');
  var drawing = canvas.getContext('2d', { alpha: false });
  var muteButton = document.getElementById('mute');
  var fullScreenButton = document.getElementById('full-screen');
  var keyboardButton = document.getElementById('keyboard-button');
  var keyboardPanel = document.getElementById('keyboard');
  var endedPanel = document.getElementById('ended');
  var againButton = document.getElementById('again');
  var messagePanel = document.getElementById('message');
  var settingsButton = document.getElementById('settings-button');
  var settingsPanel = document.getElementById('settings');

  // The names of the keys that give no character and that the game takes, told by the module
  // as it starts; until then every such key is kept and the unknown ones are dropped as the
  // module takes them.
  var gameKeyNames = new Set();
  var keys = [];
  var wakeFromKey = null;
  var restart = null;
  var insideAnimationFrame = false;
  var animationFrames = 0;  // animation frames this page has waited for
  var lastShowInAnimationFrame = false;
  var audio = null;
  var master = null;
  var settings = readSettings();
  var muted = !settings.sound;
  var failed = false;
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
    moduleReady: false,
    // When an on-screen key was last touched, and when a picture was last handed to the canvas,
    // by the page's clock in milliseconds.
    screenKeyTouchedAt: null,
    lastShownAt: null,
    // For each picture shown, the animation frame after which it is painted.
    paints: [],
    audioState: function () { return audio ? audio.state : 'none'; },
    volume: function () { return master ? master.gain.value : null; },
    keysQueued: function () { return keys.length; },
    firstKeyWaitAt: null,
    settingsText: null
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
      if (audio.state === 'suspended') audio.resume().catch(function () {});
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
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  // A key for the game, from the hardware keyboard or the on-screen one: its KeyboardEvent.key.
  function sendKey(key) {
    startAudio();
    if (restart !== null) {
      if (key === 'Enter') againButton.click();
      return;
    }
    if (failed) return;
    if (keys.length < KEY_QUEUE_LIMIT) keys.push(key);
    if (wakeFromKey !== null) wakeFromKey();
  }

  function isCharacter(key) { return Array.from(key).length === 1; }

  function onKeyDown(event) {
    startAudio();
    if (restart !== null) {
      if (event.key === 'Enter') {
        event.preventDefault();
        if (!event.repeat) againButton.click();
      }
      return;
    }
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    var command = (event.ctrlKey || event.metaKey || event.altKey) &&
        !event.getModifierState('AltGraph');
    if (isCharacter(event.key)) {
      if (command) return;
    } else if (!gameKeyNames.has(event.key)) {
      // Before the module has named its keys, a named key is kept (with its default action):
      // the module drops it as it takes it if it is none of its own.
      if (gameKeyNames.size === 0 && !event.repeat && !failed && keys.length < KEY_QUEUE_LIMIT) {
        keys.push(event.key);
      }
      return;
    }
    event.preventDefault();
    // A key held down counts once: its repeats never reach the type-ahead buffer.
    if (event.repeat) return;
    sendKey(event.key);
  }

  function storageKey(setting) { return 'toly.' + setting.name; }

  // Kept values, then the link's for this visit; storage that is refused (a private window, a
  // sandboxed frame) leaves the defaults.
  function readSettings() {
    var values = {};
    var query = new URLSearchParams(window.location.search);
    SETTINGS.forEach(function (setting) {
      var kept = null;
      try {
        kept = window.localStorage.getItem(storageKey(setting));
      } catch (error) {
        kept = null;
      }
      values[setting.name] = kept === 'on' ? true : kept === 'off' ? false : setting.fallback;
      var given = query.get(setting.query);
      if (given !== null && Object.prototype.hasOwnProperty.call(QUERY_VALUES, given)) {
        values[setting.name] = QUERY_VALUES[given];
      }
    });
    return values;
  }

  // A choice made on the page is kept for the visits to come.
  function keepSetting(name, value) {
    settings[name] = value;
    SETTINGS.forEach(function (setting) {
      if (setting.name !== name) return;
      try {
        window.localStorage.setItem(storageKey(setting), value ? 'on' : 'off');
      } catch (error) {
        // Not kept, but it holds for this visit.
      }
    });
    showSettings();
  }

  function showSettings() {
    settingsPanel.querySelectorAll('input[data-setting]').forEach(function (box) {
      box.checked = settings[box.getAttribute('data-setting')];
    });
  }

  function setMuted(value) {
    muted = value;
    if (master !== null) master.gain.value = muted ? 0 : VOLUME;
    muteButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
  }

  function setKeyboardShown(shown) {
    document.body.classList.toggle('keyboard-shown', shown);
    keyboardPanel.hidden = !shown;
    keyboardButton.setAttribute('aria-pressed', shown ? 'true' : 'false');
  }

  function makeKey(label, key, className, picture) {
    var button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.className = className;
    if (picture) {
      button.innerHTML = SVG_OPEN + picture + '</svg><span>' + label + '</span>';
    } else {
      button.textContent = label;
    }
    // A tap must not take the focus from the page, or the hardware Enter would press the
    // button again.
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      test.screenKeyTouchedAt = event.timeStamp;
    });
    button.addEventListener('click', function () { sendKey(key); });
    return button;
  }

  function buildKeyboard() {
    LETTER_ROWS.forEach(function (letters) {
      var row = document.createElement('div');
      row.className = 'row';
      Array.from(letters).forEach(function (letter) {
        row.appendChild(makeKey(letter, letter.toLowerCase(), 'key letter'));
      });
      keyboardPanel.appendChild(row);
    });
    var specials = document.createElement('div');
    specials.className = 'row specials';
    SPECIAL_KEYS.forEach(function (special) {
      specials.appendChild(makeKey(special.name, special.key,
                                   'key special ' + special.name.toLowerCase(), special.picture));
    });
    keyboardPanel.appendChild(specials);
  }

  // A device with touch and no fine pointer gets the keyboard by itself.
  function touchOnly() {
    var query = window.matchMedia;
    return !!query && query('(pointer: coarse)').matches && !query('(any-pointer: fine)').matches;
  }

  // Where on the picture a pointer event is, in the game's screen pixels (x 0..319, y 0..199,
  // in the text mode as in the graphics mode); null when it is off the picture. A pointer for
  // the game is handed to the module from here, as keys are through nextKey.
  function screenPointOf(event) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * SCREEN_WIDTH / box.width);
    var y = Math.floor((event.clientY - box.top) * SCREEN_HEIGHT / box.height);
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return null;
    return { x: x, y: y };
  }

  // The module could not be fetched or started: say so on the page, and what to try.
  function showFailure(what, advice, detail) {
    if (failed) return;
    failed = true;
    keys.length = 0;
    silence();
    test.failure = what;
    messagePanel.querySelector('.what').textContent = what;
    messagePanel.querySelector('.advice').textContent = advice;
    messagePanel.querySelector('.detail').textContent = detail ? String(detail) : '';
    messagePanel.hidden = false;
  }

  function moduleScriptFailed() {
    showFailure('The game could not be loaded: its file toly.js did not arrive.',
                'Check the connection and reload the page. If this goes on, the page\'s folder ' +
                'is missing some of its files.', '');
  }

  // Installed and offline: the service worker keeps the files of a page that can be installed
  // (one with a manifest). Browsers allow it only in a secure context (https, or this machine);
  // elsewhere the page plays without it.
  function registerServiceWorker() {
    try {
      if (!document.querySelector('link[rel="manifest"]')) return;
      if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
      navigator.serviceWorker.register('sw.js').catch(function () {});
    } catch (error) {
      // Not allowed here (a sandboxed frame, a privacy mode): the page plays on without it.
    }
  }

  // A module that cannot start (its file cut short or cut off, a browser without WebAssembly)
  // ends in an error or a rejected promise before it is ready.
  function onLoadError(reason) {
    if (test.moduleReady) return;
    showFailure('The game could not be started: its program toly.wasm did not load whole.',
                'Check the connection and reload the page.', reason);
  }

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('unhandledrejection', function (event) { onLoadError(event.reason); });
  window.addEventListener('error', function (event) {
    if (/toly\.js$/.test(event.filename || '')) onLoadError(event.message);
  });
  window.addEventListener('pointerdown', startAudio, true);
  canvas.addEventListener('dblclick', toggleFullScreen);
  muteButton.addEventListener('click', function () {
    setMuted(!muted);
    keepSetting('sound', !muted);
    muteButton.blur();
  });
  settingsButton.addEventListener('click', function () {
    settingsPanel.hidden = !settingsPanel.hidden;
    settingsButton.setAttribute('aria-expanded', settingsPanel.hidden ? 'false' : 'true');
    settingsButton.blur();
  });
  settingsPanel.querySelectorAll('input[data-setting]').forEach(function (box) {
    // A tick must not keep the focus, or the game's Space and Enter would tick it again.
    box.addEventListener('pointerdown', function (event) { event.preventDefault(); });
    box.addEventListener('change', function () {
      var name = box.getAttribute('data-setting');
      keepSetting(name, box.checked);
      if (name === 'sound') setMuted(!box.checked);
      box.blur();
    });
  });
  document.getElementById('start-again').addEventListener('click', function () {
    window.location.reload();
  });
  fullScreenButton.addEventListener('click', function () {
    toggleFullScreen();
    fullScreenButton.blur();
  });
  keyboardButton.addEventListener('click', function () {
    setKeyboardShown(keyboardPanel.hidden);
    keyboardButton.blur();
  });
  againButton.addEventListener('click', function () {
    endedPanel.hidden = true;
    againButton.blur();
    var go = restart;
    restart = null;
    test.ended = null;
    if (go !== null) go();
  });
  buildKeyboard();
  setKeyboardShown(touchOnly());
  setMuted(muted);
  showSettings();
  registerServiceWorker();

  // Emscripten's hooks: the module reads them from here when toly.js starts.
  window.Module = {
    onRuntimeInitialized: function () { test.moduleReady = true; },
    onAbort: onLoadError
  };

  return {
    test: test,
    moduleScriptFailed: moduleScriptFailed,
    screenPointOf: screenPointOf,

    addGameKey: function (name) { gameKeyNames.add(name); },

    // The settings as the game reads them at its start, in its settings file's lines.
    settingsText: function () {
      var text = SETTINGS.map(function (setting) {
        return setting.name + ' = ' + (settings[setting.name] ? 'yes' : 'no') + '\n';
      }).join('');
      test.settingsText = text;
      return text;
    },

    // The next queued key's KeyboardEvent.key, or null when none is queued.
    nextKey: function () {
      while (keys.length > 0) {
        var key = keys.shift();
        if (isCharacter(key) || gameKeyNames.has(key)) return key;
      }
      return null;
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

    // Shows width x height RGBA pixels (a view into the module's memory).
    show: function (pixels, width, height, cursor) {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      drawing.putImageData(new ImageData(pixels, width, height), 0, 0);
      lastShowInAnimationFrame = insideAnimationFrame;
      if (test.paints.length >= LOG_LIMIT) test.paints.shift();
      test.paints.push(insideAnimationFrame ? animationFrames : animationFrames + 1);
      test.cursorShown = cursor !== 0;
      test.frames++;
      test.lastShownAt = performance.now();
      if (test.firstFrameAt === null) test.firstFrameAt = test.lastShownAt;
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
      if (waiting && test.firstKeyWaitAt === null) test.firstKeyWaitAt = performance.now();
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
