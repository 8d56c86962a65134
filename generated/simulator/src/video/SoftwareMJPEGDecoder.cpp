// Motion-JPEG playback from AVI files.
//
// The container is RIFF: a "RIFF" "AVI " file whose first list is the header list ("LIST",
// size, "hdrl") with the main header "avih" (frame period, frame count, width, height). Lists
// and chunks follow one another, each an 8-byte header (identifier, little-endian size) and
// its data; the next one begins at offset + size + 8, chunks inside a list padded to an even
// length. The "movi" list holds one chunk per stream item; "00dc" chunks with data are the
// JPEG frames of stream 0, anything else (audio "01wb", empty "00dc" drop frames) is passed
// over. Right after the "movi" list comes "idx1", 16 bytes per frame, whose third word is the
// frame's offset from the "movi" identifier: that is how gotoFrame() jumps.
//
// The decoder keeps only offsets into the file. In memory mode it reads the file directly; in
// reader mode each parse step first fetches the bytes it will look at into the caller's
// window buffer (readData), and the accessors (compare, getU16, getU32) may only touch those.
// Every offset the file supplies is checked against the data (and chunk walks against the end
// of the "movi" list) in 64-bit arithmetic before it is used, so a malformed file can neither
// read outside the data nor loop: each step moves forward by at least one chunk header.
//
// Frames are decoded by libjpeg one line at a time into the caller's line buffer, asked for
// blue-green-red byte order so the line reads as JPEG_RGB records, and packed to RGB565 as
// ((R << 8) & 0xF800) | ((G << 3) & 0x07E0) | (B >> 3) (video/BGRLine.hpp: vector code where
// the processor has it). A JPEG wider than the header's frame
// width is refused because the line buffer is only promised for that width. libjpeg's fatal
// errors (corrupt data) come back here through longjmp; the frame is then abandoned.

#include <video/SoftwareMJPEGDecoder.hpp>

#include <video/BGRLine.hpp>

