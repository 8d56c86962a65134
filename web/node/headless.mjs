// The desktop's headless run, in headless Chromium: serves the web build on 127.0.0.1, opens
// the page with ?frames=N (the page runs the frames itself, on simulated time, one vertical
// sync each), and writes the display image of frame N and the screenshots the input script
// asks for, as the desktop's run writes them.
//
//   node headless.mjs FOLDER PAGE --headless --frames N [--screenshot FILE] [--input FILE]
//                     [--compare GOLDEN]
//
// Exit status as the desktop's: 0 when the run went as asked, 1 when the image differs from
// the golden one, 2 for a bad command line, an unreadable script or image, or a file that
// cannot be written.
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from './chromium.mjs';
import { compareImages, readImage, writeImage } from './images.mjs';
import { serve } from './server.mjs';

function usage(problem) {
    process.stderr.write(problem + '\nusage: headless.mjs FOLDER PAGE --headless --frames N [--screenshot FILE] ' +
        '[--input FILE] [--compare GOLDEN]\n');
    process.exit(2);
}

function parse(argv) {
    if (argv.length < 2) {
        usage('name the web build folder and the page');
    }
    const options = { folder: argv[0], page: argv[1], frames: 0, headless: false };
    const valued = { '--frames': 'frames', '--screenshot': 'screenshot', '--input': 'input', '--replay': 'input',
        '--compare': 'compare' };
    for (let i = 2; i < argv.length; i++) {
        let [name, value] = argv[i].split(/=(.*)/s);
        if (name === '--headless') {
            options.headless = true;
            continue;
        }
        if (!valued[name]) {
            usage(argv[i] + ': not an option of the web run (it knows --headless, --frames, --screenshot, ' +
                '--input, --compare)');
        }
        if (value === undefined) {
            if (i + 1 >= argv.length) {
                usage(name + ' needs a value');
            }
            value = argv[++i];
        }
        options[valued[name]] = value;
    }
    if (!options.headless) {
        usage('the web run in Chromium is headless only: give --headless');
    }
    if (!/^[1-9][0-9]{0,8}$/.test(String(options.frames))) {
        usage('--frames needs a whole number of frames from 1 on');
    }
    options.frames = Number(options.frames);
    return options;
}

function imageOf(shot) {
    return { width: shot.width, height: shot.height, rgb: Buffer.from(shot.rgb, 'base64') };
}

function save(image, file) {
    try {
        writeImage(file, image);
    } catch (error) {
        process.stderr.write(error.message.startsWith(file) || error.message.includes('cannot create the folder')
            ? error.message + '\n' : file + ': cannot write the image: ' + error.message + '\n');
        process.exitCode = 2;
    }
}

async function run(options) {
    const extra = {};
    let query = '?frames=' + options.frames;
    if (options.input) {
        try {
            fs.accessSync(options.input, fs.constants.R_OK);
        } catch (error) {
            process.stderr.write(options.input + ': cannot read the input script: ' + error.message + '\n');
            return 2;
        }
        extra['/hmi-input-script.txt'] = path.resolve(options.input);
        query += '&script=/hmi-input-script.txt&scriptName=' + encodeURIComponent(options.input);
    }
    let golden = null;
    if (options.compare) {
        try {
            golden = readImage(options.compare);
        } catch (error) {
            process.stderr.write(error.message + '\n');
            return 2;
        }
    }
    const server = await serve(options.folder, 0, extra);
    let browser = null;
    // Stopped from outside: the browser and the server go first.
    for (const signal of ['SIGINT', 'SIGTERM']) {
        process.on(signal, async () => {
            if (browser) {
                await browser.close();
            }
            server.close();
            process.exit(130);
        });
    }
    try {
        browser = await Browser.launch();
        browser.onConsole = (text) => process.stdout.write(text + '\n');
        const started = Date.now();
        await browser.navigate(server.url + options.page + query);
        await browser.waitFor('window.hmiResult && window.hmiResult.done', 120000);
        const result = await browser.evaluate('window.hmiResult');
        if (process.env.HMI_WEB_TIMING) {
            process.stderr.write('main() at ' + result.loadMs.toFixed(1) + ' ms after navigation; ' + options.frames +
                ' frames in ' + result.runMs.toFixed(1) + ' ms; page done ' + (Date.now() - started) + ' ms after navigation\n');
        }
        if (result.error) {
            process.stderr.write(result.error + '\n');
            return 2;
        }
        const final = result.images.pop();
        for (const shot of result.images) {
            save(imageOf(shot), shot.file);
        }
        const image = imageOf(final);
        if (options.screenshot) {
            save(image, options.screenshot);
        }
        if (golden) {
            const difference = compareImages(image, golden);
            if (difference.sizesDiffer) {
                process.stderr.write(options.compare + ': the golden image is ' + golden.width + ' x ' + golden.height +
                    ' pixels, the display ' + image.width + ' x ' + image.height + '\n');
                return 1;
            }
            if (difference.pixels) {
                const f = difference.first;
                process.stderr.write(options.compare + ': ' + difference.pixels + (difference.pixels === 1 ? ' pixel differs' :
                    ' pixels differ') + '; the first at (' + f.x + ', ' + f.y + ') is ' + f.actual + ', expected ' +
                    f.expected + '\n');
                return 1;
            }
        }
        return process.exitCode || 0;
    } finally {
        if (browser) {
            await browser.close();
        }
        server.close();
    }
}

run(parse(process.argv.slice(2))).then((status) => process.exit(status), (error) => {
    process.stderr.write(error.message + '\n');
    process.exit(2);
});
