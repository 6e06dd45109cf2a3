// Runs before the game, in the page and in node. The game's data is preloaded at /data.
//
// In the page, the saved game lives in IndexedDB. The store keeps its SQLite file (and its log)
// under /save/marbles in memory; after each frame the page copies those files, if they changed,
// into IndexedDB in one transaction. The copy is made in one go on the main thread, where the
// store's writer's file operations also run (one at a time, between them), so it is the files
// as a crash at that moment would leave them: SQLite's own recovery then finds the last whole
// frame. At start the files come back from IndexedDB before the game opens them.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.MARBLES_DATA = '/data';
  // SDL_Delay waits on the spot rather than sleeping through asyncify, which may only unwind
  // from the game's wait for the next frame (app/CMakeLists.txt).
  ENV.SDL_EMSCRIPTEN_ASYNCIFY = '0';
  if (typeof document == 'undefined') return;
  ENV.XDG_DATA_HOME = '/save';
  FS.mkdirTree('/save/marbles');
  addRunDependency('marbles-save');
  MarblesSave.open(function () { removeRunDependency('marbles-save'); });
});

var MarblesSave = {
  dir: '/save/marbles',
  db: null,
  inFlight: false,
  stamp: '',
  failed: false,
  // The files and their change times, as one string to compare.
  stampOf: function (names) {
    return names.map(function (n) {
      var st = FS.stat(MarblesSave.dir + '/' + n);
      return n + ':' + st.size + ':' + st.mtime.getTime();
    }).join('|');
  },
  names: function () {
    return FS.readdir(MarblesSave.dir).filter(function (n) { return n != '.' && n != '..'; }).sort();
  },
  open: function (done) {
    var request = indexedDB.open('marbles', 1);
    request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
    request.onerror = function () {
      err('saved game: IndexedDB cannot be opened (' + request.error + '); this visit saves nothing');
      done();
    };
    request.onsuccess = function () {
      MarblesSave.db = request.result;
      var tx = MarblesSave.db.transaction('files', 'readonly');
      var files = tx.objectStore('files');
      var keys = files.getAllKeys(), values = files.getAll();
      tx.oncomplete = function () {
        for (var i = 0; i < keys.result.length; ++i)
          FS.writeFile(MarblesSave.dir + '/' + keys.result[i], new Uint8Array(values.result[i]));
        MarblesSave.stamp = MarblesSave.stampOf(MarblesSave.names());
        done();
      };
      tx.onerror = function () {
        err('saved game: IndexedDB cannot be read (' + tx.error + '); starting without it');
        done();
      };
    };
  },
  // After a frame: the files, if they changed, replace the saved ones in one transaction. One
  // copy at a time; a frame that ends while one is under way is carried by the next.
  afterFrame: function () {
    if (!MarblesSave.db || MarblesSave.inFlight) return;
    var names = MarblesSave.names();
    var stamp = MarblesSave.stampOf(names);
    if (stamp == MarblesSave.stamp) return;
    var copies = names.map(function (n) { return FS.readFile(MarblesSave.dir + '/' + n).slice().buffer; });
    var tx = MarblesSave.db.transaction('files', 'readwrite');
    var files = tx.objectStore('files');
    files.clear();
    names.forEach(function (n, i) { files.put(copies[i], n); });
    MarblesSave.inFlight = true;
    tx.oncomplete = function () {
      MarblesSave.inFlight = false;
      MarblesSave.stamp = stamp;
      if (MarblesSave.failed) err('saved game: saving works again');
      MarblesSave.failed = false;
    };
    tx.onerror = tx.onabort = function () {
      MarblesSave.inFlight = false;
      if (!MarblesSave.failed) err('saved game: IndexedDB refused a save (' + tx.error + '); trying again');
      MarblesSave.failed = true;
    };
  },
};
Module.marblesAfterFrame = MarblesSave.afterFrame;