#include <hmi/Utils.hpp>
#include <hmi/hal/HAL.hpp>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace hmi
{
namespace
{
const uint32 MAIN_HEADER_BYTES = 72;   // "RIFF" ... the frame height in "avih"
const uint32 LIST_HEADER_BYTES = 12;   // identifier, size, list type
const uint32 CHUNK_HEADER_BYTES = 8;   // identifier, size
const uint32 INDEX_ENTRY_BYTES = 16;   // identifier, flags, offset, size
const uint32 STREAM_VIDEO = 0x3030;    // "00" read as a little-endian 16-bit value
const uint32 TYPE_COMPRESSED = 0x6364; // "dc" read as a little-endian 16-bit value

// One pixel of a decoded line, in the byte order libjpeg is asked for.
struct JPEG_RGB
{
    uint8_t B;
    uint8_t G;
    uint8_t R;
};

inline uint16 toRGB565(const JPEG_RGB& p)
{
    return static_cast<uint16>(((p.R << 8) & 0xF800) | ((p.G << 3) & 0x07E0) | (p.B >> 3));
}

// Pixel buffers arrive as byte pointers with any stride, so pixels are stored bytewise.
inline void storePixel(uint8_t* base, uint64 pixelIndex, uint16 value)
{
    std::memcpy(base + pixelIndex * 2, &value, sizeof(value));
}

inline uint64 roundUpToEven(uint64 offset)
{
    return (offset + 1) & ~static_cast<uint64>(1);
}

// Where the decoded lines of one frame go: the image lines [first, end), and of each the pixels
// [x0, x0 + count). Upright, line `first` goes to `out` and each next one `stride` bytes
// further on. Turned (a display mounted at 90 degrees), frame pixel (x, y) goes to pixel
// (imageWidth - 1 - x) x lineWidth + y of the frame buffer at `out`: a frame column becomes a
// frame-buffer row, the frame's right edge the top row.
struct LinePlan
{
    uint32 first;
    uint32 end;
    uint32 x0;
    uint32 count;
    uint8_t* out;
    uint64 stride;
    bool turned;
    uint32 imageWidth;
    uint32 lineWidth;
};

// Plans the lines of one frame once the image's size is known.
class LineSink
{
public:
    virtual void begin(uint32 imageWidth, uint32 imageHeight, LinePlan& plan) = 0;

protected:
    ~LineSink() {}
};

// The top-left part of the frame into a buffer with its own width, height and stride (bytes).
class BufferSink : public LineSink
{
public:
    BufferSink(uint8_t* buffer_, uint16 width_, uint16 height_, uint32 stride_)
        : buffer(buffer_), width(width_), height(height_), stride(stride_)
    {
    }

    virtual void begin(uint32 imageWidth, uint32 imageHeight, LinePlan& plan)
    {
        plan.first = 0;
        plan.end = imageHeight < height ? imageHeight : height;
        plan.x0 = 0;
        plan.count = imageWidth < width ? imageWidth : width;
        plan.out = buffer;
        plan.stride = stride;
    }

private:
    uint8_t* buffer;
    uint32 width;
    uint32 height;
    uint32 stride;
};

// The pixels of `area` (frame coordinates, clipped to the image) into a 16-bit frame buffer
// of `lineWidth` pixels per line, turned as the display is mounted.
class FrameBufferSink : public LineSink
{
public:
    FrameBufferSink(const Rect& area_, uint8_t* frameBuffer_, uint32 lineWidth_, bool rotated_)
        : area(area_), frameBuffer(frameBuffer_), lineWidth(lineWidth_), rotated(rotated_)
    {
    }

    virtual void begin(uint32 width, uint32 height, LinePlan& plan)
    {
        const int32 left = area.x > 0 ? area.x : 0;
        const int32 top = area.y > 0 ? area.y : 0;
        const int32 right =
            area.right() < static_cast<int32>(width) ? area.right() : static_cast<int32>(width);
        const int32 bottom =
            area.bottom() < static_cast<int32>(height) ? area.bottom() : static_cast<int32>(height);
        if (left >= right || top >= bottom)
        {
            return; // The plan stays empty.
        }
        plan.first = static_cast<uint32>(top);
        plan.end = static_cast<uint32>(bottom);
        plan.x0 = static_cast<uint32>(left);
        plan.count = static_cast<uint32>(right - left);
        plan.turned = rotated;
        plan.imageWidth = width;
        plan.lineWidth = lineWidth;
        plan.stride = static_cast<uint64>(lineWidth) * 2;
        plan.out = rotated ? frameBuffer : frameBuffer + (static_cast<uint64>(top) * lineWidth + left) * 2;
    }

private:
    Rect area;
    uint8_t* frameBuffer;
    uint32 lineWidth;
    bool rotated;
};

// Reads one line into `lineBuffer`; false at the end of the data (which a memory source, never
// suspending, does not reach before the last line).
inline bool readLine(jpeg_decompress_struct& cinfo, JSAMPROW& row)
{
    return jpeg_read_scanlines(&cinfo, &row, 1) == 1;
}

// Reads the lines of `plan` one by one into `lineBuffer` and stores them as RGB565, upright
// lines with the fastest conversion the processor runs.
void readLines(jpeg_decompress_struct& cinfo, uint8_t* lineBuffer, const LinePlan& plan)
{
    JSAMPROW row = lineBuffer;
    while (cinfo.output_scanline < plan.first)
    {
        if (!readLine(cinfo, row))
        {
            return;
        }
    }
    const uint32 end = plan.end;
    if (!plan.turned)
    {
        const bgrline::Converter convert = bgrline::best();
        const uint8_t* const pixels = lineBuffer + 3 * plan.x0;
        const uint32 count = plan.count;
        const uint64 stride = plan.stride;
        for (uint8_t* out = plan.out; cinfo.output_scanline < end && readLine(cinfo, row); out += stride)
        {
            convert(out, pixels, count);
        }
        return;
    }
    const JPEG_RGB* pixels = reinterpret_cast<const JPEG_RGB*>(lineBuffer);
    while (cinfo.output_scanline < end && readLine(cinfo, row))
    {
        const uint32 y = cinfo.output_scanline - 1;
        for (uint32 x = plan.x0; x < plan.x0 + plan.count; x++)
        {
            storePixel(plan.out, static_cast<uint64>(plan.imageWidth - 1 - x) * plan.lineWidth + y,
                       toRGB565(pixels[x]));
        }
    }
}

// libjpeg's standard error manager, except that a fatal error returns to decodeJPEG() instead
// of ending the program.
struct JpegErrorManager
{
    jpeg_error_mgr standard;
    std::jmp_buf recover;
};

void printJpegMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    hmi_printf("SoftwareMJPEGDecoder: %s\n", text);
}

void leaveJpeg(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->recover, 1);
}

