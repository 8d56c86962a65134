// newscreen: adds a screen to an application and regenerates the application's generated
// bases, so that nobody edits generated files by hand.
//
//   newscreen APP_DIR [NAME]
//
// APP_DIR is an application folder holding screens.txt, gui/ (hand-written) and
// generated/gui_generated/ (written here). screens.txt lists the screens, one "screen NAME"
// line each, in navigation order; the first is the start screen; '#' starts a comment line.
//
// With NAME (CamelCase, letters and digits, starting with a capital) the screen is appended
// to screens.txt. The hand-written view and presenter of every listed screen are created
// from a template when they do not exist yet (gui/include/gui/NAME_screen/,
// gui/src/NAME_screen/, folder names in lower case); existing ones are never touched.
//
// Either way every generated file is written from screens.txt:
//   generated/gui_generated/include/gui_generated/common/FrontendApplicationBase.hpp
//   generated/gui_generated/src/common/FrontendApplicationBase.cpp
//     one goto<NAME>ScreenNoTransition() per screen, and the navigation in list order
//     (gotoScreen, gotoNextScreen, gotoPreviousScreen);
//   generated/gui_generated/include/gui_generated/common/FrontendHeapBase.hpp
//     the heap's type lists (every view, every presenter, the transition) and the start screen;
//   generated/gui_generated/{include/gui_generated,src}/NAME_screen/NAMEViewBase.{hpp,cpp}
//     per screen: a black background over the display, a canvas buffer for canvas widgets,
//     and horizontal swipes to the next (swipe left) and previous (swipe right) screen.
//
//   newscreen --remove APP_DIR NAME
//
// undoes an addition: the screen's line leaves screens.txt, its hand-written and generated
// folders are deleted, and so are the texts (assets/texts/texts.txt lines) and images
// (assets/images/X.png for BITMAP_X_ID, with their mention in assets/images/regenerate.sh and
// their table generated/images/src/image_X.cpp) that its own files name and no other file of
// gui/ does; then the text and bitmap tables are regenerated with the assets' regenerate.sh
// scripts and the build folder this tool lies in (BUILD/bin/newscreen), and the generated
// bases are written from the shorter list.
//
//   newscreen --new-app APP_DIR NAME
//
// makes a new application folder APP_DIR (which must not exist yet) for the application NAME
// (CamelCase): screens.txt (title NAME, one screen Main), CMakeLists.txt (the program, lower
// case NAME, built by ./scripts/run.sh --app APP_DIR), main.cpp, the heap, the application
// class and the model, the screen Main (its name and the logo), and assets to grow from: the
// showcase's fonts and its text and font scripts, the logo and its image script, and texts.txt
// with the one text T_TITLE, whose tables are generated at once. Then it carries on as above.
//
// Errors go to standard error with exit status 1 (2 for a bad command line); nothing is
// written when screens.txt cannot be read or the name is taken.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <platform/hostio/OutputFile.hpp>

namespace
{
const int EXIT_INPUT_ERROR = 1;
const int EXIT_USAGE = 2;

int usage(const std::string& problem)
{
    std::fprintf(stderr, "newscreen: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: newscreen APP_DIR [NAME]\n       newscreen --remove APP_DIR NAME\n"
                         "       newscreen --new-app APP_DIR NAME\n");
    return EXIT_USAGE;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "newscreen: %s\n", message.c_str());
    return EXIT_INPUT_ERROR;
}

bool isScreenName(const std::string& s)
{
    if (s.empty() || s.size() > 40 || !std::isupper(static_cast<unsigned char>(s[0])))
    {
        return false;
    }
    for (char c : s)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    return true;
}

