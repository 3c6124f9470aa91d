// Headless Chromium driven through its DevTools protocol over the browser's debugging pipe
// (--remote-debugging-pipe): JSON messages, each ended by a NUL byte, written to the browser's
// descriptor 3 and read from its descriptor 4. Only what the page's tests ask of a browser: tabs,
// a phone's view, navigation, script evaluation, touch, screenshots, and the page's errors.

import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';

// What every automated run wants: no throttling of a tab in the background (the tests time
// frames), no sound, no extensions, no shared-memory limit of a container.
const quietArgs = ['--headless', '--remote-debugging-pipe', '--disable-background-timer-throttling',
  '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding', '--mute-audio',
  '--hide-scrollbars', '--disable-extensions', '--no-default-browser-check', '--disable-dev-shm-usage'];

class Connection {
  constructor(input, output, timeoutMs) {
    this.input = input;
    this.timeoutMs = timeoutMs;
    this.next = 1;
    this.waiting = new Map(); // id -> { resolve, reject, timer }
    this.listeners = new Map(); // sessionId + ' ' + method -> [handler]
    let pending = '';
    output.on('data', (chunk) => {
      pending += chunk.toString('utf8');
      for (let end = pending.indexOf('\0'); end >= 0; end = pending.indexOf('\0')) {
        const message = JSON.parse(pending.slice(0, end));
        pending = pending.slice(end + 1);
        this.receive(message);
      }
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      clearTimeout(call.timer);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const handler of this.listeners.get(`${message.sessionId ?? ''} ${message.method}`) ?? []) handler(message.params);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer within ${this.timeoutMs} ms`));
      }, this.timeoutMs);
      this.waiting.set(id, { resolve, reject, timer, method });
      this.input.write(JSON.stringify(message) + '\0');
    });
  }

  on(sessionId, method, handler) {
    const key = `${sessionId ?? ''} ${method}`;
    this.listeners.set(key, [...(this.listeners.get(key) ?? []), handler]);
  }

  off(sessionId, method, handler) {
    const key = `${sessionId ?? ''} ${method}`;
    this.listeners.set(key, (this.listeners.get(key) ?? []).filter((h) => h !== handler));
  }

  once(sessionId, method) {
    return new Promise((resolve) => {
      const handler = (params) => {
        this.off(sessionId, method, handler);
        resolve(params);
      };
      this.on(sessionId, method, handler);
    });
  }
}

class Page {
  constructor(connection, targetId, sessionId) {
    this.connection = connection;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.errors = [];
  }

  send(method, params = {}) { return this.connection.send(method, params, this.sessionId); }
  on(method, handler) { this.connection.on(this.sessionId, method, handler); }

  async start() {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    this.on('Runtime.exceptionThrown', (e) =>
      this.errors.push(e.exceptionDetails.exception?.description ?? e.exceptionDetails.text));
    this.on('Runtime.consoleAPICalled', (e) => {
      const text = e.args.map((a) => (a.value !== undefined ? String(a.value) : a.description ?? '')).join(' ');
      for (const handler of this.consoleHandlers ?? []) handler(text);
    });
  }

  // Each console message's text, as the page wrote it.
  onConsole(handler) { (this.consoleHandlers ??= []).push(handler); }

  // A phone's view: its size in CSS pixels, its pixel ratio, touch in place of a mouse.
  async setViewport({ width, height, deviceScaleFactor = 1, isMobile = false, hasTouch = false }) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: isMobile });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: hasTouch, maxTouchPoints: hasTouch ? 1 : 0 });
  }

  async goto(url) {
    const loaded = this.connection.once(this.sessionId, 'Page.loadEventFired');
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.connection.once(this.sessionId, 'Page.loadEventFired');
    await this.send('Page.reload');
    await loaded;
  }

  // `fn` called in the page with `arg` (JSON), its result (awaited, as JSON) back here.
  async evaluate(fn, arg) {
    const expression = `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`;
    const { result, exceptionDetails } =
      await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    return result.value;
  }

  // A PNG of the view: written to `path`, or returned as base64.
  async screenshot({ path } = {}) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    if (path) writeFileSync(path, Buffer.from(data, 'base64'));
    return data;
  }

  bringToFront() { return this.send('Page.bringToFront'); }
  close() { return this.connection.send('Target.closeTarget', { targetId: this.targetId }); }
}

class Browser {
  constructor(process, connection) {
    this.process = process;
    this.connection = connection;
  }

  async newPage() {
    const { targetId } = await this.connection.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.connection.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this.connection, targetId, sessionId);
    await page.start();
    return page;
  }

  async close() {
    const exited = new Promise((resolve) => this.process.once('exit', resolve));
    await this.connection.send('Browser.close').catch(() => this.process.kill('SIGKILL'));
    await exited;
  }
}

// Starts the browser at `executable` with `args` besides the ones every test run wants.
export async function launch(executable, args = [], timeoutMs = 120000) {
  const child = spawn(executable, [...quietArgs, ...args, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let said = '';
  child.stderr.on('data', (chunk) => { said = (said + chunk.toString()).slice(-4000); });
  const failed = new Promise((resolve, reject) =>
    child.once('exit', (code) => reject(new Error(`${executable} ended (${code}) before it answered: ${said}`))));
  failed.catch(() => {}); // once it has answered, its ending is the close's, not a failure
  const connection = new Connection(child.stdio[3], child.stdio[4], timeoutMs);
  await Promise.race([connection.send('Browser.getVersion'), failed]);
  return new Browser(child, connection);
}