// Decodes one JPEG image line by line through `lineBuffer`, which holds `lineCapacity` pixels,
// and stores the lines `sink` plans. False when the data is not a JPEG libjpeg can
// decode or the image is wider than the line buffer. No C++ object with a destructor may live
// in this function: a libjpeg error leaves it by longjmp.
bool decodeJPEG(const uint8_t* data, uint32 length, uint8_t* lineBuffer, uint32 lineCapacity, LineSink& sink)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    JpegErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = leaveJpeg;
    errors.standard.output_message = printJpegMessage;
    if (setjmp(errors.recover))
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, length);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.out_color_space = JCS_EXT_BGR;
    // Unscaled, the decoded lines are as wide as the image.
    if (cinfo.image_width > lineCapacity)
    {
        hmi_printf("SoftwareMJPEGDecoder: frame of %u pixels is wider than the video (%u pixels), skipped\n",
                   static_cast<unsigned>(cinfo.image_width), static_cast<unsigned>(lineCapacity));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);

    LinePlan plan = LinePlan();
    sink.begin(cinfo.output_width, cinfo.output_height, plan);
    readLines(cinfo, lineBuffer, plan);

    // The lines below are not wanted: mark them done so finishing does not insist on them.
    cinfo.output_scanline = cinfo.output_height;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
} // namespace

SoftwareMJPEGDecoder::SoftwareMJPEGDecoder(uint8_t* lineBuffer_)
    : videoInfo(), frameNumber(0), currentMovieOffset(0), indexOffset(0), firstFrameOffset(0),
      lastFrameEnd(0), movieLength(0), movieData(0), reader(0), lineBuffer(lineBuffer_), aviBuffer(0),
      aviBufferLength(0), aviBufferStartOffset(0), lastError(AVI_NO_ERROR), aviBufferFilled(0)
{
}

void SoftwareMJPEGDecoder::setVideoData(const uint8_t* movie, uint32 length)
{
    movieData = movie;
    movieLength = length;
    reader = 0;
    readVideoHeader();
}

void SoftwareMJPEGDecoder::setVideoData(VideoDataReader& reader_)
{
    reader = &reader_;
    movieData = 0;
    movieLength = reader_.getDataLength();
    readVideoHeader();
}

void SoftwareMJPEGDecoder::setAVIFileBuffer(uint8_t* buffer, uint32 length)
{
    aviBuffer = buffer;
    aviBufferLength = buffer ? length : 0;
    aviBufferFilled = 0;
}

bool SoftwareMJPEGDecoder::hasVideo()
{
    return reader != 0 || movieData != 0;
}

uint32 SoftwareMJPEGDecoder::getCurrentFrameNumber() const
{
    return frameNumber;
}

uint32 SoftwareMJPEGDecoder::getNumberOfFrames()
{
    return videoInfo.number_of_frames;
}

void SoftwareMJPEGDecoder::getVideoInfo(VideoInformation* data)
{
    *data = videoInfo;
}

MJPEGDecoder::AVIErrors SoftwareMJPEGDecoder::getLastError()
{
    return lastError;
}

