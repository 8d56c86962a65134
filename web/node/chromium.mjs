// Headless Chromium driven through the DevTools protocol over a pipe (no port, no network):
// the browser reads commands on its descriptor 3 and answers on 4, one JSON message each,
// ended by a NUL byte. The browser gets a fresh profile, reaches no host but 127.0.0.1, and
// is stopped, with its profile removed, by close().
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

/** The chromium program on the PATH, or null. */
export function findChromium() {
    for (const name of ['chromium', 'chromium-browser']) {
        const found = spawnSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' });
        if (found.status === 0 && found.stdout.trim()) {
            return found.stdout.trim();
        }
    }
    return null;
}

export class Browser {
    /** Starts the browser; windowSize is "W,H" in CSS pixels. */
    static async launch({ windowSize = '800,900' } = {}) {
        const program = findChromium();
        if (!program) {
            throw new Error('chromium is not on the PATH (./scripts/deps.sh web installs it)');
        }
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hmi-chromium-'));
        const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-default-apps', '--disable-extensions', '--disable-breakpad', '--no-default-browser-check',
            '--mute-audio', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
            '--user-data-dir=' + profile, '--window-size=' + windowSize, '--remote-debugging-pipe'];
        if (process.getuid && process.getuid() === 0) {
            args.push('--no-sandbox'); // the sandbox refuses to run as root
        }
        args.push('about:blank');
        const child = spawn(program, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
        const browser = new Browser(child, profile);
        await browser.attach();
        return browser;
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        this.log = '';
        this.exited = new Promise((resolve) => child.once('exit', resolve));
        child.stderr.on('data', (data) => {
            this.log = (this.log + data).slice(-20000);
        });
        let buffered = Buffer.alloc(0);
        child.stdio[4].on('data', (data) => {
            buffered = Buffer.concat([buffered, data]);
            for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
                this.receive(JSON.parse(buffered.toString('utf8', 0, end)));
                buffered = buffered.subarray(end + 1);
            }
        });
        this.exited.then(() => {
            for (const { reject } of this.pending.values()) {
                reject(new Error('chromium ended: ' + this.log.split('\n').slice(-5).join('\n')));
            }
            this.pending.clear();
        });
    }

    receive(message) {
        if (message.id && this.pending.has(message.id)) {
            const { resolve, reject, method } = this.pending.get(message.id);
            this.pending.delete(message.id);
            if (message.error) {
                reject(new Error(method + ': ' + message.error.message));
            } else {
                resolve(message.result);
            }
            return;
        }
        for (const listener of this.listeners) {
            listener(message);
        }
    }

    send(method, params = {}, sessionId = this.sessionId) {
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) {
            message.sessionId = sessionId;
        }
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, method });
            this.child.stdio[3].write(JSON.stringify(message) + '\0');
        });
    }

    /** Attaches to the browser's first page; its console goes to onConsole. */
    async attach() {
        const { targetInfos } = await this.send('Target.getTargets', {}, null);
        let page = targetInfos.find((t) => t.type === 'page');
        const targetId = page ? page.targetId : (await this.send('Target.createTarget', { url: 'about:blank' }, null)).targetId;
        this.sessionId = (await this.send('Target.attachToTarget', { targetId, flatten: true }, null)).sessionId;
        this.listeners.push((message) => {
            if (message.method === 'Runtime.consoleAPICalled' && this.onConsole) {
                this.onConsole(message.params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' '));
            } else if (message.method === 'Runtime.exceptionThrown' && this.onConsole) {
                this.onConsole('exception: ' + message.params.exceptionDetails.text + ' ' +
                    ((message.params.exceptionDetails.exception || {}).description || ''));
            }
        });
        await this.send('Runtime.enable');
        await this.send('Page.enable');
    }

    async navigate(url) {
        const loaded = new Promise((resolve) => {
            const listener = (message) => {
                if (message.method === 'Page.loadEventFired') {
                    this.listeners.splice(this.listeners.indexOf(listener), 1);
                    resolve();
                }
            };
            this.listeners.push(listener);
        });
        await this.send('Page.navigate', { url });
        await loaded;
    }

    /** The value of a JavaScript expression in the page (awaited when it is a promise). */
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send('Runtime.evaluate',
            { expression, returnByValue: true, awaitPromise: true });
        if (exceptionDetails) {
            throw new Error('in the page: ' + ((exceptionDetails.exception || {}).description || exceptionDetails.text));
        }
        return result.value;
    }

    /** Waits until the expression is true in the page, polling; fails after timeoutMs. */
    async waitFor(expression, timeoutMs = 60000) {
        const end = Date.now() + timeoutMs;
        while (!(await this.evaluate(expression))) {
            if (Date.now() > end) {
                throw new Error('the page did not get to "' + expression + '" within ' + timeoutMs + ' ms');
            }
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }

    /** A real mouse event through the browser's input pipeline, at CSS pixel (x, y) of the page. */
    mouse(type, x, y) {
        return this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left',
            buttons: type === 'mouseReleased' ? 0 : 1, clickCount: type === 'mouseMoved' ? 0 : 1 });
    }

    /** Stops the browser (and its helpers, one process group) and removes its profile. */
    async close() {
        if (this.child.exitCode === null && this.child.signalCode === null) {
            this.send('Browser.close', {}, null).catch(() => {});
            const timer = setTimeout(() => {
                try {
                    process.kill(-this.child.pid, 'SIGKILL');
                } catch (error) {
                    // already gone
                }
            }, 5000);
            await this.exited;
            clearTimeout(timer);
        }
        // Helpers left behind, if any, and then until none of the group is left.
        const end = Date.now() + 5000;
        for (;;) {
            try {
                process.kill(-this.child.pid, 'SIGKILL');
            } catch (error) {
                break; // the group is empty
            }
            if (Date.now() > end) {
                break;
            }
            await new Promise((resolve) => setTimeout(resolve, 10));
        }
        fs.rmSync(this.profile, { recursive: true, force: true });
    }
}
