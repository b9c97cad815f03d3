// Runs inside nilo.js before the game's main(): where the game finds its files in the browser.
//   /assets  the game's assets, preloaded from nilo.data
//   /data    saved progress and preferences, kept in the page's IndexedDB
// main() waits until what IndexedDB held has been read back into /data.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.NILO_ASSETS = '/assets';
  ENV.XDG_DATA_HOME = '/data';  // the saves' folder is then /data/nilo
  ENV.XDG_CONFIG_HOME = '/data/config';  // and the preferences' /data/config/nilo, kept alike
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('nilo-saved-data');
  FS.syncfs(true, function (error) {
    // Unreadable storage (a private window may refuse it) costs the saves, never the game.
    if (error) console.error('nilo: the browser storage could not be read, progress will not be kept: ' + error);
    removeRunDependency('nilo-saved-data');
  });
});

// Called by the game after each durable write. One copy to IndexedDB runs at a time; writes made
// while it runs are carried by one more copy after it.
(function () {
  var copying = false;
  var again = false;
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error('nilo: saving to the browser storage failed: ' + error);
      if (again) copy();
    });
  }
  Module.niloSyncStorage = function () {
    if (copying) again = true;
    else copy();
  };
})();
