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

  // The on-screen keyboard is in the page itself (index.html), so that it is laid out before the
  // first paint: the letters in the order of the alphabet, seven a row, and the three keys the
  // game moves on with, set apart. A letter shows its capital and sends the small letter
  // (data-key), as the hardware key does.

  // The settings a family keeps in this browser (its local storage, one key each, "on" or
  // "off"), and the names a link's query gives them for one visit (?quick=1&bright=1). The game
  // takes them once as it starts, in the lines of its settings file.
  var SETTINGS = [
    { name: 'quick-start', query: 'quick', fallback: false, words: 'quick start' },
    { name: 'bright', query: 'bright', fallback: false, words: 'bright letters' },
    { name: 'speech', query: 'speech', fallback: true, words: 'speech' },
    { name: 'sound', query: 'sound', fallback: true, words: 'sound' }
  ];
  var QUERY_VALUES = { '1': true, yes: true, on: true, 'true': true, '0': false, no: false,
                       off: false, 'false': false };
  // The settings kept as a word of their own: how the last letter is said, and how the letter of
  // a round is chosen (at random, or the letters not yet known more often, from this child's
  // answers). Each is a line of the game's settings only when it is not the game's own choice.
  var LETTER_Z = { name: 'letter-z', query: 'letter-z', fallback: 'zee', values: ['zee', 'zed'],
                   words: 'the last letter' };
  var PRACTICE = { name: 'practice', query: 'practice', fallback: 'random',
                   values: ['random', 'adaptive'], words: 'the choice of letters' };
  var CHOICES = [LETTER_Z, PRACTICE];

  // How long the grown-ups' button must be held before their corner opens: longer than a child's
  // tap or a slip of the hand.
  var HOLD_MS = 1000;
  // The tune under a word, as the window ducks it (its speech mixer): the voice's gain at full
  // volume, 1.25, times the default volume's share squared, over the voice's margin above the
  // ducked note, 1.15 / 0.355; a gain of 0.139, about 17.1 dB down, gliding there and back in
  // 10 ms.
  var DUCK_LEVEL = 1.25 * Math.pow(DEFAULT_VOLUME / 100, 2) / (1.15 / 0.355);
  var DUCK_TIME_CONSTANT = 0.010 / 3;

  // The game's language, handed over as the game starts: the language of the browser's voices
  // to pick from, and their rate and pitch. None until then: no voice is picked for no language.
  var language = null;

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
    // The tune's dip under a word, apart from the sound button's level.
    this.ducker = context.createGain();
    this.ducker.gain.value = 1;
    this.ducked = false;
    this.master.connect(this.ducker);
    this.ducker.connect(destination);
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

  // The tune dips while a word is said, and comes back as it ends, from the audio clock's `at`
  // (now when not given).
  Speaker.prototype.duck = function (ducked, at) {
    var gain = this.ducker.gain;
    var when = at === undefined ? this.context.currentTime : at;
    this.ducked = ducked;
    gain.cancelScheduledValues(when);
    gain.setTargetAtTime(ducked ? DUCK_LEVEL : 1, when, DUCK_TIME_CONSTANT);
  };

  var canvas = document.getElementById('screen');
  var drawing = canvas.getContext('2d', { alpha: false });
  var muteButton = document.getElementById('mute');
  var speechButton = document.getElementById('speech');
  var fullScreenButton = document.getElementById('full-screen');
  var keyboardButton = document.getElementById('keyboard-button');
  var keyboardPanel = document.getElementById('keyboard');
  var hearAgainButton = document.getElementById('hear-again');
  var grownUpsButton = document.getElementById('grown-ups');
  var parentsPanel = document.getElementById('parents');
  var saidRegion = document.getElementById('said');
  var noVoiceNote = document.getElementById('no-voice');
  var noticePanel = document.getElementById('notice');
  var updatePanel = document.getElementById('update');
  var endedPanel = document.getElementById('ended');
  var againButton = document.getElementById('again');
  var messagePanel = document.getElementById('message');
  var settingsPanel = document.getElementById('settings');
  var childPicker = document.getElementById('child');
  var newChildInput = document.getElementById('new-child');
  var progressCanvas = document.getElementById('progress');
  var progressWordsNote = document.getElementById('progress-words');
  var forgetButton = document.getElementById('forget-child');
  var forgetYesButton = document.getElementById('forget-yes');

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
  var queryProblems = [];
  var settings = readSettings();
  var muted = !settings.sound;
  var speechOn = settings.speech;
  var voice = null;  // the browser's voice in the game's language, once its voices are known
  var voicesKnown = false;  // the browser has told its voices, or none came in time
  // What is being said and what waits its turn, held so the browser does not drop them early.
  var utterances = [];
  var waitingWorker = null;  // a new build's service worker, ready once the family asks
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
    // Whether the tune is ducked under a word now.
    ducked: function () { return speaker ? speaker.ducked : null; },
    utterances: function () { return utterances.length; },
    firstKeyWaitAt: null,
    // Answers written to the journal, pictures of it shown, and children forgotten.
    journalWrites: 0,
    progressShown: 0,
    forgotten: 0,
    settingsText: null,
    historyAnswers: null,  // the answers the game's practice was handed as it started
    language: null  // the game's language as it was handed over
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
    if (utterances.length > 0) speaker.duck(true);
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

  // The best voice the browser offers in the game's language: one on this machine before one
  // over the network (which sends the child's words away and may not come at all), a
  // natural-sounding one before a plain one, the reader's own variant before another, the
  // browser's default before the rest.
  function chooseVoice() {
    var speech = synthesis();
    if (speech === null) return;
    var voices = speech.getVoices() || [];
    if (voices.length > 0) voicesKnown = true;
    var own = (navigator.language || '').toLowerCase();
    var code = language !== null ? language.code.toLowerCase() : '';
    var best = null;
    var bestScore = 0;
    for (var i = 0; i < voices.length; ++i) {
      var lang = String(voices[i].lang || '').replace('_', '-').toLowerCase();
      if (code === '' || (lang !== code && lang.indexOf(code + '-') !== 0)) continue;
      var natural = /natural|neural|enhanced|premium/i.test(String(voices[i].name || ''));
      var score = 1 + (voices[i].localService ? 16 : 0) + (natural ? 8 : 0) +
          (lang === own ? 2 : 0) + (voices[i]['default'] ? 1 : 0);
      if (score > bestScore) {
        best = voices[i];
        bestScore = score;
      }
    }
    voice = best;
    showVoiceNote();
  }

  // The grown-ups' corner says so when the browser has no voice at all.
  function showVoiceNote() {
    var speech = synthesis();
    var none = speech === null || (voicesKnown && (speech.getVoices() || []).length === 0);
    noVoiceNote.hidden = !none;
  }

  // The tune is ducked while any word is said or waits its turn.
  function duckUnderWords() {
    if (speaker !== null) speaker.duck(utterances.length > 0);
  }

  function stopSpeaking() {
    var speech = synthesis();
    utterances = [];
    if (speech !== null) speech.cancel();
    duckUnderWords();
  }

  // The live region follows the words: a cut replaces what it holds, a queued word is added.
  function tellReader(line, queued) {
    if (queued && saidRegion.textContent !== '') {
      saidRegion.textContent = saidRegion.textContent + ' ' + line;
    } else {
      saidRegion.textContent = line;
    }
  }

  // The game is over (or never started): its notes fade out and its words stop.
  function silence() {
    if (speaker !== null) speaker.silence();
    stopSpeaking();
  }

  // Says `text`. A word the child's key or tap asked for (`queued` false) cuts off what is still
  // being said: a child pressing keys fast hears the newest words, not a backlog. A word the
  // game's own progress asked for (`queued` true) waits for the one being said to end.
  // `written` is the same words as a reader reads them, their letters as letters.
  function say(text, queued, written) {
    tellReader(written === undefined ? String(text) : String(written), !!queued);
    var speech = synthesis();
    if (!speechOn || speech === null) return;
    if (voice === null) chooseVoice();  // some browsers fill the list without telling
    if (!queued) {
      utterances = [];
      speech.cancel();
    }
    var said = new window.SpeechSynthesisUtterance(text);
    if (voice !== null) said.voice = voice;
    if (voice !== null) {
      said.lang = voice.lang;
    } else if (language !== null) {
      said.lang = language.code;
    }
    if (language !== null) {
      said.rate = language.rate;
      said.pitch = language.pitch;
    }
    said.onend = said.onerror = function () {
      var at = utterances.indexOf(said);
      if (at >= 0) utterances.splice(at, 1);
      duckUnderWords();
    };
    utterances.push(said);
    duckUnderWords();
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

  // The page's own controls keep Tab, Enter and Space while one of them has the focus (a reader
  // or a keyboard moving through them); every other key, and every key while the focus is on
  // nothing or on the picture, is the game's.
  function controlFocused() {
    var focused = document.activeElement;
    return focused !== null && focused !== document.body && focused !== canvas &&
        focused.tagName !== 'HTML';
  }

  function onKeyDown(event) {
    if (parentsPanel.open) return;  // the grown-ups' corner has the keys while it is open
    if (controlFocused() && (event.key === 'Tab' || event.key === 'Enter' || event.key === ' ')) {
      return;
    }
    if (event.key === 'Tab' && document.activeElement !== canvas) return;  // moves the focus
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

  function readKept(setting) {
    try {
      return window.localStorage.getItem(storageKey(setting));
    } catch (error) {
      return null;
    }
  }

  // Kept values, then the link's for this visit; storage that is refused (a private window, a
  // sandboxed frame) leaves the defaults. What the link gives that the page cannot use is told
  // in words (queryProblems, filled in as the page starts).
  function readSettings() {
    var values = {};
    var query = new URLSearchParams(window.location.search);
    var known = {};
    SETTINGS.forEach(function (setting) {
      known[setting.query] = true;
      var kept = readKept(setting);
      values[setting.name] = kept === 'on' ? true : kept === 'off' ? false : setting.fallback;
      var given = query.get(setting.query);
      if (given === null) return;
      if (Object.prototype.hasOwnProperty.call(QUERY_VALUES, given.toLowerCase())) {
        values[setting.name] = QUERY_VALUES[given.toLowerCase()];
      } else {
        queryProblems.push('The link\'s ' + setting.query + '=' + given + ' is not understood, so ' +
                           setting.words + ' stays ' + (values[setting.name] ? 'on' : 'off') +
                           '. Use 1 or 0.');
      }
    });
    CHOICES.forEach(function (choice) {
      known[choice.query] = true;
      var kept = readKept(choice);
      values[choice.name] = choice.values.indexOf(kept) >= 0 ? kept : choice.fallback;
      var given = query.get(choice.query);
      if (given === null) return;
      if (choice.values.indexOf(given.toLowerCase()) >= 0) {
        values[choice.name] = given.toLowerCase();
      } else {
        queryProblems.push('The link\'s ' + choice.query + '=' + given + ' is not understood, so ' +
                           choice.words + ' stays "' + values[choice.name] + '". Use ' +
                           choice.values.join(' or ') + '.');
      }
    });
    query.forEach(function (value, name) {
      if (!known[name]) {
        queryProblems.push('The link\'s ' + name + ' is no setting of this game: quick, bright, ' +
                           'speech, sound, letter-z and practice are.');
      }
    });
    return values;
  }

  // A choice made on the page is kept for the visits to come.
  function keepSetting(name, value) {
    settings[name] = value;
    SETTINGS.concat(CHOICES).forEach(function (setting) {
      if (setting.name !== name) return;
      try {
        var kept = typeof value === 'boolean' ? (value ? 'on' : 'off') : value;
        window.localStorage.setItem(storageKey(setting), kept);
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
    CHOICES.forEach(function (setting) {
      settingsPanel.querySelectorAll('input[name="' + setting.name + '"]').forEach(function (choice) {
        choice.checked = choice.value === settings[setting.name];
      });
    });
  }

  function setMuted(value) {
    muted = value;
    if (speaker !== null) speaker.setMuted(muted);
    muteButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    muteButton.setAttribute('aria-pressed', muted ? 'false' : 'true');
  }

  // The speech switch holds at once: what is being said stops when it goes off.
  function setSpeech(value) {
    speechOn = value;
    if (!speechOn) stopSpeaking();
    showSpeechSetting();
  }

  // Each switch is pressed when what it names is on.
  function showSpeechSetting() {
    speechButton.textContent = speechOn ? 'Speech: on' : 'Speech: off';
    speechButton.setAttribute('aria-pressed', speechOn ? 'true' : 'false');
  }

  // The page's first lines decided it for the device before the first paint.
  function keyboardShown() { return document.documentElement.classList.contains('keyboard-shown'); }

  function setKeyboardShown(shown) {
    document.documentElement.classList.toggle('keyboard-shown', shown);
    keyboardButton.setAttribute('aria-pressed', shown ? 'true' : 'false');
  }

  function bindKey(button) {
    var key = button.getAttribute('data-key');
    // A tap must not take the focus from the page, or the hardware Enter would press the
    // button again.
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      test.screenKeyTouchedAt = event.timeStamp;
    });
    button.addEventListener('click', function () { sendKey(key); });
  }

  // The grown-ups' corner opens on a press held for HOLD_MS, by a finger, the mouse, or Enter or
  // Space on the focused button; a tap, a click or a press let go sooner does nothing.
  function bindHold(button, onHeld) {
    var timer = 0;
    function start(event) {
      if (event.type === 'pointerdown') {
        if (!event.isPrimary || event.button !== 0) return;
        event.preventDefault();
      }
      if (timer !== 0) return;
      button.classList.add('holding');
      timer = setTimeout(function () {
        timer = 0;
        button.classList.remove('holding');
        onHeld();
      }, HOLD_MS);
    }
    function stop() {
      if (timer === 0) return;
      clearTimeout(timer);
      timer = 0;
      button.classList.remove('holding');
    }
    button.addEventListener('pointerdown', start);
    ['pointerup', 'pointerleave', 'pointercancel', 'blur'].forEach(function (type) {
      button.addEventListener(type, stop);
    });
    button.addEventListener('keydown', function (event) {
      if (event.key !== 'Enter' && event.key !== ' ') return;
      event.preventDefault();
      if (!event.repeat) start(event);
    });
    button.addEventListener('keyup', function (event) {
      if (event.key === 'Enter' || event.key === ' ') stop();
    });
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    button.addEventListener('click', function (event) { event.preventDefault(); });
  }

  function openParents() {
    showVoiceNote();
    showChildren();
    showProgressFor(child);
    if (typeof parentsPanel.showModal === 'function') {
      parentsPanel.showModal();
    } else {
      parentsPanel.setAttribute('open', '');
    }
    speechButton.focus();
  }

  function closeParents() {
    if (typeof parentsPanel.close === 'function') {
      parentsPanel.close();
    } else {
      parentsPanel.removeAttribute('open');
    }
    if (controlFocused()) document.activeElement.blur();
  }

  // The hear-again button asks the game to say the screen's question again.
  function hearAgain() {
    startAudio();
    var module = window.Module;
    if (test.moduleReady && module && typeof module._toly_hear_again === 'function' &&
        restart === null && !failed) {
      module._toly_hear_again();
    }
  }

  function showNotice(text) {
    noticePanel.querySelector('p').textContent = text;
    noticePanel.hidden = false;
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

  // A new build's worker is installed and waits: the page says so, and its button lets it take
  // over and loads the page again.
  function offerUpdate(worker) {
    waitingWorker = worker;
    updatePanel.hidden = false;
  }

  function watchForUpdate(registration) {
    if (registration.waiting && navigator.serviceWorker.controller) {
      offerUpdate(registration.waiting);
    }
    registration.addEventListener('updatefound', function () {
      var next = registration.installing;
      if (!next) return;
      next.addEventListener('statechange', function () {
        // A first install has no page of an old build to replace.
        if (next.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(next);
      });
    });
  }

  // Installed and offline: the service worker keeps the files of a page that can be installed
  // (one with a manifest). Browsers allow it only in a secure context (https, or this machine);
  // elsewhere the page plays without it.
  function registerServiceWorker() {
    try {
      if (!document.querySelector('link[rel="manifest"]')) return;
      if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
      navigator.serviceWorker.register('sw.js').then(watchForUpdate).catch(function () {});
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

  // The journal of answers: every answer the game hands over, kept in this browser's IndexedDB
  // with the time and the child, in one store for all the children (the child is a field, as in
  // the window's journal, with the same fields). It never leaves the browser. The grown-ups'
  // corner chooses the child, shows the game's own picture of the child's answers, and forgets
  // them on request.
  var JOURNAL_DATABASE = 'toly-journal';
  var JOURNAL_STORE = 'answers';
  var CHILDREN_KEY = 'toly.children';  // the names the corner offers, as a JSON list
  var CHILD_KEY = 'toly.child';  // the child chosen; none: one journal for the family
  var DAY_MS = 86400000;
  var journal = null;  // the promise of the open database, or of null where there is none

  function openJournal() {
    if (journal !== null) return journal;
    journal = new Promise(function (resolve) {
      var request;
      try {
        request = window.indexedDB.open(JOURNAL_DATABASE, 1);
      } catch (error) {
        resolve(null);  // no IndexedDB here (a sandboxed frame): nothing is kept
        return;
      }
      request.onupgradeneeded = function () {
        var store = request.result.createObjectStore(JOURNAL_STORE, { autoIncrement: true });
        store.createIndex('child', 'child');
      };
      request.onsuccess = function () {
        var database = request.result;
        database.onversionchange = function () {
          database.close();
          journal = null;
        };
        resolve(database);
      };
      request.onerror = request.onblocked = function () { resolve(null); };
    });
    return journal;
  }

  function keptText(key, fallback) {
    try {
      var value = window.localStorage.getItem(key);
      return value === null ? fallback : value;
    } catch (error) {
      return fallback;
    }
  }

  function keepText(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch (error) {
      // Not kept, but it holds for this visit.
    }
  }

  function childNames() {
    try {
      var names = JSON.parse(keptText(CHILDREN_KEY, '[]'));
      return Array.isArray(names) ? names.filter(function (name) {
        return typeof name === 'string' && name !== '';
      }) : [];
    } catch (error) {
      return [];
    }
  }

  var child = keptText(CHILD_KEY, '');

  // The local day of a moment, counted from 1970-01-01, as the game counts the days played.
  function localDay(whenMs, offsetMinutes) {
    return Math.floor((whenMs + offsetMinutes * 60000) / DAY_MS);
  }

  // One answer from the game: its activity's name, the letter asked (1 for A), the answer given,
  // right, first try and the milliseconds from the question. Kept for the child chosen now.
  // The promise is for the browser test; the game never waits for it.
  function recordAnswer(answer) {
    var when = Date.now();
    var entry = {
      when_ms: when,
      utc_offset_minutes: -new Date(when).getTimezoneOffset(),
      child: child,
      activity: String(answer.activity),
      asked: String.fromCharCode(64 + answer.asked),
      given: String(answer.given),
      right: !!answer.right,
      first_try: !!answer.firstTry,
      milliseconds: Math.round(answer.milliseconds)
    };
    return openJournal().then(function (database) {
      if (database === null) return false;
      return new Promise(function (resolve) {
        var write = database.transaction(JOURNAL_STORE, 'readwrite');
        write.objectStore(JOURNAL_STORE).add(entry);
        write.oncomplete = function () {
          test.journalWrites++;
          resolve(true);
        };
        write.onerror = write.onabort = function () { resolve(false); };
      });
    });
  }

  // Every kept answer of `name`, oldest first.
  function answersOf(name) {
    return openJournal().then(function (database) {
      if (database === null) return [];
      return new Promise(function (resolve) {
        var read = database.transaction(JOURNAL_STORE, 'readonly');
        var request = read.objectStore(JOURNAL_STORE).index('child').getAll(IDBKeyRange.only(name));
        request.onsuccess = function () { resolve(request.result || []); };
        request.onerror = function () { resolve([]); };
      });
    });
  }

  function forgetAnswersOf(name) {
    return openJournal().then(function (database) {
      if (database === null) return;
      return new Promise(function (resolve) {
        var write = database.transaction(JOURNAL_STORE, 'readwrite');
        var cursor = write.objectStore(JOURNAL_STORE).index('child').openCursor(IDBKeyRange.only(name));
        cursor.onsuccess = function () {
          if (cursor.result) {
            cursor.result['delete']();
            cursor.result['continue']();
          }
        };
        write.oncomplete = write.onerror = write.onabort = function () { resolve(); };
      });
    });
  }

  // The answers as the game reads them, one line each: "WHEN OFFSET ACTIVITY ASKED RIGHT FIRST
  // MS GIVEN", the letter asked as its number.
  var progressLines = '';

  function answerLines(entries) {
    return entries.map(function (entry) {
      var asked = String(entry.asked).charCodeAt(0) - 64;
      return [entry.when_ms, entry.utc_offset_minutes, entry.activity, asked,
              entry.right ? 1 : 0, entry.first_try ? 1 : 0, entry.milliseconds,
              entry.given].join(' ');
    }).join('\n');
  }

  function today() {
    var when = Date.now();
    return localDay(when, -new Date(when).getTimezoneOffset());
  }

  function showProgressFor(name) {
    return answersOf(name).then(function (entries) {
      progressLines = answerLines(entries);
      var module = window.Module;
      if (!test.moduleReady || !module || typeof module._toly_draw_progress !== 'function') return;
      module._toly_draw_progress(today());
    });
  }

  // The answers of the child chosen as a game starts, read for the game's adaptive practice while
  // it shows its first screens: today's local day on the first line, then the answers' lines.
  // Null until they are read.
  var history = null;

  function readHistory() {
    history = null;
    var asked = child;
    var day = today();
    answersOf(asked).then(function (entries) {
      history = day + '\n' + answerLines(entries);
      test.historyAnswers = entries.length;
    });
  }

  function showChildren() {
    var names = childNames();
    if (child !== '' && names.indexOf(child) < 0) names.push(child);
    childPicker.textContent = '';
    [''].concat(names).forEach(function (name) {
      var option = document.createElement('option');
      option.value = name;
      option.textContent = name === '' ? 'The family (no name)' : name;
      option.selected = name === child;
      childPicker.appendChild(option);
    });
    forgetYesButton.hidden = true;
    forgetYesButton.textContent = 'Yes, forget every answer of ' +
        (child === '' ? 'the family' : child);
  }

  function chooseChild(name) {
    child = name;
    keepText(CHILD_KEY, name);
    showChildren();
    return showProgressFor(child);
  }

  function addChild() {
    var name = newChildInput.value.trim();
    if (name === '') return;
    var names = childNames();
    if (names.indexOf(name) < 0) names.push(name);
    keepText(CHILDREN_KEY, JSON.stringify(names));
    newChildInput.value = '';
    chooseChild(name);
  }

  // Forgets every answer of the child chosen, and the child's name with them.
  function forgetChild() {
    var name = child;
    return forgetAnswersOf(name).then(function () {
      keepText(CHILDREN_KEY, JSON.stringify(childNames().filter(function (kept) {
        return kept !== name;
      })));
      test.forgotten++;
      return chooseChild('');
    });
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
  bindHold(grownUpsButton, openParents);
  document.getElementById('parents-close').addEventListener('click', closeParents);
  // Once the corner closes the keys are the game's again, not the button's that opened it.
  parentsPanel.addEventListener('close', function () {
    setTimeout(function () {
      if (controlFocused()) document.activeElement.blur();
    }, 0);
  });
  hearAgainButton.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  hearAgainButton.addEventListener('click', function () {
    hearAgain();
    hearAgainButton.blur();
  });
  document.getElementById('notice-close').addEventListener('click', function () {
    noticePanel.hidden = true;
  });
  document.getElementById('update-reload').addEventListener('click', function () {
    if (waitingWorker === null) return;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      window.location.reload();
    });
    waitingWorker.postMessage({ type: 'take-over' });
  });
  settingsPanel.querySelectorAll('input[data-setting]').forEach(function (box) {
    box.addEventListener('change', function () {
      var name = box.getAttribute('data-setting');
      keepSetting(name, box.checked);
      if (name === 'sound') setMuted(!box.checked);
      if (name === 'speech') setSpeech(box.checked);
    });
  });
  CHOICES.forEach(function (setting) {
    settingsPanel.querySelectorAll('input[name="' + setting.name + '"]').forEach(function (choice) {
      choice.addEventListener('change', function () {
        if (choice.checked) keepSetting(setting.name, choice.value);
      });
    });
  });
  childPicker.addEventListener('change', function () { chooseChild(childPicker.value); });
  document.getElementById('add-child').addEventListener('click', addChild);
  newChildInput.addEventListener('keydown', function (event) {
    if (event.key === 'Enter') addChild();
  });
  // Forgetting asks once more, in a button of its own.
  forgetButton.addEventListener('click', function () {
    forgetYesButton.hidden = false;
    forgetYesButton.focus();
  });
  forgetYesButton.addEventListener('click', forgetChild);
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
    setKeyboardShown(!keyboardShown());
  });
  againButton.addEventListener('click', function () {
    endedPanel.hidden = true;
    againButton.blur();
    var go = restart;
    restart = null;
    test.ended = null;
    if (go !== null) go();
  });
  keyboardPanel.querySelectorAll('button[data-key]').forEach(bindKey);
  setKeyboardShown(keyboardShown());
  setMuted(muted);
  showSettings();
  showVoiceNote();
  if (queryProblems.length > 0) {
    showNotice(queryProblems.join(' '));
    var queryNote = document.getElementById('query-note');
    queryNote.textContent = queryProblems.join(' ');
    queryNote.hidden = false;
  }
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
      CHOICES.forEach(function (choice) {
        if (settings[choice.name] !== choice.fallback) {
          text += choice.name + ' = ' + settings[choice.name] + '\n';
        }
      });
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

    // The game's language: {code, rate, pitch}; its voice is picked anew.
    language: function (given) {
      language = { code: String(given.code), rate: Number(given.rate),
                   pitch: Number(given.pitch) };
      test.language = language;
      voice = null;
      chooseVoice();
    },

    recordAnswer: recordAnswer,
    progressText: function () { return progressLines; },
    readHistory: readHistory,
    // The answers readHistory read, or null while it reads.
    historyText: function () { return history; },
    progressChild: function () { return child; },
    progressWords: function (words) { progressWordsNote.textContent = words; },

    // The parent's picture, width x height RGB pixels (a view into the module's memory).
    showProgress: function (rgb, width, height) {
      if (progressCanvas.width !== width) progressCanvas.width = width;
      if (progressCanvas.height !== height) progressCanvas.height = height;
      var rgba = new Uint8ClampedArray(width * height * 4);
      for (var i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
        rgba[j] = rgb[i];
        rgba[j + 1] = rgb[i + 1];
        rgba[j + 2] = rgb[i + 2];
        rgba[j + 3] = 255;
      }
      progressCanvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
      test.progressShown++;
    },

    // Whether the reader asked for less motion: the jet then lands without its flight.
    reducedMotion: function () {
      return !!window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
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
      saidRegion.textContent = 'The game has ended. Goodbye!';
      endedPanel.hidden = false;
    }
  };
})();
window.tolyPage = tolyPage;
