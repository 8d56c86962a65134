/*
 * Sends the framework's printed text to the browser console. console.log puts each call on a line
 * of its own, so the sink gathers characters across print calls and hands them over one whole line
 * at a time.
 */
#include <platform/hal/web/WebPrint.hpp>

#include <cstdio>
#include <cstring>

#include <emscripten.h>

#include <hmi/Utils.hpp>

// clang-format off
EM_JS(void, hmi_web_console_line, (const char* text), {
    console.log(UTF8ToString(text));
});
// clang-format on

namespace hmi
{
namespace
{
class WebPrintSink : public PrintSink
{
public:
    void print(const char* format, va_list args) override
    {
        char message[1024];
        const int length = vsnprintf(message, sizeof(message), format, args);
        if (length < 0)
        {
            return;
        }
        // A longer message is cut at the buffer's end, never past it.
        for (const char* p = message; *p; p++)
        {
            // A full buffer goes out as a line and the character at hand starts the next; a
            // newline only ends the line and is not stored.
            if (*p == '\n' || used == sizeof(line) - 1)
            {
                line[used] = '\0';
                hmi_web_console_line(line);
                used = 0;
                if (*p == '\n')
                {
                    continue;
                }
            }
            line[used++] = *p;
        }
    }

private:
    char line[1024] = {};
    size_t used = 0;
};

WebPrintSink webSink;
} // namespace

void installWebPrint(bool install)
{
    PrintSink::install(install ? &webSink : nullptr);
}
} // namespace hmi
