#include "BoardImageFile.hpp"

#include <platform/hal/board/Semihosting.hpp>

#include <hmi/Color.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>

#include <cstring>

namespace hmi
{
namespace
{
/// The largest display line the writer converts at once (bytes of 24-bit pixels, a BMP
/// line's padding and a PNG line's filter byte), kept off the stack.
const uint32 MAX_LINE = 1024 * 3 + 4;
uint8 lineBuffer[MAX_LINE];

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWith(const char* path, const char* extension)
{
    const uint32 n = static_cast<uint32>(std::strlen(path));
    const uint32 e = static_cast<uint32>(std::strlen(extension));
    if (n < e)
    {
        return false;
    }
    for (uint32 i = 0; i < e; i++)
    {
        if (lower(path[n - e + i]) != extension[i])
        {
            return false;
        }
    }
    return true;
}

void put16(uint8* p, uint32 v)
{
    p[0] = static_cast<uint8>(v);
    p[1] = static_cast<uint8>(v >> 8);
}

void put32(uint8* p, uint32 v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

void put32be(uint8* p, uint32 v)
{
    p[0] = static_cast<uint8>(v >> 24);
    p[1] = static_cast<uint8>(v >> 16);
    p[2] = static_cast<uint8>(v >> 8);
    p[3] = static_cast<uint8>(v);
}

/// Display line y as red, green, blue bytes (or blue, green, red for BMP) into line.
void displayLine(const FrameImage& fb, int y, bool bgr, uint8* line)
{
    for (int x = 0; x < HAL::DISPLAY_WIDTH; x++)
    {
        int16 fx = static_cast<int16>(x);
        int16 fy = static_cast<int16>(y);
        DisplayTransformation::transformDisplayToFrameBuffer(fx, fy);
        const uint16 v = fb.pixels[static_cast<uint32>(fy) * fb.stride + static_cast<uint32>(fx)];
        const uint8 r = Color::getRedFromRGB565(v);
        const uint8 g = Color::getGreenFromRGB565(v);
        const uint8 b = Color::getBlueFromRGB565(v);
        line[3 * x] = bgr ? b : r;
        line[3 * x + 1] = g;
        line[3 * x + 2] = bgr ? r : b;
    }
}

/// A file through semihosting that remembers whether every write succeeded.
class HostFile
{
public:
    explicit HostFile(const char* path)
        : handle(semihosting::open(path, semihosting::WRITE_BINARY)), good(handle >= 0)
    {
    }

    void write(const void* data, uint32 size)
    {
        if (good)
        {
            good = semihosting::write(handle, data, size);
        }
    }

    bool close()
    {
        if (handle < 0)
        {
            return false;
        }
        const bool closed = semihosting::close(handle);
        handle = -1;
        return good && closed;
    }

private:
    int handle;
    bool good;
};

bool writeBMP(const FrameImage& fb, const char* path)
{
    const uint32 w = HAL::DISPLAY_WIDTH;
    const uint32 h = HAL::DISPLAY_HEIGHT;
    const uint32 stride = (w * 3 + 3) & ~3u;
    uint8 header[54] = {'B', 'M'};
    put32(header + 2, 54 + stride * h);
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, w);
    put32(header + 22, h);
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 34, stride * h);
    HostFile file(path);
    file.write(header, sizeof(header));
    for (uint32 row = 0; row < h; row++)
    {
        displayLine(fb, static_cast<int>(h - 1 - row), true, lineBuffer);
        std::memset(lineBuffer + w * 3, 0, stride - w * 3);
        file.write(lineBuffer, stride);
    }
    return file.close();
}

uint32 crcTable(uint32 n)
{
    uint32 c = n;
    for (int k = 0; k < 8; k++)
    {
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c;
}

uint32 crc32(uint32 crc, const uint8* data, uint32 size)
{
    crc = ~crc;
    for (uint32 i = 0; i < size; i++)
    {
        crc = crcTable((crc ^ data[i]) & 0xFF) ^ (crc >> 8);
    }
    return ~crc;
}

/// The IDAT chunk's data written piece by piece, its CRC kept on the way.
class Chunk
{
public:
    Chunk(HostFile& target, const char* type, uint32 length) : file(target), crc(0)
    {
        uint8 head[8];
        put32be(head, length);
        std::memcpy(head + 4, type, 4);
        file.write(head, 8);
        crc = crc32(0, head + 4, 4);
    }

    void write(const uint8* data, uint32 size)
    {
        file.write(data, size);
        crc = crc32(crc, data, size);
    }

    void end()
    {
        uint8 tail[4];
        put32be(tail, crc);
        file.write(tail, 4);
    }

private:
    HostFile& file;
    uint32 crc;
};

bool writePNG(const FrameImage& fb, const char* path)
{
    const uint32 w = HAL::DISPLAY_WIDTH;
    const uint32 h = HAL::DISPLAY_HEIGHT;
    const uint32 lineBytes = 1 + w * 3;
    const uint32 raw = lineBytes * h;
    // A zlib stream of stored deflate blocks of at most 65535 bytes each.
    const uint32 maxBlock = 65535;
    const uint32 blocks = (raw + maxBlock - 1) / maxBlock;
    const uint32 idatLength = 2 + raw + 5 * blocks + 4;

    HostFile file(path);
    static const uint8 SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.write(SIGNATURE, 8);
    uint8 ihdr[13] = {};
    put32be(ihdr, w);
    put32be(ihdr + 4, h);
    ihdr[8] = 8; // bits per sample
    ihdr[9] = 2; // RGB
    Chunk header(file, "IHDR", sizeof(ihdr));
    header.write(ihdr, sizeof(ihdr));
    header.end();

    Chunk data(file, "IDAT", idatLength);
    const uint8 zlibHeader[2] = {0x78, 0x01};
    data.write(zlibHeader, 2);
    uint32 adlerA = 1;
    uint32 adlerB = 0;
    uint32 blockLeft = 0;
    uint32 rawLeft = raw;
    for (uint32 y = 0; y < h; y++)
    {
        lineBuffer[0] = 0; // no filter
        displayLine(fb, static_cast<int>(y), false, lineBuffer + 1);
        uint32 done = 0;
        while (done < lineBytes)
        {
            if (blockLeft == 0)
            {
                blockLeft = rawLeft < maxBlock ? rawLeft : maxBlock;
                uint8 blockHeader[5] = {static_cast<uint8>(rawLeft <= maxBlock ? 1 : 0)};
                put16(blockHeader + 1, blockLeft);
                put16(blockHeader + 3, ~blockLeft & 0xFFFF);
                data.write(blockHeader, 5);
            }
            const uint32 n = lineBytes - done < blockLeft ? lineBytes - done : blockLeft;
            data.write(lineBuffer + done, n);
            for (uint32 i = 0; i < n; i++)
            {
                adlerA = (adlerA + lineBuffer[done + i]) % 65521;
                adlerB = (adlerB + adlerA) % 65521;
            }
            done += n;
            blockLeft -= n;
            rawLeft -= n;
        }
    }
    uint8 adler[4];
    put32be(adler, (adlerB << 16) | adlerA);
    data.write(adler, 4);
    data.end();

    Chunk end(file, "IEND", 0);
    end.end();
    return file.close();
}
} // namespace

bool hasImageExtension(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    return std::strlen(name) > 4 && (endsWith(name, ".png") || endsWith(name, ".bmp"));
}

bool writeDisplayImage(const FrameImage& frameBuffer, const char* path)
{
    if (static_cast<uint32>(HAL::DISPLAY_WIDTH) * 3 + 4 > MAX_LINE)
    {
        return false;
    }
    return endsWith(path, ".bmp") ? writeBMP(frameBuffer, path) : writePNG(frameBuffer, path);
}
} // namespace hmi
