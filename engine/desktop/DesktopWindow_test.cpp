// The desktop window under a private Xvfb: a scene with sky, terrain, a box and a button draws the expected
// colours where they should be and a screenshot shows them; a click on the button and a key press pushed into
// the window's event queue reach the button's listener and the keyboard. Skipped, with the reason, where no
// Xvfb program is installed.
#include "engine/desktop/DesktopWindow.h"

#include "engine/assets/Texture.h"
#include "engine/desktop/EventInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TerrainAppearance.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "testing/desktop/WindowTest.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The pixel positions in the tests below are worked out for this size, with x counted from the
// left and y from the top of the picture. Changing it moves the box and the ground, which are
// probed relative to it, but the sky probe at (300, 10) is fixed.
constexpr int kW = 320, kH = 240;
// In a screenshot this is 51, 102, 204: each channel times 255.
const Color kSky(0.2f, 0.4f, 0.8f);

// Opens a fresh window for each test and closes it afterwards. The base supplies the display
// server and, when there is none, the reason for skipping.
struct DesktopWindowTest : TestSupport::WindowTest {

    void SetUp() override {
        // The skip returns from here, so neither the window nor the test body runs, but TearDown
        // still does.
        if (!server) GTEST_SKIP() << "no display for the window tests: " << why;
        // The engine's state is reached through statics and outlives a test, so entities, pressed
        // keys and widget focus are cleared before the window opens.
        Runtime::Reset();
        InputSystem::Reset();
        EventSystem::Current().Reset();
        RenderSettings::Reset();
        ASSERT_TRUE(TestSupport::OpenWindow("desktop test", kW, kH));
    }
    // Also runs after a skip or a failed opening; Close returns at once when no window is open.
    void TearDown() override {
        Runtime::Reset();
        DesktopWindow::Close();
        EventSystem::Current().Reset();
        InputSystem::Reset();
    }

    // A camera 5 m above flat ground looking along it, a red box straight ahead, yellow button at the top left.
    Button* BuildScene() {
        // Camera and box share x = 50 and y = 5, with the box 20 m further along z, so the box
        // covers the picture's centre at any picture size.
        Entity* cam = Entity::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({50, 5, 10});
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = kSky;

        Entity* sun = Entity::Create("Sun");
        sun->transform().SetEulerAngles({90, 0, 0});
        sun->AddComponent<Light>();

        Entity* ground = Entity::Create("Ground");
        auto data = std::make_shared<TerrainData>();
        data->SetSize({100, 20, 100});
        // Two layers to match the two colours below. Nothing paints the map, and the ground check
        // expects layer 0 to show.
        data->SetAlphamapResolution(16, 2);
        auto* look = ground->AddComponent<TerrainAppearance>();
        look->layers.resize(2);
        look->layers[0].color = Color(0.1f, 0.6f, 0.1f);
        look->layers[1].color = Color(0.6f, 0.1f, 0.1f);
        ground->AddComponent<Terrain>()->terrainData = data;

        Entity* box = Entity::Create("Box");
        box->transform().SetPosition({50, 5, 30});
        box->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(4.0f));
        auto red = std::make_shared<Material>();
        // Unlit, so the sun leaves the colour alone and the test can ask for 255, 0, 0 almost
        // exactly.
        red->shader = "Unlit/Color";
        red->color = Color::Red();
        auto* r = box->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(red);

        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Entity* b = Entity::Create("Start", &canvas->transform());
        RectTransform* rt = RectTransform::Of(b);
        // Anchors and pivot sit at the parent's top left and y points up, so (10, -10) with size
        // 80 x 30 covers x 10 to 90 and y 10 to 40 in the picture's top-down pixels. The probes
        // and clicks below rely on that rectangle.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        rt->anchoredPosition = {10, -10};
        rt->sizeDelta = {80, 30};
        b->AddComponent<Image>()->color = Color(1, 1, 0);
        Entity* label = Entity::Create("Label", &b->transform());
        RectTransform* lr = RectTransform::Of(label);
        // Anchors at opposite corners with a zero sizeDelta make the label fill the button.
        lr->anchorMin = {0, 0};
        lr->anchorMax = {1, 1};
        lr->sizeDelta = {0, 0};
        auto* text = label->AddComponent<Text>();
        text->text = "Start";
        text->fontSize = 14;
        text->color = Color::Black();
        text->alignment = TextAnchor::MiddleCenter;
        return b->AddComponent<Button>();
    }
};