const uint8_t* SoftwareMJPEGDecoder::readData(uint32 offset, uint32 length)
{
    const bool inside = static_cast<uint64>(offset) + length <= movieLength;
    if (!reader)
    {
        if (!movieData || !inside)
        {
            lastError = AVI_ERROR_EOF_REACHED;
            return 0;
        }
        return movieData + offset;
    }

    if (length > aviBufferLength)
    {
        lastError = AVI_ERROR_FILE_BUFFER_TO_SMALL;
        HMI_ASSERT(!"Buffer to small");
    }
    aviBufferFilled = 0;
    if (!inside)
    {
        lastError = AVI_ERROR_EOF_REACHED;
        return 0;
    }
    reader->seek(offset);
    if (!reader->readData(aviBuffer, length))
    {
        lastError = AVI_ERROR_EOF_REACHED;
        return 0;
    }
    aviBufferStartOffset = offset;
    aviBufferFilled = length;
    return aviBuffer;
}

bool SoftwareMJPEGDecoder::isFetched(uint32 offset, uint32 bytes) const
{
    const uint64 end = static_cast<uint64>(offset) + bytes;
    if (!reader)
    {
        return movieData && end <= movieLength;
    }
    return offset >= aviBufferStartOffset &&
           end <= static_cast<uint64>(aviBufferStartOffset) + aviBufferFilled;
}

const uint8_t* SoftwareMJPEGDecoder::fetched(uint32 offset, uint32 bytes) const
{
    HMI_ASSERT(isFetched(offset, bytes) && "Video data accessed before it was read");
    return reader ? aviBuffer + (offset - aviBufferStartOffset) : movieData + offset;
}

int SoftwareMJPEGDecoder::compare(uint32 offset, const char* str, uint32 num)
{
    return std::memcmp(fetched(offset, num), str, num);
}

uint32 SoftwareMJPEGDecoder::getU16(uint32 offset)
{
    const uint8_t* p = fetched(offset, 2);
    return static_cast<uint32>(p[0]) | (static_cast<uint32>(p[1]) << 8);
}

uint32 SoftwareMJPEGDecoder::getU32(uint32 offset)
{
    const uint8_t* p = fetched(offset, 4);
    return static_cast<uint32>(p[0]) | (static_cast<uint32>(p[1]) << 8) | (static_cast<uint32>(p[2]) << 16) |
           (static_cast<uint32>(p[3]) << 24);
}

void SoftwareMJPEGDecoder::readVideoHeader()
{
    // Forget the previous video first: a file that fails below must not be played with its
    // predecessor's position.
    videoInfo = VideoInformation();
    frameNumber = 0;
    currentMovieOffset = 0;
    indexOffset = 0;
    firstFrameOffset = 0;
    lastFrameEnd = 0;
    aviBufferFilled = 0;
    lastError = AVI_NO_ERROR;

    if (!readData(0, MAIN_HEADER_BYTES))
    {
        refuse(AVI_ERROR_EOF_REACHED, "it is shorter than an AVI header");
        return;
    }
    // A file that is not an AVI at all is outside input like any other: it is refused, not
    // asserted on.
    if (compare(0, "RIFF", 4) != 0)
    {
        refuse(AVI_ERROR_NOT_RIFF, "it does not start with \"RIFF\"");
        return;
    }
    if (compare(8, "AVI ", 4) != 0)
    {
        refuse(AVI_ERROR_AVI_HEADER_NOT_FOUND, "it is a RIFF file but not an AVI");
        return;
    }
    if (compare(12, "LIST", 4) != 0)
    {
        refuse(AVI_ERROR_AVI_LIST_NOT_FOUND, "its header list is missing");
        return;
    }
    const uint32 aviListSize = getU32(16);
    if (aviListSize == 0)
    {
        refuse(AVI_ERROR_AVI_HEADER_TO_SHORT, "its header list is empty");
        return;
    }

    // Without the main header nothing about the frames is known: stop with the precise error.
    if (compare(20, "hdrl", 4) != 0)
    {
        refuse(AVI_ERROR_AVI_HDRL_NOT_FOUND, "its first list is not the \"hdrl\" header list");
        return;
    }
    if (compare(24, "avih", 4) != 0)
    {
        refuse(AVI_ERROR_AVI_AVIH_NOT_FOUND, "its main header \"avih\" is missing");
        return;
    }
    videoInfo.ms_between_frames = getU32(32) / 1000;
    videoInfo.number_of_frames = getU32(48);
    videoInfo.frame_width = getU32(64);
    videoInfo.frame_height = getU32(68);

    // Walk the lists after the header list to the one of type "movi".
    uint64 offset = 12 + static_cast<uint64>(aviListSize) + 8;
    bool found = false;
    while (offset + LIST_HEADER_BYTES <= movieLength &&
           readData(static_cast<uint32>(offset), LIST_HEADER_BYTES))
    {
        if (compare(static_cast<uint32>(offset) + 8, "movi", 4) == 0)
        {
            found = true;
            break;
        }
        offset += static_cast<uint64>(getU32(static_cast<uint32>(offset) + 4)) + 8;
    }
    if (!found)
    {
        refuse(AVI_ERROR_MOVI_NOT_FOUND, "it has no \"movi\" list inside the data");
        return;
    }

    const uint32 moviOffset = static_cast<uint32>(offset);
    currentMovieOffset = moviOffset + LIST_HEADER_BYTES;
    const uint64 moviEnd = offset + getU32(moviOffset + 4) + 8;
    // The index must follow the list, inside the data; a list too short for its own type has
    // no place for chunks.
    if (moviEnd < currentMovieOffset || moviEnd + 4 > movieLength ||
        !readData(static_cast<uint32>(moviEnd), 4) || compare(static_cast<uint32>(moviEnd), "idx1", 4) != 0)
    {
        refuse(AVI_ERROR_IDX1_NOT_FOUND, "no \"idx1\" index follows its \"movi\" list");
        return;
    }
    lastFrameEnd = static_cast<uint32>(moviEnd);
    indexOffset = lastFrameEnd;
    firstFrameOffset = currentMovieOffset;
    frameNumber = 1;
}

