// The page around the game: a loading bar while the game's code (nilo.wasm) and data (nilo.data)
// download, then the game, scaled to the tab.
(function () {
  'use strict';
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var canvas = document.getElementById('canvas');

  // As the desktop window opens: the largest 16:9 area that fits, here the whole tab, centred.
  // SDL follows the canvas's size on the page, so the game draws at exactly that many pixels.
  function fitCanvas() {
    var w = window.innerWidth, h = window.innerHeight;
    var width = Math.min(w, Math.floor(h * 16 / 9));
    var height = Math.floor(width * 9 / 16);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = Math.floor((w - width) / 2) + 'px';
    canvas.style.top = Math.floor((h - height) / 2) + 'px';
  }
  fitCanvas();
  // Registered before SDL's own handler, so SDL reads the new size.
  window.addEventListener('resize', fitCanvas);

  // Full screen from the corner button; on a phone the game then keeps to landscape where the
  // browser allows it (a refusal changes nothing: the turn-your-phone card still shows in portrait).
  var fullscreenButton = document.getElementById('fullscreen');
  if (!document.fullscreenEnabled) fullscreenButton.style.display = 'none';
  fullscreenButton.addEventListener('click', function () {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape').catch(function () {});
    }).catch(function () {}).then(function () { canvas.focus(); });
  });

  // The browser lets sound start only from a gesture it counts as the player's (a tap's end, a
  // click, a key; a touch's start is not one), so every such gesture resumes the game's audio until
  // it runs. The page makes the audio context itself, so SDL uses it rather than making its own and
  // trying to resume it on touchstart, which the browser refuses with a warning each time.
  var audioContext = null;
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (AudioContextType) audioContext = new AudioContextType();
  var gestures = ['pointerup', 'touchend', 'keydown', 'mousedown'];
  function resumeAudio() {
    if (!audioContext) return;
    if (audioContext.state === 'running') {
      gestures.forEach(function (g) { document.removeEventListener(g, resumeAudio, true); });
      return;
    }
    // Outside a gesture the browser would refuse, and say so in the console.
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    audioContext.resume().then(resumeAudio, function () {});
  }
  gestures.forEach(function (g) { document.addEventListener(g, resumeAudio, true); });

  // A second visit comes from the service worker's copy, and plays offline. Registered once the
  // game runs, so keeping its files never competes with the first visit's download.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.log('nilo: the game cannot be kept for offline play here (' + error.message + ')');
    });
  }

  // A few of the game's own options from the address, for trying a level (?scene=Level%201) or
  // watching the autoplayer (&autoplay); the game checks them as it checks its command line.
  function gameArguments() {
    var query = new URLSearchParams(window.location.search);
    var args = [];
    ['scene', 'level', 'seed', 'autoplay-skill', 'autoplay-input'].forEach(function (name) {
      if (query.has(name)) args.push('--' + name, query.get(name));
    });
    if (query.has('autoplay')) args.push('--autoplay');
    return args;
  }

  function fail(message) {
    status.textContent = message;
    status.className = 'failed';
    console.error('nilo: ' + message);
  }

  // Downloads a file, reporting bytes as they arrive; resolves to an ArrayBuffer.
  function download(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      var total = Number(response.headers.get('Content-Length')) || 0;
      onBytes(0, total);
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(received), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          received += step.value.length;
          onBytes(received, total);
          return pump();
        });
      }
      return pump();
    });
  }

  var files = ['nilo.wasm', 'nilo.data'];
  var got = {}, sizes = {};
  function showProgress() {
    var have = 0, want = 0, known = true;
    files.forEach(function (f) {
      have += got[f] || 0;
      if (sizes[f]) want += sizes[f]; else known = false;
    });
    if (known && want > 0) fill.style.width = Math.min(100, 100 * have / want).toFixed(1) + '%';
    status.textContent = 'Loading… ' + (have / 1048576).toFixed(1) + ' MB' +
      (known && want > 0 ? ' of ' + (want / 1048576).toFixed(1) + ' MB' : '');
  }

  Promise.all(files.map(function (f) {
    return download(f, function (bytes, total) { got[f] = bytes; sizes[f] = total; showProgress(); });
  })).then(function (buffers) {
    fill.style.width = '100%';
    status.textContent = 'Starting…';
    window.Module = {
      arguments: gameArguments(),
      SDL2: { audioContext: audioContext || undefined },
      canvas: canvas,
      wasmBinary: buffers[0],
      // The data package is already here; the file packager asks for it by name.
      getPreloadedPackage: function (name) { return name.endsWith('nilo.data') ? buffers[1] : null; },
      // The game's log, as a terminal would show it; the page's own failures are console errors.
      print: function (text) { console.log(text); },
      printErr: function (text) { console.log(text); },
      onRuntimeInitialized: function () {
        loading.style.display = 'none';
        canvas.focus();
        keepForOffline();
      },
      onAbort: function (what) { loading.style.display = 'flex'; fail('The game stopped: ' + what); },
      // Quit from the game's menu: a tab cannot close itself, so it says how to play again.
      onGameEnded: function () {
        loading.style.display = 'flex';
        fill.parentNode.style.display = 'none';
        status.textContent = 'Thanks for playing. Reload the page to play again.';
      },
      onExit: function (code) {
        if (code !== 0) { loading.style.display = 'flex'; fail('The game stopped (status ' + code + '): see the browser console.'); }
      }
    };
    var script = document.createElement('script');
    script.src = 'nilo.js';
    script.onerror = function () { fail('nilo.js could not be loaded'); };
    document.body.appendChild(script);
  }).catch(function (error) {
    fail('The game could not be downloaded (' + error.message + '). Reload the page to try again.');
  });
})();
