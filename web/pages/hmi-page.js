// The page around the simulator's display: it sizes the canvas to a whole zoom that fits,
// hands mouse, touch and keys to the program, shows the frame statistics on request, and
// runs deterministic frames for tests (?frames=N, ?script=URL).
//
// Loaded before the program's script; it defines the Module the program starts with. A page
// names its program's title and what it leaves out in window.HMI_PAGE.
(function () {
    'use strict';
    const page = window.HMI_PAGE || {};
    const params = new URLSearchParams(location.search);
    const frames = params.has('frames') ? Number(params.get('frames')) : 0;
    const scriptUrl = params.get('script');
    const deterministic = params.has('frames');
    const canvas = document.getElementById('display');
    const overlay = document.getElementById('flash');
    const status = document.getElementById('status');
    const statsLine = document.getElementById('stats');
    const context = canvas.getContext('2d');
    const flashContext = overlay.getContext('2d');
    let displayWidth = canvas.width;
    let displayHeight = canvas.height;
    let zoom = 1;
    let showStats = params.has('stats');
    let showDebug = false;
    let pointerDown = false;
    let flashes = [];
    let mouse = null;

    // What a test reads back: the images of the run, whether it finished, and any error.
    const result = { done: false, error: null, frames: 0, images: [], loadMs: 0 };
    window.hmiResult = result;

    function fail(message) {
        result.error = message;
        result.done = true;
        status.textContent = message;
        console.error(message);
        publish();
    }

    // For --dump-dom: the result as text in the page.
    function publish() {
        let pre = document.getElementById('hmi-result');
        if (!pre) {
            pre = document.createElement('pre');
            pre.id = 'hmi-result';
            pre.hidden = true;
            document.body.appendChild(pre);
        }
        pre.textContent = JSON.stringify(result);
    }

    function base64(bytes) {
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
    }

    function heap() {
        return Module.HEAPU8;
    }

    // The largest whole zoom at which the display fits the window, in device pixels, so every
    // display pixel is the same square of screen pixels; ?zoom=N asks for one.
    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const asked = Number(params.get('zoom'));
        if (asked >= 1 && asked <= 16) {
            zoom = Math.floor(asked);
        } else {
            const top = canvas.parentElement.getBoundingClientRect().top + window.scrollY;
            const roomX = (document.documentElement.clientWidth - 16) * ratio;
            const roomY = (window.innerHeight - top - 80) * ratio;
            zoom = Math.max(1, Math.floor(Math.min(roomX / displayWidth, roomY / displayHeight)));
        }
        for (const c of [canvas, overlay]) {
            c.style.width = (displayWidth * zoom) / ratio + 'px';
            c.style.height = (displayHeight * zoom) / ratio + 'px';
        }
        canvas.parentElement.style.width = canvas.style.width;
        canvas.parentElement.style.height = canvas.style.height;
    }

    function resizeDisplay(width, height) {
        if (width === displayWidth && height === displayHeight) {
            return;
        }
        displayWidth = canvas.width = overlay.width = width;
        displayHeight = canvas.height = overlay.height = height;
        fit();
    }

    // The display pixel under a pointer position; beside the display when outside it.
    function displayPoint(event) {
        const box = canvas.getBoundingClientRect();
        const clamp = (v) => Math.max(-32768, Math.min(32767, v));
        return {
            x: clamp(Math.floor(((event.clientX - box.left) * displayWidth) / box.width)),
            y: clamp(Math.floor(((event.clientY - box.top) * displayHeight) / box.height)),
        };
    }

    function title() {
        const state = Module._hmi_web_state ? Module._hmi_web_state() : 0;
        let text = page.title || 'MyApplication';
        if (showDebug && mouse) {
            text += ' @' + mouse.x + ',' + mouse.y;
            if (mouse.x >= 0 && mouse.y >= 0 && mouse.x < displayWidth && mouse.y < displayHeight) {
                const p = context.getImageData(mouse.x, mouse.y, 1, 1).data;
                const hex = (v) => v.toString(16).toUpperCase().padStart(2, '0');
                text += '=' + hex(p[0]) + '.' + hex(p[1]) + '.' + hex(p[2]);
            }
        }
        if (state & 1) {
            text += ' (flash)';
        }
        if (state & 2) {
            text += ' (step)';
        }
        document.title = text;
        document.getElementById('title').textContent = text;
    }

    function downloadScreenshot() {
        const now = new Date();
        const two = (v) => String(v).padStart(2, '0');
        const name = 'img_' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '_' +
            two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.png';
        canvas.toBlob((blob) => {
            const link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = name;
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 1000);
        }, 'image/png');
    }

    const FUNCTION_KEY = /^F([1-9]|1[0-2])$/;

    function attachInput() {
        canvas.addEventListener('pointerdown', (event) => {
            if (!event.isPrimary || event.button !== 0) {
                return;
            }
            canvas.setPointerCapture(event.pointerId);
            pointerDown = true;
            const p = displayPoint(event);
            Module._hmi_web_touch(p.x, p.y, 1);
            event.preventDefault();
        });
        canvas.addEventListener('pointermove', (event) => {
            if (!event.isPrimary) {
                return;
            }
            const p = displayPoint(event);
            mouse = p;
            if (pointerDown) {
                Module._hmi_web_touch(p.x, p.y, 1);
            }
            if (showDebug) {
                title();
            }
        });
        const release = (event) => {
            if (!event.isPrimary || !pointerDown) {
                return;
            }
            pointerDown = false;
            // As on the desktop, the release is reported where the finger was last.
            Module._hmi_web_touch(0, 0, 0);
        };
        canvas.addEventListener('pointerup', release);
        canvas.addEventListener('pointercancel', release);
        canvas.addEventListener('contextmenu', (event) => event.preventDefault());

        window.addEventListener('keydown', (event) => {
            if (FUNCTION_KEY.test(event.key)) {
                event.preventDefault(); // no help, reload, find or address bar
                return;
            }
            // A typed character of one byte becomes a key, as a one-byte text does on the desktop.
            if (event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) {
                const code = event.key.charCodeAt(0);
                if (code > 0 && code < 128) {
                    Module._hmi_web_key(code);
                }
            }
        });
        window.addEventListener('keyup', (event) => {
            const match = FUNCTION_KEY.exec(event.key);
            if (!match) {
                return;
            }
            event.preventDefault();
            const key = Number(match[1]);
            if (key === 1) {
                showDebug = !showDebug;
            } else if (key === 3) {
                if (!event.ctrlKey && !event.shiftKey && !event.altKey && !event.metaKey) {
                    downloadScreenshot();
                }
            } else if (key === 6) {
                showStats = !showStats;
                statsLine.hidden = !showStats;
            } else {
                Module._hmi_web_developer_key(key);
            }
            title();
        });
        window.addEventListener('resize', fit);
    }

    // Frame statistics, refreshed four times a second while shown.
    let counted = { frame: 0, time: performance.now() };
    function refreshStats() {
        if (!showStats || !Module._hmi_web_frame_stats) {
            return;
        }
        const at = Module._hmi_web_frame_stats() >> 3;
        const f = Module.HEAPF64.subarray(at, at + 5);
        const now = performance.now();
        const fps = ((f[0] - counted.frame) * 1000) / (now - counted.time);
        counted = { frame: f[0], time: now };
        statsLine.textContent = fps.toFixed(1) + ' fps, frame ' + f[0] + ': tick and draw ' + f[1].toFixed(2) +
            ' ms, present ' + f[2].toFixed(2) + ' ms, ' + f[3] + ' pixels in ' + f[4] + ' rectangles';
    }

    // A flushed area stays lit for two browser frames, then the overlay is cleared.
    function clearFlashes() {
        const now = performance.now();
        if (flashes.length && now - flashes[flashes.length - 1] > 30) {
            flashContext.clearRect(0, 0, overlay.width, overlay.height);
            flashes = [];
        }
    }

    // The display image of the frame just drawn, as a test reads it (8-bit RGB in base64).
    function displayImage() {
        const at = Module._hmi_web_display_image();
        const width = Module._hmi_web_display_width();
        const height = Module._hmi_web_display_height();
        return { width: width, height: height, rgb: base64(heap().subarray(at, at + width * height * 3)) };
    }
    window.hmiDisplayImage = displayImage;

    function captureImage(file) {
        result.images.push(Object.assign({ file: file }, displayImage()));
    }

    async function runDeterministic() {
        let text = null;
        if (scriptUrl) {
            const response = await fetch(scriptUrl);
            if (!response.ok) {
                throw new Error(scriptUrl + ': cannot read the input script (' + response.status + ')');
            }
            text = await response.text();
        }
        Module.callMain(['--manual']);
        if (text !== null) {
            const error = Module.ccall('hmi_web_load_script', 'number', ['string', 'string'],
                [text, params.get('scriptName') || scriptUrl]);
            if (error) {
                throw new Error(Module.UTF8ToString(error));
            }
        }
        const start = performance.now();
        Module._hmi_web_run_frames(frames);
        result.runMs = performance.now() - start;
        result.frames = frames;
        captureImage('');
        result.done = true;
        status.textContent = 'Ran ' + frames + ' frames in ' + result.runMs.toFixed(1) + ' ms.';
        publish();
    }

    // The program's run-time: started on its own in a person's page, by runDeterministic in a test's.
    window.Module = {
        noInitialRun: deterministic,
        arguments: [],
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
        hmiPresent(at, width, height, x, y, w, h) {
            resizeDisplay(width, height);
            const pixels = new Uint8ClampedArray(heap().buffer, at, width * height * 4);
            context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
        },
        hmiFlash(x, y, w, h) {
            flashes.push(performance.now());
            flashContext.fillStyle = 'rgba(255, 255, 255, 0.5)';
            flashContext.fillRect(x, y, w, h);
        },
        hmiScreenshot(file, at, width, height) {
            result.images.push({ file: file, width: width, height: height,
                rgb: base64(heap().subarray(at, at + width * height * 3)) });
        },
        onRuntimeInitialized() {
            result.loadMs = performance.now();
            attachInput();
            fit();
            title();
            if (deterministic) {
                runDeterministic().catch((error) => fail(String(error.message || error)));
                return;
            }
            const tick = () => {
                clearFlashes();
                requestAnimationFrame(tick);
            };
            requestAnimationFrame(tick);
            setInterval(refreshStats, 250);
            status.textContent = '';
        },
        onAbort(what) {
            fail('The program stopped: ' + what);
        },
    };
    statsLine.hidden = !showStats;
    fit();
})();
