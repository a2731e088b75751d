// Links that carry a program in the page address's fragment, which never leaves the browser:
//   #vxs=<source as UTF-8 in base64url, no padding>[&name=<file name>]
//   #vxh=<hex program file likewise>[&name=<file name>]
'use strict';

window.programLinks = (() => {
  const damaged = "This link's program is damaged and cannot be opened; nothing was changed.";

  // base64url (RFC 4648 section 5) without padding, strictly: any other character, a length
  // that no byte string has, or stray bits in the last character make it damaged.
  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
    const bytes = [];
    let bits = 0;
    let value = 0;
    for (const c of text) {
      value = (value << 6) | alphabet.indexOf(c);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes.push((value >> bits) & 0xff);
      }
    }
    if ((value & ((1 << bits) - 1)) !== 0) return null;
    return Uint8Array.from(bytes);
  }

  function toBase64url(bytes) {
    let binary = '';
    for (const b of bytes) binary += String.fromCharCode(b);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // What a fragment asks for: nothing, a damaged link, or a kind ('vxs', 'vxh') with its text
  // and name.
  function parse(hash) {
    const fragment = hash.replace(/^#/, '');
    if (!/^(vxs|vxh)=/.test(fragment)) return null;
    const kind = fragment.slice(0, 3);
    const fields = new Map();
    for (const part of fragment.split('&')) {
      const at = part.indexOf('=');
      if (at < 0) return { error: damaged };
      const key = part.slice(0, at);
      if (fields.has(key)) return { error: damaged };
      fields.set(key, part.slice(at + 1));
    }
    for (const key of fields.keys()) {
      if (key !== kind && key !== 'name') return { error: damaged };
    }
    const bytes = fromBase64url(fields.get(kind));
    if (!bytes) return { error: damaged };
    let text;
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      return { error: damaged };
    }
    let name = kind === 'vxs' ? 'untitled.vxs' : 'untitled.vxh';
    if (fields.has('name')) {
      try {
        name = decodeURIComponent(fields.get('name'));
      } catch {
        return { error: damaged };
      }
    }
    return { kind, text, name };
  }

  function linkFor(pageAddress, source, name) {
    const base = pageAddress.replace(/#.*$/, '');
    return `${base}#vxs=${toBase64url(new TextEncoder().encode(source))}&name=${encodeURIComponent(name)}`;
  }

  return { parse, linkFor, fromBase64url, toBase64url, damaged };
})();
