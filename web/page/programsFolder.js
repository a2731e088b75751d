// The programs folder in the browser's own storage (IndexedDB): one record a file, its name
// and its bytes. The sample programs are put in the first time the page opens in a browser;
// after that the folder is the user's, kept across reloads.
'use strict';

window.programsFolder = (() => {
  const dbName = 'tavik-b';
  let db = null;

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  // A transaction's whole outcome: IndexedDB writes every record of it or none, so a write
  // that runs out of room leaves the versions already saved as they were.
  function finished(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error || new DOMException('The write was cancelled', 'AbortError'));
    });
  }

  async function open(samples) {
    const opening = indexedDB.open(dbName, 1);
    opening.onupgradeneeded = () => {
      opening.result.createObjectStore('programs', { keyPath: 'name' });
      opening.result.createObjectStore('meta', { keyPath: 'key' });
    };
    db = await request(opening);
    const tx = db.transaction(['meta', 'programs'], 'readwrite');
    const filled = await request(tx.objectStore('meta').get('filled'));
    if (!filled) {
      for (const [name, text] of Object.entries(samples)) {
        tx.objectStore('programs').put({ name, bytes: new TextEncoder().encode(text) });
      }
      tx.objectStore('meta').put({ key: 'filled', value: true });
    }
    await finished(tx);
  }

  async function names() {
    const tx = db.transaction('programs', 'readonly');
    const keys = await request(tx.objectStore('programs').getAllKeys());
    return keys.sort();
  }

  async function read(name) {
    const tx = db.transaction('programs', 'readonly');
    const record = await request(tx.objectStore('programs').get(name));
    return record ? record.bytes : null;
  }

  async function exists(name) {
    return (await read(name)) !== null;
  }

  async function readAll() {
    const tx = db.transaction('programs', 'readonly');
    return request(tx.objectStore('programs').getAll());
  }

  // Writes every file of `files` ({name: bytes}) in one transaction. `createOnly` refuses a
  // name already there (New... never overwrites).
  async function write(files, { createOnly = false } = {}) {
    const tx = db.transaction('programs', 'readwrite');
    const store = tx.objectStore('programs');
    const done = finished(tx);
    for (const [name, bytes] of Object.entries(files)) {
      if (createOnly) store.add({ name, bytes });
      else store.put({ name, bytes });
    }
    await done;
  }

  async function remove(name) {
    const tx = db.transaction('programs', 'readwrite');
    tx.objectStore('programs').delete(name);
    await finished(tx);
  }

  // The reason a write failed, as the console's line gives it.
  function reason(error) {
    if (error && error.name === 'QuotaExceededError') return "the browser's storage for this page is full";
    if (error && error.name === 'ConstraintError') return 'File exists';
    return (error && error.message) || 'the browser refused to store it';
  }

  return { open, names, read, exists, readAll, write, remove, reason };
})();
