// The web page played in headless Chromium as a phone would play it: a 540x960 view with touch,
// the page served from 127.0.0.1, input through the browser's own touch events. Run by
// scripts/test after scripts/web (node --test tests/web/); it reports the page's start-up, transfer
// and run-frame figures and writes them to build-web/figures.json.
//
// Chromium is the one on PATH, or RAILYARD_CHROMIUM.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch } from './devtools.mjs';
import { pageServer } from '../../scripts/page-server.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageFolder = join(root, 'build-web', 'page');
// The coins a script gives the player before the reload.
const coins = 4321;
const coinsScript = `wait-until ui.btnplay.active == true timeout 60\nset saved.coin ${coins}\n`;
// What the page's downloads find: a settings file, the client's text limit (HttpSettings), a PNG of
// 2x1 pixels.
const settingsText = '{"showads": false}';
const textLimit = 1024 * 1024;
const twoByOnePng = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAADklEQVR4nGP4z8DwHwQBEPgD/U6VwW8AAAAASUVORK5CYII=', 'base64');
// The lanes are 2.5 apart; swipes count once the runner is past z = 1 at a speed of 10.
const laneWidth = 2.5;
const startLine = 1.5;
const swipeSpeed = 10;
// A phone-sized view; RAILYARD_PAGE_SCALE=2 gives it a phone's pixel ratio (1080x1920 drawn).
const viewport = { width: 540, height: 960, deviceScaleFactor: Number(process.env.RAILYARD_PAGE_SCALE || 1),
  isMobile: true, hasTouch: true };
// The game holds its loading screen for 5 s and glides into the yard before the menu shows.
const menuWait = 60000;

let server, origin, browser, profile;

function chromium() {
  if (process.env.RAILYARD_CHROMIUM) return process.env.RAILYARD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH: install it (scripts/setup) or set RAILYARD_CHROMIUM');
}