void SoftwareMJPEGDecoder::refuse(AVIErrors error, const char* reason)
{
    lastError = error;
    videoInfo = VideoInformation();
    movieData = 0;
    reader = 0;
    movieLength = 0;
    hmi_printf("SoftwareMJPEGDecoder: video refused, %s\n", reason);
}

bool SoftwareMJPEGDecoder::isRefused() const
{
    return frameNumber == 0 && lastError != AVI_NO_ERROR;
}

bool SoftwareMJPEGDecoder::readChunkHeader(uint32 offset, bool& isFrame, uint32& size)
{
    if (static_cast<uint64>(offset) + CHUNK_HEADER_BYTES > lastFrameEnd ||
        !readData(offset, CHUNK_HEADER_BYTES))
    {
        return false;
    }
    size = getU32(offset + 4);
    isFrame = getU16(offset) == STREAM_VIDEO && getU16(offset + 2) == TYPE_COMPRESSED && size > 0;
    return true;
}

void SoftwareMJPEGDecoder::rewind()
{
    frameNumber = 1;
    currentMovieOffset = firstFrameOffset;
}

bool SoftwareMJPEGDecoder::decodeNextFrame(uint8_t* buffer, uint16 buffer_width, uint16 buffer_height,
                                           uint32 buffer_stride)
{
    if (isRefused())
    {
        return false; // the file set last was refused; decoding before any file is the bug
    }
    HMI_ASSERT((frameNumber > 0) && "SoftwareMJPEGDecoder decoding without frame data!");
    bool isFrame = false;
    uint32 size = 0;
    if (!readChunkHeader(currentMovieOffset, isFrame, size))
    {
        rewind();
        return false;
    }
    // A chunk whose size runs past the "movi" list is not trusted: start over.
    const uint64 chunkEnd = static_cast<uint64>(currentMovieOffset) + CHUNK_HEADER_BYTES + size;
    if (chunkEnd > lastFrameEnd)
    {
        rewind();
        return false;
    }
    if (isFrame)
    {
        const uint8_t* data = readData(currentMovieOffset + CHUNK_HEADER_BYTES, size);
        if (data)
        {
            decodeMJPEGFrame(data, size, buffer, buffer_width, buffer_height, buffer_stride);
        }
        frameNumber++;
    }
    const uint64 next = roundUpToEven(chunkEnd);
    if (next >= lastFrameEnd)
    {
        rewind();
        return false;
    }
    currentMovieOffset = static_cast<uint32>(next);
    return true;
}