using TestSupport::At;
using TestSupport::Rgb;
// Compares each channel on its own: with the default tolerance an expected 51 accepts 48 to 54.
bool Near(Rgb p, int r, int g, int b, int tol = 3) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}
std::string Show(Rgb p) { return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b); }

}  // namespace

TEST_F(DesktopWindowTest, SceneAndWidgetsDrawWhereTheyShouldAndScreenshotsShowThem) {
    EXPECT_EQ(Screen::width(), kW);
    EXPECT_EQ(Screen::height(), kH);
    BuildScene();
    auto shot = TestSupport::WindowShot();
    ASSERT_TRUE(shot);
    // Fatal, since the probes below are meaningless in a picture of another size.
    ASSERT_EQ(shot->width, kW);
    ASSERT_EQ(shot->height, kH);

    const Rgb sky = At(*shot, 300, 10);
    EXPECT_TRUE(Near(sky, 51, 102, 204)) << "sky " << Show(sky);
    const Rgb box = At(*shot, kW / 2, kH / 2);
    EXPECT_TRUE(Near(box, 255, 0, 0)) << "box " << Show(box);
    // Flat ground lit from straight above: layer 0's green, brighter by the sun and the ambient light.
    const Rgb ground = At(*shot, kW / 2, kH - 10);
    // Lighting makes the exact value unpredictable, so only the balance is tested: layer 0 has six
    // times as much green as red, while layer 1 has it the other way round and would fail.
    EXPECT_GT(ground.g, 100) << "ground " << Show(ground);
    EXPECT_GT(ground.g, ground.r * 3) << "ground " << Show(ground);
    // Four pixels inside the button's corner and left of the area scanned for the label.
    const Rgb button = At(*shot, 14, 14);
    EXPECT_TRUE(Near(button, 255, 255, 0)) << "button " << Show(button);
    // The label's glyphs darken some of the button's middle.
    int dark = 0;
    // Yellow has red 255 and black text 0, so red below 128 marks a glyph pixel. Asking for just
    // over 10 of the 1080 pixels keeps the check independent of the glyphs' exact shapes.
    for (int x = 20; x < 80; ++x)
        for (int y = 16; y < 34; ++y) dark += At(*shot, x, y).r < 128 ? 1 : 0;
    EXPECT_GT(dark, 10) << "label text drawn";
}

TEST_F(DesktopWindowTest, AClickOnTheButtonReachesItsListener) {
    Button* button = BuildScene();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Frame handles events before it runs the game, so without this first frame the click would
    // meet widgets that have never run. A positive step also skips the real-time pacing.
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    ASSERT_TRUE(EventInjector::Click(200, 200));  // on the ground, not the button
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(EventInjector::Click(40, 25));
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopWindowTest, AKeyPressReachesTheKeyboard) {
    // Counts from inside Update, because "pressed this frame" has to be asked while that frame
    // runs; isPressed can be asked between frames.
    struct Watcher : Component {
        int pressedFrames = 0;
        void Update() override { pressedFrames += Keyboard::current().wasPressedThisFrame(Key::F9) ? 1 : 0; }
    };
    auto* w = Entity::Create("Watcher")->AddComponent<Watcher>();
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    ASSERT_TRUE(EventInjector::KeyEvent(Key::F9, true));
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    EXPECT_EQ(w->pressedFrames, 1);
    EXPECT_TRUE(Keyboard::current().isPressed(Key::F9));
    ASSERT_TRUE(EventInjector::KeyEvent(Key::F9, false));
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    EXPECT_FALSE(Keyboard::current().isPressed(Key::F9));
    // Still 1: the frame that took the release must not count as another press.
    EXPECT_EQ(w->pressedFrames, 1);
}