std::string lower(std::string s)
{
    for (char& c : s)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string upper(std::string s)
{
    for (char& c : s)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

/// Replaces every @NAME@, @LOWER@ and @UPPER@ of a template.
std::string fill(std::string text, const std::string& name)
{
    const std::pair<std::string, std::string> keys[] = {
        {"@NAME@", name}, {"@LOWER@", lower(name)}, {"@UPPER@", upper(name)}};
    for (const auto& k : keys)
    {
        for (size_t at = text.find(k.first); at != std::string::npos; at = text.find(k.first, at))
        {
            text.replace(at, k.first.size(), k.second);
            at += k.second.size();
        }
    }
    return text;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

const char* const GENERATED_NOTE = "// Generated by tools/newscreen from screens.txt: do not edit.\n";

/// Whether the file at path begins with the note this tool writes.
bool isGenerated(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    return first + "\n" == GENERATED_NOTE;
}

/// The files one run writes, replaced all together or not at all: each is finished beside its
/// name first, and only when every one is whole are they renamed into place. A run that fails
/// removes its unfinished files and the folders it created, so the application is as before.
class Batch
{
public:
    ~Batch()
    {
        if (!committed)
        {
            outputs.clear();
            for (auto folder = createdFolders.rbegin(); folder != createdFolders.rend(); ++folder)
            {
                rmdir(folder->c_str());
            }
        }
    }

    /// False with error naming the file and the reason.
    bool add(const std::string& path, const std::string& text, std::string& error)
    {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos && !createFolders(path.substr(0, slash)))
        {
            error = "cannot create the folder of " + path + ": " + std::strerror(errno);
            return false;
        }
        outputs.emplace_back(new hmi::hostio::OutputFile);
        hmi::hostio::OutputFile& out = *outputs.back();
        if (!out.open(path, hmi::hostio::OutputFile::STAGED) || !out.write(text) || !out.close())
        {
            error = "cannot write " + path + ": " + out.reason();
            return false;
        }
        return true;
    }

    bool commit(std::string& error)
    {
        for (const auto& out : outputs)
        {
            if (!out->commit())
            {
                error = "cannot write " + out->path() + ": " + out->reason();
                return false;
            }
        }
        committed = true;
        return true;
    }

private:
    bool createFolders(const std::string& path)
    {
        for (size_t at = path.find('/', 1);; at = path.find('/', at + 1))
        {
            const std::string part = path.substr(0, at);
            if (!exists(part))
            {
                if (mkdir(part.c_str(), 0755) != 0)
                {
                    return false;
                }
                createdFolders.push_back(part);
            }
            if (at == std::string::npos)
            {
                return true;
            }
        }
    }

    std::vector<std::unique_ptr<hmi::hostio::OutputFile>> outputs;
    std::vector<std::string> createdFolders;
    bool committed = false;
};

/// The screens of screens.txt in order; false with a message on a malformed line.
/// The title of the program's window, from the "title" line of screens.txt.
std::string windowTitle = "MyApplication";

/// Whether text can stand in a C string literal as it is and in a window title.
bool isTitle(const std::string& text)
{
    if (text.empty() || text.size() > 100)
    {
        return false;
    }
    for (char c : text)
    {
        if (c < ' ' || c > '~' || c == '"' || c == '\\')
        {
            return false;
        }
    }
    return true;
}

bool readScreens(const std::string& path, std::vector<std::string>& screens, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        std::istringstream words(line);
        std::string kind, name, rest;
        words >> kind >> name >> rest;
        if (kind.empty() || kind[0] == '#')
        {
            continue;
        }
        if (kind == "title")
        {
            const std::string title = line.substr(line.find("title") + 5);
            const size_t first = title.find_first_not_of(" \t");
            windowTitle = first == std::string::npos ? "" : title.substr(first);
            if (!isTitle(windowTitle))
            {
                error = path + ":" + std::to_string(number) +
                        ": expected: title TEXT (printable ASCII without quotes or backslashes)";
                return false;
            }
            continue;
        }
        if (kind != "screen" || !isScreenName(name) || !rest.empty())
        {
            error = path + ":" + std::to_string(number) + ": expected: screen NAME (or title TEXT)";
            return false;
        }
        for (const std::string& s : screens)
        {
            if (lower(s) == lower(name))
            {
                error = path + ":" + std::to_string(number) + ": screen " + name + " is listed twice";
                return false;
            }
        }
        screens.push_back(name);
    }
    if (screens.empty())
    {
        error = path + ": no screen listed";
        return false;
    }
    return true;
}

const char* const VIEW_BASE_HPP = R"(#ifndef GUI_GENERATED_@UPPER@_SCREEN_@UPPER@VIEWBASE_HPP
#define GUI_GENERATED_@UPPER@_SCREEN_@UPPER@VIEWBASE_HPP

#include <gui/common/FrontendApplication.hpp>
#include <hmi/hal/Types.hpp>
#include <hmi/widgets/Box.hpp>
#include <mvp/View.hpp>

class @NAME@Presenter;

/// The generated part of the @NAME@ screen: a black background over the whole display and
/// the swipes to the neighbouring screens. Canvas widgets of the screen draw with its own
/// cell buffer while the screen exists.
class @NAME@ViewBase : public hmi::View<@NAME@Presenter>
{
public:
    @NAME@ViewBase();
    virtual ~@NAME@ViewBase();

    virtual void setupScreen();

    /// A horizontal swipe to the left shows the next screen, to the right the previous one;
    /// the gesture reaches the widget under the finger first.
    virtual void handleGestureEvent(const hmi::GestureEvent& event);
    /// The right arrow key shows the next screen, the left one the previous.
    virtual void handleKeyEvent(hmi::uint8 key);

    /// Bytes of working memory lent to the canvas renderer.
    static const hmi::uint16 CANVAS_BUFFER_SIZE = 7200;

protected:
    FrontendApplication& application()
    {
        return *static_cast<FrontendApplication*>(hmi::Application::getInstance());
    }

    hmi::Box __background;

private:
    hmi::uint8 canvasBuffer[CANVAS_BUFFER_SIZE];
};

#endif
)";

const char* const VIEW_BASE_CPP = R"(#include <gui_generated/@LOWER@_screen/@NAME@ViewBase.hpp>

#include <hmi/Color.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/events/GestureEvent.hpp>
#include <hmi/events/KeyCodes.hpp>
#include <hmi/hal/HAL.hpp>

@NAME@ViewBase::@NAME@ViewBase() : hmi::View<@NAME@Presenter>(), __background()
{
    hmi::CanvasWidgetRenderer::setupBuffer(canvasBuffer, CANVAS_BUFFER_SIZE);

    __background.setPosition(0, 0, hmi::HAL::DISPLAY_WIDTH, hmi::HAL::DISPLAY_HEIGHT);
    __background.setColor(hmi::Color::getColorFromRGB(0, 0, 0));
    add(__background);
}

@NAME@ViewBase::~@NAME@ViewBase()
{
    hmi::CanvasWidgetRenderer::resetBuffer();
}

void @NAME@ViewBase::setupScreen() {}