bool SoftwareMJPEGDecoder::gotoNextFrame()
{
    if (isRefused())
    {
        return false; // the file set last was refused; decoding before any file is the bug
    }
    HMI_ASSERT((frameNumber > 0) && "SoftwareMJPEGDecoder decoding without frame data!");
    bool isFrame = false;
    uint32 size = 0;
    if (readChunkHeader(currentMovieOffset, isFrame, size))
    {
        for (;;)
        {
            const uint64 next =
                roundUpToEven(static_cast<uint64>(currentMovieOffset) + CHUNK_HEADER_BYTES + size);
            if (next >= lastFrameEnd)
            {
                break;
            }
            currentMovieOffset = static_cast<uint32>(next);
            frameNumber++; // Every chunk passed counts.
            if (!readChunkHeader(currentMovieOffset, isFrame, size))
            {
                break;
            }
            if (isFrame)
            {
                return true;
            }
        }
    }
    rewind();
    return false;
}

void SoftwareMJPEGDecoder::gotoFrame(uint32 n)
{
    if (frameNumber == 0)
    {
        return; // No video was set up: there is no index to follow.
    }
    if (n == 0)
    {
        n = 1;
    }
    if (n > getNumberOfFrames())
    {
        n = getNumberOfFrames();
    }
    if (n == 0)
    {
        return; // The header announces no frames.
    }
    const uint64 entry = static_cast<uint64>(indexOffset) + static_cast<uint64>(INDEX_ENTRY_BYTES) * n - 8;
    if (entry + INDEX_ENTRY_BYTES > movieLength || !readData(static_cast<uint32>(entry), INDEX_ENTRY_BYTES))
    {
        lastError = AVI_ERROR_EOF_REACHED; // The index is shorter than the header's frame count.
        return;
    }
    const uint64 target = static_cast<uint64>(getU32(static_cast<uint32>(entry) + 8)) + firstFrameOffset - 4;
    if (target < firstFrameOffset || target + CHUNK_HEADER_BYTES > lastFrameEnd)
    {
        lastError = AVI_ERROR_IDX1_NOT_FOUND; // The entry points outside the "movi" list.
        return;
    }
    currentMovieOffset = static_cast<uint32>(target);
    frameNumber = n;
}

void SoftwareMJPEGDecoder::decodeMJPEGFrame(const uint8_t* mjpgdata, uint32 length, uint8_t* outputBuffer,
                                            uint16 bufferWidth, uint16 bufferHeight, uint32 bufferStride)
{
    if (length == 0 || !outputBuffer || !lineBuffer)
    {
        return;
    }
    BufferSink sink(outputBuffer, bufferWidth, bufferHeight, bufferStride);
    decodeJPEG(mjpgdata, length, lineBuffer, videoInfo.frame_width, sink);
}

bool SoftwareMJPEGDecoder::decodeFrame(const Rect& area, uint8_t* frameBuffer, uint32 framebuffer_width)
{
    HMI_ASSERT(lineBuffer && "LineBuffer must be assigned prior to decoding directly to framebuffer");
    if (frameNumber == 0 || !frameBuffer)
    {
        return false;
    }
    if (static_cast<uint64>(currentMovieOffset) + CHUNK_HEADER_BYTES > lastFrameEnd ||
        !readData(currentMovieOffset, CHUNK_HEADER_BYTES))
    {
        return false;
    }
    const uint32 size = getU32(currentMovieOffset + 4);
    if (size == 0 || static_cast<uint64>(currentMovieOffset) + CHUNK_HEADER_BYTES + size > lastFrameEnd)
    {
        return false;
    }
    const uint8_t* data = readData(currentMovieOffset + CHUNK_HEADER_BYTES, size);
    if (!data)
    {
        return false;
    }
    FrameBufferSink sink(area, frameBuffer, framebuffer_width, HAL::DISPLAY_ROTATION == rotate90);
    return decodeJPEG(data, size, lineBuffer, videoInfo.frame_width, sink);
}

bool SoftwareMJPEGDecoder::decodeThumbnail(uint32, uint8_t*, uint16, uint16)
{
    HMI_ASSERT(0);
    return false;
}
} // namespace hmi
