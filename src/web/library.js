// What the page's C++ asks of the browser that emscripten's own libraries do not give: downloads
// through fetch with the HTTP client's caps and timeouts, the saved folder kept in IndexedDB, the
// sound scheduled on Web Audio, the network's reachability and opening a link. Every call is
// polled from the game's frame: nothing here calls back into the module.
mergeInto(LibraryManager.library, {
  $railyard: {
    transfers: {}, // by number, until the module has read how it ended
    ended: [],
    saved: { state: 0, writing: false, again: false, writes: 0, durable: 0, lastDurableMs: 0 },
    audio: { context: null, next: 0 },
  },

  // How a download ended, as FetchTransport reads it.
  // 1 ok, 2 no answer at all, 3 over the limit, 4 cut off after the answer began.
  railyard_fetch_start__deps: ['$railyard'],
  railyard_fetch_start: function (id, urlPointer, limit, connectMs, totalMs) {
    const url = UTF8ToString(urlPointer);
    const controller = new AbortController();
    const t = { outcome: 0, status: 0, body: null, error: '', why: '' };
    railyard.transfers[id] = t;
    const end = (outcome, error) => {
      if (t.outcome) return;
      clearTimeout(t.connectTimer);
      clearTimeout(t.totalTimer);
      t.outcome = outcome;
      t.error = error;
      railyard.ended.push(id);
    };
    // No separate connect phase shows through fetch: the connect timeout bounds the wait for the
    // response's status line, and the total one the whole transfer.
    t.connectTimer = setTimeout(() => {
      if (!t.status) { t.why = 'no answer within ' + connectMs + ' ms'; controller.abort(); }
    }, connectMs);
    t.totalTimer = setTimeout(() => {
      t.why = 'not done within ' + totalMs + ' ms'; controller.abort();
    }, totalMs);
    fetch(url, { signal: controller.signal, credentials: 'omit', cache: 'no-store', redirect: 'follow' })
      .then(async (response) => {
        t.status = response.status;
        const declared = response.headers.get('Content-Length');
        if (declared !== null && Number(declared) > limit) {
          controller.abort();
          return end(3, 'the body is over the limit of ' + limit + ' bytes; nothing of it is used');
        }
        const reader = response.body.getReader();
        const parts = [];
        let size = 0;
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          size += value.length;
          if (size > limit) {
            controller.abort();
            return end(3, 'the body is over the limit of ' + limit + ' bytes; nothing of it is used');
          }
          parts.push(value);
        }
        const body = new Uint8Array(size);
        let at = 0;
        for (const part of parts) { body.set(part, at); at += part.length; }
        t.body = body;
        end(1, '');
      })
      .catch((error) => {
        const why = t.why || String(error && error.message ? error.message : error);
        if (t.status) end(4, why + '; nothing of the body is used');
        else end(2, why);
      });
  },

  railyard_fetch_next_ended__deps: ['$railyard'],
  railyard_fetch_next_ended: function () {
    return railyard.ended.length ? railyard.ended.shift() : 0;
  },
  railyard_fetch_outcome__deps: ['$railyard'],
  railyard_fetch_outcome: function (id) { return railyard.transfers[id].outcome; },
  railyard_fetch_status__deps: ['$railyard'],
  railyard_fetch_status: function (id) { return railyard.transfers[id].status; },
  railyard_fetch_body_size__deps: ['$railyard'],
  railyard_fetch_body_size: function (id) {
    const body = railyard.transfers[id].body;
    return body ? body.length : 0;
  },
  railyard_fetch_copy_body__deps: ['$railyard'],
  railyard_fetch_copy_body: function (id, destination) {
    const body = railyard.transfers[id].body;
    if (body) HEAPU8.set(body, destination);
  },
  railyard_fetch_error__deps: ['$railyard'],
  railyard_fetch_error: function (id) {
    const text = railyard.transfers[id].error;
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  },
  railyard_fetch_forget__deps: ['$railyard'],
  railyard_fetch_forget: function (id) { delete railyard.transfers[id]; },

  // The saved folder: a memory file system under `path`, filled from IndexedDB before the game
  // starts and written back to it after every frame that changed a file in it. 0 loading, 1
  // loaded, -1 IndexedDB refused (the folder then lives in memory only).
  railyard_saved_load__deps: ['$railyard', '$IDBFS'],
  railyard_saved_load: function (pathPointer) {
    const path = UTF8ToString(pathPointer);
    Module.saved = railyard.saved; // for the page's scripts: how many write-backs were asked and done
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, (error) => {
      railyard.saved.state = error ? -1 : 1;
      if (error) console.error('railyard: the saved folder cannot be read from the browser\'s storage: ' + error);
    });
  },
  railyard_saved_state__deps: ['$railyard'],
  railyard_saved_state: function () { return railyard.saved.state; },
  // A write-back begun while one is under way runs once that one has ended, so the last state of
  // the folder always reaches IndexedDB.
  railyard_saved_write_back__deps: ['$railyard'],
  railyard_saved_write_back: function () {
    const saved = railyard.saved;
    if (saved.state !== 1) return;
    saved.writes++;
    if (saved.writing) { saved.again = true; return; }
    const write = () => {
      saved.writing = true;
      const asked = saved.writes;
      const started = performance.now();
      FS.syncfs(false, (error) => {
        saved.writing = false;
        if (error) {
          console.error('railyard: the saved folder cannot be written to the browser\'s storage: ' + error);
        } else {
          saved.durable = asked;
          saved.lastDurableMs = performance.now() - started;
        }
        if (saved.again) { saved.again = false; write(); }
      });
    };
    write();
  },

  // The sound: the frame's mono samples queued on Web Audio right after what is already queued.
  // Browsers start a page's audio only after a touch, a click or a key (resumeAudio).
  railyard_audio_rate__deps: ['$railyard'],
  railyard_audio_rate: function () {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try { railyard.audio.context = new Context(); } catch (e) { return 0; }
    const resume = () => { if (railyard.audio.context.state !== 'running') railyard.audio.context.resume(); };
    for (const kind of ['touchend', 'mousedown', 'keydown']) document.addEventListener(kind, resume, true);
    return railyard.audio.context.sampleRate;
  },
  railyard_audio_queue__deps: ['$railyard'],
  railyard_audio_queue: function (samples, count, leadSeconds, mostQueuedSeconds) {
    const audio = railyard.audio;
    const context = audio.context;
    if (!context || context.state !== 'running' || count <= 0) return;
    const now = context.currentTime;
    if (audio.next < now || audio.next > now + mostQueuedSeconds) audio.next = now + leadSeconds;
    const buffer = context.createBuffer(1, count, context.sampleRate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start(audio.next);
    audio.next += count / context.sampleRate;
  },

  railyard_online: function () { return navigator.onLine ? 1 : 0; },
  // A new tab that cannot reach back into the game's page (with noopener, open() gives no handle).
  railyard_open_link: function (urlPointer) {
    window.open(UTF8ToString(urlPointer), '_blank', 'noopener');
  },
  // A line in the page's place of the game, saying why it cannot be shown.
  railyard_status: function (textPointer) {
    if (Module.railyardStatus) Module.railyardStatus(UTF8ToString(textPointer));
  },
  // CSS pixels to the canvas's drawable pixels.
  railyard_pixel_ratio: function () { return window.devicePixelRatio || 1; },
});