void @NAME@ViewBase::handleGestureEvent(const hmi::GestureEvent& event)
{
    hmi::View<@NAME@Presenter>::handleGestureEvent(event);
    if (event.getType() == hmi::GestureEvent::SWIPE_HORIZONTAL)
    {
        if (event.getVelocity() < 0)
        {
            application().gotoNextScreen();
        }
        else
        {
            application().gotoPreviousScreen();
        }
    }
}

void @NAME@ViewBase::handleKeyEvent(hmi::uint8 key)
{
    if (key == hmi::KEY_RIGHT)
    {
        application().gotoNextScreen();
    }
    else if (key == hmi::KEY_LEFT)
    {
        application().gotoPreviousScreen();
    }
}
)";

const char* const VIEW_HPP = R"(#ifndef GUI_@UPPER@_SCREEN_@UPPER@VIEW_HPP
#define GUI_@UPPER@_SCREEN_@UPPER@VIEW_HPP

#include <gui/@LOWER@_screen/@NAME@Presenter.hpp>
#include <gui_generated/@LOWER@_screen/@NAME@ViewBase.hpp>

/// The @NAME@ screen: add its widgets as members and set them up in the constructor.
class @NAME@View : public @NAME@ViewBase
{
public:
    @NAME@View();
    virtual ~@NAME@View() {}

    virtual void setupScreen();
    virtual void tearDownScreen();
};

#endif
)";

const char* const VIEW_CPP = R"(#include <gui/@LOWER@_screen/@NAME@View.hpp>

@NAME@View::@NAME@View() : @NAME@ViewBase() {}

void @NAME@View::setupScreen()
{
    @NAME@ViewBase::setupScreen();
}

void @NAME@View::tearDownScreen()
{
    @NAME@ViewBase::tearDownScreen();
}
)";

const char* const PRESENTER_HPP = R"(#ifndef GUI_@UPPER@_SCREEN_@UPPER@PRESENTER_HPP
#define GUI_@UPPER@_SCREEN_@UPPER@PRESENTER_HPP

#include <gui/model/ModelListener.hpp>
#include <mvp/Presenter.hpp>

class @NAME@View;

/// The @NAME@ screen's presenter: between its view and the model.
class @NAME@Presenter : public hmi::Presenter, public ModelListener
{
public:
    explicit @NAME@Presenter(@NAME@View& v);
    virtual ~@NAME@Presenter() {}

    virtual void activate();
    virtual void deactivate();

private:
    [[maybe_unused]] @NAME@View& view; ///< Drop the attribute once the presenter tells its view something.
};

#endif
)";

const char* const PRESENTER_CPP = R"(#include <gui/@LOWER@_screen/@NAME@Presenter.hpp>

#include <gui/@LOWER@_screen/@NAME@View.hpp>

@NAME@Presenter::@NAME@Presenter(@NAME@View& v) : view(v) {}

void @NAME@Presenter::activate() {}

void @NAME@Presenter::deactivate() {}
)";

std::string applicationBaseHpp(const std::vector<std::string>& screens)
{
    std::string s = GENERATED_NOTE;
    s += R"(#ifndef GUI_GENERATED_COMMON_FRONTENDAPPLICATIONBASE_HPP
#define GUI_GENERATED_COMMON_FRONTENDAPPLICATIONBASE_HPP

#include <hmi/Callback.hpp>
#include <hmi/hal/Types.hpp>
#include <mvp/MVPApplication.hpp>

class FrontendHeap;
class Model;

/// The generated part of the application: one request operation per screen, each arming
/// `transitionCallback` so that the switch runs at the next frame, and the navigation
/// through the screens in the order of screens.txt.
class FrontendApplicationBase : public hmi::MVPApplication
{
public:
    FrontendApplicationBase(Model& m, FrontendHeap& heap);
    virtual ~FrontendApplicationBase() {}

)";
    s += "    virtual void changeToStartScreen() { goto" + screens[0] + "ScreenNoTransition(); }\n\n";
    s += "    /// The screens in navigation order.\n    enum ScreenIndex\n    {\n";
    for (size_t i = 0; i < screens.size(); ++i)
    {
        s += "        SCREEN_" + upper(screens[i]) + (i == 0 ? " = 0" : "") + ",\n";
    }
    s += "        NUMBER_OF_SCREENS\n    };\n";
    s += "    /// The screens' names as screens.txt lists them, by index.\n";
    s += "    static const char* const SCREEN_NAMES[NUMBER_OF_SCREENS];\n\n";
    s += "    // Each request re-arms the same callback: asking again before the switch has run\n"
         "    // gives one switch, to the screen asked for last.\n";
    for (const std::string& n : screens)
    {
        s += "    void goto" + n + "ScreenNoTransition();\n";
    }
    s += R"(
    /// Requests the screen of the index, without transition; an index out of range does nothing.
    void gotoScreen(hmi::uint16 index);
    /// The screen after (before) the one last requested, wrapping around at the ends.
    void gotoNextScreen();
    void gotoPreviousScreen();
    /// The screen last requested (shown from the next frame on).
    hmi::uint16 getRequestedScreen() const { return requestedScreen; }

protected:
    hmi::Callback<FrontendApplicationBase, void, void, void> transitionCallback;
    FrontendHeap& frontendHeap;
    Model& model;
    hmi::uint16 requestedScreen;

)";
    for (const std::string& n : screens)
    {
        s += "    void goto" + n + "ScreenNoTransitionImpl();\n";
    }
    s += "};\n\n#endif\n";
    return s;
}

