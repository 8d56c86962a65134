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
// Errors go to standard error with exit status 1 (2 for a bad command line); nothing is
// written when screens.txt cannot be read or the name is taken.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
const int EXIT_INPUT_ERROR = 1;
const int EXIT_USAGE = 2;

int usage(const std::string& problem)
{
    std::fprintf(stderr, "newscreen: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: newscreen APP_DIR [NAME]\n");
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

bool makeFolders(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    {
        mkdir(path.substr(0, at).c_str(), 0755);
    }
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool writeFile(const std::string& path, const std::string& text)
{
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && !makeFolders(path.substr(0, slash)))
    {
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

/// The screens of screens.txt in order; false with a message on a malformed line.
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
        if (kind != "screen" || !isScreenName(name) || !rest.empty())
        {
            error = path + ":" + std::to_string(number) + ": expected: screen NAME";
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

const char* const GENERATED_NOTE = "// Generated by tools/newscreen from screens.txt: do not edit.\n";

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
    s += "        NUMBER_OF_SCREENS\n    };\n\n";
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

std::string applicationBaseCpp(const std::vector<std::string>& screens)
{
    std::string s = GENERATED_NOTE;
    s += R"(#include <gui_generated/common/FrontendApplicationBase.hpp>

#include <gui/common/FrontendHeap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/transitions/NoTransition.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>

FrontendApplicationBase::FrontendApplicationBase(Model& m, FrontendHeap& heap)
    : hmi::MVPApplication(), transitionCallback(), frontendHeap(heap), model(m), requestedScreen(0)
{
    // The orientation is applied by the HAL at its next tick. The display is the 16-bit
    // driver; its texture mappers and decompressors are enabled for every bitmap format.
    hmi::HAL::getInstance()->setDisplayOrientation(hmi::ORIENTATION_PORTRAIT);
    hmi::LCD16bpp& lcd = static_cast<hmi::LCD16bpp&>(hmi::HAL::lcd());
    lcd.enableTextureMapperAll();
    lcd.enableDecompressorL8_All();
    lcd.enableDecompressorRGB();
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

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        return usage(argc < 2 ? "no application folder given" : "too many arguments");
    }
    const std::string app = argv[1];
    const std::string list = app + "/screens.txt";
    std::vector<std::string> screens;
    std::string error;
    if (!readScreens(list, screens, error))
    {
        return fail(error);
    }

    if (argc == 3)
    {
        const std::string name = argv[2];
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
        std::ofstream out(list, std::ios::app);
        out << "screen " << name << "\n";
        if (!out.flush())
        {
            return fail("cannot write " + list);
        }
        screens.push_back(name);
        std::printf("added screen %s\n", name.c_str());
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
                if (!writeFile(file.first, fill(file.second, name)))
                {
                    return fail("cannot write " + file.first);
                }
                std::printf("wrote %s\n", file.first.c_str());
            }
        }
    }

    const std::string generated = app + "/generated/gui_generated/";
    std::vector<std::pair<std::string, std::string>> files = {
        {generated + "include/gui_generated/common/FrontendApplicationBase.hpp", applicationBaseHpp(screens)},
        {generated + "src/common/FrontendApplicationBase.cpp", applicationBaseCpp(screens)},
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
        if (!writeFile(file.first, file.second))
        {
            return fail("cannot write " + file.first);
        }
    }
    return 0;
}