TEST_F(DesktopWindowTest, TypingGoesToTheInputFieldThatWasClicked) {
    Entity* canvas = Entity::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* e = Entity::Create("Name", &canvas->transform());
    RectTransform* rt = RectTransform::Of(e);
    // Pinned to the bottom left, the field covers the picture's lowest 40 rows, y 200 to 240, so
    // the click at kH - 20 = 220 lands halfway up it.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {200, 40};
    e->AddComponent<Image>();
    auto* field = e->AddComponent<InputField>();
    std::string ended;
    field->onEndEdit.Add([&](const std::string& t) { ended = t; });
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    ASSERT_TRUE(EventInjector::Click(50, kH - 20));
    // All the input waits in the queue for one Frame, which handles it in order: the click gives
    // focus, "Tank" loses its last letter to Backspace and becomes "Tan", "ks" makes "Tanks", and
    // Enter ends the edit.
    ASSERT_TRUE(EventInjector::TextInput("Tank"));
    ASSERT_TRUE(EventInjector::KeyEvent(Key::Backspace, true));
    ASSERT_TRUE(EventInjector::TextInput("ks"));
    ASSERT_TRUE(EventInjector::KeyEvent(Key::Enter, true));
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    EXPECT_EQ(field->text(), "Tanks");
    // Filled only by the listener, so this shows that Enter ended the edit, beyond the text being
    // right.
    EXPECT_EQ(ended, "Tanks");
}

TEST_F(DesktopWindowTest, TheWindowFollowsTheGamesScreenSize) {
    Screen::SetResolution(400, 300, false);
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    // The first frame resizes the window. This one can take in the resulting size events, which
    // copy the window's real drawable size over Screen, so the requested size has to survive that.
    ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 300);
}

TEST_F(DesktopWindowTest, AFullScreenSizeBelowTheDisplaysIsDrawnAtThatSizeAndStretched) {
    Button* button = BuildScene();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // The cases run in order on one window and scene, so the last one also tests leaving full
    // screen, where the requested canvas size is dropped.
    struct Case {
        const char* why;
        int width, height;
        bool fullScreen;
    } cases[] = {
        {"three quarters of the display, full screen", 960, 540, true},
        {"half of it", 640, 360, true},
        {"back in a window", kW, kH, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Screen::SetResolution(c.width, c.height, c.fullScreen);
        // One frame is enough: the window follows the new settings before the game draws.
        ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
        EXPECT_EQ(Screen::width(), c.width);
        EXPECT_EQ(Screen::height(), c.height);
        auto shot = TestSupport::WindowShot();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, c.width) << "the picture is drawn at the game's size";
        EXPECT_EQ(shot->height, c.height);
        // The box straight ahead stays in the middle of the picture whatever its size.
        const Rgb box = At(*shot, c.width / 2, c.height / 2);
        EXPECT_TRUE(Near(box, 255, 0, 0)) << "box " << Show(box);
        if (c.fullScreen) {
            // The player clicks the button where it shows, stretched over the 1280 x 720 display.
            int x = 40, y = 25;
            DesktopWindow::ScreenToWindow(x, y);
            // At 960 wide, 40 * 1280 / 960 is 53.3, which gives 53 both rounded and truncated; at
            // 640 it is exactly 80.
            EXPECT_EQ(x, 40 * 1280 / c.width);
            // The count carries over from case to case, so each is measured against its own start.
            const int before = clicks;
            ASSERT_TRUE(EventInjector::Click(40, 25));
            // Window pixels are scaled back to picture pixels before the widgets see them: at 960
            // wide, a window x of 53 becomes 39.75 and rounds to 40.
            ASSERT_TRUE(DesktopWindow::Frame(1.0f / 60.0f));
            EXPECT_EQ(clicks, before + 1) << "the click missed the stretched button";
        }
    }
}

// A plain TEST without the fixture, so it also runs where no display server can be started.
TEST(DesktopWindowWithoutDisplay, DoesNotOpenAndSaysWhy) {
    const char* display = std::getenv("DISPLAY");
    // Copied because getenv's pointer may not survive unsetenv; afterwards the pointer only tells
    // whether the variable was set.
    const std::string saved = display ? display : "";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver ? driver : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    TestSupport::LogCapture log;
    EXPECT_FALSE(DesktopWindow::DisplayAvailable());
    // Open reports success for a window that is already open, so this relies on the earlier tests
    // having closed theirs.
    EXPECT_FALSE(DesktopWindow::Open());
    EXPECT_FALSE(DesktopWindow::isOpen());
    EXPECT_TRUE(log.Contains("No display"));
    // Put back only if it was set, so an absent variable does not return as an empty one. The
    // checks above are EXPECTs, so a failure still reaches this.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    if (driver) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
}