/// The driver features the bitmap formats need, as the enable calls of the 16-bit driver: the
/// texture mappers of the formats when the application maps textures at all, every L8
/// decompressor for a palette format (whose compression only its data tells), the RGB
/// decompressor for a compressed RGB format.
std::vector<std::string> featuresFor(const std::set<std::string>& formats, bool mapsTextures)
{
    std::vector<std::string> calls;
    if (!mapsTextures)
    {
        if (formats.count("L8"))
        {
            calls.push_back("enableDecompressorL8_All");
        }
    }
    const std::pair<const char*, const char*> mappers[] = {{"A4", "enableTextureMapperA4"},
                                                           {"ARGB8888", "enableTextureMapperARGB8888"},
                                                           {"RGB565", "enableTextureMapperRGB565"}};
    for (const auto& mapper : mappers)
    {
        if (mapsTextures && formats.count(mapper.first))
        {
            calls.push_back(mapper.second);
        }
    }
    if (mapsTextures && formats.count("L8"))
    {
        calls.insert(calls.end(), {"enableTextureMapperL8_ARGB8888", "enableTextureMapperL8_RGB565",
                                   "enableTextureMapperL8_RGB888", "enableDecompressorL8_All"});
    }
    for (const std::string& format : formats)
    {
        if (format.compare(0, 11, "COMPRESSED_") == 0)
        {
            calls.push_back("enableDecompressorRGB");
            break;
        }
    }
    return calls;
}

/// The formats of the application's bitmaps, as its generated bitmap table names them (one
/// "// FORMAT" comment after each entry); none without a table.
std::set<std::string> bitmapFormats(const std::string& app)
{
    std::ifstream table(app + "/generated/images/src/BitmapDatabase.cpp");
    std::set<std::string> formats;
    std::string line;
    const std::regex entry(R"(^\s*\{.*\},\s*//\s*([A-Z0-9_]+)\s*$)");
    std::smatch match;
    while (std::getline(table, line))
    {
        if (std::regex_match(line, match, entry))
        {
            formats.insert(match[1]);
        }
    }
    return formats;
}

/// Whether a hand-written source of the application draws texture-mapped bitmaps.
bool mapsTextures(const std::string& app)
{
    std::error_code error;
    for (const char* folder : {"/gui/include", "/gui/src"})
    {
        for (std::filesystem::recursive_directory_iterator it(app + folder, error), end; !error && it != end;
             it.increment(error))
        {
            if (!it->is_regular_file())
            {
                continue;
            }
            std::ifstream in(it->path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("TextureMappedImage") != std::string::npos)
            {
                return true;
            }
        }
    }
    return false;
}

std::string applicationBaseCpp(const std::vector<std::string>& screens, const std::set<std::string>& formats,
                               bool texturesMapped)
{
    std::string s = GENERATED_NOTE;
    s += R"(#include <gui_generated/common/FrontendApplicationBase.hpp>

#include <gui/common/FrontendHeap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/transitions/NoTransition.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <simulator/HmiInit.hpp>

FrontendApplicationBase::FrontendApplicationBase(Model& m, FrontendHeap& heap)
    : hmi::MVPApplication(), transitionCallback(), frontendHeap(heap), model(m), requestedScreen(0)
{
    // The orientation is applied by the HAL at its next tick. The display is the 16-bit
    // driver; its texture mappers and decompressors are enabled for every bitmap format, or,
    // in a build with HMI_USED_FEATURES_ONLY, for the formats of this application's bitmaps.
    hmi::HAL::getInstance()->setDisplayOrientation(hmi::ORIENTATION_PORTRAIT);
    hmi::LCD16bpp& lcd = static_cast<hmi::LCD16bpp&>(hmi::HAL::lcd());
#if HMI_USED_FEATURES_ONLY
)";
    const std::vector<std::string> calls = featuresFor(formats, texturesMapped);
    if (calls.empty())
    {
        s += "    (void)lcd; // no bitmap needs a texture mapper or decompressor\n";
    }
    for (const std::string& call : calls)
    {
        s += "    lcd." + call + "();\n";
    }
    s += R"(#else
    lcd.enableTextureMapperAll();
    lcd.enableDecompressorL8_All();
    lcd.enableDecompressorRGB();
#endif
}

)";
    s += "const char* const FrontendApplicationBase::SCREEN_NAMES[NUMBER_OF_SCREENS] = {";
    for (size_t i = 0; i < screens.size(); ++i)
    {
        s += (i ? ", \"" : "\"") + screens[i] + "\"";
    }
    s += R"(};

// The window title and the screen table the simulator and the test kit use (simulator/HmiInit.hpp).
const char* hmi::applicationTitle()
{
    return ")" +
         windowTitle + R"(";
}

hmi::uint16 hmi::applicationScreenCount()
{
    return FrontendApplicationBase::NUMBER_OF_SCREENS;
}

const char* hmi::applicationScreenName(hmi::uint16 index)
{
    return index < FrontendApplicationBase::NUMBER_OF_SCREENS ? FrontendApplicationBase::SCREEN_NAMES[index] : "";
}

void hmi::gotoApplicationScreen(hmi::uint16 index)
{
    static_cast<FrontendApplicationBase*>(hmi::Application::getInstance())->gotoScreen(index);
}

hmi::uint16 hmi::applicationRequestedScreen()
{
    return static_cast<FrontendApplicationBase*>(hmi::Application::getInstance())->getRequestedScreen();
}

