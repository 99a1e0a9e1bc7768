// The page's side of the browser backend: the canvas, the keyboard queue with the on-screen
// keyboard, the clock, the speaker on Web Audio, the voice on the browser's speech synthesis, the
// waits, the buttons, the settings panel and the message when the game cannot load. The game
// itself runs in the WebAssembly module (toly.js and toly.wasm) and calls in here through the
// one-line EM_JS functions of web_platform.cpp; nothing here knows the game's screens. The page
// loads this file before toly.js, so keys pressed while the module is still on its way are kept,
// and a module that never starts is told on the page.
var tolyPage = (function () {
  'use strict';
  var TICKS_PER_SECOND = 1193180 / 2048;
  // Every note is heard this long after the player's clock starts it, so that it is always
  // scheduled ahead of the audio clock even when a wait wakes a little late.
  var SOUND_LAG_SECONDS = 0.05;
  // The window's level at its default volume: a note peaks at half of full scale at volume 100,
  // and loudness grows with the square of the volume.
  var FULL_VOLUME_AMPLITUDE = 0.5;
  var DEFAULT_VOLUME = 60;
  var VOLUME = FULL_VOLUME_AMPLITUDE * Math.pow(DEFAULT_VOLUME / 100, 2);
  var RAMP_SECONDS = 0.002;  // fade-in and fade-out of each note, so notes never click
  var END_FADE_SECONDS = 0.005;  // the sound's fade when the game ends during a note
  var MUTE_TIME_CONSTANT = 0.003;  // the sound button's glide to its new level
  // Harmonics of the square wave; the browser keeps those below half its sample rate.
  var SQUARE_HARMONICS = 2048;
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

  // A voice for small children: a little slower and higher than the browser's default.
  var SPEECH_RATE = 0.9;
  var SPEECH_PITCH = 1.2;

  // The speaker's square wave between -1 and +1, as the window's renderer makes it before its
  // volume. The browser's own 'square' is scaled so that its overshoot at each edge peaks at 1,
  // which leaves it 1.4 dB quieter than that.
  function squareWave(context) {
    var real = new Float32Array(SQUARE_HARMONICS + 1);
    var imaginary = new Float32Array(SQUARE_HARMONICS + 1);
    for (var n = 1; n <= SQUARE_HARMONICS; n += 2) imaginary[n] = 4 / (Math.PI * n);
    return context.createPeriodicWave(real, imaginary, { disableNormalization: true });
  }

  // The speaker on an audio context (the page's, or an offline one in the browser test). A note
  // that starts as the one before it ends goes on in the same oscillator at its new frequency, so
  // a legato run keeps its phase and its level through every join, as the window's does.
  function Speaker(context, destination) {
    this.context = context;
    this.wave = squareWave(context);
    this.level = VOLUME;
    this.master = context.createGain();
    this.master.gain.value = VOLUME;
    this.master.connect(destination);
    this.bus = this.newBus();
    this.voice = null;  // the oscillator of the note scheduled last
  }

  // The notes of one game go through a bus of their own, which fades them out when it ends.
  Speaker.prototype.newBus = function () {
    var node = this.context.createGain();
    node.connect(this.master);
    return { node: node, voices: new Set(), retired: false };
  };

  // A tone of `hertz` for the player's ticks from `tick` on, heard `offset` seconds after the
  // tick's time on the audio clock. Returns when it is heard, or null when it is already past.
  Speaker.prototype.tone = function (tick, hertz, duration, offset) {
    var when = tick / TICKS_PER_SECOND + offset;
    var stop = (tick + Math.max(duration, 1)) / TICKS_PER_SECOND + offset;
    var from = Math.max(when, this.context.currentTime);
    if (stop <= from) return null;  // long past: the page was held up
    var ramp = Math.min(RAMP_SECONDS, (stop - from) / 2);
    var voice = this.voice;
    // The note before can still be carried on while its fade-out lies beyond the block of 128
    // samples that the audio clock is rendering.
    var block = 128 / this.context.sampleRate;
    if (voice !== null && Math.abs(voice.stop - from) < 1e-6 &&
        voice.stop - voice.ramp > this.context.currentTime + block) {
      // Take back the fade-out of the note before (the only event at or after its ramp's middle).
      voice.envelope.gain.cancelScheduledValues(voice.stop - voice.ramp / 2);
      voice.oscillator.frequency.setValueAtTime(hertz, from);
    } else {
      voice = this.startVoice(hertz, from, ramp);
    }
    voice.envelope.gain.setValueAtTime(1, stop - ramp);
    voice.envelope.gain.linearRampToValueAtTime(0, stop);
    voice.oscillator.stop(stop);
    voice.stop = stop;
    voice.ramp = ramp;
    return when;
  };

  Speaker.prototype.startVoice = function (hertz, from, ramp) {
    var oscillator = this.context.createOscillator();
    var envelope = this.context.createGain();
    var bus = this.bus;
    oscillator.setPeriodicWave(this.wave);
    oscillator.frequency.setValueAtTime(hertz, from);
    envelope.gain.value = 0;
    envelope.gain.setValueAtTime(0, from);
    envelope.gain.linearRampToValueAtTime(1, from + ramp);
    oscillator.connect(envelope);
    envelope.connect(bus.node);
    var voice = { oscillator: oscillator, envelope: envelope, stop: from, ramp: ramp, bus: bus };
    oscillator.onended = function () {
      envelope.disconnect();
      bus.voices.delete(voice);
      if (bus.retired && bus.voices.size === 0) bus.node.disconnect();
    };
    bus.voices.add(voice);
    oscillator.start(from);
    this.voice = voice;
    return voice;
  };

  // The game is over: whatever sounds or is still scheduled fades out over a few milliseconds.
  Speaker.prototype.silence = function () {
    var at = this.context.currentTime;
    var end = at + END_FADE_SECONDS;
    var bus = this.bus;
    bus.node.gain.setValueAtTime(1, at);
    bus.node.gain.linearRampToValueAtTime(0, end);
    bus.voices.forEach(function (voice) {
      if (voice.stop > end) voice.oscillator.stop(end);
    });
    bus.retired = true;
    if (bus.voices.size === 0) bus.node.disconnect();
    this.bus = this.newBus();
    this.voice = null;
  };

  // The sound button: the level glides there, so the switch does not click.
  Speaker.prototype.setMuted = function (muted) {
    var gain = this.master.gain;
    var at = this.context.currentTime;
    this.level = muted ? 0 : VOLUME;
    gain.cancelScheduledValues(at);
    gain.setTargetAtTime(this.level, at, MUTE_TIME_CONSTANT);
  };

  var canvas = document.getElementById('screen');
  var drawing = canvas.getContext('2d', { alpha: false });
  var muteButton = document.getElementById('mute');
  var speechButton = document.getElementById('speech');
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
  // The keys and the taps on the picture, in the order they came.
  var keys = [];
  var wakeFromKey = null;
  var restart = null;
  var insideAnimationFrame = false;
  var animationFrames = 0;  // animation frames this page has waited for
  var lastShowInAnimationFrame = false;
  var audio = null;
  var speaker = null;
  var settings = readSettings();
  var muted = !settings.sound;
  var speechOn = settings.speech;
  var voice = null;  // the browser's English voice, once its voices are known
  var utterance = null;  // what is being said, held so the browser does not drop it early
  var failed = false;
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
    // When an on-screen key or the picture was last touched, and when a picture was last handed
    // to the canvas, by the page's clock in milliseconds.
    screenKeyTouchedAt: null,
    pictureTouchedAt: null,
    lastShownAt: null,
    // For each picture shown, the animation frame after which it is painted.
    paints: [],
    audioState: function () { return audio ? audio.state : 'none'; },
    // The level the sound button set; the gain glides there.
    volume: function () { return speaker ? speaker.level : null; },
    // The page's own speaker, for rendering its notes in an offline audio context.
    Speaker: Speaker,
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
    speaker = new Speaker(audio, audio.destination);
    if (muted) {
      speaker.level = 0;
      speaker.master.gain.value = 0;
    }
  }

  function synthesis() {
    var speech = window.speechSynthesis;
    if (!speech || typeof window.SpeechSynthesisUtterance !== 'function') return null;
    return speech;
  }

  // The best English voice the browser offers: one on this machine before one over the network,
  // the reader's own English before another, the browser's default before the rest.
  function chooseVoice() {
    var speech = synthesis();
    if (speech === null) return;
    var voices = speech.getVoices() || [];
    var own = (navigator.language || '').toLowerCase();
    var best = null;
    var bestScore = 0;
    for (var i = 0; i < voices.length; ++i) {
      var lang = String(voices[i].lang || '').replace('_', '-').toLowerCase();
      if (!/^en(-|$)/.test(lang)) continue;
      var score = 1 + (voices[i].localService ? 4 : 0) + (lang === own ? 2 : 0) +
          (voices[i]['default'] ? 1 : 0);
      if (score > bestScore) {
        best = voices[i];
        bestScore = score;
      }
    }
    voice = best;
  }

  function stopSpeaking() {
    var speech = synthesis();
    utterance = null;
    if (speech !== null) speech.cancel();
  }

  // The game is over (or never started): its notes fade out and its words stop.
  function silence() {
    if (speaker !== null) speaker.silence();
    stopSpeaking();
  }

  // Says `text`, cutting off what is still being said: a child pressing keys fast hears the
  // newest words, not a backlog.
  function say(text) {
    var speech = synthesis();
    if (!speechOn || speech === null) return;
    if (voice === null) chooseVoice();  // some browsers fill the list without telling
    speech.cancel();
    var said = new window.SpeechSynthesisUtterance(text);
    if (voice !== null) said.voice = voice;
    said.lang = voice !== null ? voice.lang : 'en-US';
    said.rate = SPEECH_RATE;
    said.pitch = SPEECH_PITCH;
    said.onend = said.onerror = function () {
      if (utterance === said) utterance = null;
    };
    utterance = said;
    speech.speak(said);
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
    if (speaker !== null) speaker.setMuted(muted);
    muteButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
  }

  // The speech switch holds at once: what is being said stops when it goes off.
  function setSpeech(value) {
    speechOn = value;
    if (!speechOn) stopSpeaking();
    showSpeechSetting();
  }

  // As the sound button, the speech button is pressed when it keeps the page quiet.
  function showSpeechSetting() {
    speechButton.textContent = speechOn ? 'Speech: on' : 'Speech: off';
    speechButton.setAttribute('aria-pressed', speechOn ? 'false' : 'true');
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
  // the game is handed to the module from here, as keys are through nextInput.
  function screenPointOf(event) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * SCREEN_WIDTH / box.width);
    var y = Math.floor((event.clientY - box.top) * SCREEN_HEIGHT / box.height);
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return null;
    return { x: x, y: y };
  }

  // A finger or the mouse's main button on the picture: a tap for the game, in its turn among
  // the keys. Only the game knows what lies there; most places hold nothing.
  function onCanvasPointerDown(event) {
    startAudio();
    if (!event.isPrimary || event.button !== 0) return;
    var point = screenPointOf(event);
    if (point === null || restart !== null || failed) return;
    event.preventDefault();
    test.pictureTouchedAt = event.timeStamp;
    if (keys.length < KEY_QUEUE_LIMIT) keys.push(point);
    if (wakeFromKey !== null) wakeFromKey();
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
  // A click on the picture is the game's, and a double click two taps: full screen is on its
  // button, F11 and Alt+Enter. A touch gives the browser's leave to sound only as it ends.
  canvas.addEventListener('pointerdown', onCanvasPointerDown);
  canvas.addEventListener('click', startAudio);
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
      if (name === 'speech') setSpeech(box.checked);
      box.blur();
    });
  });
  document.getElementById('start-again').addEventListener('click', function () {
    window.location.reload();
  });
  speechButton.addEventListener('click', function () {
    setSpeech(!speechOn);
    keepSetting('speech', speechOn);
    speechButton.blur();
  });
  showSpeechSetting();
  // Chromium lists its voices only some time after the page loads.
  if (synthesis() !== null) {
    chooseVoice();
    if (typeof window.speechSynthesis.addEventListener === 'function') {
      window.speechSynthesis.addEventListener('voiceschanged', chooseVoice);
    } else {
      window.speechSynthesis.onvoiceschanged = chooseVoice;
    }
  }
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

    // The next queued input: a key's KeyboardEvent.key, or a tap's {x, y} on the picture in
    // screen pixels; null when none is queued.
    nextInput: function () {
      while (keys.length > 0) {
        var input = keys.shift();
        if (typeof input !== 'string' || isCharacter(input) || gameKeyNames.has(input)) {
          return input;
        }
      }
      return null;
    },

    ticksDue: function () { return Math.floor(now() * TICKS_PER_SECOND); },

    // A note queue element, started by the player at `tick`: a tone of `hertz`, or a rest.
    sound: function (tick, hertz, duration) {
      var entry = { tick: tick, hertz: hertz, duration: duration, when: null };
      if (test.scheduled.length >= LOG_LIMIT) test.scheduled.shift();
      test.scheduled.push(entry);
      now();
      if (hertz <= 0 || !clock.onAudio) return;
      entry.when = speaker.tone(tick, hertz, duration, SOUND_LAG_SECONDS - clock.base);
    },

    say: say,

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