before(async () => {
  // scenario scripts the tests hand the page and the answers of its downloads, served beside it
  server = pageServer(pageFolder, {
    '/coins.script': (request, response) => response.writeHead(200, { 'Content-Type': 'text/plain' }).end(coinsScript),
    '/settings.json': (request, response) => response.writeHead(200, { 'Content-Type': 'application/json' }).end(settingsText),
    '/missing': (request, response) => response.writeHead(404, { 'Content-Type': 'text/plain' }).end('no such file'),
    '/huge': (request, response) => response.writeHead(200, { 'Content-Type': 'text/plain' }).end('x'.repeat(textLimit + 1)),
    // a body longer than it says: the browser reads the first part and then the connection drops
    '/cut': (request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': 1000 });
      response.write('begun');
      setTimeout(() => response.socket.destroy(), 50);
    },
    // the sample remote settings, their promotional pictures served here too
    '/samples/settings.json': (request, response) => response.writeHead(200, { 'Content-Type': 'application/json' })
      .end(readFileSync(join(root, 'docs', 'samples', 'settings.json'), 'utf8').replaceAll('{server}', `${origin}/samples`)),
    '/samples/adcodes.txt': (request, response) => response.writeHead(200, { 'Content-Type': 'text/plain' })
      .end(readFileSync(join(root, 'docs', 'samples', 'adcodes.txt'), 'utf8').replaceAll('{server}', `${origin}/samples`)),
    ...Object.fromEntries(['signal-box', 'night-freight', 'tunnel-dash'].map((name) => [`/samples/pictures/${name}.png`,
      (request, response) => response.writeHead(200, { 'Content-Type': 'image/png' })
        .end(readFileSync(join(root, 'docs', 'samples', `${name}.png`)))])),
    '/picture.png': (request, response) => response.writeHead(200, { 'Content-Type': 'image/png' }).end(twoByOnePng),
    '/not-a-picture.png': (request, response) => response.writeHead(200, { 'Content-Type': 'image/png' }).end('plain text'),
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = mkdtempSync(join(tmpdir(), 'railyard-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root; a user's run keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await launch(chromium(), args);
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(profile, { recursive: true, force: true });
});

// Opens the page; `transfer` counts the bytes its load takes over the network, as the browser
// received them (compressed).
async function openPage(query = 'offline', transfer = null) {
  const page = await browser.newPage();
  if (transfer) {
    await page.send('Network.enable');
    page.on('Network.loadingFinished', (e) => { transfer.bytes += e.encodedDataLength; });
  }
  // the page's uncaught errors are its own; the game's fatal and error lines are counted with them
  page.onConsole((text) => { if (/railyard: (fatal|\[error\])/.test(text)) page.errors.push(text); });
  await page.setViewport(viewport);
  await page.goto(`${origin}/?${query}`);
  return page;
}

const read = (page, path) => page.evaluate((p) => (window.Module && Module.read ? Module.read(p) : null), path);

async function until(page, what, check, timeout = 30000) {
  const started = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - started > timeout) assert.fail(`${what}: not within ${timeout} ms (page errors: ${page.errors})`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// One finger through the browser's touch events: down at `from`, `steps` moves to `to`, up.
async function touch(page, from, to = from, steps = 0) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const at = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await new Promise((resolve) => setTimeout(resolve, 16));
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
  }
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// PLAY tapped from the menu, and the run under way past its run-in: the runner takes swipes once
// it is past the start line at speed (and the run pauses only then).
async function startRun(page) {
  await until(page, 'the menu', () => read(page, 'ui.btnplay.active'), menuWait);
  assert.equal(await read(page, 'statics.Playermuving.isplay'), false);
  await tapButton(page, 'btnplay');
  await until(page, 'the run starts', () => read(page, 'statics.Playermuving.isplay'));
  await until(page, 'the run-in ends', async () => (await read(page, 'runner.position.z')) > startLine &&
    (await read(page, 'statics.Playermuving.speedmuving')) > swipeSpeed);
}

async function tapButton(page, name) {
  const at = await until(page, `the button ${name} shows`, () => page.evaluate((n) => Module.button(n), name));
  await touch(page, at);
}

const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (values, q) => { const s = [...values].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

const figures = {};

test('the page loads, reaches the menu, and a tap on PLAY starts a run that a swipe moves one lane', async () => {
  const transfer = { bytes: 0 };
  const page = await openPage('offline', transfer);
  await until(page, 'the menu', () => read(page, 'ui.btnplay.active'), menuWait);
  figures.firstLoadTransferredBytes = transfer.bytes;
  const shown = await page.evaluate(() => Module.figures());
  figures.firstFrameMs = Math.round(shown.firstFrameMs);
  figures.menuMs = Math.round(shown.menuMs);
  await page.screenshot({ path: join(root, 'build-web', 'menu.png') });
  await startRun(page);

  // the runner starts in the middle lane; a finger's swipe right takes it one lane over
  const x = await read(page, 'runner.position.x');
  await touch(page, { x: 200, y: 600 }, { x: 340, y: 600 }, 4);
  await until(page, 'the runner reaches the next lane', async () => {
    const now = await read(page, 'runner.position.x');
    return Math.abs(now - (x + laneWidth)) < 0.05;
  }, 5000);

  await page.screenshot({ path: join(root, 'build-web', 'run.png') });
  // frames that draw the 3D view (the run, and the revive offer over it once the runner crashes),
  // as the page makes them
  await page.evaluate(() => Module.figures()); // drops the frames before the swipe
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const run = await page.evaluate(() => Module.figures());
  assert.ok(run.runFrameMs.length > 30, `only ${run.runFrameMs.length} run frames in 5 s`);
  figures.pixelRatio = viewport.deviceScaleFactor;
  figures.runFrames = run.runFrameMs.length;
  figures.runFrameIntervalMedianMs = +median(run.runFrameMs).toFixed(2);
  figures.runFrameIntervalP99Ms = +quantile(run.runFrameMs, 0.99).toFixed(2);
  const seconds = run.runFrameMs.reduce((a, b) => a + b, 0) / 1000;
  figures.runFramesPerSecond = +(run.runFrameMs.length / seconds).toFixed(1);
  // (the 30 a second the page aims at is measured on four cores; CI's machine may have two, so the
  // rate is reported, not held)
  figures.runFrameWorkMedianMs = +median(run.runWorkMs).toFixed(2);
  figures.runFrameWorkP99Ms = +quantile(run.runWorkMs, 0.99).toFixed(2);
  // a screenshot of the run is a picture, not a blank canvas
  const shot = await page.screenshot();
  const colours = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4));
    return seen.size;
  }, shot);
  assert.ok(colours > 50, `the run's screenshot has only ${colours} colours`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('hiding the page pauses the run as going to the background does', async () => {
  const page = await openPage();
  await startRun(page);
  assert.equal(await read(page, 'platform.background'), false);
  assert.ok((await read(page, 'timeScale')) > 0);

  // another tab in front hides this one, as a phone switching apps does
  const other = await browser.newPage();
  await other.bringToFront();
  await until(page, 'the page is hidden', () => page.evaluate(() => document.hidden), 5000);
  assert.equal(await read(page, 'platform.background'), true);
  assert.equal(await read(page, 'timeScale'), 0);
  await other.close();
  await page.bringToFront();
  await until(page, 'the page is shown', () => page.evaluate(() => !document.hidden), 5000);
  await until(page, 'back in the foreground', async () => (await read(page, 'platform.background')) === false, 5000);
  // the run waits on the pause panel: its time stands still until the player resumes
  assert.equal(await read(page, 'ui.btnresume.active'), true);
  const time = await read(page, 'time');
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.equal(await read(page, 'time'), time);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a reload keeps the coins', async () => {
  const page = await openPage('offline&script=coins.script&seconds=3600');
  await until(page, 'the coins are written', async () => (await read(page, 'saved.coin')) === coins, menuWait);
  // the write counts once the page's write-back of that frame has reached the browser's storage
  await until(page, 'the write-back', () => page.evaluate(() => Module.saved.durable >= Module.saved.writes), 5000);
  figures.writeBackMs = await page.evaluate(() => Module.saved.lastDurableMs);
  await page.reload();
  await until(page, 'the game reads its store', async () => (await read(page, 'saved.firstStart')) !== null, menuWait);
  assert.equal(await read(page, 'saved.coin'), coins);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('downloads go through the browser\'s fetch and end as the HTTP client says', async () => {
  const page = await openPage('seed=3');
  await until(page, 'the game runs', async () => (await read(page, 'frame')) > 1, menuWait);
  const closed = `http://127.0.0.1:${await closedPort()}/settings.json`;
  const cases = [
    { url: `${origin}/settings.json`, kind: 'text', outcome: 'ok', status: 200, text: settingsText },
    { url: `${origin}/missing`, kind: 'text', outcome: 'ok', status: 404, text: 'no such file' },
    { url: `${origin}/huge`, kind: 'text', outcome: 'too large', status: 200, text: '' },
    { url: `${origin}/cut`, kind: 'text', outcome: 'cut off', status: 200, text: '' },
    { url: closed, kind: 'text', outcome: 'connection error', status: 0, text: '' },
    { url: 'ftp://127.0.0.1/settings.json', kind: 'text', outcome: 'refused', status: 0, text: '' },
    { url: `${origin}/picture.png`, kind: 'picture', outcome: 'ok', status: 200, picture: [2, 1] },
    { url: `${origin}/not-a-picture.png`, kind: 'picture', outcome: 'not a picture', status: 200 },
  ];
  const numbers = await page.evaluate((all) => all.map((c) => Module.get(c.url, c.kind)), cases);
  for (const [i, c] of cases.entries()) {
    const ended = await until(page, `the download of ${c.url}`, async () => {
      const d = await page.evaluate((n) => Module.download(n), numbers[i]);
      return d.done ? d : null;
    }, 20000);
    assert.equal(ended.outcome, c.outcome, c.url);
    assert.equal(ended.status, c.status, c.url);
    if (c.text !== undefined) assert.equal(ended.text, c.text, c.url);
    if (c.picture) assert.deepEqual(ended.picture, c.picture, c.url);
  }
  await page.close();
});

test('the remote settings, their pictures and the ad-codes file reach the game in the page', async () => {
  const page = await openPage(`settings-url=${encodeURIComponent(`${origin}/samples/settings.json`)}`);
  const ads = await until(page, 'the settings\' promotions with their pictures', async () => {
    const list = await read(page, 'settings.local_ads');
    return list && list.length === 3 && list.every((ad) => ad.picture) ? list : null;
  }, menuWait);
  assert.deepEqual(ads.map((ad) => ad.name), ['Signal Box', 'Night Freight', 'Tunnel Dash']);
  assert.equal(await read(page, 'settings.game_settings.show_inter_after'), 2);
  // the ad-codes file the settings name switches the menu's promotion on, with its picture
  await until(page, 'the ad-codes file\'s promotion', () => read(page, 'ui.Admob.active'), menuWait);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// A port on 127.0.0.1 that nothing listens on.
async function closedPort() {
  const { createServer } = await import('node:net');
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

test('the page\'s files', () => {
  let raw = 0, compressed = 0;
  for (const name of readdirSync(pageFolder)) {
    const bytes = readFileSync(join(pageFolder, name));
    raw += bytes.length;
    compressed += gzipSync(bytes, { level: 9 }).length;
  }
  figures.filesBytes = raw;
  figures.filesGzipBytes = compressed;
  assert.ok(compressed <= 10 * 1024 * 1024, `the page's files are ${compressed} bytes compressed`);
  writeFileSync(join(root, 'build-web', 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log('page figures:', JSON.stringify(figures));
});
