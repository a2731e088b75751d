// What every browser test needs: build/web served on 127.0.0.1 by a small server of the
// test's own, and Debian's chromium (the one on PATH, never a downloaded browser) driven by
// playwright-core.
import { before, after, beforeEach, afterEach } from 'node:test';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, mkdirSync, writeFileSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const site = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css',
  '.gif': 'image/gif', '.wasm': 'application/wasm', '.vxs': 'text/plain; charset=utf-8',
};

// Serves the site's files as a plain static server does; counts the bytes it sends.
export async function serveSite() {
  const served = { bytes: 0 };
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(site, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(site)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      served.bytes += body.length;
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  served.url = `http://127.0.0.1:${server.address().port}/`;
  served.close = () => new Promise((resolve) => server.close(resolve));
  return served;
}

function chromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// A browser with a profile of its own, so that each test starts with empty storage.
export async function launchBrowser() {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const profile = mkdtempSync(path.join(tmpdir(), 'tavik-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(), headless: true, args, viewport: { width: 1600, height: 1400 },
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// The site served and a browser, both closed when done: for the whole test file, or for each
// test (`fresh`, so that every test starts with empty storage), with a scratch folder of the
// name `scratch` begins with if asked. `session.url`, `session.context` (and
// `session.scratch`) are there from the first test on.
export function pageSession({ fresh = false, scratch } = {}) {
  const session = {};
  (fresh ? beforeEach : before)(async () => {
    const served = await serveSite();
    const browser = await launchBrowser();
    Object.assign(session, { url: served.url, context: browser.context, served, browser });
    if (scratch) session.scratch = mkdtempSync(path.join(tmpdir(), scratch));
  });
  (fresh ? afterEach : after)(async () => {
    await session.browser?.close();
    await session.served?.close();
    if (session.scratch) rmSync(session.scratch, { recursive: true, force: true });
  });
  return session;
}

// Opens the page and waits until it is live; the page's console errors fail the caller.
export async function openPage(context, url) {
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return { page, errors };
}

// The top-left corner of an area in page pixels: desktop window points are offsets from it.
export async function areaOrigin(page, id) {
  const box = await page.locator(`#${id}`).boundingBox();
  return { x: box.x, y: box.y };
}

// Picks a menu entry with the pointer, as a user does: the menu's title, then the entry.
export async function menu(page, title, entry) {
  await page.locator('#editor .menuTitle', { hasText: title }).click();
  await page.locator('#editor .menuList:not([hidden]) .menuItem', { hasText: entry }).first().click();
}

// A file of the page's programs folder, or null.
export async function storedFile(page, name) {
  const bytes = await page.evaluate(async (n) => {
    const b = await window.programsFolder.read(n);
    return b ? [...b] : null;
  }, name);
  return bytes ? Buffer.from(bytes) : null;
}

export async function storedNames(page) {
  return page.evaluate(() => window.programsFolder.names());
}

// The assembler of the desktop build run as the desktop editor runs it, in a folder of its own.
export function desktopAssembly(name, source, tapetype) {
  const dir = mkdtempSync(path.join(tmpdir(), 'tavik-asm-'));
  mkdirSync(path.join(dir, 'programs'));
  writeFileSync(path.join(dir, 'programs', name), source);
  const tavika = path.resolve(site, '../run/tavika');
  const out = execFileSync(tavika, ['-i', `./programs/${name}`, '-t', tapetype], { cwd: dir, encoding: 'utf8' });
  const files = {};
  for (const file of readdirSync(path.join(dir, 'programs'))) files[file] = readFileSync(path.join(dir, 'programs', file));
  rmSync(dir, { recursive: true, force: true });
  return { out, files };
}
