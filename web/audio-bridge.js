// The Web Audio side of WebAudioBackend: files come from the packed file system, are decoded once
// and kept; the music is one looping source, each effect a source of its own with an id. The
// context exists only after the page's first touch or key (Module.zbAudio.unlock), as browsers
// require; the music asked for before then starts at that moment.
Module.zbAudio = (function () {
  var context = null, musicGain = null, effectsGain = null;
  var buffers = {}, pending = {};
  var music = null;   // {path, loop, source, paused}
  var effects = {}, nextEffect = 1;
  var musicVolume = 1, effectsVolume = 1;

  function decode(path, then) {
    if (buffers[path]) { then(buffers[path]); return; }
    if (!context) return;
    if (pending[path]) { pending[path].push(then); return; }
    pending[path] = [then];
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { delete pending[path]; return; }
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    context.decodeAudioData(copy, function (buffer) {
      buffers[path] = buffer;
      var waiting = pending[path]; delete pending[path];
      waiting.forEach(function (f) { f(buffer); });
    }, function () { delete pending[path]; });
  }
  function startMusic() {
    if (!context || !music || music.paused || music.source) return;
    var wanted = music;
    decode(wanted.path, function (buffer) {
      if (music !== wanted || music.paused || music.source) return;
      var source = context.createBufferSource();
      source.buffer = buffer; source.loop = !!wanted.loop;
      source.connect(musicGain); source.start();
      wanted.source = source;
    });
  }
  function stopSource(source) { try { source.stop(); } catch (e) {} }

  return {
    unlock: function () {
      if (context) { if (context.state === 'suspended') context.resume(); return; }
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      context = new Ctx();
      musicGain = context.createGain(); musicGain.gain.value = musicVolume; musicGain.connect(context.destination);
      effectsGain = context.createGain(); effectsGain.gain.value = effectsVolume; effectsGain.connect(context.destination);
      startMusic();
    },
    preload: function (path) { decode(path, function () {}); },
    playMusic: function (path, loop) {
      if (music && music.source) stopSource(music.source);
      music = {path: path, loop: loop, source: null, paused: false};
      startMusic();
    },
    stopMusic: function () { if (music && music.source) stopSource(music.source); music = null; },
    pauseMusic: function () {
      if (!music) return;
      if (music.source) { stopSource(music.source); music.source = null; }
      music.paused = true;
    },
    resumeMusic: function () { if (music && music.paused) { music.paused = false; startMusic(); } },
    setMusicVolume: function (_, v) { musicVolume = v; if (musicGain) musicGain.gain.value = v; },
    setEffectsVolume: function (_, v) { effectsVolume = v; if (effectsGain) effectsGain.gain.value = v; },
    playEffect: function (path, loop) {
      if (!context) return 0;
      var id = nextEffect++;
      effects[id] = null;
      decode(path, function (buffer) {
        if (!(id in effects)) return;
        var source = context.createBufferSource();
        source.buffer = buffer; source.loop = !!loop;
        source.connect(effectsGain);
        source.onended = function () { delete effects[id]; };
        source.start();
        effects[id] = source;
      });
      return id;
    },
    stopEffect: function (_, id) {
      if (effects[id]) stopSource(effects[id]);
      delete effects[id];
    },
  };
})();
