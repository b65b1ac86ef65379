// The page around the game: checks for WebGL, sizes the canvas, loads zunbaro.js and turns the
// browser's input into the game's (a touch per finger, the mouse as one touch, Escape,
// Backspace and the browser's back as the back key, a hidden tab as the app in the background).
(function () {
  'use strict';
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');
  function show(text) { message.textContent = text; message.hidden = false; }

  var probe = document.createElement('canvas');
  var gl = null;
  try { gl = probe.getContext('webgl') || probe.getContext('experimental-webgl'); } catch (e) { gl = null; }
  if (!gl) {
    show('Zunbaro needs WebGL, which this browser does not offer or has turned off. ' +
         'Try another browser, or turn on hardware acceleration.');
    window.zbNoWebGL = true;
    return;
  }

  // The view: the window as it is at launch, in landscape (a portrait window gets a 3:2 band).
  // The game lays itself out for that size with its own side bars, as on a phone.
  var viewW = Math.max(320, window.innerWidth), viewH = Math.max(213, window.innerHeight);
  if (viewH > viewW) viewH = Math.round(viewW * 2 / 3);
  var ratio = Math.min(window.devicePixelRatio || 1, 2);
  canvas.width = Math.round(viewW * ratio);
  canvas.height = Math.round(viewH * ratio);
  // Later resizes scale the picture and keep its aspect (black bars fill the rest).
  function fit() {
    var scale = Math.min(window.innerWidth / viewW, window.innerHeight / viewH);
    canvas.style.width = Math.floor(viewW * scale) + 'px';
    canvas.style.height = Math.floor(viewH * scale) + 'px';
  }
  fit();
  window.addEventListener('resize', fit);

  var started = false;
  var language = /^ko/i.test(navigator.language || '') ? 1 : 0;
  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      // The page's tests set window.zbTest before any of its scripts run; nothing else does.
      if (window.zbTest === true) Module._zb_web_enable_test_hooks();
      Module._zb_web_start(viewW, viewH, canvas.width, canvas.height, language);
    },
    zbStarted: function () {
      started = true;
      message.hidden = true;
      (function waitForFrame() {
        if (Module._zb_web_frames() > 0) { window.zbFirstFrameMs = performance.now(); return; }
        requestAnimationFrame(waitForFrame);
      })();
    },
    zbFailed: function (why) {
      show(why === 'no WebGL'
        ? 'Zunbaro needs WebGL, which this browser does not offer or has turned off.'
        : 'Zunbaro could not start: ' + why);
    },
  };

  // --- input -------------------------------------------------------------------------------
  var BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3, MOUSE = 0;
  function unlockAudio() { if (Module.zbAudio) Module.zbAudio.unlock(); }
  function send(kind, id, clientX, clientY) {
    if (!started) return;
    var r = canvas.getBoundingClientRect();
    Module._zb_web_touch(kind, id, (clientX - r.left) * viewW / r.width, (clientY - r.top) * viewH / r.height);
  }
  var mouseDown = false;
  canvas.addEventListener('mousedown', function (e) {
    if (e.button !== 0 || mouseDown) return;
    unlockAudio();
    canvas.focus();
    mouseDown = true;
    send(BEGAN, MOUSE, e.clientX, e.clientY);
    e.preventDefault();
  });
  window.addEventListener('mousemove', function (e) { if (mouseDown) send(MOVED, MOUSE, e.clientX, e.clientY); });
  window.addEventListener('mouseup', function (e) {
    if (e.button !== 0 || !mouseDown) return;
    mouseDown = false;
    send(ENDED, MOUSE, e.clientX, e.clientY);
  });

  // Each finger is a touch of its own from id 1 up; the browser's mouse echo of a touch is
  // suppressed by preventDefault, so a tap never arrives twice.
  var fingers = {}, nextFinger = 1;
  function eachChanged(e, f) { for (var i = 0; i < e.changedTouches.length; ++i) f(e.changedTouches[i]); }
  canvas.addEventListener('touchstart', function (e) {
    unlockAudio();
    eachChanged(e, function (t) {
      if (t.identifier in fingers) return;
      fingers[t.identifier] = nextFinger++;
      send(BEGAN, fingers[t.identifier], t.clientX, t.clientY);
    });
    e.preventDefault();
  }, {passive: false});
  canvas.addEventListener('touchmove', function (e) {
    eachChanged(e, function (t) { if (t.identifier in fingers) send(MOVED, fingers[t.identifier], t.clientX, t.clientY); });
    e.preventDefault();
  }, {passive: false});
  function fingerUp(kind) {
    return function (e) {
      eachChanged(e, function (t) {
        if (!(t.identifier in fingers)) return;
        var id = fingers[t.identifier];
        delete fingers[t.identifier];
        send(kind, id, t.clientX, t.clientY);
      });
      e.preventDefault();
    };
  }
  canvas.addEventListener('touchend', fingerUp(ENDED), {passive: false});
  canvas.addEventListener('touchcancel', fingerUp(CANCELLED), {passive: false});

  window.addEventListener('keydown', function (e) {
    unlockAudio();
    if (e.repeat) return;
    if (e.key === 'Escape' || e.key === 'Backspace' || e.key === 'GoBack' || e.key === 'BrowserBack') {
      if (started) Module._zb_web_back();
      e.preventDefault();
    }
  });
  // The browser's back button (and a phone's back gesture) steps back inside the game: the page
  // keeps one history entry of its own to return to.
  history.pushState({zunbaro: true}, '');
  window.addEventListener('popstate', function () {
    if (started) Module._zb_web_back();
    history.pushState({zunbaro: true}, '');
  });

  document.addEventListener('visibilitychange', function () {
    if (!started) return;
    if (document.hidden) {
      if (mouseDown) { mouseDown = false; Module._zb_web_touch(CANCELLED, MOUSE, 0, 0); }
      for (var k in fingers) Module._zb_web_touch(CANCELLED, fingers[k], 0, 0);
      fingers = {};
    }
    Module._zb_web_background(document.hidden ? 1 : 0);
  });

  var script = document.createElement('script');
  script.src = 'zunbaro.js';
  script.onerror = function () { show('Zunbaro could not load zunbaro.js.'); };
  document.body.appendChild(script);
})();
