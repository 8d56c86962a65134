// The browser checks of CI: the web build's pages in headless Chromium against the desktop
// simulator's headless images, pixel for pixel.
//
//   node check.mjs SITE_FOLDER DESKTOP_BIN_FOLDER
//
// - the boot screen at several frames (one page run with screenshot lines in its script),
// - every showcase screen after a swipe script (the video screen outside the film, which a
//   page does not play),
// - real mouse events sent through the browser swipe the showcase to its next screen, and the
//   image equals the desktop's for the same gesture as a script,
// - the single-file page opened from the disk,
// - and the comparison itself sees a one-pixel change.
// One browser and one server on 127.0.0.1 for all of them, both stopped at the end; the
// scratch folder is removed. Prints "N passed, M failed" and exits 1 when any failed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { Browser } from './chromium.mjs';
import { compareImages, readImage } from './images.mjs';
import { serve } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [site, desktopBin] = process.argv.slice(2);
if (!site || !desktopBin) {
    process.stderr.write('usage: check.mjs SITE_FOLDER DESKTOP_BIN_FOLDER\n');
    process.exit(2);
}
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'hmi-web-check-'));
const results = { passed: 0, failed: 0 };

function report(name, ok, detail = '') {
    results[ok ? 'passed' : 'failed']++;
    process.stdout.write((ok ? 'PASS ' : 'FAIL ') + name + (detail ? ': ' + detail : '') + '\n');
}

function imageOf(shot) {
    return { width: shot.width, height: shot.height, rgb: Buffer.from(shot.rgb, 'base64') };
}

/** Blanks a rectangle of an image (both sides of a comparison get the same). */
function without(image, area) {
    const copy = { ...image, rgb: Buffer.from(image.rgb) };
    for (let y = area.y; y < area.y + area.h; y++) {
        copy.rgb.fill(0, (y * image.width + area.x) * 3, (y * image.width + area.x + area.w) * 3);
    }
    return copy;
}

function describe(difference) {
    if (difference.sizesDiffer) {
        return 'the sizes differ';
    }
    const f = difference.first;
    return difference.pixels + ' differing pixels' + (f ? '; the first at (' + f.x + ', ' + f.y + ') is ' + f.actual +
        ', expected ' + f.expected : '');
}

function compare(name, webImage, desktopImage) {
    const difference = compareImages(webImage, desktopImage);
    report(name, !difference.sizesDiffer && difference.pixels === 0, describe(difference));
    return difference;
}

