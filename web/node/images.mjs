// Display images as the simulator writes them: PNG (8-bit RGB) or BMP (24-bit) by the file's
// extension, read back from either, and compared pixel by pixel. Node's own zlib does the
// deflating; nothing else is needed.
import fs from 'node:fs';
import nodePath from 'node:path';
import zlib from 'node:zlib';

const CRC_TABLE = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) {
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) {
        c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
}

function encodePNG(width, height, rgb) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    const raw = Buffer.alloc(height * (1 + width * 3));
    for (let y = 0; y < height; y++) {
        raw[y * (1 + width * 3)] = 0; // no filter
        rgb.copy(raw, y * (1 + width * 3) + 1, y * width * 3, (y + 1) * width * 3);
    }
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
        chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

function encodeBMP(width, height, rgb) {
    const stride = (width * 3 + 3) & ~3;
    const out = Buffer.alloc(54 + stride * height);
    out.write('BM', 0, 'latin1');
    out.writeUInt32LE(out.length, 2);
    out.writeUInt32LE(54, 10);
    out.writeUInt32LE(40, 14);
    out.writeInt32LE(width, 18);
    out.writeInt32LE(height, 22); // bottom-up rows
    out.writeUInt16LE(1, 26);
    out.writeUInt16LE(24, 28);
    out.writeUInt32LE(stride * height, 34);
    for (let y = 0; y < height; y++) {
        const row = 54 + (height - 1 - y) * stride;
        for (let x = 0; x < width; x++) {
            const i = (y * width + x) * 3;
            out[row + x * 3] = rgb[i + 2];
            out[row + x * 3 + 1] = rgb[i + 1];
            out[row + x * 3 + 2] = rgb[i];
        }
    }
    return out;
}

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function decodePNG(data, name) {
    let width = 0;
    let height = 0;
    let channels = 0;
    const idat = [];
    for (let at = 8; at + 12 <= data.length;) {
        const length = data.readUInt32BE(at);
        const type = data.toString('latin1', at + 4, at + 8);
        if (at + 12 + length > data.length) {
            throw new Error(name + ': the PNG file is cut short');
        }
        const body = data.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const colorType = body[9];
            if (body[8] !== 8 || (colorType !== 2 && colorType !== 6) || body[12] !== 0) {
                throw new Error(name + ': only 8-bit RGB or RGBA PNG images without interlacing are read');
            }
            channels = colorType === 2 ? 3 : 4;
        } else if (type === 'IDAT') {
            idat.push(body);
        } else if (type === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    if (!channels || width < 1 || height < 1 || width > 16384 || height > 16384) {
        throw new Error(name + ': not a PNG image this reader knows');
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    if (raw.length < height * (stride + 1)) {
        throw new Error(name + ': the PNG image data is cut short');
    }
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        for (let i = 0; i < stride; i++) {
            const x = raw[y * (stride + 1) + 1 + i];
            const a = i >= channels ? pixels[y * stride + i - channels] : 0;
            const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
            const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
            const predictors = [0, a, b, (a + b) >> 1, paeth(a, b, c)];
            if (filter > 4) {
                throw new Error(name + ': unknown PNG filter ' + filter);
            }
            pixels[y * stride + i] = (x + predictors[filter]) & 0xff;
        }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let p = 0; p < width * height; p++) {
        pixels.copy(rgb, p * 3, p * channels, p * channels + 3);
    }
    return { width, height, rgb };
}

function decodeBMP(data, name) {
    if (data.length < 54) {
        throw new Error(name + ': the BMP file is cut short');
    }
    const offset = data.readUInt32LE(10);
    const width = data.readInt32LE(18);
    const rawHeight = data.readInt32LE(22);
    const bits = data.readUInt16LE(28);
    const compression = data.readUInt32LE(30);
    const height = Math.abs(rawHeight);
    if ((bits !== 24 && bits !== 32) || (compression !== 0 && compression !== 3) || width < 1 || width > 16384 ||
        height < 1 || height > 16384) {
        throw new Error(name + ': only uncompressed 24-bit or 32-bit BMP images are read');
    }
    const bytes = bits / 8;
    const stride = (width * bytes + 3) & ~3;
    if (offset + stride * height > data.length) {
        throw new Error(name + ': the BMP image data is cut short');
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let y = 0; y < height; y++) {
        const row = offset + (rawHeight > 0 ? height - 1 - y : y) * stride;
        for (let x = 0; x < width; x++) {
            const i = (y * width + x) * 3;
            rgb[i] = data[row + x * bytes + 2];
            rgb[i + 1] = data[row + x * bytes + 1];
            rgb[i + 2] = data[row + x * bytes];
        }
    }
    return { width, height, rgb };
}

const isBMP = (path) => /\.bmp$/i.test(path);

// Each folder of the path from the top, an existing one being no error. (Node's recursive
// mkdir does not end on some file systems, /proc among them.)
function makeFolders(folder) {
    const parts = nodePath.resolve(folder).split(nodePath.sep);
    for (let i = 2; i <= parts.length; i++) {
        const at = parts.slice(0, i).join(nodePath.sep);
        try {
            fs.mkdirSync(at);
        } catch (error) {
            if (error.code !== 'EEXIST') {
                throw new Error(at + ': cannot create the folder: ' + error.message);
            }
        }
    }
}

/**
 * Writes the image as PNG, or as BMP when the name ends in .bmp; the whole file or an error.
 * The folders it goes into are made, as the desktop makes them.
 */
export function writeImage(path, { width, height, rgb }) {
    const data = isBMP(path) ? encodeBMP(width, height, rgb) : encodePNG(width, height, rgb);
    makeFolders(nodePath.dirname(path));
    const temporary = path + '.part';
    fs.writeFileSync(temporary, data);
    if (fs.statSync(temporary).size !== data.length) {
        fs.rmSync(temporary, { force: true });
        throw new Error(path + ': the image was not written whole');
    }
    fs.renameSync(temporary, path);
}

/** Reads a PNG or BMP image (by its signature) into 8-bit RGB. */
export function readImage(path) {
    const data = fs.readFileSync(path);
    if (data.length >= 8 && data.readUInt32BE(0) === 0x89504e47) {
        return decodePNG(data, path);
    }
    if (data.length >= 2 && data.toString('latin1', 0, 2) === 'BM') {
        return decodeBMP(data, path);
    }
    throw new Error(path + ': not a PNG or BMP image');
}

/** The pixels that differ between two images, and the first of them. */
export function compareImages(actual, expected) {
    if (actual.width !== expected.width || actual.height !== expected.height) {
        return { sizesDiffer: true, pixels: actual.width * actual.height };
    }
    let pixels = 0;
    let first = null;
    for (let p = 0; p < actual.width * actual.height; p++) {
        const i = p * 3;
        if (actual.rgb[i] !== expected.rgb[i] || actual.rgb[i + 1] !== expected.rgb[i + 1] ||
            actual.rgb[i + 2] !== expected.rgb[i + 2]) {
            if (!first) {
                const hex = (img) => '#' + img.rgb.subarray(i, i + 3).toString('hex').toUpperCase();
                first = { x: p % actual.width, y: Math.floor(p / actual.width), actual: hex(actual),
                    expected: hex(expected) };
            }
            pixels++;
        }
    }
    return { sizesDiffer: false, pixels, first };
}