void FrontendApplicationBase::gotoScreen(hmi::uint16 index)
{
    switch (index)
    {
)";
    for (const std::string& n : screens)
    {
        s +=
            "    case SCREEN_" + upper(n) + ":\n        goto" + n + "ScreenNoTransition();\n        break;\n";
    }
    s += R"(    default:
        break;
    }
}

void FrontendApplicationBase::gotoNextScreen()
{
    gotoScreen(static_cast<hmi::uint16>((requestedScreen + 1) % NUMBER_OF_SCREENS));
}

void FrontendApplicationBase::gotoPreviousScreen()
{
    gotoScreen(static_cast<hmi::uint16>((requestedScreen + NUMBER_OF_SCREENS - 1) % NUMBER_OF_SCREENS));
}
)";
    for (const std::string& n : screens)
    {
        s += fill(R"(
void FrontendApplicationBase::goto@NAME@ScreenNoTransition()
{
    requestedScreen = SCREEN_@UPPER@;
    transitionCallback = hmi::Callback<FrontendApplicationBase, void, void, void>(
        this, &FrontendApplicationBase::goto@NAME@ScreenNoTransitionImpl);
    pendingScreenTransitionCallback = &transitionCallback;
}

void FrontendApplicationBase::goto@NAME@ScreenNoTransitionImpl()
{
    hmi::makeTransition<@NAME@View, @NAME@Presenter, hmi::NoTransition, Model>(
        &currentScreen, &currentPresenter, frontendHeap, &currentTransition, &model);
}
)",
                  n);
    }
    return s;
}

std::string heapBaseHpp(const std::vector<std::string>& screens)
{
    std::string s = GENERATED_NOTE;
    s += R"(#ifndef GUI_GENERATED_COMMON_FRONTENDHEAPBASE_HPP
#define GUI_GENERATED_COMMON_FRONTENDHEAPBASE_HPP

#include <common/Meta.hpp>
#include <gui/common/FrontendApplication.hpp>
#include <hmi/transitions/NoTransition.hpp>
#include <mvp/MVPHeap.hpp>

)";
    for (const std::string& n : screens)
    {
        s += fill(
            "#include <gui/@LOWER@_screen/@NAME@Presenter.hpp>\n#include <gui/@LOWER@_screen/@NAME@View.hpp>\n",
            n);
    }
    s += R"(
/// The generated part of the heap: the lists of every view, presenter and transition the
/// application may build (they size the heap's partitions) and the start screen.
class FrontendHeapBase : public hmi::MVPHeap
{
public:
)";
    auto list = [&](const std::string& suffix)
    {
        std::string l;
        for (size_t i = 0; i < screens.size(); ++i)
        {
            l += (i ? ", " : "") + screens[i] + suffix;
        }
        return l;
    };
    s += "    typedef hmi::meta::TypeList<" + list("View") + "> ViewTypes;\n";
    s += "    typedef hmi::meta::TypeList<" + list("Presenter") + "> PresenterTypes;\n";
    s += "    typedef hmi::meta::TypeList<hmi::NoTransition> TransitionTypes;\n\n";
    s += "    virtual ~FrontendHeapBase() {}\n\n";
    s += "    /// Requests the start screen: " + screens[0] + ", without transition.\n";
    s += "    virtual void gotoStartScreen(FrontendApplication& app) { app.goto" + screens[0] +
         "ScreenNoTransition(); }\n";
    s += R"(
protected:
    FrontendHeapBase(hmi::AbstractPartition& presenters, hmi::AbstractPartition& views,
                     hmi::AbstractPartition& transitions, FrontendApplication& app)
        : hmi::MVPHeap(presenters, views, transitions, app)
    {
    }
};

#endif
)";
    return s;
}
} // namespace

/// Writes a whole file, finished before it replaces the old one, whose mode it keeps (a
/// script stays executable).
bool writeWhole(const std::string& path, const std::string& text)
{
    struct stat old;
    const bool existed = stat(path.c_str(), &old) == 0;
    hmi::hostio::OutputFile out;
    return out.open(path, hmi::hostio::OutputFile::STAGED) && out.write(text) && out.close() &&
           out.commit() && (!existed || chmod(path.c_str(), old.st_mode & 07777) == 0);
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The folders of a screen: hand-written include and source, generated include and source.
std::vector<std::string> screenFolders(const std::string& app, const std::string& name)
{
    const std::string folder = lower(name) + "_screen";
    return {app + "/gui/include/gui/" + folder, app + "/gui/src/" + folder,
            app + "/generated/gui_generated/include/gui_generated/" + folder,
            app + "/generated/gui_generated/src/" + folder};
}

/// The text keys (T_...) and bitmap names (X of BITMAP_X_ID) the files under the folders name.
void collectAssetNames(const std::vector<std::string>& folders, const std::set<std::string>& skip,
                       std::set<std::string>& texts, std::set<std::string>& bitmaps)
{
    const std::regex textKey("\\bT_[A-Z0-9_]+\\b");
    const std::regex bitmapId("\\bBITMAP_([A-Z0-9_]+)_ID\\b");
    for (const std::string& folder : folders)
    {
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec))
        {
            bool skipped = false;
            for (const std::string& s : skip)
            {
                skipped = skipped || it->path().string().compare(0, s.size(), s) == 0;
            }
            if (skipped || !it->is_regular_file())
            {
                continue;
            }
            const std::string text = readText(it->path().string());
            for (std::sregex_iterator m(text.begin(), text.end(), textKey), e; m != e; ++m)
            {
                texts.insert(m->str());
            }
            for (std::sregex_iterator m(text.begin(), text.end(), bitmapId), e; m != e; ++m)
            {
                bitmaps.insert((*m)[1].str());
            }
        }
    }
}

