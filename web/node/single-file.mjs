// Writes one self-contained HTML file of a page: its style, its script, the program's script
// and the program's wasm (as base64, handed to the run-time as Module.wasmBinary) all inline,
// so the file opens from the disk (file://) with nothing beside it.
//
//   node single-file.mjs SITE_FOLDER PAGE.html OUT.html
import fs from 'node:fs';
import path from 'node:path';

const [site, page, out] = process.argv.slice(2);
if (!site || !page || !out) {
    process.stderr.write('usage: single-file.mjs SITE_FOLDER PAGE.html OUT.html\n');
    process.exit(2);
}

function read(name) {
    return fs.readFileSync(path.join(site, name), 'utf8');
}

// Inline script text must not end its element early.
function script(text, name) {
    if (/<\/script/i.test(text)) {
        throw new Error(name + ' holds "</script", which cannot be put inline');
    }
    return '<script>' + text + '</script>';
}

try {
    let html = read(page);
    html = html.replace(/<link rel="stylesheet" href="([^"]+)">/g, (_, name) => '<style>' + read(name) + '</style>');
    html = html.replace(/<script src="([^"]+)"><\/script>/g, (_, name) => {
        const wasm = name.replace(/\.js$/, '.wasm');
        if (name === 'hmi-page.js' || !fs.existsSync(path.join(site, wasm))) {
            return script(read(name), name);
        }
        const binary = fs.readFileSync(path.join(site, wasm)).toString('base64');
        return script('Module.wasmBinary = Uint8Array.from(atob("' + binary + '"), (c) => c.charCodeAt(0));', wasm) +
            script(read(name), name);
    });
    const temporary = out + '.part';
    fs.writeFileSync(temporary, html);
    if (fs.statSync(temporary).size !== Buffer.byteLength(html)) {
        throw new Error(out + ': not written whole');
    }
    fs.renameSync(temporary, out);
    process.stdout.write(out + ': ' + Buffer.byteLength(html) + ' bytes, opens from the disk with nothing beside it\n');
} catch (error) {
    process.stderr.write(error.message + '\n');
    process.exit(2);
}
