// The stores and the remembered password in IndexedDB. One database, "tavora", with two object
// stores: "entries" (key [store name, key], value [type, value] as StoreCodec.h writes it) and
// "credentials" (key, secret). Everything is read once before the game starts; commits go out
// as readwrite transactions with strict durability, in the order they were made.
mergeInto(LibraryManager.library, {
  $TavoraStore: {
    state: 'loading',  // then 'persistent' or 'memory'
    snapshot: '',
    db: null,
    failed: {},  // by store name: the changes of a transaction that failed, sent again
    warned: false,
    commits: 0,
    resolved: 0,
    tickets: 0,    // every commit handed to write(), numbered
    outcomes: {},  // by ticket: 1 kept, -1 failed, until the game has read it

    refuse: function (why) {
      TavoraStore.state = 'memory';
      TavoraStore.db = null;
      if (!TavoraStore.warned) {
        TavoraStore.warned = true;
        console.warn('store: the browser refuses to keep data here (' + why +
                     '); settings and the sign-in stay in memory until the page is closed');
      }
    },

    // The page opens the database as it starts (page.js), before this script has arrived.
    openDb: function () { return Module.tavoraOpenDb(); },

    // A full device is said to the player, once a visit; the game goes on with its values in
    // memory, and the next commit tries again.
    tellIfFull: function (error) {
      if (error && error.name === 'QuotaExceededError' && typeof Module !== 'undefined' &&
          Module.tavoraNotice)
        Module.tavoraNotice("This device has no room left to keep Tavora's settings.");
    },

    readAll: function (db) {
      return new Promise(function (resolve, reject) {
        var out = {stores: {}, secrets: {}};
        var tx = db.transaction(['entries', 'credentials'], 'readonly');
        tx.objectStore('entries').openCursor().onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor) return;
          var key = cursor.key;
          // Anything not of the shape written here is damage: that key starts from its default.
          if (Array.isArray(key) && key.length === 2 && typeof key[0] === 'string' &&
              typeof key[1] === 'string') {
            (out.stores[key[0]] = out.stores[key[0]] || {})[key[1]] = cursor.value;
          }
          cursor.continue();
        };
        tx.objectStore('credentials').openCursor().onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor) return;
          if (typeof cursor.key === 'string' && typeof cursor.value === 'string')
            out.secrets[cursor.key] = cursor.value;
          cursor.continue();
        };
        tx.oncomplete = function () { resolve(out); };
        tx.onerror = function () { reject(tx.error); };
        tx.onabort = function () { reject(tx.error || new Error('aborted')); };
      });
    },

    load: function () {
      var idb = null;
      try {
        idb = window.indexedDB || null;  // reading it may itself be refused
      } catch (e) {
        TavoraStore.refuse((e && e.name) || 'refused');
        return Promise.resolve();
      }
      if (!idb) {
        TavoraStore.refuse('no IndexedDB');
        return Promise.resolve();
      }
      // A database that never answers (a browser's fault) must not keep the game from starting.
      var giveUp = setTimeout(function () {
        if (TavoraStore.state === 'loading') TavoraStore.refuse('no answer within 5 s');
      }, 5000);
      var attempt = function (again) {
        return TavoraStore.openDb().then(function (db) {
          return TavoraStore.readAll(db).then(function (all) {
            if (TavoraStore.state !== 'loading') {
              db.close();  // too late: this visit already plays from memory
              return;
            }
            clearTimeout(giveUp);
            TavoraStore.db = db;
            TavoraStore.state = 'persistent';
            TavoraStore.snapshot = JSON.stringify(all);
            db.onversionchange = function () { db.close(); };
          });
        }, function (error) {
          var name = error && error.name;
          // A database this browser cannot read any more is damage: it starts again empty.
          // A refusal (private window, storage off) or a newer version is left as it is.
          if (again && (name === 'UnknownError' || name === 'DataError')) {
            console.warn('store: the saved data cannot be read (' + name + '); starting from defaults');
            return new Promise(function (resolve) {
              var del = window.indexedDB.deleteDatabase('tavora');
              del.onsuccess = del.onerror = del.onblocked = function () { resolve(); };
            }).then(function () { return attempt(false); });
          }
          throw error;
        });
      };
      var started;
      try {
        started = attempt(true);
      } catch (e) {
        started = Promise.reject(e);
      }
      return started.catch(function (error) {
        clearTimeout(giveUp);
        if (TavoraStore.state === 'loading')
          TavoraStore.refuse((error && (error.name || error.message)) || 'refused');
      });
    },

    // Puts `ops` ({put: {key: pair}, remove: [key]}) of one store into one transaction.
    // Returns the commit's ticket, whose outcome the game asks for (tavora_store_outcome).
    write: function (name, ops) {
      var db = TavoraStore.db;
      var ticket = ++TavoraStore.tickets;
      var tx;
      try {
        tx = db.transaction('entries', 'readwrite', {durability: 'strict'});
      } catch (e) {
        TavoraStore.keepFailed(name, ops, e);
        TavoraStore.outcomes[ticket] = -1;
        return ticket;
      }
      var entries = tx.objectStore('entries');
      Object.keys(ops.put).forEach(function (key) { entries.put(ops.put[key], [name, key]); });
      ops.remove.forEach(function (key) { entries.delete([name, key]); });
      var number = ++TavoraStore.commits;
      tx.oncomplete = function () {
        TavoraStore.resolved = number;
        TavoraStore.outcomes[ticket] = 1;
      };
      tx.onabort = function () {
        TavoraStore.keepFailed(name, ops, tx.error);
        TavoraStore.outcomes[ticket] = -1;
      };
      // Sent at once, not at the end of the task: a commit made as the page is hidden or closed
      // must reach the database before the page goes.
      if (tx.commit) tx.commit();
      return ticket;
    },

    // A failed transaction's changes wait for the store's next commit, unless that commit
    // changes the same key again.
    keepFailed: function (name, ops, error) {
      TavoraStore.tellIfFull(error);
      if (!TavoraStore.warned) {
        TavoraStore.warned = true;
        console.warn('store: a commit could not be kept (' + (error && error.name) +
                     '); it is tried again with the next one');
      }
      var kept = TavoraStore.failed[name] || {put: {}, remove: []};
      ops.remove.forEach(function (key) { delete kept.put[key]; if (kept.remove.indexOf(key) < 0) kept.remove.push(key); });
      Object.keys(ops.put).forEach(function (key) {
        kept.put[key] = ops.put[key];
        kept.remove = kept.remove.filter(function (k) { return k !== key; });
      });
      TavoraStore.failed[name] = kept;
    },

    secret: function (mode, key, secret) {
      var db = TavoraStore.db;
      if (!db) return false;
      try {
        var tx = db.transaction('credentials', 'readwrite', {durability: 'strict'});
        if (mode === 'set') tx.objectStore('credentials').put(secret, key);
        else tx.objectStore('credentials').delete(key);
        tx.onabort = function () {
          TavoraStore.tellIfFull(tx.error);
          console.warn('store: the remembered sign-in could not be kept');
        };
        return true;
      } catch (e) {
        return false;
      }
    },
  },

  tavora_store_start__deps: ['$TavoraStore'],
  tavora_store_start: function () {
    var hooks = (window.tavora = window.tavora || {});
    hooks.store = {
      state: function () { return TavoraStore.state; },
      // Commits handed to IndexedDB, and the last one whose transaction has resolved.
      commits: function () { return {made: TavoraStore.commits, resolved: TavoraStore.resolved}; },
    };
    TavoraStore.load();
  },

  tavora_store_ready__deps: ['$TavoraStore'],
  tavora_store_ready: function () { return TavoraStore.state === 'loading' ? 0 : 1; },

  tavora_store_persists__deps: ['$TavoraStore'],
  tavora_store_persists: function () { return TavoraStore.state === 'persistent' ? 1 : 0; },

  tavora_store_snapshot_size__deps: ['$TavoraStore'],
  tavora_store_snapshot_size: function () { return lengthBytesUTF8(TavoraStore.snapshot); },

  tavora_store_snapshot_copy__deps: ['$TavoraStore'],
  tavora_store_snapshot_copy: function (into) {
    var text = TavoraStore.snapshot;
    stringToUTF8(text, into, lengthBytesUTF8(text) + 1);
    TavoraStore.snapshot = '';
  },

  tavora_store_commit__deps: ['$TavoraStore'],
  tavora_store_commit: function (json) {
    if (TavoraStore.state !== 'persistent') return 0;
    var commit = JSON.parse(UTF8ToString(json));
    var ops = {put: commit.put, remove: commit.remove};
    var kept = TavoraStore.failed[commit.store];
    if (kept) {
      delete TavoraStore.failed[commit.store];
      Object.keys(kept.put).forEach(function (key) {
        if (!(key in ops.put) && ops.remove.indexOf(key) < 0) ops.put[key] = kept.put[key];
      });
      kept.remove.forEach(function (key) {
        if (!(key in ops.put) && ops.remove.indexOf(key) < 0) ops.remove.push(key);
      });
    }
    return TavoraStore.write(commit.store, ops);
  },

  // 1 once the commit of `ticket` is kept, -1 once it failed (a full quota included), 0 while
  // it is in flight. Read once: the outcome is then let go.
  tavora_store_outcome__deps: ['$TavoraStore'],
  tavora_store_outcome: function (ticket) {
    var outcome = TavoraStore.outcomes[ticket] || 0;
    if (outcome) delete TavoraStore.outcomes[ticket];
    return outcome;
  },

  tavora_credentials_set__deps: ['$TavoraStore'],
  tavora_credentials_set: function (key, secret) {
    return TavoraStore.secret('set', UTF8ToString(key), UTF8ToString(secret)) ? 1 : 0;
  },

  tavora_credentials_remove__deps: ['$TavoraStore'],
  tavora_credentials_remove: function (key) { TavoraStore.secret('remove', UTF8ToString(key)); },
});