/// The build folder this program was built in: BUILD of BUILD/bin/newscreen.
std::string buildFolder()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().parent_path().string();
}

/// Runs an asset folder's regenerate.sh with the build folder; false when it fails.
bool regenerate(const std::string& script)
{
    const std::string build = buildFolder();
    if (build.empty())
    {
        return false;
    }
    const std::string command = "sh '" + script + "' '" + build + "' >/dev/null 2>&1";
    std::printf("regenerating with %s\n", script.c_str());
    return std::system(command.c_str()) == 0;
}

/// Takes the screen out of the application (see the top of this file); the list is updated.
int removeScreen(const std::string& app, const std::string& name, std::vector<std::string>& screens)
{
    std::string listed;
    for (const std::string& s : screens)
    {
        listed = lower(s) == lower(name) ? s : listed;
    }
    if (listed.empty())
    {
        return fail("the application has no screen " + name);
    }
    if (screens.size() == 1)
    {
        return fail("cannot remove " + listed + ": it is the application's only screen");
    }

    // What the screen's own files name and no other hand-written file does.
    const std::vector<std::string> folders = screenFolders(app, listed);
    std::set<std::string> texts, bitmaps, otherTexts, otherBitmaps;
    collectAssetNames({folders[0], folders[1]}, {}, texts, bitmaps);
    collectAssetNames({app + "/gui"}, {folders[0], folders[1]}, otherTexts, otherBitmaps);
    for (const std::string& t : otherTexts)
    {
        texts.erase(t);
    }
    for (const std::string& b : otherBitmaps)
    {
        bitmaps.erase(b);
    }

    // screens.txt without the screen's line; comments and the other lines stay as they are.
    const std::string list = app + "/screens.txt";
    std::istringstream lines(readText(list));
    std::string kept, line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string kind, word;
        words >> kind >> word;
        if (!(kind == "screen" && word == listed))
        {
            kept += line + "\n";
        }
    }
    if (!writeWhole(list, kept))
    {
        return fail("cannot write " + list);
    }
    for (size_t i = 0; i < screens.size(); i++)
    {
        if (screens[i] == listed)
        {
            screens.erase(screens.begin() + static_cast<long>(i));
            break;
        }
    }
    for (const std::string& folder : folders)
    {
        std::error_code ec;
        if (std::filesystem::remove_all(folder, ec) > 0)
        {
            std::printf("removed %s\n", folder.c_str());
        }
    }

    const std::string textsFile = app + "/assets/texts/texts.txt";
    if (!texts.empty() && exists(textsFile))
    {
        std::istringstream textLines(readText(textsFile));
        std::string out;
        bool changed = false;
        while (std::getline(textLines, line))
        {
            std::istringstream words(line);
            std::string kind, key;
            words >> kind >> key;
            if (kind == "text" && texts.count(key))
            {
                std::printf("removed text %s\n", key.c_str());
                changed = true;
                continue;
            }
            out += line + "\n";
        }
        if (changed && (!writeWhole(textsFile, out) || !regenerate(app + "/assets/texts/regenerate.sh")))
        {
            return fail("cannot regenerate the texts of " + app);
        }
    }

    const std::string imagesScript = app + "/assets/images/regenerate.sh";
    bool imagesChanged = false;
    std::string script = readText(imagesScript);
    for (const std::string& bitmap : bitmaps)
    {
        const std::string image = app + "/assets/images/" + bitmap + ".png";
        if (!exists(image))
        {
            continue; // drawn by a tool, or not this screen's
        }
        std::remove(image.c_str());
        // The converter writes a table per image and never deletes one.
        std::remove((app + "/generated/images/src/image_" + bitmap + ".cpp").c_str());
        std::printf("removed image %s\n", image.c_str());
        imagesChanged = true;
        const std::string mention = " \"$art/" + bitmap + ".png\"";
        for (size_t at = script.find(mention); at != std::string::npos; at = script.find(mention))
        {
            script.erase(at, mention.size());
        }
    }
    if (imagesChanged && (!writeWhole(imagesScript, script) || !regenerate(imagesScript)))
    {
        return fail("cannot regenerate the images of " + app);
    }
    std::printf("removed screen %s\n", listed.c_str());
    return 0;
}

const char* const APP_CMAKE =
    R"(# The application @NAME@, made by newscreen --new-app: its screens (gui/), generated bases and