/** The desktop's headless run of a program with a script; its images by file name. */
function desktopRun(program, frames, scriptText, names) {
    const folder = fs.mkdtempSync(path.join(scratch, 'desktop-'));
    fs.writeFileSync(path.join(folder, 'input.txt'), scriptText);
    execFileSync(path.join(desktopBin, program), ['--headless', '--frames', String(frames), '--input', 'input.txt',
        '--screenshot', 'final.png'], { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
    const images = {};
    for (const name of [...names, 'final.png']) {
        images[name] = readImage(path.join(folder, name));
    }
    return images;
}

/** The page's run of the same program and script: its images by file name. */
async function webRun(browser, server, page, frames, scriptName) {
    await browser.navigate(server.url + page + '?frames=' + frames + '&script=/check/' + scriptName);
    await browser.waitFor('window.hmiResult && window.hmiResult.done', 120000);
    const result = await browser.evaluate('window.hmiResult');
    if (result.error) {
        throw new Error(page + ': ' + result.error);
    }
    const images = {};
    const final = result.images.pop();
    images['final.png'] = imageOf(final);
    for (const shot of result.images) {
        images[shot.file] = imageOf(shot);
    }
    return { images, result };
}

const BOOT_FRAMES = [1, 2, 40, 41, 60, 241, 6000];
const bootScript = 'hmi-input 1\n' + BOOT_FRAMES.map((f) => f + ' screenshot boot_' + f + '.png\n').join('');

const swipe = (start) => [`${start} down 200 160`, `${start + 1} move 170 160`, `${start + 2} move 140 160`,
    `${start + 3} move 110 160`, `${start + 4} move 80 160`, `${start + 5} up 80 160`];
const SCREENS = ['texts', 'bitmaps', 'dynamic', 'texturemap', 'video', 'canvas'];
// A screenshot of each screen just before the next swipe; the last one later, its arcs running.
const showcaseLines = ['hmi-input 1'];
SCREENS.forEach((screen, i) => {
    showcaseLines.push((i < 5 ? 9 + 20 * i : 140) + ' screenshot showcase_' + screen + '.png');
    if (i < 5) {
        showcaseLines.push(...swipe(10 + 20 * i));
    }
});
const showcaseScript = showcaseLines.join('\n') + '\n';
// Where the video screen shows its film (VideoView: 160 x 120 at (40, 80)).
const FILM = { x: 40, y: 80, w: 160, h: 120 };

async function main() {
    fs.writeFileSync(path.join(scratch, 'boot.txt'), bootScript);
    fs.writeFileSync(path.join(scratch, 'showcase.txt'), showcaseScript);
    fs.writeFileSync(path.join(scratch, 'mouse.txt'), 'hmi-input 1\n' + swipe(10).join('\n') + '\n');
    const server = await serve(site, 0, {
        '/check/boot.txt': path.join(scratch, 'boot.txt'),
        '/check/showcase.txt': path.join(scratch, 'showcase.txt'),
    });
    const browser = await Browser.launch({ windowSize: '800,900' });
    // Stopped from outside: the browser, the server and the scratch folder go first.
    for (const signal of ['SIGINT', 'SIGTERM']) {
        process.on(signal, async () => {
            await browser.close();
            server.close();
            fs.rmSync(scratch, { recursive: true, force: true });
            process.exit(130);
        });
    }
    browser.onConsole = (text) => process.stdout.write('  [page] ' + text + '\n');
    try {
        // The boot screen at several frames.
        const bootNames = BOOT_FRAMES.map((f) => 'boot_' + f + '.png');
        const desktopBoot = desktopRun('norvax_simulator', 6000, bootScript, bootNames);
        const webBoot = await webRun(browser, server, 'norvax.html', 6000, 'boot.txt');
        for (const name of bootNames) {
            compare('boot screen ' + name.replace(/\D/g, ''), webBoot.images[name], desktopBoot[name]);
        }
        compare('boot screen, the image at the end of the run', webBoot.images['final.png'], desktopBoot['final.png']);
        process.stdout.write('  main() ' + webBoot.result.loadMs.toFixed(1) + ' ms after navigation; 6000 frames in ' +
            webBoot.result.runMs.toFixed(1) + ' ms\n');

        // The comparison sees one pixel.
        const touched = { ...webBoot.images['boot_60.png'], rgb: Buffer.from(webBoot.images['boot_60.png'].rgb) };
        touched.rgb[(100 * 240 + 10) * 3] ^= 0x08;
        const one = compareImages(touched, desktopBoot['boot_60.png']);
        report('a one-pixel change is a difference', one.pixels === 1 && one.first.x === 10 && one.first.y === 100,
            describe(one));

        // Every showcase screen after the swipes.
        const showcaseNames = SCREENS.map((s) => 'showcase_' + s + '.png');
        const desktopShowcase = desktopRun('norvax_showcase', 140, showcaseScript, showcaseNames);
        const webShowcase = await webRun(browser, server, 'showcase.html', 140, 'showcase.txt');
        for (const screen of SCREENS) {
            const name = 'showcase_' + screen + '.png';
            if (screen === 'video') {
                compare('showcase video screen, outside the film', without(webShowcase.images[name], FILM),
                    without(desktopShowcase[name], FILM));
            } else {
                compare('showcase ' + screen + ' screen', webShowcase.images[name], desktopShowcase[name]);
            }
        }
        const distinct = new Set(showcaseNames.map((n) => webShowcase.images[n].rgb.toString('base64'))).size;
        report('the swipes reach six different screens', distinct === SCREENS.length, distinct + ' different images');

        // Real mouse events through the browser: the same gesture as mouse.txt, frame by frame.
        await browser.navigate(server.url + 'showcase.html?frames=0&zoom=2');
        await browser.waitFor('window.hmiResult && window.hmiResult.done');
        const box = await browser.evaluate(
            '(() => { const r = document.getElementById("display").getBoundingClientRect(); ' +
            'return { x: r.left, y: r.top, scale: r.width / 240 }; })()');
        const at = (x, y) => [box.x + (x + 0.5) * box.scale, box.y + (y + 0.5) * box.scale];
        const frames = (n) => browser.evaluate('Module._hmi_web_run_frames(' + n + ')');
        const capture = async () => imageOf(await browser.evaluate('window.hmiDisplayImage()'));
        await frames(9);
        const before = await capture();
        await browser.mouse('mousePressed', ...at(200, 160));
        await frames(1);
        for (const x of [170, 140, 110, 80]) {
            await browser.mouse('mouseMoved', ...at(x, 160));
            await frames(1);
        }
        await browser.mouse('mouseReleased', ...at(80, 160));
        await frames(14); // to frame 29
        const after = await capture();
        const desktopMouse = desktopRun('norvax_showcase', 29, fs.readFileSync(path.join(scratch, 'mouse.txt'), 'utf8'), []);
        const changed = compareImages(after, before).pixels;
        report('a mouse swipe in the browser changes the showcase\'s screen', changed > 1000,
            changed + ' pixels changed');
        compare('the mouse swipe ends on the desktop\'s image of the same gesture', after, desktopMouse['final.png']);

        // The single file, opened from the disk.
        const single = path.join(scratch, 'norvax-single.html');
        execFileSync(process.execPath, [path.join(here, 'single-file.mjs'), site, 'norvax.html', single],
            { stdio: ['ignore', 'ignore', 'inherit'] });
        await browser.navigate(pathToFileURL(single).href + '?frames=60');
        await browser.waitFor('window.hmiResult && window.hmiResult.done');
        const fromDisk = await browser.evaluate('window.hmiResult');
        compare('the single-file page from the disk, frame 60', imageOf(fromDisk.images[0]), desktopBoot['boot_60.png']);
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(scratch, { recursive: true, force: true });
    }
}

main().then(() => {
    process.stdout.write(results.passed + ' passed, ' + results.failed + ' failed\n');
    process.exit(results.failed ? 1 : 0);
}, (error) => {
    process.stdout.write('FAIL ' + error.message + '\n' + results.passed + ' passed, ' + (results.failed + 1) +
        ' failed\n');
    process.exit(1);
});