# tables (generated/, written by newscreen and assets/*/regenerate.sh) and entry (main.cpp).
#   ./scripts/run.sh --app DIR [OPTIONS]     configures the repository's build with this folder
#                                            (HMI_APPS), builds the program and starts it
set(APP_DIR ${CMAKE_CURRENT_SOURCE_DIR})
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS ${APP_DIR}/gui/src/*.cpp ${APP_DIR}/generated/*.cpp)
add_library(app_@LOWER@_screens STATIC ${APP_SOURCES})
# The application's own headers first: its generated tables shadow the repository's, whose
# support code (start-up, font provider, text tables) hmi_add_application_support adds.
target_include_directories(app_@LOWER@_screens PUBLIC ${APP_DIR}/gui/include
                           ${APP_DIR}/generated/gui_generated/include ${APP_DIR}/generated/images/include
                           ${APP_DIR}/generated/fonts/include ${APP_DIR}/generated/texts/include)
hmi_add_application_support(app_@LOWER@_screens)
target_link_libraries(app_@LOWER@_screens PUBLIC hmi_lcd)
set_target_properties(app_@LOWER@_screens PROPERTIES HMI_LAYER app)
# The program of the build's platform (cmake/HmiApplication.cmake): bin/@LOWER@ on the desktop.
hmi_add_program(app_@LOWER@ OUTPUT_NAME @LOWER@ SOURCES ${APP_DIR}/main.cpp LIBRARIES app_@LOWER@_screens)
)";

const char* const APP_SCREENS = R"(# The screens of @NAME@ in navigation order; the first is the start screen.
# Add a screen with: build/bin/newscreen APP_DIR NAME
title @NAME@
screen Main
)";

const char* const APP_MAIN =
    R"(// Entry of @NAME@: the platform it is linked with builds the framework's objects in their
// fixed order, sets itself up and hands the main thread to the HAL's loop until it ends.

#include <simulator/HmiInit.hpp>

int main(int argc, char** argv)
{
    return hmi::runApplication(argc, argv);
}
)";

const char* const APP_MAIN_VIEW_HPP = R"(#ifndef GUI_MAIN_SCREEN_MAINVIEW_HPP
#define GUI_MAIN_SCREEN_MAINVIEW_HPP

#include <gui/main_screen/MainPresenter.hpp>
#include <gui_generated/main_screen/MainViewBase.hpp>
#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/TextArea.hpp>

/// The first screen: the application's name over the logo.
class MainView : public MainViewBase
{
public:
    MainView();
    virtual ~MainView() {}

    virtual void setupScreen();
    virtual void tearDownScreen();

private:
    hmi::TextArea title;
    hmi::Image logo;
};

#endif
)";

const char* const APP_MAIN_VIEW_CPP = R"(#include <gui/main_screen/MainView.hpp>

#include <hmi/Color.hpp>
#include <images/BitmapDatabase.hpp>
#include <texts/TextKeysAndLanguages.hpp>

MainView::MainView() : MainViewBase()
{
    title.setTypedText(hmi::TypedText(T_TITLE));
    title.setColor(hmi::Color::getColorFromRGB(255, 255, 255));
    title.setPosition(0, 80, 240, 30);
    add(title);

    logo.setBitmap(hmi::Bitmap(BITMAP_NORVAX_ID));
    logo.setXY(45, 146);
    add(logo);
}

void MainView::setupScreen()
{
    MainViewBase::setupScreen();
}

void MainView::tearDownScreen()
{
    MainViewBase::tearDownScreen();
}
)";

/// Copies a folder or a file, as an application's own from then on.
bool copyInto(const std::string& from, const std::string& to, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(to).parent_path(), ec);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    if (ec)
    {
        error = "cannot copy " + from + " to " + to + ": " + ec.message();
        return false;
    }
    return true;
}

/// Makes the application folder (see the top of this file), all but its generated bases.
int newApplication(const std::string& app, const std::string& name)
{
    if (!isScreenName(name))
    {
        return usage("an application name is CamelCase letters and digits, starting with a capital: " + name);
    }
    if (exists(app))
    {
        return fail(app + " exists already: a new application needs a folder of its own");
    }
    const std::string source = HMI_SOURCE_DIR;
    std::string error;
    // The assets to grow from: fonts with printable ASCII and Latin-1 and their script, the
    // text script, the logo and its script.
    const std::pair<std::string, std::string> copies[] = {
        // The heap, the application class (the showcase's: sized by the generated type lists)
        // and the model (the specified application's: no state yet).
        {source + "/showcase/gui/include/gui/common/FrontendHeap.hpp",
         app + "/gui/include/gui/common/FrontendHeap.hpp"},
        {source + "/showcase/gui/include/gui/common/FrontendApplication.hpp",
         app + "/gui/include/gui/common/FrontendApplication.hpp"},
        {source + "/showcase/gui/src/common/FrontendHeap.cpp", app + "/gui/src/common/FrontendHeap.cpp"},
        {source + "/showcase/gui/src/common/FrontendApplication.cpp",
         app + "/gui/src/common/FrontendApplication.cpp"},
        {source + "/gui/include/gui/model", app + "/gui/include/gui/model"},
        {source + "/gui/src/model", app + "/gui/src/model"},
        {source + "/showcase/generated/fonts", app + "/generated/fonts"},
        {source + "/showcase/assets/fonts", app + "/assets/fonts"},
        {source + "/showcase/assets/texts/regenerate.sh", app + "/assets/texts/regenerate.sh"},
        {source + "/generated/images", app + "/generated/images"},
        {source + "/assets/images", app + "/assets/images"}};
    for (const auto& copy : copies)
    {
        if (!copyInto(copy.first, copy.second, error))
        {
            return fail(error);
        }
    }
    // The heap's comment speaks of the showcase it came from.
    const std::string heap = app + "/gui/include/gui/common/FrontendHeap.hpp";
    std::string heapText = readText(heap);
    for (size_t at = heapText.find("whole showcase"); at != std::string::npos;
         at = heapText.find("whole showcase"))
    {
        heapText.replace(at, 14, "whole application");
    }
    if (!writeWhole(heap, heapText))
    {
        return fail("cannot write " + heap);
    }
    // texts.txt: the showcase's fonts and typographies, and the application's name.
    std::istringstream showcaseTexts(readText(source + "/showcase/assets/texts/texts.txt"));
    std::string texts = "# The texts of " + name +
                        ", read by tools/textconvert (assets/texts/regenerate.sh).\n"
                        "# Fields of a text line are separated by tabs; <> marks a wildcard.\n";
    std::string line;
    while (std::getline(showcaseTexts, line))
    {
        if (line.compare(0, 5, "font ") == 0 || line.compare(0, 11, "typography ") == 0 ||
            line.compare(0, 9, "language ") == 0)
        {
            texts += line + "\n";
        }
    }
    texts += "text T_TITLE TITLE\t" + name + "\n";
    const std::pair<std::string, std::string> files[] = {
        {app + "/assets/texts/texts.txt", texts},
        {app + "/CMakeLists.txt", fill(APP_CMAKE, name)},
        {app + "/screens.txt", fill(APP_SCREENS, name)},
        {app + "/main.cpp", fill(APP_MAIN, name)},
        {app + "/gui/include/gui/main_screen/MainView.hpp", APP_MAIN_VIEW_HPP},
        {app + "/gui/src/main_screen/MainView.cpp", APP_MAIN_VIEW_CPP}};
    for (const auto& file : files)
    {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file.first).parent_path(), ec);
        if (ec || !writeWhole(file.first, file.second))
        {
            return fail("cannot write " + file.first);
        }
    }
    if (!regenerate(app + "/assets/texts/regenerate.sh"))
    {
        return fail("cannot generate the texts of " + app);
    }
    std::printf("made the application %s in %s: ./scripts/run.sh --app %s\n", name.c_str(), app.c_str(),
                app.c_str());
    return 0;
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool removing = !args.empty() && args[0] == "--remove";
    const bool creating = !args.empty() && args[0] == "--new-app";
    if (removing || creating)
    {
        args.erase(args.begin());
        if (args.size() != 2)
        {
            return usage(std::string(removing ? "--remove" : "--new-app") + " needs APP_DIR and NAME");
        }
    }
    if (args.empty() || args.size() > 2)
    {
        return usage(args.empty() ? "no application folder given" : "too many arguments");
    }
    const std::string app = args[0];
    const std::string list = app + "/screens.txt";
    std::vector<std::string> screens;
    std::string error;
    if (creating)
    {
        const int status = newApplication(app, args[1]);
        if (status != 0)
        {
            return status;
        }
        args.pop_back(); // the application's name is no screen to add
    }
    if (!readScreens(list, screens, error))
    {
        return fail(error);
    }

    // Nothing is changed, nor reported done, until every file is written.
    Batch batch;
    std::vector<std::string> added;
    if (removing)
    {
        const int status = removeScreen(app, args[1], screens);
        if (status != 0)
        {
            return status;
        }
    }
    else if (args.size() == 2)
    {
        const std::string name = args[1];
        if (!isScreenName(name))
        {
            return usage("a screen name is CamelCase letters and digits, starting with a capital: " + name);
        }
        for (const std::string& s : screens)
        {
            if (lower(s) == lower(name))
            {
                return fail("the application already has a screen " + s);
            }
        }
        std::ifstream in(list, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() != '\n')
        {
            text += '\n';
        }
        if (!batch.add(list, text + "screen " + name + "\n", error))
        {
            return fail(error);
        }
        screens.push_back(name);
        added.push_back("added screen " + name);
    }

    // The hand-written side is only ever created, never overwritten.
    for (const std::string& name : screens)
    {
        const std::string include = app + "/gui/include/gui/" + lower(name) + "_screen/";
        const std::string source = app + "/gui/src/" + lower(name) + "_screen/";
        const std::pair<std::string, const char*> handWritten[] = {
            {include + name + "View.hpp", VIEW_HPP},
            {include + name + "Presenter.hpp", PRESENTER_HPP},
            {source + name + "View.cpp", VIEW_CPP},
            {source + name + "Presenter.cpp", PRESENTER_CPP}};
        for (const auto& file : handWritten)
        {
            if (!exists(file.first))
            {
                if (!batch.add(file.first, fill(file.second, name), error))
                {
                    return fail(error);
                }
                added.push_back("wrote " + file.first);
            }
        }
    }

    const std::string generated = app + "/generated/gui_generated/";
    std::vector<std::pair<std::string, std::string>> files = {
        {generated + "include/gui_generated/common/FrontendApplicationBase.hpp", applicationBaseHpp(screens)},
        {generated + "src/common/FrontendApplicationBase.cpp",
         applicationBaseCpp(screens, bitmapFormats(app), mapsTextures(app))},
        {generated + "include/gui_generated/common/FrontendHeapBase.hpp", heapBaseHpp(screens)}};
    for (const std::string& n : screens)
    {
        files.push_back({generated + "include/gui_generated/" + lower(n) + "_screen/" + n + "ViewBase.hpp",
                         GENERATED_NOTE + fill(VIEW_BASE_HPP, n)});
        files.push_back({generated + "src/" + lower(n) + "_screen/" + n + "ViewBase.cpp",
                         GENERATED_NOTE + fill(VIEW_BASE_CPP, n)});
    }
    for (const auto& file : files)
    {
        if (exists(file.first) && !isGenerated(file.first))
        {
            continue; // written by a person, such as a view base drawn by hand
        }
        if (!batch.add(file.first, file.second, error))
        {
            return fail(error);
        }
    }
    if (!batch.commit(error))
    {
        return fail(error);
    }
    for (const std::string& line : added)
    {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
